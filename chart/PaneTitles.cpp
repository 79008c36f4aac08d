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
    using Rule = ValueLineStyle::Rule;
    switch (indicatorId) {
    case 0: return {Rule::Slots, {10, 11, 12, 13, 14, 15}, 5};
    case 1: return {Rule::Slots, {21, 22}};
    case 2: return {Rule::Slots, {25, 26}};
    case 3: return {Rule::Slots, {33, 34, 35}};
    case 4: return {Rule::Slots, {40, 41, 42}};
    case 5: return {Rule::Slots, {36, 37}};
    case 6: return {Rule::MacdSign, {16, 17}, 5};
    case 7: return {Rule::Slots, {43, 44}};
    case 8: case 37: return {Rule::Slots, {45, 46, 47}};
    case 10: return {Rule::Slots, {38, 39}};
    case 11: return {Rule::Slots, {29, 30, 31, 32}};
    case 12: return {Rule::Slots, {48, 49}};
    case 13: return {Rule::Slots, {95}};
    case 14: return {Rule::Slots, {56, 57}};
    case 15: return {Rule::Slots, {58, 59}};
    case 16: return {Rule::Slots, {60, 61}};
    case 17: return {Rule::Slots, {62, 63}};
    case 18: return {Rule::Slots, {64, 65}};
    case 19: return {Rule::FirstTextOnly, {}};
    case 21: return {Rule::Slots, {69}};
    case 22: return {Rule::Slots, {70, 71, 72, 73, 74}};
    case 23: return {Rule::Slots, {75, 76}};
    case 24: return {Rule::Slots, {77, 78, 79}};
    case 25: return {Rule::Slots, {80}};
    case 26: return {Rule::CycleSlots, {81, 82, 83}};
    case 27: return {Rule::Slots, {84}};
    case 28: return {Rule::Slots, {85}};
    case 29: return {Rule::Slots, {86}};
    case 30: return {Rule::Slots, {87}};
    case 31: return {Rule::Slots, {88}};
    case 32: return {Rule::Slots, {89}};
    case 33: return {Rule::Slots, {90}};
    case 34: return {Rule::Slots, {91, 92}};
    case 35: return {Rule::Slots, {93, 94}};
    case 36: return {Rule::Slots, {96, 97}};
    default: return {Rule::NoValues, {}};
    }
}

ColorRef ValueTextColor(const ValueLineStyle& style, const CChartPalette& palette, int index, const std::string& text) {
    static const ColorRef kDefaults[6] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 255),
                                          Rgb(0, 255, 0),     Rgb(255, 255, 0), Rgb(0, 0, 255)};
    const int slotCount = static_cast<int>(style.colorSlots.size());
    switch (style.rule) {
    case ValueLineStyle::Rule::CycleSlots: return palette.Color(style.colorSlots[static_cast<size_t>(index % slotCount)]);
    case ValueLineStyle::Rule::MacdSign:
        if (index == slotCount) {
            const size_t colon = text.find(':');
            const double stick = colon == std::string::npos ? 0 : std::atof(text.c_str() + colon + 1);
            return palette.Color(stick > 0 ? 19 : 20);
        }
        break;
    default: break;
    }
    if (index < slotCount) return palette.Color(style.colorSlots[static_cast<size_t>(index)]);
    return kDefaults[index % 6];
}

std::vector<int> PlaceValueTexts(const std::vector<int>& widths, int startX, int right, int gap,
                                 bool dropFirstTooWide) {
    std::vector<int> starts;
    int x = startX;
    for (size_t i = 0; i < widths.size(); ++i) {
        const bool fits = x + widths[i] <= right;
        if (!fits && (i > 0 || dropFirstTooWide)) break;
        starts.push_back(x);
        x += widths[i] + gap;
    }
    return starts;
}
