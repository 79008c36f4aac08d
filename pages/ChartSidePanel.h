#pragma once
// The panel beside the chart of the real-time and time-sharing pages. The
// panel itself lives above the pages; the app sets its maker at start-up.
#include <functional>
#include <memory>

#include "chart/PaneView.h"
#include "platform/ui/Window.h"

class CTree;
class CDrawGraphDoc;
class CDrawGraphView;

// Every binding and code change of the host binds the panel to its node.
class CChartSidePanel : public platform::ui::Window, public PaneView {
public:
    // Makes the window; the panel hears `document`'s quote updates.
    virtual bool CreatePanel(platform::ui::Window* parent, const platform::ui::Rect& rect, CDrawGraphDoc* document) = 0;
    // The real-time page's binding: the panel keeps the trading mode from
    // here on while the frame is in its live-trading mode.
    virtual void OfferTradeMode() = 0;
    // A code change that kept the code: the panel's trade marks are placed
    // on `chart` again when the chart shows them and the panel its trade
    // tab. False when nothing was placed.
    virtual bool PlaceTradeMarksAgain(CDrawGraphView& chart) = 0;
};

struct ChartPanelLinks {
    // The community panel; without it the pane stays blank.
    std::function<std::unique_ptr<CChartSidePanel>()> makeCommunityPanel;

    static ChartPanelLinks& Get();
};
