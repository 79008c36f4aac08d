// Command 32871 through the running terminal: the cycling dialog's checks,
// cycling started from it turning the pages at its interval, and switched
// off by the command again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "FrameFixture.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/MyCycle.h"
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
    std::string* told = nullptr;
    int operator()(Window& window) const {
        auto* dialog = dynamic_cast<CMyCycle*>(&window);
        if (!dialog) {
            if (auto* box = dynamic_cast<Dialog*>(&window); box && told) *told += box->ShownTexts() + ";";
            // A refused entry keeps the dialog open: cancel it after the message.
            return IDOK;
        }
        if (told && told->find("时间") != std::string::npos) return IDCANCEL;
        if (tick && dialog->m_wndAuto.GetCheck() == 0) dialog->m_wndAuto.Click();
        dialog->SetItemText(CMyCycle::IDC_MINUTES, minutes);
        dialog->SetItemText(CMyCycle::IDC_SECONDS, seconds);
        return IDOK;
    }
};

}  // namespace

TEST_F(DevaAppTest, TheCyclingCommandAsksItsIntervalTurnsThePagesAndSwitchesOffAgain) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_EQ(frame.Pages().size(), 3u);
    const auto command = [&frame] { frame.SendMessage(WM_COMMAND, MakeWParam(CMainFrame::ID_AUTO_CYCLE, 0), 0); };

    // Entries the dialog refuses keep it open, with their message, and start nothing.
    struct Refused {
        const char* minutes;
        const char* seconds;
        const char* message;
    };
    for (const Refused r : {Refused{"0", "5", "时间必需大于10秒"}, Refused{"121", "0", "时间数值为非法数值！"},
                            Refused{"1", "60", "时间数值为非法数值！"}, Refused{"", "30", "时间数值为非法数值！"},
                            Refused{"-1", "30", "时间数值为非法数值！"}, Refused{"1.5", "0", "时间数值为非法数值！"}}) {
        std::string told;
        SetModalAnswerForTests(CycleAnswer{r.minutes, r.seconds, true, &told});
        command();
        EXPECT_NE(told.find(r.message), std::string::npos) << r.minutes << ":" << r.seconds << " told " << told;
        EXPECT_EQ(frame.m_bAutoCycle, 0) << r.minutes << ":" << r.seconds;
    }

    // Ten seconds, on: the next page after eleven ticks, the settings written.
    SetModalAnswerForTests(CycleAnswer{"0", "10"});
    command();
    EXPECT_EQ(frame.m_bAutoCycle, 1);
    EXPECT_EQ(frame.m_bCycleRunning, 1);
    EXPECT_EQ(frame.m_nCycleSeconds, 10);
    EXPECT_EQ(platform::ProfileGetInt("setup.ini", "AUTOCYCLE", "bAuto", 0), 1);
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "AUTOCYCLE", "File", ""), "MAIN.TPT,CHARTS.TPT,TICKS.TPT,");
    for (int i = 0; i < 10; ++i) frame.SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), 0);
    frame.SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), 1) << "the second page shows";
    EXPECT_EQ(frame.m_pCurFrame, frame.Pages()[1]->m_pFrame);
    EXPECT_EQ(frame.PageTabs().Tabs().GetItemCount(), 3) << "cycling removes no tab";

    // The command again switches cycling off without asking.
    SetModalAnswerForTests([](Window&) -> int {
        ADD_FAILURE() << "no dialog while switching off";
        return IDCANCEL;
    });
    command();
    EXPECT_EQ(frame.m_bAutoCycle, 0);
    EXPECT_EQ(frame.m_bCycleRunning, 0);
    EXPECT_EQ(platform::ProfileGetInt("setup.ini", "AUTOCYCLE", "bAuto", 1), 0);
    for (int i = 0; i < 12; ++i) frame.SendMessage(WM_TIMER, CMainFrame::kPageCycleTimer);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), 1) << "no more turns";

    // A dialog left with its box unticked starts nothing.
    SetModalAnswerForTests(CycleAnswer{"1", "30", false});
    command();
    EXPECT_EQ(frame.m_bAutoCycle, 0);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
