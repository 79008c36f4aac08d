/*
 * Drives a whole main frame through window messages, menu picks and posted feed updates, then
 * checks what shows in the bars, the status panes, the busy lock, the settings file and the feed
 * threads. Settings that shape the frame are written before MakeFrame, because the bars and ticker
 * codes are set up from them at creation. Modal dialogs are answered by an installed hook, so a
 * close runs from request to end inside one SendMessage call. The clock, the screen and the agent
 * login are shared by the process, and the tests that replace them put them back at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "app/Affiche.h"
#include "app/ExitDlg.h"
#include "app/FeedThreads.h"
#include "app/StatusPanes.h"
#include "app/TickerCodes.h"
#include "feed/AgentLoginResults.h"
#include "feed/LoginAgentRep.h"
#include "platform/ui/ScreenMetrics.h"
#include "feed/FeedMessages.h"
#include "platform/Clock.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

// Counts the exit confirmations a test's close was asked.
struct ExitAnswer {
    int asked = 0;
    // IDOK lets the close go through; a test that wants the frame to survive sets IDCANCEL before
    // sending the close.
    int answer = IDOK;
    // Runs while the close is waiting for its answer, so a test can look at the state halfway
    // through; when empty it is skipped.
    std::function<void()> whenAsked;
};

// The hook keeps a reference to exit, so exit must outlive every dialog it answers. A modal window
// other than the exit dialog gets IDCANCEL and is not counted.
void AnswerExitDialog(ExitAnswer& exit) {
    SetModalAnswerForTests([&exit](Window& window) {
        if (!dynamic_cast<CExitDlg*>(&window)) return IDCANCEL;
        ++exit.asked;
        if (exit.whenAsked) exit.whenAsked();
        return exit.answer;
    });
}

}  // namespace

TEST_F(MainFrameTest, CreationBuildsTheBarsAndStartsTheFeedThreads) {
    MakeFrame();
    EXPECT_TRUE(frame->ToolBars().SystemBar().IsShown());
    EXPECT_TRUE(frame->ToolBars().DrawBar().IsShown());
    EXPECT_EQ(frame->MarqueeBar().PaneCount(), 7);
    EXPECT_EQ(frame->MarqueeBar().GetPaneId(3), 62108u);
    EXPECT_TRUE(frame->FeedSession().AreFeedThreadsRunning());
    EXPECT_EQ(frame->ToolBars().SystemBar().NormalImagesId(), 478u);  // skin type 1 by default
}

// Only the analysis bar has a key, set to "0", and is hidden; the function bar has none and is
// shown, so a missing key counts as shown.
TEST_F(MainFrameTest, BarsStartAsTheToolbarKeysOfTheLastCloseLeftThem) {
    platform::ProfileWriteString("setup.ini", "TOOLBAR", "analysetoolbar", "0");
    MakeFrame();
    EXPECT_FALSE(frame->ToolBars().AnalysisBar().IsShown());
    EXPECT_TRUE(frame->ToolBars().FunctionBar().IsShown());
}

TEST_F(MainFrameTest, SkinTypeChoosesTheBarImages) {
    struct Case {
        const char* ts;
        uint32_t systemBar;
    } cases[] = {{"6", 474}, {"9", 478}, {"-1", 478}, {"0", 458}, {"4", 466}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ts);
        platform::ProfileWriteString("setup.ini", "work", "ts", c.ts);
        MakeFrame();
        EXPECT_EQ(frame->ToolBars().SystemBar().NormalImagesId(), c.systemBar) << "a number naming no scheme takes scheme 1's";
        // The frame goes before the busy window, since destroying the busy window closes a frame
        // that still lives. The next pass then builds a new frame that reads the new ts.
        frame.reset();
        busy->Destroy();
    }
}

TEST_F(MainFrameTest, ChangeToolIconSkipsTypesAboveEightAndMapsSixToThree) {
    MakeFrame();
    frame->ToolBars().ChangeToolIcon(6);
    EXPECT_EQ(frame->ToolBars().TimeCycleBar().NormalImagesId(), 534u);
    // Type 9 must leave the 534 set by type 6 in place; the call with 7 afterwards shows that a
    // skipped type does not block later changes.
    frame->ToolBars().ChangeToolIcon(9);
    EXPECT_EQ(frame->ToolBars().TimeCycleBar().NormalImagesId(), 534u);
    frame->ToolBars().ChangeToolIcon(7);
    EXPECT_EQ(frame->ToolBars().TimeCycleBar().NormalImagesId(), 531u);
}

TEST_F(MainFrameTest, BusyWindowLocksTheFrameOnceAndUnlocksIt) {
    MakeFrame();
    frame->Show(ShowCommand::Show);
    EXPECT_EQ(frame->SendMessage(WM_INVALIDATE, kShowBusyWindow), 0);
    // A second request while the window is already up gets the same answer and adds no second
    // lock: the single hide below is enough to enable the frame again.
    EXPECT_EQ(frame->SendMessage(WM_INVALIDATE, kShowBusyWindow), 0);
    EXPECT_TRUE(busy->IsVisible());
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_EQ(frame->SendMessage(WM_INVALIDATE, kHideBusyWindow), 1);
    EXPECT_FALSE(busy->IsVisible());
    EXPECT_TRUE(frame->IsEnabled());
    // Hiding while hidden changes nothing.
    EXPECT_EQ(frame->SendMessage(WM_INVALIDATE, kHideBusyWindow), 1);
    EXPECT_TRUE(frame->IsEnabled());
    // 7 is neither the show nor the hide request, and it comes back unchanged as the result.
    EXPECT_EQ(frame->SendMessage(WM_INVALIDATE, 7), 7);
}

// The timer message is sent by hand, so the test need not wait for the real time-out. No hide
// request is sent, which leaves the timer as the only thing that can release the frame.
TEST_F(MainFrameTest, ALockWithoutFurtherFeedEndsByItsTimeOut) {
    MakeFrame();
    frame->Show(ShowCommand::Show);
    frame->SendMessage(WM_INVALIDATE, kShowBusyWindow);
    ASSERT_FALSE(frame->IsEnabled());
    // The time-out's timer fires: what the feed did not do, the lock does.
    busy->SendMessage(WM_TIMER, CInvalidateWnd::kLockTimeoutTimer);
    EXPECT_FALSE(busy->IsVisible());
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(MainFrameTest, OnceTheBusyWindowIsClosedTheLockDoesNothing) {
    MakeFrame();
    g_bBusyWindowClosed = true;
    // The answer is 0 here just as for a lock that worked, so only the window's visibility and the
    // frame's enabled state show that nothing happened.
    EXPECT_EQ(frame->SendMessage(WM_INVALIDATE, kShowBusyWindow), 0);
    EXPECT_FALSE(busy->IsVisible());
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(MainFrameTest, DestroyingTheBusyWindowClosesTheProgramWithoutAsking) {
    MakeFrame();
    ExitAnswer exit;
    // The hook is installed to prove that it is not used: asked must still be 0 after the frame is
    // gone.
    AnswerExitDialog(exit);
    busy->Destroy();
    EXPECT_TRUE(g_bStopThreads);
    EXPECT_TRUE(g_bBusyWindowClosed);
    EXPECT_EQ(exit.asked, 0);
    EXPECT_FALSE(frame->Exists());
    EXPECT_FALSE(frame->FeedSession().AreFeedThreadsRunning());
}

TEST_F(MainFrameTest, ClockTickRefreshesTheTimeDateAndNetworkPanes) {
    // The clock is pinned so that the pane's text and the TimePaneText() calls below refer to the
    // same second; a running clock could move on between them.
    platform::SetClockForTests(platform::NowSeconds());
    g_AgentLogin.Store(CLoginAgentRep{}, "");  // no expiry date from an earlier login
    MakeFrame();
    frame->SendMessage(0x0363);  // what the first status bar's clock timer asks for
    CMarqueeStatus& bar = frame->MarqueeBar();
    EXPECT_EQ(bar.GetPaneText(6), TimePaneText());
    // The pane is fitted to its text, with 2 added to the measured width.
    EXPECT_EQ(bar.GetPaneWidth(6), bar.GetTextWidth(TimePaneText()) + 2);
    EXPECT_EQ(bar.GetPaneText(5), "");
    EXPECT_EQ(bar.GetPaneWidth(4), CFrameStatus::kNetworkPaneWidth);
    EXPECT_EQ(frame->StatusPanes().NetworkState(), kNetworkOffline);
    platform::ResetClockForTests();
}

TEST_F(MainFrameTest, DatePaneShowsTheExpiryDateOfTheAgentLogin) {
    CLoginAgentRep reply;
    reply.m_strExpiryDate = "2027-06-30";
    g_AgentLogin.Store(reply, "");
    MakeFrame();
    frame->SendMessage(0x0363);
    CMarqueeStatus& bar = frame->MarqueeBar();
    EXPECT_EQ(bar.GetPaneText(5), "到期日期:2027-06-30");
    EXPECT_EQ(bar.GetPaneWidth(5), bar.GetTextWidth("到期日期:2027-06-30") + 2);
    // The login store outlives the frame, so an empty reply is put back to keep this date out of
    // later tests.
    g_AgentLogin.Store(CLoginAgentRep{}, "");
}

TEST_F(MainFrameTest, TheNoticeCommandShowsTheNoticeDialog) {
    MakeFrame();
    int notices = 0;
    SetModalAnswerForTests([&notices](Window& window) {
        if (dynamic_cast<CAffiche*>(&window)) ++notices;
        return IDOK;
    });
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CFrameNotices::ID_AFFICHE));
    // The hook refers to the local counter and must be removed before that goes out of scope.
    SetModalAnswerForTests(nullptr);
    EXPECT_EQ(notices, 1);
}

TEST_F(MainFrameTest, WorkAreaTimerMovesAMaximisedFrameOnlyWhenItIsOffset) {
    SetScreenForTests(Size{1600, 900}, Rect{0, 0, 1600, 860});
    MakeFrame();
    frame->ShowMaximizedOnWorkArea();
    EXPECT_EQ(frame->WindowRect().TopLeft(), (Point{0, 0}));
    EXPECT_EQ(frame->ClientRect().Extent(), (Size{1600, 860}));
    // The work area now starts at top 40 with its height still 860, as with a bar docked at the
    // upper edge. The timer judges the frame's own position, which is still 0,0, and so does not
    // move it.
    SetScreenForTests(Size{1600, 900}, Rect{0, 40, 1600, 900});
    frame->SendMessage(WM_TIMER, CMainFrame::kWorkAreaTimer);
    EXPECT_EQ(frame->WindowRect().TopLeft(), (Point{0, 0})) << "at left 0 and top 0 it stays";
    ResetScreenForTests();
}

TEST_F(MainFrameTest, FeedUpdatesPostedByAWorkerReachTheDocument) {
    MakeFrame();
    const MainFrameLink link = MakeMainFrameLink(frame->Handle(), busy->Handle());
    std::thread worker([&link] {
        link.post(FeedUpdate(5, "000001"));
        // The news message is posted last, so once the document has counted it, the update before
        // it has been handled as well. It does not add to DispatchedCount, which stays at 1.
        link.post(FeedWindowMessage{WM_NEWS_UPDATE, 0, 0, nullptr});
    });
    // The worker only posts; the messages are handled on this thread while ProcessEventsUntil
    // runs.
    worker.join();
    EXPECT_TRUE(ProcessEventsUntil([this] { return document.NewsAppendCount() == 1; }));
    EXPECT_EQ(document.DispatchedCount(), 1);
    EXPECT_EQ(document.LastKind(), 5);
    EXPECT_EQ(document.LastCode(), "000001");
}

TEST_F(MainFrameTest, TheDataThreadSeesTheBusyWindowState) {
    MakeFrame();
    const MainFrameLink link = MakeMainFrameLink(frame->Handle(), busy->Handle());
    EXPECT_EQ(link.busyWindow(), BusyWindowState::Hidden);
    frame->SendMessage(WM_INVALIDATE, kShowBusyWindow);
    EXPECT_EQ(link.busyWindow(), BusyWindowState::Visible);
    busy->Destroy();
    // The link was built from handles rather than window objects, so it can still be asked after
    // the window is destroyed, and tells a missing window from a hidden one.
    EXPECT_EQ(link.busyWindow(), BusyWindowState::Missing);
}

TEST_F(MainFrameTest, PromptUserSetsTheConnectionTextFromTheStringTable) {
    std::filesystem::copy_file(ShippedInstallFolder() / "strings.txt", install.Path() / "strings.txt");
    MakeFrame();
    EXPECT_EQ(frame->SendMessage(WM_PROMPT_USER, 1), 1);
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText(), "正在自动连接服务器");
    // Prompt 11 is answered with 1 like prompt 1 but leaves the connection text alone; prompt 10
    // then replaces it.
    EXPECT_EQ(frame->SendMessage(WM_PROMPT_USER, 11), 1);
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText(), "正在自动连接服务器");
    frame->SendMessage(WM_PROMPT_USER, 10);
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText(), "已经断开服务器");
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_COMM_DIALOG), 0);
}

TEST_F(MainFrameTest, TickerPanesFollowTheCodeList) {
    platform::ProfileWriteString("setup.ini", "MARQUEE", "Market", "000300,");
    MakeFrame();
    // 000300, then the defaults the store knows: 000001 (ZZ9001 is not in it).
    ASSERT_EQ(TickerCodeTexts(frame->Tickers().MarqueeCodes()), (std::vector<std::string>{"000300", "000001"}));
    CMarqueeStatus& bar = frame->MarqueeBar();
    // Two codes fill panes 0 and 1, so pane 2 has no width, and the refresh gives it a single
    // blank instead of a quote.
    EXPECT_EQ(bar.GetPaneWidth(2), 0);
    EXPECT_EQ(frame->SendMessage(WM_MARQUEE_REFRESH, 0), 1);
    EXPECT_EQ(bar.PaneInfo(2).enabledText, " ");
    EXPECT_EQ(bar.PaneInfo(2).enabledTextColor, 0x7BBEFFu);
    EXPECT_NE(bar.PaneInfo(0).enabledText.find(": "), std::string::npos);
}

TEST_F(MainFrameTest, MoreTickerCodesThanPanesShowTheFirstThreeAndAreAllWrittenBack) {
    // Of the five entries UNKNOWN is dropped, which leaves four codes for three panes. The default
    // 000001 is already listed and is not added a second time.
    platform::ProfileWriteString("setup.ini", "MARQUEE", "Market", "000016,GC,UNKNOWN,000300,000001,");
    MakeFrame();
    ASSERT_EQ(TickerCodeTexts(frame->Tickers().MarqueeCodes()), (std::vector<std::string>{"000016", "GC", "000300", "000001"}));
    CMarqueeStatus& bar = frame->MarqueeBar();
    EXPECT_EQ(frame->SendMessage(WM_MARQUEE_REFRESH, 0), 1);
    for (int pane = 0; pane < 3; ++pane) {
        SCOPED_TRACE(pane);
        EXPECT_NE(bar.PaneInfo(pane).enabledText.find(": "), std::string::npos);
        EXPECT_GT(bar.GetPaneWidth(pane), 0);
    }
    EXPECT_EQ(bar.GetPaneId(3), 62108u) << "the fourth code takes no pane of its own";
    EXPECT_EQ(bar.PaneInfo(3).enabledText.find(": "), std::string::npos);
    ExitAnswer exit;
    // A cancelled close is enough to get the code list written, and it keeps the frame alive.
    exit.answer = IDCANCEL;
    AnswerExitDialog(exit);
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(Setup("MARQUEE", "Market"), "000016,GC,000300,000001,") << "the unknown code is dropped";
}

TEST_F(MainFrameTest, CancellingTheExitKeepsTheProgramButTheBarSettingsAreWritten) {
    MakeFrame();
    ExitAnswer exit;
    exit.answer = IDCANCEL;
    AnswerExitDialog(exit);
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(exit.asked, 1);
    EXPECT_TRUE(frame->Exists());
    EXPECT_FALSE(g_bStopThreads);
    // The flag is already up while the exit dialog is open, so cancelling has to lower it again.
    EXPECT_FALSE(ClosingFlag) << "the program goes on, and so does what ends on the closing flag";
    EXPECT_EQ(Setup("TOOLBAR", "systemtoolbar"), "1");
    // No Market key was set, so the default codes are written, each followed by a comma, the last
    // one too.
    EXPECT_EQ(Setup("MARQUEE", "Market"), "000001,000300,");
    EXPECT_TRUE(frame->FeedSession().AreFeedThreadsRunning());
}

TEST_F(MainFrameTest, ConfirmedCloseStopsAndJoinsTheFeedThreadsAndWritesInOrder) {
    MakeFrame();
    ExitAnswer exit;
    // While the confirmation is up the bar keys are written and the skin is not yet.
    std::string toolbarWhenAsked, skinWhenAsked;
    bool closingWhenAsked = false;
    // These values are taken inside the dialog because the rest of the close changes them: ts is
    // still missing here and is "1" once the close is done.
    exit.whenAsked = [&] {
        closingWhenAsked = ClosingFlag;
        toolbarWhenAsked = Setup("TOOLBAR", "timecycletoolbar");
        skinWhenAsked = Setup("work", "ts");
    };
    AnswerExitDialog(exit);
    // Read before the close, since the frame no longer exists when the saved "select stock" value
    // is compared with it.
    const bool sideBar = frame->SideBar().IsShown();
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(toolbarWhenAsked, "1");
    EXPECT_EQ(skinWhenAsked, "<missing>");
    EXPECT_TRUE(closingWhenAsked);
    EXPECT_TRUE(g_bStopThreads);
    EXPECT_FALSE(frame->FeedSession().AreFeedThreadsRunning());
    EXPECT_FALSE(frame->Exists());
    EXPECT_EQ(Setup("work", "ts"), "1");
    EXPECT_EQ(platform::AppProfileGetString("deva", "last file", ""), "none");
    EXPECT_EQ(platform::AppProfileGetString("deva", "LINETYPE", ""), "0");
    EXPECT_EQ(platform::AppProfileGetString("deva", "select stock", ""), sideBar ? "1" : "0");
}
