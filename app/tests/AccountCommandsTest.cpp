#include <gtest/gtest.h>

#include "account/DlgNewRegister.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/tests/FrameFixture.h"
#include "account/LoginConfig.h"
#include "account/LoginSequence.h"
#include "account/tests/LoginTestWorld.h"
#include "app/LoginHooks.h"
#include "app/tests/PromptRecorder.h"
#include "feed/FeedFlags.h"
#include "platform/Files.h"
#include "testing/LoginPeers.h"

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

// The login's nick-name display reaches the frame's caption when a login
// runs while a frame is up.
TEST_F(MainFrameTest, ALoginWhileTheFrameIsUpShowsItsAccountAsTheNickName) {
    CLoginPeers peers(install.Path(), LoginReplyContent{}, DemoAccounts(install.Path()));
    ASSERT_TRUE(peers.Start());
    std::filesystem::copy_file(ShippedInstallFolder() / "server.ini", install.Path() / "server.ini",
                               std::filesystem::copy_options::overwrite_existing);
    peers.WriteServerIni();
    LoginSettings = LoginSettingsRecord{};
    MakeFrame();
    // NOTE: the link closed at the end would start the feed's reconnection,
    // whose connect shows a box on the way; neither belongs to this test.
    g_bAutoReconnect = 0;
    PromptRecorder prompts;
    ASSERT_EQ(frame->Caption().CaptionButtons().NickName(), "");
    RegisterLoginHooks();
    LoginFormState form;
    ReadConfigInfo(form);
    form.m_Account = "demo";
    form.m_Password = "demo";
    {
        CLoginSequence sequence(std::make_shared<RecordingView>());
        ASSERT_TRUE(sequence.Start(form, CLoginSequence::Mode::Startup));
        // The login's worker asks this thread for some of its calls.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !sequence.IsRunning(); }, 20000)) << [&] {
            // What the login logged tells which of its steps is still waiting.
            std::string all;
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(install.Path() / "Log", error))
                all += platform::ReadWholeFile(entry.path().string()).value_or("");
            return all;
        }();
    }
    EXPECT_TRUE(ProcessEventsUntil([&] { return frame->Caption().CaptionButtons().NickName() == "demo"; }));
    TCP_Close(&g_AgentConnection);
    CLoginSequence::SetNickNameDisplay(nullptr);
    LoginSettings = LoginSettingsRecord{};
    g_AgentServers.Clear();
    LoginDoneEvent.Clear();
    g_LoginOutcome = LoginOutcome::Pending;
    g_bAutoReconnect = 1;
}
