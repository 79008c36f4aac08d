/*
 * Computes labels, positions and lengths for a chart's time axis from its arguments alone, with no
 * state kept between calls. One group works on bars and pixels: it picks the bars that carry a
 * label and places them. The other reads trading-hours text, where ParseClock turns a clock into
 * minutes of the day, SessionBounds pairs two clocks, and SessionMinutes and DaySlotCount add up
 * the lengths.
 */
#include "chart/TimeAxis.h"

#include <algorithm>
#include <charconv>

#include "chart/GridScale.h"
#include "chart/ChartKind.h"
#include "common/TextTrim.h"

using platform::ui::Rect;

namespace {

enum class AxisUnit { None, Minute, Hour, Day, Month, Year };

// Picks a unit coarser than the bar, so that several neighbouring bars share one label. The range
// tests rely on the numeric order of the DATATYPE constants.
AxisUnit UnitOfCycle(int cycle) {
    if (cycle == DATATYPE_TICK) return AxisUnit::Minute;
    if (cycle >= DATATYPE_MIN1 && cycle <= DATATYPE_MIN5) return AxisUnit::Hour;
    if (cycle == DATATYPE_TIME_SHARING) return AxisUnit::Hour;
    if (cycle >= DATATYPE_MIN10 && cycle <= DATATYPE_ANY_MINUTES) return AxisUnit::Day;
    if (cycle == DATATYPE_DAY) return AxisUnit::Month;
    if (cycle >= DATATYPE_WEEK && cycle <= DATATYPE_YEAR) return AxisUnit::Year;
    return AxisUnit::None;
}

int UnitOfBar(const stock& bar, AxisUnit unit) {
    switch (unit) {
    case AxisUnit::Hour: return bar.hour;
    case AxisUnit::Day: return bar.day;
    case AxisUnit::Month: return bar.month;
    case AxisUnit::Year: return bar.year;
    default: return bar.minute;
    }
}

// "HH:MM" into minutes of the day; false without a ":" or digits.
bool ParseClock(std::string_view text, int* minutes) {
    text = TrimLeft(text);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    int hour = 0;
    int minute = 0;
    const char* hourEnd = text.data() + colon;
    // The hour has to fill the text up to the colon, while the minute may have other text after
    // it: "09:30 " still gives 570.
    if (std::from_chars(text.data(), hourEnd, hour).ptr != hourEnd) return false;
    const std::string_view rest = text.substr(colon + 1);
    if (std::from_chars(rest.data(), rest.data() + rest.size(), minute).ec != std::errc{}) return false;
    *minutes = hour * 60 + minute;
    return true;
}

}  // namespace

std::vector<AxisLabel> KLineAxisLabels(int cycle, const BarSeries* bars, const TikSeries* ticks, int firstBar,
                                       int barsShown) {
    std::vector<AxisLabel> labels;
    const AxisUnit unit = UnitOfCycle(cycle);
    if (unit == AxisUnit::None || barsShown <= 0 || firstBar < 0) return labels;
    const bool tickCycle = cycle == DATATYPE_TICK;
    if (tickCycle ? !ticks : !bars) return labels;
    const int size = static_cast<int>(tickCycle ? ticks->size() : bars->size());
    // The sum is taken in 64 bits so that a huge barsShown cannot overflow before it is cut to the
    // series size.
    const int end = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(firstBar) + barsShown, size));
    for (int i = firstBar; i < end; ++i) {
        const int value = tickCycle ? (*ticks)[static_cast<size_t>(i)].minute
                                    : UnitOfBar((*bars)[static_cast<size_t>(i)], unit);
        // Hours 9, 9, 10, 10, 11 starting at bar 40 give labels at bars 40, 42 and 44.
        if (labels.empty() || labels.back().unit != value) labels.push_back(AxisLabel{i, value});
    }
    return labels;
}

int AxisOffsetX(float barWidth, int barGap, int index, int barsLeft) {
    // Truncating after the whole sum keeps fractions from piling up: width 4.5, gap 1, index 3 and
    // barsLeft 10 give 26.5, so 26.
    return static_cast<int>((static_cast<float>(barGap) + barWidth) * static_cast<float>(index) +
                            static_cast<float>(barsLeft));
}

int AxisLineOffset(float barWidth, int screenX) {
    // At least 1, because a bar narrower than a pixel would otherwise make the remainder below
    // divide by zero.
    const int whole = std::max(1, static_cast<int>(barWidth));
    return (screenX + 2) % whole == 0 ? 0 : static_cast<int>(barWidth * 0.5f);
}

Rect AxisChartArea(const Rect& chart, ChartKind chartKind, int scaleWidth, int axisHeight) {
    Rect area = chart;
    if (IsTradePage(chartKind) || IsTimeSharingPage(chartKind)) {
        area.left += scaleWidth;
        area.right -= scaleWidth;
    } else if (chartKind == ChartKind::TQDay) {
        area.right -= scaleWidth;
    } else {
        area.left += scaleWidth;
    }
    area.bottom -= axisHeight;
    // The shift comes last because the edges are still in the chart's own coordinates: a chart
    // from 100 to 500 with two columns of 40 ends as 40 to 360.
    return area.Offset(-chart.left, -chart.top);
}

std::string CycleTag(int cycle) {
    static const char* const kTags[] = {"1分▲",  "3分▲",  "5分▲",  "10分▲", "15分▲", "30分▲",
                                        "60分▲", "90分▲", "2H▲",   "3H▲",   "4H▲",   "日线▲",
                                        "周线▲", "月线▲", "季线▲", "年线▲"};
    if (cycle < DATATYPE_MIN1 || cycle > DATATYPE_YEAR) return {};
    // The table is indexed by distance from DATATYPE_MIN1, so tags must stay in the order of the
    // cycle numbers.
    return kTags[cycle - DATATYPE_MIN1];
}

bool SessionBounds(std::string_view session, int* start, int* end) {
    const size_t dash = session.find('-');
    if (dash == std::string_view::npos) return false;
    // When only the end fails to parse, *start has already been written.
    return ParseClock(session.substr(0, dash), start) && ParseClock(session.substr(dash + 1), end);
}

int SessionMinutes(std::string_view session) {
    int start = 0;
    int end = 0;
    if (!SessionBounds(session, &start, &end)) return 0;
    // 21:00-02:30 parses as 1260 and 150; the end becomes 1590 and the length 330.
    if (end < start) end += 24 * 60;
    return end - start;
}

int DaySlotCount(std::string_view sessions) {
    int slots = 0;
    while (!sessions.empty()) {
        const size_t bar = sessions.find('|');
        // The extra slot counts both end minutes: 09:30-11:30|13:00-15:00 gives 121 + 121 = 242.
        slots += SessionMinutes(sessions.substr(0, bar)) + 1;
        // Without this exit npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (bar == std::string_view::npos) break;
        sessions.remove_prefix(bar + 1);
    }
    return slots;
}

bool SessionOpenTime(std::string_view sessions, int* hour, int* minute) {
    const size_t dash = sessions.find('-');
    int start = 0;
    if (dash == std::string_view::npos || !ParseClock(sessions.substr(0, dash), &start)) return false;
    *hour = start / 60;
    *minute = start % 60;
    return true;
}
