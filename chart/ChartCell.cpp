/*
 * Builds one chart cell: its data, its node and, on demand, the window that draws them. The
 * constructor prepares everything without a window; Create then opens a view bound to the node and
 * loads the code. The cell keeps only the view's handle, as the view is deleted with its window.
 */
#include "chart/ChartCell.h"

#include "indicators/IndicatorCatalogue.h"

using namespace platform::ui;

// Heights in the ratio 3 : 1 : 1; the layout scales them to the chart.
void StandardChartPanes(std::vector<PANE>& panes) {
    const int ids[3] = {INDICATOR_MA, INDICATOR_VOL, INDICATOR_MACD};
    const int tops[4] = {0, 300, 400, 500};
    panes.clear();
    for (int i = 0; i < 3; ++i) {
        PANE pane{};
        pane.m_nFlag = 1;
        pane.m_nIndexId = ids[i];
        // Each bottom is the next pane's top, so the panes meet without a gap.
        pane.m_rcAlloc = PANE_RECT{0, tops[i], 0, tops[i + 1]};
        panes.push_back(pane);
    }
}

CChartCell::CChartCell(std::string code, int cycle, int minutes)
    : m_strCode(std::move(code)),
      m_pViewInfo(std::make_unique<CDrawViewInfo>()), m_pNode(std::make_unique<CChartNode>()) {
    m_pNode->m_pViewInfo = m_pViewInfo.get();
    m_pNode->m_lfFont.height = -12;
    m_pNode->m_lfFont.face = "宋体";
    m_pViewInfo->m_nCycle = cycle;
    m_pViewInfo->m_nView16 = minutes;
    StandardChartPanes(m_pViewInfo->m_aPane);
    m_pViewInfo->m_nCurPane = 0;
}

CChartCell::~CChartCell() {
    // A view whose window is still open must not reach the node any more.
    if (CDrawGraphView* view = View()) view->Destroy();
}

CDrawGraphView* CChartCell::View() const { return dynamic_cast<CDrawGraphView*>(Window::FromHandle(m_hView)); }

bool CChartCell::Create(Window* parent, const Rect& rect) {
    // A second call keeps the open view and ignores the new parent and rectangle.
    if (View()) return true;
    auto view = std::make_unique<CDrawGraphView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    const uint32_t style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    if (!view->Create(parent, rect, style)) return false;
    // Ownership is given up only after creation succeeded; on failure the unique_ptr still deletes
    // the view.
    CDrawGraphView* shown = view.release();
    m_hView = shown->Handle();
    if (m_pNode) shown->BindPane(PaneBinding(*m_pNode));
    shown->LoadCode(m_strCode);
    shown->Invalidate(false);
    return true;
}
