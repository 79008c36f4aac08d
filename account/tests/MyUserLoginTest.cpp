/*
 * Drives the dialog that asks for a proxy user, first on its own and then in the course of a
 * download. The first test checks which input is accepted and that the pair is kept in memory but
 * not in the install folder. The second runs HttpGetFile on a worker thread while the test thread
 * handles events, with a local proxy that demands a user. The cases of each table run in order and
 * build on the credentials kept by the one before.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "account/HttpGetFile.h"
#include "account/LoginSettings.h"
#include "account/MyUserLogin.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/ProxyAuthPeer.h"

using namespace platform::ui;

TEST(MyUserLoginTest, OnlyANameAndPasswordBothGivenAreKeptAndTheDialogOpensEmptyEachTime) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    struct Case {
        std::string user, password;
        std::vector<std::string> notices;
        int result;
        std::string keptUser, keptPassword;
    };
    // Order matters: the last case enters nothing and is cancelled, and the pair kept by the third
    // case must survive it. Its single notice also shows that the name is checked before the
    // password.
    const Case cases[] = {
        {"", "pw", {"用户名不能为空!"}, IDCANCEL, "", ""},
        {"proxyman", "", {"密码不能为空"}, IDCANCEL, "", ""},
        {"proxyman", "s3cret", {}, IDOK, "proxyman", "s3cret"},
        {"", "", {"用户名不能为空!"}, IDCANCEL, "proxyman", "s3cret"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> notices;
        std::vector<std::string> shownAtStart;
        // The callback answers both windows, since the notice opens modally on top of the dialog;
        // the dynamic_cast tells which one is asking.
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* notice = dynamic_cast<CDlgWarn1*>(&window)) {
                notices.push_back(notice->m_strMessage);
                return static_cast<int>(IDOK);
            }
            auto& dialog = dynamic_cast<CMyUserLogin&>(window);
            // A notice already seen means the input was refused and the dialog is still open, so
            // it is cancelled here. Without this the same bad input would be entered again and
            // again.
            if (!notices.empty()) return static_cast<int>(IDCANCEL);
            // The texts are taken before anything is typed, so the check after the run sees what
            // the dialog opened with, even when a pair was kept earlier.
            shownAtStart = {dialog.ItemText(CMyUserLogin::kUserEdit), dialog.ItemText(CMyUserLogin::kPasswordEdit)};
            dialog.SetItemText(CMyUserLogin::kUserEdit, c.user);
            dialog.SetItemText(CMyUserLogin::kPasswordEdit, c.password);
            return static_cast<int>(IDOK);
        });
        CMyUserLogin dialog;
        EXPECT_EQ(dialog.DoModal(), c.result) << c.user << "/" << c.password;
        EXPECT_EQ(notices, c.notices) << c.user << "/" << c.password;
        EXPECT_EQ(shownAtStart, (std::vector<std::string>{"", ""})) << "opens empty";
        const ProxyCredentials kept = LastProxyCredentials();
        EXPECT_EQ(kept.user, c.keptUser);
        EXPECT_EQ(kept.password, c.keptPassword);
    }
    // Each regular file in the install folder is searched for the accepted password, which must
    // have stayed in memory.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(install.Path())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(platform::ReadWholeFile(entry.path().string()).value_or("").find("s3cret"), std::string::npos)
            << entry.path() << " holds the password";
    }
}

// A download through a proxy that wants a user, run on a worker as the
// terminal runs it: Cancel gives the file up; a pair confirmed once is sent
// again without asking.
TEST(MyUserLoginTest, AProxysRefusalAsksForTheUserAndCancelGivesTheDownloadUp) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    CProxyAuthPeer proxy("proxyman", "s3cret");
    ASSERT_TRUE(proxy.Start());
    proxy.Serve("/FILE.TXT", "the body");
    const LoginSettingsRecord saved = LoginSettings;
    LoginSettings.useHttpProxy = 1;
    LoginSettings.httpProxyAddress = "127.0.0.1";
    LoginSettings.httpProxyPort = proxy.Port();
    // The settings themselves offer no proxy user, so the credentials can come just from the
    // dialog or from the pair kept in g_ProxyCredentials.
    LoginSettings.httpProxyAuth = 0;
    // A pair kept by an earlier test would be sent straight away and the first case would never
    // ask.
    g_ProxyCredentials = {};
    struct Case {
        const char* what;
        int answer;  // the dialog's, 0 when it must not show
        bool fetched;
        int asked;
    };
    // The second case leaves its pair behind, and the third relies on that: it must fetch the file
    // with no dialog shown.
    const Case cases[] = {
        {"Cancel gives it up", IDCANCEL, false, 1},
        {"a pair is asked for and sent", IDOK, true, 1},
        {"the kept pair is sent without asking", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        ScopedModalAnswer answer([&](Window& window) {
            auto& dialog = dynamic_cast<CMyUserLogin&>(window);
            ++asked;
            dialog.SetItemText(CMyUserLogin::kUserEdit, "proxyman");
            dialog.SetItemText(CMyUserLogin::kPasswordEdit, "s3cret");
            // An answer of 0 means no dialog is expected. Should one show all the same, it is
            // cancelled so that the run ends, and the count in asked reports it.
            return c.answer == 0 ? static_cast<int>(IDCANCEL) : c.answer;
        });
        const std::string local = platform::InstallPath("FILE.TXT").string();
        // The value -1 means still running; the worker stores 1 or 0 when the download ends. It is
        // atomic because the two threads share it.
        std::atomic<int> result{-1};
        std::thread worker([&] { result = HttpGetFile("http://files.example/FILE.TXT", local) ? 1 : 0; });
        // The test thread must go on handling events while it waits, for up to 10 seconds, because
        // the dialog the worker needs is shown through it; a plain join here would leave both
        // waiting.
        ASSERT_TRUE(ProcessEventsUntil([&] { return result != -1; }, 10000));
        worker.join();
        EXPECT_EQ(result == 1, c.fetched);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(platform::ReadWholeFile(local).value_or(""), c.fetched ? "the body" : "");
    }
    // Both the settings and the kept pair are process-wide, so they are put back for the tests
    // that follow.
    LoginSettings = saved;
    g_ProxyCredentials = {};
}
