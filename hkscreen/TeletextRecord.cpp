/*
 * Writes feed values into the fixed text sections of a teletext record and turns those sections
 * back into list lines. The Put functions lay down blank-padded cells of fixed width, and
 * SectionLines slices the text by the same widths, so writer and reader must change together. One
 * table of offsets and sizes leads both to their bytes, and comparing and copying go through it
 * too.
 */
#include "hkscreen/TeletextRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "common/FieldText.h"
#include "hkscreen/HKNumberTexts.h"
#include "hkscreen/SubKelmView4.h"

namespace teletext {
namespace {

// The offset counts from the start of the packed record. The size takes in the byte kept behind
// the last cell, as in 97 for four trade lines of 24.
struct SectionPlace {
    Section section;
    size_t offset;
    size_t size;
};

constexpr SectionPlace kPlaces[] = {
    {Section::Trades, offsetof(HK_TELETEXT_RECORD, trades), sizeof(HK_TELETEXT_RECORD::trades)},
    {Section::BuyQueue, offsetof(HK_TELETEXT_RECORD, buyQueue), sizeof(HK_TELETEXT_RECORD::buyQueue)},
    {Section::SellQueue, offsetof(HK_TELETEXT_RECORD, sellQueue), sizeof(HK_TELETEXT_RECORD::sellQueue)},
    {Section::BuyBrokers, offsetof(HK_TELETEXT_RECORD, buyBrokers), sizeof(HK_TELETEXT_RECORD::buyBrokers)},
    {Section::SellBrokers, offsetof(HK_TELETEXT_RECORD, sellBrokers), sizeof(HK_TELETEXT_RECORD::sellBrokers)},
};

const SectionPlace& PlaceOf(Section section) {
    for (const SectionPlace& place : kPlaces)
        if (place.section == section) return place;
    // Each Section value has a row above, so only a value outside the enumeration gets here; it
    // falls to the trades.
    return kPlaces[0];
}

char* Bytes(HK_TELETEXT_RECORD& record, Section section) {
    return reinterpret_cast<char*>(&record) + PlaceOf(section).offset;
}

// Seven characters of volume and five of order count make one queue entry: entry 2 starts at byte
// 24, its count at byte 31.
constexpr int kQueueWidth = 12;
constexpr int kVolumeWidth = 7;
constexpr int kBrokerWidth = 4;

// Left-aligned in exactly `width` characters, cut or padded with blanks.
void PutPadded(char* to, std::string_view text, size_t width) {
    // Blanks go in first, so a short text leaves them behind it. No NUL is written, which lets the
    // cells join into one text.
    std::memset(to, ' ', width);
    std::memcpy(to, text.data(), std::min(text.size(), width));
}

std::string Trimmed(const char* text, size_t size) { return std::string(FixedFieldText(text, size)); }

}  // namespace

std::string_view SectionText(const HK_TELETEXT_RECORD& record, Section section) {
    const SectionPlace& place = PlaceOf(section);
    const char* bytes = reinterpret_cast<const char*>(&record) + place.offset;
    return FixedFieldText(bytes, place.size);
}

bool SectionDiffers(const HK_TELETEXT_RECORD& a, const HK_TELETEXT_RECORD& b, Section section) {
    return SectionText(a, section) != SectionText(b, section);
}

void CopySection(HK_TELETEXT_RECORD& to, const HK_TELETEXT_RECORD& from, Section section) {
    std::memcpy(Bytes(to, section), reinterpret_cast<const char*>(&from) + PlaceOf(section).offset,
                PlaceOf(section).size);
}

std::vector<std::string> SectionLines(const HK_TELETEXT_RECORD& record, Section section) {
    const std::string_view text = SectionText(record, section);
    std::vector<std::string> lines;
    switch (section) {
    case Section::Trades:
        for (int line = 0; line < kTradeLines; ++line) {
            // The text stops at its NUL, so a line may start past its end, where substr would
            // throw. Four lines come back in any case, the missing ones empty.
            const size_t at = static_cast<size_t>(line * kTradeWidth);
            lines.emplace_back(at < text.size() ? TrimRight(text.substr(at, kTradeWidth), " ") : std::string_view());
        }
        break;
    case Section::BuyQueue:
    case Section::SellQueue:
        for (int entry = 0; entry < kQueueEntries; ++entry) {
            const size_t at = static_cast<size_t>(entry * kQueueWidth);
            const std::string_view volume = at < text.size() ? text.substr(at, kVolumeWidth) : std::string_view();
            const std::string_view count =
                at + kVolumeWidth < text.size() ? text.substr(at + kVolumeWidth, kQueueWidth - kVolumeWidth) : std::string_view();
            // Volume "2K" and count "15" give "2K(15)". With just one of them blank the brackets
            // stay, as in "2K()".
            const std::string_view shownVolume = TrimRight(volume, " "), shownCount = TrimRight(count, " ");
            lines.push_back(shownVolume.empty() && shownCount.empty()
                                ? std::string()
                                : std::string(shownVolume) + "(" + std::string(shownCount) + ")");
        }
        break;
    case Section::BuyBrokers:
    case Section::SellBrokers:
        // Here the number of lines follows the text, and the padding stays: a seat of two
        // characters comes back with its two blanks.
        for (size_t at = 0; at < text.size() && lines.size() < static_cast<size_t>(kBrokerEntries); at += kBrokerWidth)
            lines.emplace_back(text.substr(at, kBrokerWidth));
        break;
    }
    return lines;
}

bool PutBrokers(HK_TELETEXT_RECORD& record, char side, int count, const char* list) {
    // Parsing comes before the first write, so a refused list leaves the old queue in the record.
    const std::optional<std::vector<BrokerEntry>> entries = ParseBrokerList(side, count, list);
    if (!entries) return false;
    const Section section = side == 'B' ? Section::BuyBrokers : Section::SellBrokers;
    char* to = Bytes(record, section);
    // Zeroing puts a NUL right behind the last seat. Forty seats fill 160 bytes, and the 161st
    // stays zero to end the text.
    std::memset(to, 0, PlaceOf(section).size);
    int put = 0;
    for (const BrokerEntry& entry : *entries) {
        const std::string seat = entry.brokerId[0] ? std::string(entry.brokerId) : entry.text;
        // A filler ends the queue.
        if (seat.empty()) break;
        PutPadded(to + put * kBrokerWidth, seat, kBrokerWidth);
        if (++put == kBrokerEntries) break;
    }
    return true;
}

bool PutQueue(HK_TELETEXT_RECORD& record, const HK_FIVE_LEVELS& levels) {
    if (levels.side != 'B' && levels.side != 'A') return false;
    const Section section = levels.side == 'B' ? Section::BuyQueue : Section::SellQueue;
    char* to = Bytes(record, section);
    std::memset(to, 0, PlaceOf(section).size);
    for (int entry = 0; entry < kQueueEntries; ++entry) {
        char* at = to + entry * kQueueWidth;
        // The volume is read from the field named prices. Empty levels are padded as well, so a
        // later level keeps its place and the five entries fill 60 bytes.
        PutPadded(at, Trimmed(levels.prices[entry], sizeof levels.prices[entry]), kVolumeWidth);
        PutPadded(at + kVolumeWidth, Trimmed(levels.counts[entry], sizeof levels.counts[entry]),
                  kQueueWidth - kVolumeWidth);
    }
    return true;
}

std::string TradeLine(const HK_NOTICE_BLOCK& tick) {
    // The time runs on from the first four characters, as the screen's tick pane reads it.
    const std::string time(FixedFieldText(tick.firstFour, sizeof tick.firstFour + 1 + sizeof tick.zeros));
    char line[64];
    // The precisions cap the parts at 5, 1, 7 and 8 characters, which with three blanks makes 24,
    // just kTradeWidth. A zero flag prints as a blank, since a NUL in the line would end it early
    // for strlen.
    std::snprintf(line, sizeof line, "%-5.5s %c %5.7s %.8s", time.c_str(), tick.sixth ? tick.sixth : ' ',
                  HKUnitText(tick.secondWord).c_str(), HKFixedText(tick.lastPart, 3).c_str());
    return std::string(line, std::min<size_t>(std::strlen(line), kTradeWidth));
}

void PutTrade(HK_TELETEXT_RECORD& record, const HK_NOTICE_BLOCK& tick) {
    char* to = Bytes(record, Section::Trades);
    const size_t shown = static_cast<size_t>((kTradeLines - 1) * kTradeWidth);
    // Three lines, 72 bytes, move down by 24 and overwrite the fourth. The ranges overlap, so this
    // has to be memmove.
    std::memmove(to + kTradeWidth, to, shown);
    PutPadded(to, TradeLine(tick), kTradeWidth);
    to[kTradeLines * kTradeWidth] = 0;
}

}  // namespace teletext
