#include "app/MarqueeStatus.h"

#include "account/LoginState.h"
#include "market/CodeBookMarkets.h"

using namespace platform::ui;

std::string CMarqueeStatus::HeadlineAtPoint(int x, int) const {
    if (PaneCount() <= kHeadlinePane) return {};
    const Rect rect = ItemRect(kHeadlinePane).Inflate(-1, -1);
    HeadlinePaneView view = HeadlineView();
    if (GetPaneStyle(kHeadlinePane) & SBPS_DISABLED) view.text = PaneInfo(kHeadlinePane).disabledText;
    return CHeadlineRing::HeadlineAtPoint(view, x, rect.left, rect.right);
}

bool CMarqueeStatus::HeadlineLineAtPoint(int x, int y, std::string& line) const {
    if (g_bGuestLogin) return false;
    if (!ItemRect(kHeadlinePane).Contains(Point{x, y})) return false;
    const std::string headline = HeadlineAtPoint(x, y);
    if (headline.empty()) return false;
    return Headlines().FindLineShowing(headline, line);
}

void CMarqueeStatus::SetHeadlineScrolling(bool on) {
    if (PaneCount() <= kHeadlinePane) return;
    XPaneInfo& info = PaneInfo(kHeadlinePane);
    const bool scrolling = info.mode & PANE_HSCROLL;
    if (scrolling == on) return;
    SetPaneMode(kHeadlinePane, on ? info.mode | PANE_HSCROLL : info.mode & ~PANE_HSCROLL);
}

void CMarqueeStatus::OnMouseMove(uint32_t flags, Point point) {
    SetHeadlineScrolling(!ItemRect(kHeadlinePane).Contains(point));
    if (m_bMouseTracked == 0 && TrackMouseLeave()) m_bMouseTracked = 1;
    XStatusBar::OnMouseMove(flags, point);
}

void CMarqueeStatus::OnMouseLeave() {
    SetHeadlineScrolling(true);
    m_bMouseTracked = 0;
}
