#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "account/MyUserLogin.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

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
    const Case cases[] = {
        {"", "pw", {"用户名不能为空!"}, IDCANCEL, "", ""},
        {"proxyman", "", {"密码不能为空"}, IDCANCEL, "", ""},
        {"proxyman", "s3cret", {}, IDOK, "proxyman", "s3cret"},
        {"", "", {"用户名不能为空!"}, IDCANCEL, "proxyman", "s3cret"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> notices;
        std::vector<std::string> shownAtStart;
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* notice = dynamic_cast<CDlgWarn1*>(&window)) {
                notices.push_back(notice->m_strMessage);
                return static_cast<int>(IDOK);
            }
            auto& dialog = dynamic_cast<CMyUserLogin&>(window);
            if (!notices.empty()) return static_cast<int>(IDCANCEL);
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
    for (const auto& entry : std::filesystem::recursive_directory_iterator(install.Path())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(platform::ReadWholeFile(entry.path().string()).value_or("").find("s3cret"), std::string::npos)
            << entry.path() << " holds the password";
    }
}
