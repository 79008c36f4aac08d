#pragma once
// The time-sharing page: the day's minute chart beside
// the right-hand panel.
#include "pages/ChartContainer.h"

class CTimeView : public CChartContainer {
public:
    static constexpr ContainerKind kKind{PageViewType::TimeSharing, PageViewType::TimeSharingVariant, 5, 280, false, false, true};
    CTimeView() : CChartContainer(kKind) {}
};
