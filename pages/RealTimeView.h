#pragma once
// The real-time page: the chart beside the right-hand panel.
#include "pages/ChartContainer.h"

class CRealTimeView : public CChartContainer {
public:
    static constexpr ContainerKind kKind{PageViewType::RealTime, PageViewType::RealTimeVariant, 1, 200, false, false, false};
    CRealTimeView() : CChartContainer(kKind) {}
};
