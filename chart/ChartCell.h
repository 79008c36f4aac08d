#pragma once
// One chart in a window of the caller's: the page node, its chart data and
// the view bound to them. The shell opens a code's chart in an MDI child
// with it:
//
//     auto cell = std::make_unique<CChartCell>("AU", DATATYPE_DAY);
//     cell->Create(mdiChild, mdiChild->ClientRect());
//     // keep `cell` as long as the child lives; size the view with the child:
//     cell->View()->Move(mdiChild->ClientRect());
//
// The view is deleted with its window (never inside one of its handlers);
// the node and chart data live as long as the cell, so they outlive the view.
#include <memory>
#include <string>
#include <vector>

#include "chart/ChartNode.h"
#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"

// A price pane over a volume and a MACD pane, the layout of a new chart.
void StandardChartPanes(std::vector<PANE>& panes);

class CChartCell {
public:
    // A chart of `code` on `cycle` (a datatype; 11 with `minutes`), laid out
    // as a price pane over a volume and a MACD pane.
    CChartCell(std::string code, int cycle, int minutes = 240);
    ~CChartCell();
    CChartCell(const CChartCell&) = delete;
    CChartCell& operator=(const CChartCell&) = delete;

    // Makes the view as a child of `parent` filling `rect`, binds it and
    // loads the code; false when the window could not be made. A code the
    // store does not know leaves the chart empty.
    bool Create(platform::ui::Window* parent, const platform::ui::Rect& rect);

    // Null once the view's window is gone.
    CDrawGraphView* View() const;
    CChartNode& Node() { return *m_pNode; }
    CDrawViewInfo& ViewInfo() { return *m_pViewInfo; }

private:
    std::string m_strCode;
    std::unique_ptr<CDrawViewInfo> m_pViewInfo;
    std::unique_ptr<CChartNode> m_pNode;
    // The view is owned by its window; the cell finds it by its window's id.
    platform::ui::WindowHandle m_hView;
};
