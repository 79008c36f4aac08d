// Page cycling and page turning through the running terminal: command
// 32871's dialog, checks and cycle; the active pane's page turn (33108) and
// its interval dialog (33109) kept in dtime.ini.
#include <gtest/gtest.h>

#include "app/ViewRefreshPeriods.h"

#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/DlgTimeSet.h"
#include "app/MyCycle.h"
#include "pages/PageViewType.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/IniFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TestSupport.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// Fills the fields, ticks the box and presses OK; the messages it gets are kept.
struct CycleAnswer {
    std::string minutes;
    std::string seconds;
    bool tick = true;
    // Points to a string of the caller, which must outlive the answer; when null, message texts
    // are dropped.
    std::string* told = nullptr;
    // Called for each modal window in turn. With a refused entry the cycle dialog is filled and
    // confirmed, the message box is recorded and confirmed, and the dialog, asked again, is
    // cancelled. What happened so far is kept in the caller's string, which is why the call can be
    // const.
    int operator()(Window& window) const {
        auto* dialog = dynamic_cast<CMyCycle*>(&window);
        if (!dialog) {
            if (auto* box = dynamic_cast<Dialog*>(&window); box && told) *told += box->ShownTexts() + ";";
            // A refused entry keeps the dialog open: cancel it after the message.
            return IDOK;
        }
        // Both refusal texts the test expects contain this word, so finding it means the entry was
        // already refused. Without this exit the same entry would be confirmed over and over.
        if (told && told->find("时间") != std::string::npos) return IDCANCEL;
        // A click toggles the box, so it is clicked only while unticked. With tick false the box
        // stays as the dialog shows it.
        if (tick && dialog->m_wndAuto.GetCheck() == 0) dialog->m_wndAuto.Click();
        dialog->SetItemText(CMyCycle::IDC_MINUTES, minutes);
        dialog->SetItemText(CMyCycle::IDC_SECONDS, seconds);
        return IDOK;
    }
};

}  // namespace

