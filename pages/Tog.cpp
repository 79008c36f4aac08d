#include "pages/Tog.h"

using namespace platform::ui;

bool CTog::CreateBar(Window* frame, uint32_t id) {
    return Create(frame, Rect{0, 0, 10, 20}, WS_CHILD, id);
}

void CTog::SetIndicators(const uint32_t* ids, int count) {
    ids_.assign(ids, ids + count);
    widths_.assign(count, 0);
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

void CTog::OnTimer(uint32_t id) {
    if (id == kClockTimer && Parent()) Parent()->SendMessage(WM_IDLEUPDATECMDUI);
}
