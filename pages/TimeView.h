#pragma once
// The time-sharing page (page view type 19): the day's minute chart beside
// the right-hand panel.
#include "pages/ChartContainer.h"

class CTimeView : public CChartContainer {
public:
    static constexpr ContainerKind kKind{19, 31, 5, 280, false, false, true};
    CTimeView() : CChartContainer(kKind) {}
};
