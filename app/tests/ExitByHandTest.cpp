// 退出 as a person uses it: picked from the menu bar by its text, the exit
// notice answered with a held click: 取 消 keeps the terminal, 立即退出 closes it.
#include <gtest/gtest.h>

#include "GuestTerminalFixture.h"
#include "app/ExitDlg.h"
#include "common/StopFlag.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class ExitByHand : public GuestTerminalTest {
protected:
    // 退出 picked and the notice's button of this id clicked; whether the
    // notice showed and the click closed it.
    void PickExit(uint32_t button, bool& asked, bool& ended) {
        const WindowWatch watch = WhenShown<CExitDlg>([&](CExitDlg& notice) {
            asked = true;
            EXPECT_TRUE(ClickButtonAsPerson(notice, button));
            ended = IsModalEnded(notice);
            if (!ended) notice.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统设置", "退出(&X)"));
        ProcessPendingEvents();
    }
};

}  // namespace

TEST_F(ExitByHand, CancelKeepsTheTerminalAndExitNowClosesIt) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    bool asked = false, ended = false;
    PickExit(IDCANCEL, asked, ended);
    EXPECT_TRUE(asked) << "退出 asks first";
    EXPECT_TRUE(ended) << "the held click on 取 消 closed the notice";
    EXPECT_TRUE(frame->Exists()) << "取 消 keeps the terminal";
    EXPECT_FALSE(g_bStopThreads);

    asked = ended = false;
    PickExit(IDOK, asked, ended);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ended) << "the held click on 立即退出 closed the notice";
    EXPECT_FALSE(app->MainFrame()->Exists()) << "立即退出 closes the terminal";
    EXPECT_TRUE(g_bStopThreads);
    EXPECT_EQ(app->ExitInstance(), 0);
    app.reset();
    frame = nullptr;
    chart = nullptr;
}
