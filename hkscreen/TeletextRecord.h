#pragma once
// The teletext form's record of one Hong Kong instrument: its latest trades,
// the volumes queued at the best prices and the broker queues of both sides,
// as fixed text sections. The form fills it from the goods tables' blocks.
#include <string>
#include <string_view>
#include <vector>

#include "feed/HongKongRecords.h"

#pragma pack(push, 1)
struct HK_TELETEXT_RECORD {
    char head[47];
    char trades[77];       // four lines of 19 characters
    char buyQueue[36];     // five entries: 4-character volume, 3-character order count
    char sellQueue[36];
    char buyBrokers[161];  // up to 40 entries of 4 characters
    char sellBrokers[161];
    char tail[76];
};
#pragma pack(pop)
static_assert(sizeof(HK_TELETEXT_RECORD) == 594);

namespace teletext {

// In the order the form refreshes its lists.
enum class Section { Trades, BuyQueue, SellQueue, BuyBrokers, SellBrokers };
inline constexpr Section kSections[] = {Section::Trades, Section::BuyQueue, Section::SellQueue, Section::BuyBrokers,
                                        Section::SellBrokers};
inline constexpr int kTradeLines = 4;
inline constexpr int kTradeWidth = 19;
inline constexpr int kQueueEntries = 5;
inline constexpr int kBrokerEntries = 40;

// The section's bytes in the record.
std::string_view SectionText(const HK_TELETEXT_RECORD& record, Section section);
// The section's text compared as text, up to its NUL.
bool SectionDiffers(const HK_TELETEXT_RECORD& a, const HK_TELETEXT_RECORD& b, Section section);
void CopySection(HK_TELETEXT_RECORD& to, const HK_TELETEXT_RECORD& from, Section section);
// The list lines of a section: trades as they stand, queues as
// "volume(count)", brokers one per entry up to the first empty one.
std::vector<std::string> SectionLines(const HK_TELETEXT_RECORD& record, Section section);

// A side's broker queue as the goods tables give it: each entry's seat, or
// a spread marker; false for a text the queue cannot take.
bool PutBrokers(HK_TELETEXT_RECORD& record, char side, int count, const char* list);
// The five levels' volumes and order counts of a side.
bool PutQueue(HK_TELETEXT_RECORD& record, const HK_FIVE_LEVELS& levels);
// A trade goes on top; the oldest of four drops out.
void PutTrade(HK_TELETEXT_RECORD& record, const HK_NOTICE_BLOCK& tick);
// "10:30 U  2000 25.35": time, flag, volume and price in 19 characters.
std::string TradeLine(const HK_NOTICE_BLOCK& tick);

}  // namespace teletext
