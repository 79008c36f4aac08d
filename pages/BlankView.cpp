#include "pages/BlankView.h"

#include "chart/ViewServices.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

ColorRef InverseColor(ColorRef color) {
    return Rgb(255 - RedOf(color), 255 - GreenOf(color), 255 - BlueOf(color));
}

void CBlankView::AttachNode(CTree* node, CTree* root) {
    m_pNode = node;
    m_pRoot = root;
}

void CBlankView::OnPaint(DeviceContext& dc) { OnDraw(dc); }

void CBlankView::OnDraw(DeviceContext& dc) {
    const ColorRef back = BackgroundColor();
    dc.SetTextColor(InverseColor(back));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(20, 50, LoadResourceString(31489));
    DrawActiveFrame(dc);
}

void CBlankView::DrawActiveFrame(DeviceContext& dc) {
    const ColorRef back = BackgroundColor();
    const bool active = m_IsActive && m_IsActive(*this);
    dc.FrameRect(ClientRect(), Brush::Solid(active ? back : InverseColor(back)));
}

void CBlankView::ActivatePane() {
    // NOTE: the pane under the point is this view's own node: each pane is
    // its own window here, so the rectangle search finds nothing else.
    if (!m_pNode || !m_pRoot) return;
    if (CTree* active = SearchActive(m_pRoot)) active->m_bActive = 0;
    m_pNode->m_bActive = 1;
    if (Parent()) Parent()->Invalidate(false);
    Invalidate(false);
}

void CBlankView::OnLButtonDown(uint32_t flags, Point point) {
    if (m_IsCycling && m_IsCycling()) return;
    ActivatePane();
    Default();
}

void CBlankView::OnRButtonDown(uint32_t flags, Point point) {
    if (m_IsCycling && m_IsCycling()) return;
    ActivatePane();
    if (m_pNode && m_pRoot) CChildFrame::OfferPaneMenu(*this, *m_pNode, *m_pRoot, point);
}

void CBlankView::ToggleMenuBar() { ShowHiddenMenuBar(); }

void CBlankView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (m_IsCycling && m_IsCycling()) return;
    const int set = ShortcutSet();
    if (key == VK_ESCAPE && set == 2) {
        RunShortcutAction(set, ShortcutAction::Escape, *this);
        return;
    }
    Window::OnKeyDown(key, repeatCount, flags);
}

bool CBlankView::PreTranslateMessage(const Message& message) {
    if (message.number == WM_KEYDOWN && m_IsCycling && m_IsCycling()) return false;
    const ChartServices& services = TheChartServices();
    if (message.number == WM_CHAR && StartsKeyboardWizard(static_cast<uint32_t>(message.wParam), "+,-.") &&
        services.openKeyboardWizard) {
        services.openKeyboardWizard(static_cast<char>(message.wParam));
        return true;
    }
    return Window::PreTranslateMessage(message);
}
