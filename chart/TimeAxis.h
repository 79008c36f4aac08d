#pragma once
// The arithmetic of the time axis under the panes: which bars carry a label,
// where a label and its grid line stand, the corner tag of the real-time
// pages and the length of a trading day in one-minute slots.
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartKind.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/Geometry.h"

// A label of a K-line or tick chart: the bar it stands under and the unit
// (minute, hour, day, month or year) written there.
struct AxisLabel {
    int bar = 0;
    int unit = 0;
};

// The bars of the visible window where the calendar unit of the cycle
// changes, the first visible bar always among them; nothing for cycles 17
// to 19 or without bars shown. Bars past the series are never read.
std::vector<AxisLabel> KLineAxisLabels(int cycle, const BarSeries* bars, const TikSeries* ticks, int firstBar,
                                       int barsShown);

// The x of the bar `index` bars after the first visible one, from the chart
// area's left edge.
int AxisOffsetX(float barWidth, int barGap, int index, int barsLeft);
// How far right of a bar's left edge its grid line stands.
int AxisLineOffset(float barWidth, int screenX);

// The chart area: the chart rectangle less the price-scale column(s) of the
// page kind and the axis strip, with the chart's top-left as its origin.
platform::ui::Rect AxisChartArea(const platform::ui::Rect& chart, ChartKind chartKind, int scaleWidth, int axisHeight);

// The tag of the cycle in the corner under the price scale of the real-time
// pages; empty for a cycle without one.
std::string CycleTag(int cycle);

// The start and end of one "HH:MM-HH:MM" session in minutes of the day; false
// without a "-" or without a clock on either side.
bool SessionBounds(std::string_view session, int* start, int* end);
// The minutes from the start to the end of one "HH:MM-HH:MM" session; an end
// before the start lies on the next day. 0 for a text that is not a session.
int SessionMinutes(std::string_view session);
// The one-minute slots of a trading day of "|"-separated sessions.
int DaySlotCount(std::string_view sessions);
// The hour and minute before the first "-" of a trading-hours text; false
// when the text has none.
bool SessionOpenTime(std::string_view sessions, int* hour, int* minute);
