#pragma once
// The tick page: the tick chart beside the quote board
// over the tick list, three quarters to one.
#include "pages/ChartContainer.h"

class CTikView : public CChartContainer {
public:
    static constexpr ContainerKind kKind{PageViewType::Tick, 0, 4, 200, true, true, true};
    CTikView() : CChartContainer(kKind) {}
};
