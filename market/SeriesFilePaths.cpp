/*
 * Builds the relative folder and file paths of the series files from a kind, market and code, and
 * writes tick and bar times as digit texts.
 */
#include "market/SeriesFilePaths.h"

#include <cstdio>

#include "market/CodeText.h"

namespace {

struct SeriesNaming {
    const char* folder;
    const char* extension;
};

// Indexed by the series kind, so the rows must keep the order of the SERIES_ constants.
constexpr SeriesNaming kNaming[] = {
    {"TIK", ".TIK"}, {"MIN", ".MIN"}, {"MIN30", ".M30"}, {"DAY", ".DAY"}, {"TIME", ".TIME"},
};

std::string NamePart(std::string_view text, size_t width) {
    const std::string field(text.substr(0, width));
    return SeriesNamePart(field.c_str(), field.size());
}

}  // namespace

// The range check comes first because the kind then indexes kNaming unchecked. An empty result
// means the kind or the market part was refused, and SeriesFilePath passes that on.
std::string SeriesFolderPath(int kind, std::string_view market) {
    if (kind < SERIES_TICK || kind > SERIES_TIME) return {};
    const std::string marketPart = NamePart(market, 4);
    if (!IsSafeNamePart(marketPart)) return {};
    return std::string(kNaming[kind].folder) + "\\" + marketPart;
}

std::string SeriesFilePath(int kind, std::string_view market, std::string_view code) {
    const std::string folder = SeriesFolderPath(kind, market);
    const std::string codePart = NamePart(code, 6);
    if (folder.empty() || !IsSafeNamePart(codePart)) return {};
    return folder + "\\" + codePart + kNaming[kind].extension;
}

std::string TickTimeText(const TIK& tick) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", tick.year, tick.month, tick.day, tick.hour, tick.minute,
                  tick.second);
    return text;
}

// The seconds are fixed at 00: a bar of 5 March 2024, 09:07 gives "20240305090700".
std::string BarTimeText(const stock& bar) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d00", bar.year, bar.month, bar.day, bar.hour, bar.minute);
    return text;
}

std::string DayBarTimeText(const stock& bar) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d000000", bar.year, bar.month, bar.day);
    return text;
}
