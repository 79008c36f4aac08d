/*
 * Descrambles a levels file and cuts its text into eight pairs of price and description. One read
 * position runs through all the lines, so the order of the calls decides which line becomes what.
 */
#include "webpanels/SupportLevels.h"

#include "common/TextTrim.h"
#include "webpanels/ScrambledBlocks.h"

namespace {
constexpr size_t kLongestLine = 100;
constexpr size_t kPriceWidth = 10;
constexpr size_t kStampBytes = 8;
constexpr size_t kBodyArea = 2000;
}  // namespace

std::string ReadLevelLine(std::string_view text, size_t& parse, bool price) {
    if (parse > text.size()) return {};
    const size_t end = text.find('\r', parse);
    if (end == std::string_view::npos || end - parse >= kLongestLine) return {};
    std::string_view line = TrimRight(text.substr(parse, end - parse), kTrimWhiteSpace);
    parse = end + 1;
    if (!price) return std::string(line);
    // The cut comes before the left trim: "R1      1.2345" keeps its last ten characters, and the
    // blanks among them then go, leaving "1.2345".
    if (line.size() > kPriceWidth) line = line.substr(line.size() - kPriceWidth);
    return std::string(TrimLeft(line, kTrimWhiteSpace));
}

SupportLevelTable ReadSupportLevels(std::string_view text) {
    SupportLevelTable levels;
    size_t parse = 0;
    for (SupportLevel& level : levels) {
        level.price = ReadLevelLine(text, parse, true);
        level.description = ReadLevelLine(text, parse, false);
        // Read only to move the position on to the next level's price.
        ReadLevelLine(text, parse, false);
    }
    return levels;
}

SupportLevelTable ParseLevelsFile(std::string_view stored) {
    if (stored.size() <= kStampBytes) return {};
    return ReadSupportLevels(UnscrambleBlocks(stored.substr(kStampBytes), kBodyArea));
}
