#include "pages/Tog.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

bool CTog::CreateBar(Window* frame, uint32_t id) {
    return Create(frame, Rect{0, 0, 10, 20}, WS_CHILD, id);
}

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
    if (index >= 0 && index < PaneCount()) widths_[index] = width;
}

int CTog::GetPaneWidth(int index) const { return index >= 0 && index < PaneCount() ? widths_[index] : 0; }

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
    int left = client.left;
    for (int i = 0; i < PaneCount(); ++i) {
        const Rect pane{left, client.top, left + widths_[i], client.bottom};
        if (!texts_[i].empty()) dc.DrawText(texts_[i], Rect{pane.left + 2, pane.top, pane.right, pane.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        left = pane.right;
    }
}

void CTog::OnTimer(uint32_t id) {
    if (id == kClockTimer && Parent()) Parent()->SendMessage(WM_IDLEUPDATECMDUI);
}
