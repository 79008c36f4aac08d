/*
 * Turns an indicator's stored values into the strings of a pane title, for one bar or for the
 * latest element. FormatIndicatorValues picks the lines, resolves their labels and divisor, and
 * hands them to the writer that suits the row's text style. The writers look values up through
 * ValueAt and store strings through Put, sharing one running count, so several indicators can
 * append to the same list. A blank item usually closes a group and is left out of the returned
 * number.
 */
#include "chart/IndicatorTexts.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartFormats.h"
#include "indicators/IndicatorCatalogue.h"

// An empty result means there is nothing to show. A bar is turned into an element by subtracting
// firstBar: with firstBar 5, bar 12 reads element 7. The latest element counts back from the end
// of the reference array, so 60 reference elements and latestBack 1 give 59, which yields nothing
// when values holds only 50.
std::optional<float> ValueAt(const TextLine& line, int bar, bool latest) {
    const IndicatorValues& values = *line.values;
    if (values.empty() || line.firstBar < 0) return std::nullopt;
    if (latest) {
        const IndicatorValues& reference = line.latestOf ? *line.latestOf : values;
        const int64_t index = static_cast<int64_t>(reference.size()) - line.latestBack;
        if (index < 0 || index >= static_cast<int64_t>(values.size())) return std::nullopt;
        return values[static_cast<size_t>(index)];
    }
    if (bar < line.firstBar) return std::nullopt;
    const int64_t index = static_cast<int64_t>(bar) - line.firstBar;
    if (index >= static_cast<int64_t>(values.size())) return std::nullopt;
    return values[static_cast<size_t>(index)];
}

void Put(ValueTexts& out, int* count, const std::string& text) {
    const size_t position = static_cast<size_t>(std::max(*count, 0));
    // Grows the list only when needed: an item left from an earlier pass is overwritten, and items
    // beyond the count stay, so readers must go by the count.
    if (out.size() <= position) out.resize(position + 1);
    out[position] = text;
    ++*count;
}

int PutLines(ValueTexts& out, int bar, int* count, bool latest, const std::vector<TextLine>& lines,
             const std::string& numberFormat, double divisor, bool terminate) {
    int written = 0;
    for (const TextLine& line : lines) {
        const std::optional<float> value = ValueAt(line, bar, latest);
        if (!value) continue;
        Put(out, count, line.label + FormatText(numberFormat.c_str(), *value / divisor));
        ++written;
    }
    if (terminate) Put(out, count, "");
    return written;
}

int PutFormattedLines(ValueTexts& out, int bar, int* count, bool latest, const std::vector<TextLine>& lines) {
    int written = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<float> value = ValueAt(lines[i], bar, latest);
        if (!value) continue;
        const std::string& label = lines[i].label;
        const bool numbered = label.find("%d") != std::string::npos;
        // The number comes from the line's position, so a skipped line leaves a gap rather than
        // renumbering the rest: "PSY%d:%-5.2f" with 12.5 on the first line gives "PSY1:12.50".
        Put(out, count, numbered ? FormatText(label.c_str(), static_cast<int>(i + 1), static_cast<double>(*value))
                                 : FormatText(label.c_str(), static_cast<double>(*value)));
        ++written;
    }
    Put(out, count, "");
    return written;
}