TEST_F(DevaAppTest, TheCyclingCommandAsksItsIntervalTurnsThePagesAndSwitchesOffAgain) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    // Set before InitInstance, because the login dialog comes up while the application starts.
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    // The tab numbers and the list of files checked below rest on exactly these three pages.
    ASSERT_EQ(frame.PageBook().Pages().size(), 3u);
    // A failed ASSERT inside a lambda leaves only the lambda; the test itself goes on with its
    // next check.
    const auto command = [&frame] { ASSERT_TRUE(PickMenuBarItemOf(frame, CPageBook::ID_AUTO_CYCLE)); };

    // Entries the dialog refuses keep it open, with their message, and start nothing.
    struct Refused {
        const char* minutes;
        const char* seconds;
        const char* message;
    };
    // The first entry is a valid number but only five seconds in total, hence its own message. The
    // others fail as numbers: minutes of 121, seconds of 60, an empty field, a negative and a
    // fraction.
    for (const Refused r : {Refused{"0", "5", "时间必需大于10秒"}, Refused{"121", "0", "时间数值为非法数值！"},
                            Refused{"1", "60", "时间数值为非法数值！"}, Refused{"", "30", "时间数值为非法数值！"},
                            Refused{"-1", "30", "时间数值为非法数值！"}, Refused{"1.5", "0", "时间数值为非法数值！"}}) {
        // A new string for each entry: text left from the one before would make the answer cancel
        // at once, with nothing entered.
        std::string told;
        SetModalAnswerForTests(CycleAnswer{r.minutes, r.seconds, true, &told});
        command();
        EXPECT_NE(told.find(r.message), std::string::npos) << r.minutes << ":" << r.seconds << " told " << told;
        EXPECT_EQ(frame.PageBook().AutoCycle(), 0) << r.minutes << ":" << r.seconds;
    }

    // Ten seconds, on: the next page after eleven ticks, the settings written.
    SetModalAnswerForTests(CycleAnswer{"0", "10"});
    command();
    EXPECT_EQ(frame.PageBook().AutoCycle(), 1);
    EXPECT_EQ(frame.PageBook().CycleRunning(), 1);
    EXPECT_EQ(frame.PageBook().CycleSeconds(), 10);
    EXPECT_EQ(platform::ProfileGetInt("setup.ini", "AUTOCYCLE", "bAuto", 0), 1);
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "AUTOCYCLE", "File", ""), "MAIN.TPT,CHARTS.TPT,TICKS.TPT,");
    // With an interval of ten, ten ticks leave the first page showing and the eleventh turns it.
    for (int i = 0; i < 10; ++i) frame.SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), 0);
    frame.SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), 1) << "the second page shows";
    EXPECT_EQ(frame.PageBook().ShownFrame(), frame.PageBook().Pages()[1]->m_pFrame);
    EXPECT_EQ(frame.PageTabs().Tabs().GetItemCount(), 3) << "cycling removes no tab";

    // The command again switches cycling off without asking.
    SetModalAnswerForTests([](Window&) -> int {
        ADD_FAILURE() << "no dialog while switching off";
        return IDCANCEL;
    });
    command();
    EXPECT_EQ(frame.PageBook().AutoCycle(), 0);
    EXPECT_EQ(frame.PageBook().CycleRunning(), 0);
    // The default is 1 here, so a missing key would fail: the 0 must really have been written.
    EXPECT_EQ(platform::ProfileGetInt("setup.ini", "AUTOCYCLE", "bAuto", 1), 0);
    // Twelve ticks are one more than the eleven that turned the page while cycling was on.
    for (int i = 0; i < 12; ++i) frame.SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), 1) << "no more turns";

    // A dialog left with its box unticked starts nothing.
    SetModalAnswerForTests(CycleAnswer{"1", "30", false});
    // One minute thirty is a valid interval, so only the unticked box keeps the cycle off.
    command();
    EXPECT_EQ(frame.PageBook().AutoCycle(), 0);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DevaAppTest, TheActiveChartsPageTurnSwitchesAndItsIntervalIsKeptInDtimeIni) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CTree* active = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->m_nPageViewType, PageViewType::HistoryChart) << "the start page's chart is active";
    Window* chart = frame.PageBook().ShownFrame()->ActiveView();
    ASSERT_NE(chart, nullptr);
    const auto send = [&frame](uint32_t id) { ASSERT_TRUE(PickMenuBarItemOf(frame, id)) << "no item sends " << id; };
    // Asks the page book for the command's state as a menu would show it; the inner check fails if
    // the book does not handle the id.
    const auto state = [&frame](uint32_t id) {
        CommandState shown;
        shown.id = id;
        EXPECT_TRUE(frame.PageBook().UpdatePageTurnCommand(shown));
        return shown;
    };
    EXPECT_TRUE(state(CPageBook::ID_AUTO_PAGE_TURN).enabled);
    EXPECT_FALSE(state(CPageBook::ID_AUTO_PAGE_TURN).checked);

    send(CPageBook::ID_AUTO_PAGE_TURN);
    EXPECT_TRUE(frame.PageBook().ShownFrame()->IsPageTurning(active));
    EXPECT_TRUE(state(CPageBook::ID_AUTO_PAGE_TURN).checked);
    send(CPageBook::ID_AUTO_PAGE_TURN);
    EXPECT_FALSE(frame.PageBook().ShownFrame()->IsPageTurning(active));
    // KillTimer reports whether there was a timer to remove, which makes it a probe: false means
    // none was left running.
    EXPECT_FALSE(chart->KillTimer(CChildFrame::kPageTurnTimer)) << "switched off, its timer is gone";

    // An interval that is no positive whole number is refused and changes nothing.
    const std::string before = *platform::ReadWholeFile("dtime.ini");
    std::string told;
    SetModalAnswerForTests([&told](Window& window) -> int {
        if (auto* dialog = dynamic_cast<CDlgTimeSet*>(&window)) {
            // Text in told means the refusal was already shown, so the dialog is left instead of
            // entering 1.5 again.
            if (!told.empty()) return IDCANCEL;
            dialog->SetItemText(CDlgTimeSet::IDC_INTERVAL, "1.5");
            return IDOK;
        }
        if (auto* box = dynamic_cast<Dialog*>(&window)) told += box->ShownTexts();
        return IDOK;
    });
    send(CPageBook::ID_PAGE_TURN_SET);
    EXPECT_NE(told.find("时间要为整数！"), std::string::npos) << told;
    EXPECT_EQ(*platform::ReadWholeFile("dtime.ini"), before);

    // Fifteen seconds, on: the chart's section alone changes, and the chart turns.
    int shownInterval = 0;
    SetModalAnswerForTests([&shownInterval](Window& window) -> int {
        if (auto* dialog = dynamic_cast<CDlgTimeSet*>(&window)) {
            // Read before the field is overwritten, so that the interval the dialog came up with
            // can be checked afterwards.
            shownInterval = std::stoi(dialog->ItemText(CDlgTimeSet::IDC_INTERVAL));
            dialog->SetItemText(CDlgTimeSet::IDC_INTERVAL, "15");
            if (dialog->m_wndAutoTurn.GetCheck() == 0) dialog->m_wndAutoTurn.Click();
        }
        return IDOK;
    });
    send(CPageBook::ID_PAGE_TURN_SET);
    EXPECT_EQ(shownInterval, 10) << "the shipped interval";
    std::string expected = before;
    const std::string oldSection = "[CDrawGraphView]\r\nTime=10";
    // The section's name is part of the searched text, so a Time=10 under another section is not
    // taken for this one. If the text were absent, find would give npos and replace would throw.
    // Comparing the whole file then shows that the rest of it is unchanged.
    expected.replace(expected.find(oldSection), oldSection.size(), "[CDrawGraphView]\r\nTime=15");
    EXPECT_EQ(*platform::ReadWholeFile("dtime.ini"), expected);
    EXPECT_EQ(ReadTimeFromDtime("CDrawGraphView", "Time"), 15);
    EXPECT_TRUE(frame.PageBook().ShownFrame()->IsPageTurning(active));
    // The same probe the other way round: true proves the timer was running. It also removes the
    // timer, so the check of the page turn's state comes first.
    EXPECT_TRUE(chart->KillTimer(CChildFrame::kPageTurnTimer));

    // Replaces the answer that holds references to this test's locals, and confirms whatever
    // dialog the exit may show.
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
