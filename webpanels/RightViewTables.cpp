/*
 * Turns an instrument's type into a kind, and that kind into the titles, field ids and pixel
 * positions of the quote box and the tick list. Separate functions format a tick's cells, pick a
 * value's colour, lay out the price ladder and replace names by shorter ones. They keep no state
 * between calls.
 */
#include "webpanels/RightViewTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/TextLines.h"
#include "market/QuoteFieldTitles.h"

using namespace platform::ui;

// The brackets make the match exact: type 5 looks for "[5]" and is not found in "[15]". A hit in
// the third text gives the type itself, which is how kinds 6 and 7 arise.
int RightViewKindOf(int commodityType, const RightViewTypes& types) {
    const std::string wanted = "[" + std::to_string(commodityType) + "]";
    const int kinds[] = {2, 3, commodityType};
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].find(wanted) != std::string::npos) return kinds[i];
    return -1;
}

QuoteFields QuoteFieldsOf(int kind) {
    switch (kind) {
    case 2: return {TitleTexts(CompactPanelTitle), {7, 3, 20, 21, 4, 5, 6, 23}};
    case 3: return {TitleTexts(QuotePanelTitle), {7, 11, 8, 20, 21, 3, 6, 4, 5}};
    case 6:
    case 7:
        return {TitleTexts(BoardQuoteTitle),
                {39, 43, 38, 42, 13, 19, 12, 18, 11, 17, 8, 14, 9, 15, 10, 16, 36, 40, 37, 41,
                 7, 69, 20, 21, 3, 6, 4, 5, 23, 25, 24, 68}};
    default: return {};
    }
}

std::vector<std::string> TickTitlesOf(int kind) {
    if (kind == 2 || kind == 3) return TitleTexts(TickListTitle2);
    if (kind == 6 || kind == 7) {
        std::vector<std::string> titles = TitleTexts(TickVolumeTitle);
        // TickCell knows no title "-", so this column's cells stay empty.
        titles.push_back("-");
        return titles;
    }
    return {};
}

// For the kinds listed, the top lies 24 pixels below QuoteBandBottomOf, such as 144 against 120,
// so the two change together.
int TickListTopOf(int kind) {
    switch (kind) {
    case 2: return 144;
    case 3: return 214;
    case 6:
    case 7: return 384;
    default: return 0;
    }
}

int QuoteBandBottomOf(int kind) {
    switch (kind) {
    case 2: return 120;
    case 3: return 190;
    case 6:
    case 7: return 360;
    default: return -1;
    }
}

std::string TickRowTime(const TIK& tick) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", tick.hour, tick.minute, tick.second);
    return text;
}

std::string TickCell(const std::string& title, const TIK& tick, int decimals) {
    char text[64];
    if (title == "时间") return TickRowTime(tick);
    if (title == "最新价") {
        // The stored price is scaled by a power of ten: 12345 with 2 decimals becomes 123.45.
        // Divisor and precision both use the clamped count, so they agree.
        const int places = std::clamp(decimals, 0, 9);
        std::snprintf(text, sizeof text, "%5.*f", places, tick.price / std::pow(10.0, places));
        return text;
    }
    if (title == "成交量") {
        std::snprintf(text, sizeof text, tick.volumeFlag != 0 ? "1%d" : "0%d", static_cast<int32_t>(tick.volume));
        return text;
    }
    return {};
}

ColorRef QuoteValueColor(int fieldId, const std::string& value, double previousClose, const PanelColors& colors) {
    const double number = std::atof(value.c_str());
    const bool price = (fieldId >= 3 && fieldId <= 13) || (fieldId >= 36 && fieldId <= 39);
    if (price) return number < previousClose ? colors.fall : number > previousClose ? colors.rise : colors.text;
    if (fieldId == 20 || fieldId == 21) return number > 0 ? colors.rise : number < 0 ? colors.fall : colors.unchanged;
    return colors.text;
}

Ladder LayOutLadder(const LiveReports& reports, int width) {
    Ladder ladder;
    const int n = static_cast<int>(reports.size());
    if (n == 0) return ladder;
    double scale = 0;
    for (const tagLiveReportData& report : reports)
        scale = std::max({scale, std::atof(report.strBuyLots.c_str()), std::atof(report.strSellLots.c_str())});
    // The 240 pixels are shared out: 12 reports get 20 each, 4 are held to 30, and 300 get 1.
    ladder.pitch = std::clamp((kLadderBottom - kLadderTop) / n, 1, 30);
    if (scale <= 0) return ladder;
    const int h = ladder.pitch;
    int lastLabelBottom = 0;
    for (int j = n - 1, top = kLadderTop; j >= 0; --j, top += h) {
        const int bottom = h == 1 ? top + 1 : top + h - 1;
        // Reached only with more than 240 reports; those at the front of the list are then left
        // out.
        if (bottom > kLadderBottom) break;
        const tagLiveReportData& report = reports[static_cast<size_t>(j)];
        const double buy = std::atof(report.strBuyLots.c_str());
        const double sell = std::atof(report.strSellLots.c_str());
        const double value = sell < buy ? buy : sell;
        LadderRow row;
        row.color = sell < buy ? Rgb(255, 0, 0) : sell > buy ? Rgb(0, 255, 255) : Rgb(255, 255, 255);
        // Bars end at a fixed right edge and grow leftward. In a width of 280 the largest lots
        // start at 10, half as many at 110, and none at 210, the right edge itself.
        const int left = 10 + static_cast<int>((width - 80) * (1 - value / scale));
        row.bar = Rect{left, top, width - 70, bottom + 1};
        row.price = report.strPrice;
        // The first and last rows are labelled, others only with room around them. With 24 reports
        // at pitch 10 the first label ends at 105, so the next goes to the row at 145, the first
        // top beyond 135.
        if (j == n - 1) {
            row.labelled = true;
            row.label = Rect{width - 65, top, width, top + 10};
        } else if (j == 0 || (j > 30 / h && top > lastLabelBottom + 30)) {
            row.labelled = true;
            row.label = Rect{width - 65, bottom - 10, width, bottom};
        }
        if (row.labelled) lastLabelBottom = row.label.bottom;
        ladder.rows.push_back(row);
    }
    return ladder;
}

std::vector<std::string> NameShorterLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string& line : SplitLines(text))
        if (!line.empty() && line[0] != ';') lines.push_back(std::move(line));
    return lines;
}

std::string ShortenName(const std::vector<std::string>& lines, const std::string& name) {
    for (const std::string& line : lines) {
        const size_t comma = line.find(',');
        // The whole text before the first comma must match: "A,B,C" gives "B,C" for "A".
        if (comma != std::string::npos && line.compare(0, comma, name) == 0 && comma == name.size())
            return line.substr(comma + 1);
    }
    return name;
}
