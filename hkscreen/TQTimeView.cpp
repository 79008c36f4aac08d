/*
 * Hosts one chart as the child of a page cell. The factory creates the cell's window first, makes
 * the chart inside its client area and hands it over with SetChart last. Until then, and whenever
 * the cast gives null, the cell shows just the page colour and commands go to the Window base;
 * afterwards the chart takes the commands and follows each size change.
 */
#include "hkscreen/TQTimeView.h"

#include <memory>

#include "chart/DrawGraphView.h"
#include "hkscreen/KelmPageColors.h"
#include "pages/PageViews.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

bool CTQTimeView::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), KelmPageColorsOf(*this).m_PageColor[0]);
    return true;
}

void CTQTimeView::OnPaint(DeviceContext&) {}

bool CTQTimeView::RouteCommand(uint32_t id, uint32_t notifyCode) {
    return m_pChart ? m_pChart->RouteCommand(id, notifyCode) : Window::RouteCommand(id, notifyCode);
}

bool CTQTimeView::RouteCommandUpdate(CommandState& state) {
    return m_pChart ? m_pChart->RouteCommandUpdate(state) : Window::RouteCommandUpdate(state);
}

void CTQTimeView::OnSize(uint32_t type, int width, int height) {
    if (m_pChart && m_pChart->Exists()) m_pChart->Move(Rect{0, 0, width, height});
    Window::OnSize(type, width, height);
}

void CTQTimeView::OnLButtonDown(uint32_t flags, Point point) {
    Invalidate(true);
    Window::OnLButtonDown(flags, point);
}

PaneView* MakeTQTimeView(CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CTQTimeView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE, CTQTimeView::kPaneId)) return nullptr;
    // From here the window's lifetime setting frees the object, so the smart pointer lets go; when
    // Create fails above, it still frees the view.
    CTQTimeView* lone = view.release();
    const Rect client = lone->ClientRect();
    lone->SetChart(dynamic_cast<CDrawGraphView*>(CreatePaneView(node, root, document, lone, client)));
    return lone;
}
