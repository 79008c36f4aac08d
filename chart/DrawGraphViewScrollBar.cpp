// The chart's skinned scroll bar along its bottom edge: kept in step with
// the visible bars after every composition, its steps scroll the chart
// (OnHScroll), and the chart can hide it.
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kScrollBarId = 4096;
constexpr uint32_t kScrollBarSkin = 616;
constexpr int kScrollBarHeight = 10;
// Must equal the strip height in chart/DrawGraphViewNewsStrip.cpp, or the bar would overlap the
// strip or leave a gap above it.
constexpr int kNewsPanelHeight = 135;

bool HidesScrollBar(ChartKind type) { return IsTimeSharingPage(type); }

}  // namespace

bool CDrawGraphView::CreateScrollBar() {
    if (!m_wndScrollBar.CreateBar(this, this, false, kScrollBarId)) return false;
    m_ScrollSkin = LoadNumberedBitmap(kScrollBarSkin);
    // The bar is given a pointer into m_ScrollSkin, which is why the image is kept as a member;
    // null stands for an image that did not load.
    m_wndScrollBar.SetBitmap(m_ScrollSkin ? &*m_ScrollSkin : nullptr);
    return true;
}

bool CDrawGraphView::ScrollBarWanted() const {
    return m_bShowScrollBar && m_pTreeNode && m_pTreeNode->m_byScrollBar && !HidesScrollBar(Kind());
}

void CDrawGraphView::PlaceScrollBar(int width, int height) {
    if (!m_wndScrollBar.Exists()) return;
    if (!ScrollBarWanted()) {
        m_wndScrollBar.Show(ShowCommand::Hide);
        return;
    }
    // With the news strip shown in a client 600 high, the bar lies from 455 to 465, directly above
    // the strip.
    const int bottom = height - (m_bShowNewsPanel ? kNewsPanelHeight : 0);
    m_wndScrollBar.Move(Rect{0, bottom - kScrollBarHeight, width, bottom});
    m_wndScrollBar.Show(ShowCommand::Show);
}

void CDrawGraphView::SyncScrollBar() {
    if (!m_wndScrollBar.Exists() || !IsBound() || !m_pBarsOnScreen || !m_pFirstBar) return;
    const Rect client = ClientRect();
    PlaceScrollBar(client.Width(), client.Height());
    if (*m_pBarsOnScreen <= 0) {
        m_wndScrollBar.SetScrollInfo(0, 109, 10, 0);
        return;
    }
    if (!ScrollBarWanted()) return;
    const int count = CurrentSeriesCount();
    // Positions are bar indexes: 500 bars give a range of 0 to 499, and fewer than two collapse it
    // to 0.
    m_wndScrollBar.SetScrollInfo(0, count < 2 ? 0 : count - 1, *m_pBarsOnScreen, *m_pFirstBar);
}

void CDrawGraphView::ToggleScrollBar() {
    if (!IsBound()) return;
    m_bShowScrollBar = !m_bShowScrollBar;
    // ScrollBarWanted needs both flags, so they are switched together.
    m_pTreeNode->m_byScrollBar = m_bShowScrollBar ? 1 : 0;
    // The margin is rebuilt rather than adjusted: 145 with bar and strip, 10 or 135 with one, 0
    // with neither. It has to be set before RecalcLayout.
    m_nMarginBottom = (m_bShowScrollBar ? kScrollBarHeight : 0) + (m_bShowNewsPanel ? kNewsPanelHeight : 0);
    const Rect client = ClientRect();
    RecalcLayout(0, client.Width(), client.Height());
    PlaceScrollBar(client.Width(), client.Height());
    SyncScrollBar();
    RedrawNow();
}
