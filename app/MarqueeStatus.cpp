/*
 * Runs the mouse side of the bottom bar and passes headlines to its ring. Pointer moves clear the
 * headline pane's scroll bit over that pane and set it again elsewhere. A left click turns the
 * point into shown text, that text into a ring line, and the line into an article. A right click
 * opens an editor whose data comes and goes through the callbacks in m_Links, so SetLinks must
 * have run before the editors can open.
 */
#include "app/MarqueeStatus.h"

#include <algorithm>
#include <iterator>

#include "account/LoginState.h"
#include "app/TickerCodes.h"
#include "lists/AddStock.h"
#include "market/CodeBookMarkets.h"
#include "news/DlgSetNewsType.h"
#include "news/NewsWebShow.h"
#include "pages/DrawGraphDoc.h"

using namespace platform::ui;

namespace {

// Pane ids, not positions: OnRButtonDown compares them with GetPaneId, while the headline pane is
// matched by its index.
constexpr uint32_t kTickerPaneIds[] = {105, 62109, 62110};

}  // namespace

void CMarqueeStatus::SetHeadlines(std::vector<std::string> lines) {
    HeadlinePaneView view = HeadlineView();
    Headlines().SetHeadlines(std::move(lines), view);
    // The ring worked on a local view, so it has to be handed back to the pane here.
    ApplyHeadlineView(view);
}

std::string CMarqueeStatus::HeadlineAtPoint(int x, int) const {
    if (PaneCount() <= kHeadlinePane) return {};
    const Rect rect = ItemRect(kHeadlinePane).Inflate(-1, -1);
    HeadlinePaneView view = HeadlineView();
    // A disabled pane shows its other text, so the hit test has to measure that one.
    if (GetPaneStyle(kHeadlinePane) & SBPS_DISABLED) view.text = PaneInfo(kHeadlinePane).disabledText;
    return CHeadlineRing::HeadlineAtPoint(view, x, rect.left, rect.right);
}

bool CMarqueeStatus::HeadlineLineAtPoint(int x, int y, std::string& line) const {
    if (g_bGuestLogin) return false;
    if (!ItemRect(kHeadlinePane).Contains(Point{x, y})) return false;
    const std::string headline = HeadlineAtPoint(x, y);
    if (headline.empty()) return false;
    // The hit test yields only the shown text; the ring is searched for the line behind it, which
    // still has its key.
    return Headlines().FindLineShowing(headline, line);
}

void CMarqueeStatus::SetHeadlineScrolling(bool on) {
    if (PaneCount() <= kHeadlinePane) return;
    XPaneInfo& info = PaneInfo(kHeadlinePane);
    const bool scrolling = info.mode & PANE_HSCROLL;
    // Runs on every pointer move, so an unchanged state must not set the mode again.
    if (scrolling == on) return;
    SetPaneMode(kHeadlinePane, on ? info.mode | PANE_HSCROLL : info.mode & ~PANE_HSCROLL);
}

void CMarqueeStatus::OnMouseMove(uint32_t flags, Point point) {
    SetHeadlineScrolling(!ItemRect(kHeadlinePane).Contains(point));
    // The flag is set only when tracking was granted, so a refused request is tried again on the
    // next move.
    if (m_bMouseTracked == 0 && TrackMouseLeave()) m_bMouseTracked = 1;
    XStatusBar::OnMouseMove(flags, point);
}

void CMarqueeStatus::OnMouseLeave() {
    SetHeadlineScrolling(true);
    m_bMouseTracked = 0;
}

void CMarqueeStatus::OpenHeadline(const std::string& line) {
    // The article of the line as the ticker shows it, its key kept in front.
    const std::string key = line.substr(0, std::min(line.size(), CHeadlineRing::kKeyLength));
    CNewsWebShow::OpenArticle(key + CHeadlineRing::ShownText(line), this);
}

void CMarqueeStatus::OnLButtonDown(uint32_t flags, Point point) {
    if (g_bGuestLogin) return;
    std::string line;
    if (HeadlineLineAtPoint(point.x, point.y, line)) OpenHeadline(line);
    XStatusBar::OnLButtonDown(flags, point);
}

void CMarqueeStatus::OnRButtonDown(uint32_t flags, Point point) {
    // Returns before the base class, which therefore sees no right click while pages cycle.
    if (IsPageCycling()) return;
    const int pane = HitTestPane(point);
    if (pane >= 0) {
        const uint32_t id = GetPaneId(pane);
        if (std::find(std::begin(kTickerPaneIds), std::end(kTickerPaneIds), id) != std::end(kTickerPaneIds))
            EditTickerCodes();
        else if (pane == kHeadlinePane)
            EditHeadlineCategories();
    }
    XStatusBar::OnRButtonDown(flags, point);
}

void CMarqueeStatus::EditTickerCodes() {
    // Both directions are needed: without the second callback the user's choice could not be
    // handed back.
    if (!m_Links.tickerCodes || !m_Links.takeTickerCodes) return;
    CAddStock dialog(this);
    dialog.m_nMode = 1;
    dialog.m_listCode = m_Links.tickerCodes();
    if (dialog.DoModal() != IDOK) return;
    m_Links.takeTickerCodes(KnownTickerCodes(dialog.m_listCode));
    // Posted, not sent, so the refresh runs after this handler has returned.
    if (Window* frame = Parent()) frame->PostMessage(CDrawGraphDoc::kMarqueeRefreshMessage, 0, 0);
}

void CMarqueeStatus::EditHeadlineCategories() {
    if (!m_Links.headlineCategories || !m_Links.takeHeadlineCategories) return;
    CDlgSetNewsType dialog;
    dialog.m_vecSelected = m_Links.headlineCategories();
    if (dialog.DoModal() != IDOK) return;
    m_Links.takeHeadlineCategories(dialog.m_vecSelected);
}
