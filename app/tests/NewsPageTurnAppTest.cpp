// Automatic page turning in the running terminal when a pane changes its
// view: the turning is the view's, so the news view that takes a turning
// quote list's place shows its titles, and 自动翻屏 then turns it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuBarPick.h"
#include "NewsAppFixture.h"
#include "app/PageBook.h"
#include "lists/MyStockView.h"
#include "news/NewsTitleRules.h"
#include "news/NewsView.h"
#include "news/PageTurnText.h"
#include "platform/Files.h"
#include "platform/ui/Bitmap.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Checks that automatic page turning belongs to the view in a pane and moves only with its timer.
// The first test switches turning on for a quote list, puts the news view in the same pane and
// expects turning to be off until it is chosen again. The second compares rendered pictures of the
// news view across repaints and timer messages. Both switch turning through the same menu command,
// which acts as a toggle.
TEST_F(NewsViewApp, ANewsViewThatReplacesATurningQuoteListStartsOnItsTitlesAndTurnsWhenSwitchedOn) {
    StartApp();
    CChildFrame& page = *frame->PageBook().ShownFrame();
    CTree* listNode = frame->PageBook().ShownRoot()->m_pSecondChild.get();
    ASSERT_NE(listNode, nullptr);
    auto* list = dynamic_cast<CMyStockView*>(page.ViewOf(listNode));
    ASSERT_NE(list, nullptr) << "the start page's second pane is its quote list";
    // The click makes the list the active view, which the menu command and the opening of the news
    // view then act on.
    ClickAsPerson(*list, {40, 40});
    ProcessPendingEvents();
    ASSERT_EQ(page.ActiveView(), list);
    // Asks for the menu item's state through the frame's command routing, with a fresh
    // CommandState each time, so no earlier check mark is carried over.
    const auto autoTurn = [&] {
        CommandState state;
        state.id = CPageBook::ID_AUTO_PAGE_TURN;
        frame->RouteCommandUpdate(state);
        return state;
    };
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CPageBook::ID_AUTO_PAGE_TURN));
    ASSERT_TRUE(page.IsPageTurning(listNode));
    ASSERT_TRUE(autoTurn().checked);

    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    // The tree node is unchanged although its view is new, so the checks below can go on asking
    // about listNode.
    ASSERT_EQ(SearchActive(frame->PageBook().ShownRoot()), listNode) << "the same pane";
    EXPECT_FALSE(page.IsPageTurning(listNode)) << "the news view is not in its page-turn display";
    EXPECT_FALSE(autoTurn().checked);
    // A period of 0 means that the view has no page-turn timer running.
    EXPECT_EQ(view->TimerPeriod(CChildFrame::kPageTurnTimer), 0u);
    EXPECT_TRUE(view->TabStrip().IsVisible()) << "it shows its tabs and titles";

    ASSERT_TRUE(PickMenuBarItemOf(*frame, CPageBook::ID_AUTO_PAGE_TURN));
    EXPECT_TRUE(page.IsPageTurning(listNode));
    EXPECT_TRUE(autoTurn().checked);
    EXPECT_NE(view->TimerPeriod(CChildFrame::kPageTurnTimer), 0u) << "the news view's own timer turns it";
}

// What the view shows, as a person would see it repainted.
bool SamePicture(const Bitmap& a, const Bitmap& b) {
    // Sizes are compared first, so the loop never reads a pixel outside `b`.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

TEST_F(NewsViewApp, ThePageTurnDisplayMovesOnTheTimersTicksAndNotWhenItIsRepainted) {
    ASSERT_TRUE(StartOnTheNewsView());
    newsView->Move(Rect{0, 0, 300, 120});
    ProcessPendingEvents();
    // The display rolls the newest articles; each is fetched on the worker.
    std::vector<std::string> shown;
    for (const std::string& title : newsView->Titles()) {
        // No more titles are taken than there are article buffers; later ones are not waited for.
        if (shown.size() == TheNewsArticleBuffers().size()) break;
        // The id at the start of the title, with ".N" added, names the article's local file.
        shown.push_back(ArticleLocalPath(title.substr(0, kNewsIdLength) + ".N"));
    }
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CPageBook::ID_AUTO_PAGE_TURN));
    RenderClientArea(*newsView);
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::all_of(shown.begin(), shown.end(), [](const std::string& path) { return platform::FileExists(path); }); }, 10000))
        << "fetched for the display";
    // The articles fetched after the display began are taken at its next start.
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CPageBook::ID_AUTO_PAGE_TURN));
    // The third pick in all: on, off and now on again, which starts the display afresh with the
    // files present.
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CPageBook::ID_AUTO_PAGE_TURN));
    // The tick is sent by hand, so the test does not wait for the real timer.
    newsView->SendMessage(WM_TIMER, CChildFrame::kPageTurnTimer, 0);
    const Bitmap first = RenderClientArea(*newsView);
    // Rendered twice without a tick between, so a repaint that moved the text even once would
    // show.
    EXPECT_TRUE(SamePicture(RenderClientArea(*newsView), first)) << "a repaint shows the same screen";
    EXPECT_TRUE(SamePicture(RenderClientArea(*newsView), first)) << "a repaint shows the same screen";
    newsView->SendMessage(WM_TIMER, CChildFrame::kPageTurnTimer, 0);
    EXPECT_FALSE(SamePicture(RenderClientArea(*newsView), first)) << "a tick rolls the text on";
}

}  // namespace
