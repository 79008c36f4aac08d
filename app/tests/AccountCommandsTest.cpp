#include <gtest/gtest.h>

#include "account/DlgNewRegister.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/tests/FrameFixture.h"

using namespace platform::ui;

// The caption's account commands, once start-up has finished.
TEST_F(MainFrameTest, TheLoginAndRegistrationCommandsOpenTheirDialogs) {
    platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
    MakeFrame();
    StartupDone = 1;
    struct Case {
        uint32_t command;
        uint32_t dialog;
    };
    for (const Case& c : {Case{36880, CNewLoginDlg::kTemplateId}, Case{36896, CDlgNewRegister::kTemplateId}}) {
        SCOPED_TRACE(c.command);
        std::vector<uint32_t> shown;
        {
            ScopedModalAnswer answer([&](Window& window) {
                auto& dialog = dynamic_cast<Dialog&>(window);
                shown.push_back(dialog.Template().id);
                return static_cast<int>(IDCANCEL);
            });
            frame->SendMessage(WM_SYSCOMMAND, c.command);
        }
        EXPECT_EQ(shown, std::vector<uint32_t>{c.dialog});
        EXPECT_TRUE(frame->Exists());
    }
    StartupDone = 0;
}
