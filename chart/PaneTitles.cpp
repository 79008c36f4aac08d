/*
 * Supplies what a pane's header and value line show: the cycle's name, the colour of each value
 * text and the x where each text starts. Names come from the text table through TableText, and the
 * style comes from the indicator's traits row. A value line combines the last three functions:
 * ValueLineStyleOf gives the style, ValueTextColor picks a colour for each index, and
 * PlaceValueTexts decides how many texts are shown. Nothing is kept between calls.
 */
#include "chart/PaneTitles.h"

#include <cstdlib>

#include "chart/ChartFormats.h"
#include "market/DrawViewInfo.h"

using platform::ui::ColorRef;
using platform::ui::Rgb;

std::string CycleName(int cycle, int minutes) {
    struct Named {
        int cycle;
        uint32_t id;
        const char* text;
    };
    static const Named kNames[] = {
        {DATATYPE_MIN1, 31517, "1分钟"},     {DATATYPE_MIN3, 31518, "3分钟"},    {DATATYPE_MIN5, 31519, "5分钟"},
        {DATATYPE_MIN10, 31520, "10分钟"},   {DATATYPE_MIN15, 31521, "15分钟"},  {DATATYPE_MIN30, 31522, "30分钟"},
        {DATATYPE_MIN60, 31523, "60分钟"},   {DATATYPE_MIN90, 31524, "90分钟"},  {DATATYPE_MIN120, 31525, "120分钟"},
        {DATATYPE_MIN180, 31696, "180分钟"}, {DATATYPE_DAY, 31526, "日线"},      {DATATYPE_WEEK, 31527, "周线"},
        {DATATYPE_MONTH, 31528, "月线"},     {DATATYPE_QUARTER, 31529, "季线"},  {DATATYPE_YEAR, 31530, "年线"},
    };
    if (cycle == DATATYPE_TICK) return "TIK";
    if (cycle == DATATYPE_TIME_SHARING) return "分时走势";
    // The unit is cut from the table's own wording, so it follows the text table; with "180分钟" and
    // minutes = 7 the result is "7分钟".
    if (cycle == DATATYPE_ANY_MINUTES) {
        // The unit is what follows the number in the 180-minute name.
        const std::string named = TableText(31696, "180分钟");
        const size_t unit = named.find_first_not_of("0123456789");
        return std::to_string(minutes) + (unit == std::string::npos ? std::string() : named.substr(unit));
    }
    for (const Named& named : kNames)
        if (named.cycle == cycle) return TableText(named.id, named.text);
    return {};
}

ValueLineStyle ValueLineStyleOf(int indicatorId) {
    // An id without a row gets a default-constructed style, so callers need no null check.
    const IndicatorTraits* row = TraitsOf(indicatorId);
    return row ? row->valueStyle : ValueLineStyle{};
}

ColorRef ValueTextColor(const ValueLineStyle& style, const CChartPalette& palette, int index, const std::string& text) {
    static const ColorRef kDefaults[6] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 255),
                                          Rgb(0, 255, 0),     Rgb(255, 255, 0), Rgb(0, 0, 255)};
    const int slotCount = style.slotCount;
    switch (style.rule) {
    // The slots repeat: with three slots, index 4 takes slot 1. The style must have at least one
    // slot, because slotCount is the divisor.
    case ValueLineStyle::Rule::CycleSlots: return palette.Color(style.colorSlots[index % slotCount]);
    case ValueLineStyle::Rule::MacdSign:
        // The stick is the text right after the slotted values. Its sign is read back from the
        // number behind the colon; zero, or a text without a colon, takes colour 20.
        if (index == slotCount) {
            const size_t colon = text.find(':');
            const double stick = colon == std::string::npos ? 0 : std::atof(text.c_str() + colon + 1);
            return palette.Color(stick > 0 ? 19 : 20);
        }
        break;
    default: break;
    }
    if (index < slotCount) return palette.Color(style.colorSlots[index]);
    // The default is picked by the full index, not by its distance past the slots: with two slots,
    // index 3 gives the fourth default, green.
    return kDefaults[index % 6];
}

std::vector<int> PlaceValueTexts(const std::vector<int>& widths, int startX, int right, int gap,
                                 bool dropFirstTooWide) {
    std::vector<int> starts;
    int x = startX;
    for (size_t i = 0; i < widths.size(); ++i) {
        // A text may end exactly on `right`. Widths 40, 50, 30 from x = 10 with gap 5 and right =
        // 110 give starts 10 and 55; the third would end at 140 and closes the line.
        const bool fits = x + widths[i] <= right;
        if (!fits && (i > 0 || dropFirstTooWide)) break;
        starts.push_back(x);
        x += widths[i] + gap;
    }
    return starts;
}
