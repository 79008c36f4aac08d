#pragma once
// The teletext form's record of one Hong Kong instrument: its latest trades,
// the volumes queued at the best prices and the broker queues of both sides,
// as fixed text sections. The form fills it from the goods tables' blocks.
#include <string>
#include <string_view>
#include <vector>

#include "feed/HongKongRecords.h"

// NOTE: the trade lines and queue entries are wide enough for the values
// the feed gives (a 7-character volume, a 5-character order count, a price
// with three decimals), which the HK screen shows whole: narrower, they
// cut 13500 to "1350". The record lives only in the form.
#pragma pack(push, 1)
struct HK_TELETEXT_RECORD {
    char head[47];
    char trades[97];       // four lines of 24 characters
    char buyQueue[61];     // five entries: 7-character volume, 5-character order count
    char sellQueue[61];
    char buyBrokers[161];  // up to 40 entries of 4 characters
    char sellBrokers[161];
    char tail[76];
};
#pragma pack(pop)
static_assert(sizeof(HK_TELETEXT_RECORD) == 664);

namespace teletext {

// In the order the form refreshes its lists.
enum class Section { Trades, BuyQueue, SellQueue, BuyBrokers, SellBrokers };
inline constexpr Section kSections[] = {Section::Trades, Section::BuyQueue, Section::SellQueue, Section::BuyBrokers,
                                        Section::SellBrokers};
inline constexpr int kTradeLines = 4;
inline constexpr int kTradeWidth = 24;
inline constexpr int kQueueEntries = 5;
inline constexpr int kBrokerEntries = 40;

// The section's bytes in the record.
std::string_view SectionText(const HK_TELETEXT_RECORD& record, Section section);
// The section's text compared as text, up to its NUL.
bool SectionDiffers(const HK_TELETEXT_RECORD& a, const HK_TELETEXT_RECORD& b, Section section);
void CopySection(HK_TELETEXT_RECORD& to, const HK_TELETEXT_RECORD& from, Section section);
// The list lines of a section: trades without their trailing blanks,
// queues as "volume(count)" (empty for a level without either), brokers
// one per entry up to the first empty one.
std::vector<std::string> SectionLines(const HK_TELETEXT_RECORD& record, Section section);

// A side's broker queue as the goods tables give it: each entry's seat, or
// a spread marker; false for a text the queue cannot take.
bool PutBrokers(HK_TELETEXT_RECORD& record, char side, int count, const char* list);
// The five levels' volumes and order counts of a side.
bool PutQueue(HK_TELETEXT_RECORD& record, const HK_FIVE_LEVELS& levels);
// A trade goes on top; the oldest of four drops out.
void PutTrade(HK_TELETEXT_RECORD& record, const HK_NOTICE_BLOCK& tick);
// "10:30 U    2K 25.018": time, flag, volume in the unit form and the
// price whole, in at most 24 characters.
std::string TradeLine(const HK_NOTICE_BLOCK& tick);

}  // namespace teletext
