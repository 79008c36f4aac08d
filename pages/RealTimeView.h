#pragma once
// The real-time page (page view type 5): the chart beside the right-hand panel.
#include "pages/ChartContainer.h"

class CRealTimeView : public CChartContainer {
public:
    static constexpr ContainerKind kKind{5, 32, 1, 200, false, false, false};
    CRealTimeView() : CChartContainer(kKind) {}
};
