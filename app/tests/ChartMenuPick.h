#pragma once
// A right click on a chart and the item of its page's menu that sends a
// command, picked by its texts as a person picks it.
#include <cstdint>
#include <optional>

#include "PageMenuPick.h"
#include "chart/DrawGraphView.h"
#include "pages/ChildFrame.h"

// The click lands at `at` when given, else where PickPageMenuItemOf puts it.
inline bool PickFromChartMenu(CDrawGraphView& chart, uint32_t id, std::optional<platform::ui::Point> at = std::nullopt) {
    CChildFrame* page = CChildFrame::Holding(chart);
    return page && PickPageMenuItemOf(*page, chart, id, at);
}

// The right click in the pane, which the indicators and pane settings
// picked then go to.
inline bool PickForPane(CDrawGraphView& chart, size_t pane, uint32_t id) {
    const PANE_RECT& place = chart.ViewInfo()->m_aPane.at(pane).m_rcAlloc;
    return PickFromChartMenu(chart, id, platform::ui::Point{place.left + 100, (place.top + place.bottom) / 2});
}
