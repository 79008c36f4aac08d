/*
 * Lays panes left to right across a status bar, draws their texts and keeps one page tab control
 * fitted to a chosen pane. SetIndicators sizes the three parallel lists that the index checks rely
 * on, so it must run before widths, texts or CreatePaneTabs can take effect. Positions are not
 * stored: GetItemRect sums the widths, which both painting and tab placement use. Tab choices and
 * clock ticks go to the parent window as messages.
 */
#include "pages/Tog.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

bool CTog::CreateBar(Window* frame, uint32_t id) {
    return Create(frame, Rect{0, 0, 10, 20}, WS_CHILD, id);
}

// Starts afresh: widths return to 0 and texts to empty, so both must be set again after a new
// call.
void CTog::SetIndicators(const uint32_t* ids, int count) {
    ids_.assign(ids, ids + count);
    widths_.assign(count, 0);
    texts_.assign(count, {});
}

int CTog::CommandToIndex(uint32_t id) const {
    for (int i = 0; i < PaneCount(); ++i)
        if (ids_[i] == id) return i;
    return -1;
}

void CTog::SetPaneWidth(int index, int width) {
    if (index < 0 || index >= PaneCount() || widths_[index] == width) return;
    widths_[index] = width;
    // A width change also shifts the panes to its right, so the tab control may have to move even
    // when its own width stays.
    PlaceTabs();
    Invalidate(false);
}

// The tab control keeps to its pane, wherever the widths or the bar move it.
void CTog::PlaceTabs() {
    if (m_nTabPane >= 0 && m_wndTab.Exists()) m_wndTab.Move(GetItemRect(m_nTabPane));
}

void CTog::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    PlaceTabs();
}

int CTog::GetPaneWidth(int index) const { return index >= 0 && index < PaneCount() ? widths_[index] : 0; }

Rect CTog::GetItemRect(int index) const {
    if (index < 0 || index >= PaneCount()) return {};
    const Rect client = ClientRect();
    int left = client.left;
    // With widths 100, 60 and 40, pane 2 starts at 160 and ends at 200.
    for (int i = 0; i < index; ++i) left += widths_[i];
    return Rect{left, client.top, left + widths_[index], client.bottom};
}

bool CTog::CreatePaneTabs(int index) {
    if (index < 0 || index >= PaneCount()) return false;
    // NOTE: unlike the page strip's, a tab here only names a page index:
    // no "+" tab and no log, the frame is told the index and nothing more.
    m_wndTab.SetSelchangeHandler([this](int tab) {
        // Posted, not sent, so the tab control's click handling finishes before the parent acts on
        // it.
        if (Parent()) Parent()->PostMessage(WM_SHOW_PAGE, static_cast<WParam>(tab), 0);
    });
    if (!m_wndTab.Create(this, GetItemRect(index), WS_CHILD | WS_VISIBLE, CWindowTabCtrl::kControlId)) return false;
    // Set once creation has succeeded; until then -1 keeps PlaceTabs from moving anything.
    m_nTabPane = index;
    m_wndTab.Show(ShowCommand::Show);
    return true;
}

void CTog::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= PaneCount() || texts_[index] == text) return;
    texts_[index] = text;
    Invalidate(false);
}

std::string CTog::GetPaneText(int index) const { return index >= 0 && index < PaneCount() ? texts_[index] : std::string(); }

void CTog::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < PaneCount(); ++i) {
        const Rect pane = GetItemRect(i);
        if (!texts_[i].empty()) dc.DrawText(texts_[i], Rect{pane.left + 2, pane.top, pane.right, pane.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

void CTog::OnTimer(uint32_t id) {
    if (id == kClockTimer && Parent()) Parent()->SendMessage(WM_IDLEUPDATECMDUI);
}
