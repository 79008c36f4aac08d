/*
 * Turns scroll codes into actions on the chart: arrows become key presses sent to the parent,
 * while pages change a copy of the visible range that goes back to the host only if it moved.
 */
#include "common/controls/SrcollBar_Today.h"

#include <algorithm>

#include "platform/ui/Messages.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

bool CSrcollBar_Today::CreateBar(Window* view, TodayBarsHost* host) {
    m_pHost = host;
    return Create(view, Rect{}, WS_CHILD, kControlId);
}

// Keeps the span: 50 to 80 becomes 21 to 51, and 10 to 40 stops at 0 to 30.
bool CSrcollBar_Today::PageLeft(VisibleBars& bars) {
    if (bars.first <= 0) return false;
    const int span = bars.last - bars.first;
    bars.first = std::max(0, bars.first - span + 1);
    bars.last = bars.first + span;
    return true;
}

bool CSrcollBar_Today::PageRight(VisibleBars& bars, int barCount) {
    if (bars.last >= barCount) return false;
    const int span = bars.last - bars.first;
    // The end is clamped first and the start follows from it: 50 to 80 of 100 bars becomes 70 to
    // 100.
    bars.last = std::min(barCount, bars.last + span - 1);
    bars.first = std::max(0, bars.last - span);
    return true;
}

void CSrcollBar_Today::OnScrollAction(int code, int) {
    Window* view = Parent();
    if (!view || !m_pHost) return;
    if (code == SB_LINELEFT || code == SB_LINERIGHT) {
        platform::ui::SendMessage(view->Handle(), WM_KEYDOWN, code == SB_LINELEFT ? VK_LEFT : VK_RIGHT, 0);
        return;
    }
    VisibleBars bars = m_pHost->Visible();
    const bool moved = code == SB_PAGELEFT    ? PageLeft(bars)
                       : code == SB_PAGERIGHT ? PageRight(bars, m_pHost->BarCount())
                                              : false;
    if (moved) m_pHost->ShowBars(bars);
}