namespace {

// A line's label as written: the string table's text where it names one,
// its "%d"s filled unless the label is the number's format itself.
TextLine TextLineOf(const IndicatorLine& line, bool labelIsFormat) {
    std::string label = line.labelId ? TableText(line.labelId, line.label) : std::string(line.label);
    // In the format case the "%d" has to survive, because PutFormattedLines fills it later
    // together with the value.
    if (!labelIsFormat && std::string_view(line.label).find("%d") != std::string_view::npos)
        label = FormatText(label.c_str(), line.labelArgs[0], line.labelArgs[1]);
    return TextLine{line.values, line.firstBar, std::move(label), line.latestBack, line.latestOf};
}

// DIF, DEA and their difference; nothing at all while either line is empty.
int PutMacd(ValueTexts& out, int bar, int* count, bool latest, const std::vector<TextLine>& lines,
            const std::string& format, double divisor) {
    if (lines[0].values->empty() || lines[1].values->empty()) return 0;
    const std::optional<float> dif = ValueAt(lines[0], bar, latest);
    const std::optional<float> dea = ValueAt(lines[1], bar, latest);
    if (!dif || !dea) {
        Put(out, count, "");
        return 0;
    }
    const double shownDif = *dif / divisor;
    const double shownDea = *dea / divisor;
    Put(out, count, "DIF:" + FormatText(format.c_str(), shownDif));
    Put(out, count, "DEA:" + FormatText(format.c_str(), shownDea));
    // Taken from the unrounded values, so the last digit can differ from the two shown: 1.234 and
    // 1.116 print as 1.23 and 1.12 with two decimals, yet the difference prints as 0.12.
    Put(out, count, "MACD:" + FormatText(format.c_str(), shownDif - shownDea));
    Put(out, count, "");
    return 3;
}

// Each average with values: its label and the value as a price, a blank on
// a bar it has none for.
int PutAverages(ValueTexts& out, int bar, int* count, bool latest, const std::vector<TextLine>& lines, int decimals) {
    int written = 0;
    for (const TextLine& line : lines) {
        if (line.values->empty()) continue;
        const std::optional<float> value = ValueAt(line, bar, latest);
        // The value is a price in scaled units, hence rounded to an integer before formatting; a
        // missing one still counts as written.
        const std::string number = value ? FormatScaledPrice(static_cast<int64_t>(std::llround(*value)), decimals) : " ";
        Put(out, count, line.label + number);
        ++written;
    }
    Put(out, count, "");
    return written;
}

}  // namespace

std::string IndicatorTitle(const IndicatorTraits& row, const void* block) {
    std::string title(row.titleName ? std::string_view(row.titleName) : IndicatorName(row.id));
    // titleParams must not fill more than kMaxTitleParams entries. Values 12 and 26 give
    // "(12,26)"; with none, titleBracketsAlways still leaves "()".
    int params[kMaxTitleParams] = {};
    const int count = row.titleParams(block, params);
    if (count > 0 || row.titleBracketsAlways) title += "(";
    for (int i = 0; i < count; ++i) title += (i == 0 ? "" : ",") + std::to_string(params[i]);
    if (count > 0 || row.titleBracketsAlways) title += ")";
    return title;
}

double IndicatorValueScale(const IndicatorTraits& row, const PaneGeometry& pane) {
    if (!row.priceScaled) return 1.0;
    // With two decimals this is 100, or 0.01 for an inverse scale, where dividing by it multiplies
    // by 100.
    return std::pow(10.0, row.inverseScale ? -pane.decimals : pane.decimals);
}

int FormatIndicatorValues(const IndicatorTraits& row, const void* block, const PaneGeometry& pane, int cursorBar,
                          ValueTexts& out, int bar, int* count, bool latest) {
    if (row.text == IndicatorText::None) return 0;
    const IndicatorLines lines = LinesOfBlock(row, block);
    std::vector<TextLine> texts;
    for (const IndicatorLine& line : lines.All()) {
        if (row.textFromCursor && (cursorBar < 0 || cursorBar < line.firstBar)) continue;
        texts.push_back(TextLineOf(line, row.text == IndicatorText::LabelFormat));
    }
    if (row.textAtBarOnly) latest = false;
    const std::string format = DecimalFormat(pane.decimals, row.textPad);
    const double divisor = IndicatorValueScale(row, pane);
    switch (row.text) {
    case IndicatorText::LabelFormat: return PutFormattedLines(out, bar, count, latest, texts);
    case IndicatorText::MacdSticks: return PutMacd(out, bar, count, latest, texts, format, divisor);
    case IndicatorText::Averages: return PutAverages(out, bar, count, latest, texts, pane.decimals);
    case IndicatorText::None:
    case IndicatorText::Decimal: break;
    }
    // Reached only by the Decimal style, since the others have returned from the switch.
    if (row.textNeedsCursor && cursorBar < 0) {
        Put(out, count, "");
        return 0;
    }
    int written = 0;
    for (const TextLine& line : texts) {
        // Leaves without the closing blank; items of earlier lines stay in place.
        if (row.textStopsAtEmptyLine && latest && line.values->empty()) return written;
        written += PutLines(out, bar, count, latest, {line}, format, divisor, false);
    }
    Put(out, count, "");
    return written;
}

