/*
 * Opens the server settings sheet of the login dialog without a user and checks what reaches
 * server.ini, setup.ini and LoginSettings. The fixture seeds both files; Run then calls
 * SetServerConfig with a prepared modal answer that notes what the sheet showed, lets the test
 * edit it and returns the chosen button. Each test afterwards compares the stored keys or the
 * settings in memory with the seed or with its own edits. Where a test must prove that a value
 * came from a file, it first spoils or clears LoginSettings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "account/LoginSet.h"
#include "account/ServerConfig.h"
#include "account/tests/LoginTestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

namespace {

using platform::ui::ScopedModalAnswer;
using platform::ui::Window;

std::string Server(const char* key) { return platform::ProfileGetString("server.ini", "LOGIN", key, "<none>"); }

class ServerConfigCommand : public LoginTestWorld {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        LoginTestWorld::SetUp();
        platform::ProfileWriteString("setup.ini", "LOGIN", "USERNAME", "13800001111");
        platform::ProfileWriteString("setup.ini", "LOGIN", "PASSWORD", ProtectPassword("acc pw"));
        platform::ProfileWriteString("setup.ini", "LOGIN", "SAVEPASSWORD", "1");
        // The seed puts the two proxies in opposite states, the agent proxy on with authentication
        // and the HTTP proxy off without it, so one click on a switch gives a visible change in
        // either direction.
        const char* keys[][2] = {
            {"USEAGENT", "1"},         {"USEUSER", "1"},       {"AGENTIP", "10.0.0.1"},
            {"AGENTNAME", "socksman"}, {"AGENTPORT", "1080"},  {"HTTP_USEAGENT", "0"},
            {"HTTP_USEUSER", "0"},     {"HTTP_AGENTIP", "proxy.lan"}, {"HTTP_AGENTPORT", "3128"},
            {"HTTP_AGENTNAME", "webman"},
        };
        for (const auto& [key, value] : keys) platform::ProfileWriteString("server.ini", "LOGIN", key, value);
        // One proxy password is seeded in the clear and the other protected, so a confirm has to
        // read both forms and write both back protected.
        platform::ProfileWriteString("server.ini", "LOGIN", "USERPASSWORD", "plain socks");
        platform::ProfileWriteString("server.ini", "LOGIN", "HTTP_USERPASSWORD", ProtectPassword("web pw"));
    }

    // Runs the command with the sheet answered by `edit`; what the sheet
    // showed when it opened is kept.
    void Run(const std::function<int(CMyPropertySheet&)>& edit) {
        // The answer takes the user's place: it gets the open sheet, and the number it returns is
        // the button that closes it. The shown values are read before `edit` runs, so they are
        // what the sheet loaded and not what the test typed.
        ScopedModalAnswer answer([&](Window& window) {
            auto& sheet = dynamic_cast<CMyPropertySheet&>(window);
            shownAgentPort_ = sheet.ItemText(CLoginSet::kAgentPortEdit);
            shownHttpAddress_ = sheet.ItemText(CLoginSet::kHttpAddressEdit);
            shownHttpGroupEnabled_ = sheet.Item(CLoginSet::kHttpAddressEdit)->IsEnabled();
            return edit(sheet);
        });
        CLoginDlg command;
        command.SetServerConfig();
    }

    // The reference cast throws std::bad_cast when the id belongs to another kind of control, so a
    // mistaken id fails the test. The id must belong to an item of the sheet.
    static platform::ui::Button& Check(CMyPropertySheet& sheet, uint32_t id) {
        return dynamic_cast<platform::ui::Button&>(*sheet.Item(id));
    }

    std::string shownAgentPort_;
    std::string shownHttpAddress_;
    // Starts as true so that a test expecting a disabled group fails if the sheet was never
    // opened.
    bool shownHttpGroupEnabled_ = true;
};

TEST_F(ServerConfigCommand, CancellingWritesNothingButTheSettingsAreReloaded) {
    // Both files are compared as whole texts, so an added key would show as well as a changed
    // value.
    const std::string setupBefore = Read(platform::InstallPath("setup.ini").string());
    const std::string serverBefore = Read(platform::InstallPath("server.ini").string());
    // Values that differ from the files go into memory first; only a reload can bring back
    // 13800001111 and 1080.
    LoginSettings.loginAccount = "someone else";
    LoginSettings.agentProxyPort = 9;

    // The sheet can be left by its own cancel button or with the standard IDCANCEL result, and
    // both must behave alike.
    for (const uint32_t button : {CMyPropertySheet::kCancelButton, static_cast<uint32_t>(platform::ui::IDCANCEL)}) {
        Run([&](CMyPropertySheet& sheet) {
            sheet.SetItemText(CLoginSet::kAgentPortEdit, "7777");
            return static_cast<int>(button);
        });
        EXPECT_EQ(Read(platform::InstallPath("setup.ini").string()), setupBefore) << button;
        EXPECT_EQ(Read(platform::InstallPath("server.ini").string()), serverBefore) << button;
        EXPECT_EQ(LoginSettings.loginAccount, "13800001111");
        EXPECT_EQ(LoginSettings.loginPassword, "acc pw");
        EXPECT_EQ(LoginSettings.agentProxyPort, 1080) << "reloaded, not the edited value";
    }
}

TEST_F(ServerConfigCommand, TheSheetShowsTheFileValuesAndItsSwitchesEnableTheirGroups) {
    Run([](CMyPropertySheet& sheet) {
        EXPECT_EQ(sheet.m_Confirmed, 0);
        EXPECT_TRUE(sheet.Item(CLoginSet::kAgentAddressEdit)->IsEnabled());
        Check(sheet, CLoginSet::kAgentProxyCheck).Click();
        // The loop needs the agent group's control ids to be consecutive, from the address edit to
        // the authentication check; a control numbered outside that range would go untested.
        for (uint32_t id = CLoginSet::kAgentAddressEdit; id <= CLoginSet::kAgentAuthCheck; ++id)
            EXPECT_FALSE(sheet.Item(id)->IsEnabled()) << id;
        // The HTTP proxy is off in the seed, so one click turns it on. Its ids run the other way
        // round, from the authentication check up to the address edit.
        Check(sheet, CLoginSet::kHttpProxyCheck).Click();
        for (uint32_t id = CLoginSet::kHttpAuthCheck; id <= CLoginSet::kHttpAddressEdit; ++id)
            EXPECT_TRUE(sheet.Item(id)->IsEnabled()) << id;
        return static_cast<int>(CMyPropertySheet::kCancelButton);
    });
    EXPECT_EQ(shownAgentPort_, "1080");
    EXPECT_EQ(shownHttpAddress_, "proxy.lan");
    EXPECT_FALSE(shownHttpGroupEnabled_) << "the HTTP proxy is off in the file";
}

TEST_F(ServerConfigCommand, ConfirmingWithoutChangeRewritesTheSameValuesAndNoPasswordInTheClear) {
    Run([](CMyPropertySheet&) { return static_cast<int>(CMyPropertySheet::kOkButton); });

    const char* same[][2] = {
        {"USEAGENT", "1"},         {"USEUSER", "1"},      {"AGENTIP", "10.0.0.1"},
        {"AGENTNAME", "socksman"}, {"AGENTPORT", "1080"}, {"HTTP_USEAGENT", "0"},
        {"HTTP_USEUSER", "0"},     {"HTTP_AGENTIP", "proxy.lan"}, {"HTTP_AGENTPORT", "3128"},
        {"HTTP_AGENTNAME", "webman"},
    };
    for (const auto& [key, value] : same) EXPECT_EQ(Server(key), value) << key;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the stored text begins with the marker.
    for (const char* key : {"USERPASSWORD", "HTTP_USERPASSWORD"})
        EXPECT_EQ(Server(key).rfind(std::string(kProtectedPasswordMarker), 0), 0u) << key << " in stored form";
    EXPECT_EQ(ReadProxyPassword(Server("USERPASSWORD")), "plain socks");
    EXPECT_EQ(ReadProxyPassword(Server("HTTP_USERPASSWORD")), "web pw");
    EXPECT_EQ(Setup("LOGIN", "USERNAME"), "13800001111");
    EXPECT_EQ(Setup("LOGIN", "SAVEPASSWORD"), "1");
    EXPECT_EQ(Setup("LOGIN", "PASSWORD").find("acc pw"), std::string::npos);
    EXPECT_EQ(ReadRememberedPassword(Setup("LOGIN", "PASSWORD")), "acc pw");
    EXPECT_EQ(LoginSettings.agentProxyPassword, "plain socks");
}

TEST_F(ServerConfigCommand, ThePageEditsReachTheFileAndTheSettingsUnderTheirKeys) {
    struct Case {
        uint32_t control;
        const char* typed;
        const char* key;
        const char* written;
        // A function and not a value, because the setting must be read after the sheet has closed,
        // not when the table is built.
        std::function<std::string()> setting;
    };
    // The empty agent port is the edge case: it is stored as 0 both in the file and in the
    // settings.
    const Case cases[] = {
        {CLoginSet::kHttpPortEdit, "8080", "HTTP_AGENTPORT", "8080",
         [] { return std::to_string(LoginSettings.httpProxyPort); }},
        {CLoginSet::kAgentPortEdit, "", "AGENTPORT", "0", [] { return std::to_string(LoginSettings.agentProxyPort); }},
        {CLoginSet::kHttpAddressEdit, "192.168.1.9", "HTTP_AGENTIP", "192.168.1.9",
         [] { return LoginSettings.httpProxyAddress; }},
        {CLoginSet::kAgentUserEdit, "新用户", "AGENTNAME", "新用户", [] { return LoginSettings.agentProxyUser; }},
        {CLoginSet::kHttpUserEdit, "u2", "HTTP_AGENTNAME", "u2", [] { return LoginSettings.httpProxyUser; }},
    };
    // The files are not seeded again between cases, so earlier edits stay in place. AGENTIP is
    // edited by no case and must still hold its seed at the end.
    for (const Case& c : cases) {
        Run([&](CMyPropertySheet& sheet) {
            sheet.SetItemText(c.control, c.typed);
            return static_cast<int>(CMyPropertySheet::kOkButton);
        });
        EXPECT_EQ(Server(c.key), c.written) << c.key;
        EXPECT_EQ(c.setting(), c.written) << c.key;
    }
    EXPECT_EQ(Server("HTTP_PORT"), "<none>");
    EXPECT_EQ(Server("AGENTIP"), "10.0.0.1") << "the other keys keep their values";
}

TEST_F(ServerConfigCommand, SwitchesAndPasswordsTypedAreStoredProtected) {
    Run([](CMyPropertySheet& sheet) {
        // The proxy switch comes first because it enables its group, the authentication check
        // included. From the seed the three clicks turn HTTP_USEAGENT and HTTP_USEUSER from 0 to 1
        // and USEUSER from 1 to 0.
        Check(sheet, CLoginSet::kHttpProxyCheck).Click();
        Check(sheet, CLoginSet::kHttpAuthCheck).Click();
        Check(sheet, CLoginSet::kAgentAuthCheck).Click();
        sheet.SetItemText(CLoginSet::kHttpPasswordEdit, "new web");
        sheet.SetItemText(CLoginSet::kAgentPasswordEdit, "new socks");
        return static_cast<int>(CMyPropertySheet::kOkButton);
    });
    EXPECT_EQ(Server("HTTP_USEAGENT"), "1");
    EXPECT_EQ(Server("HTTP_USEUSER"), "1");
    EXPECT_EQ(Server("USEUSER"), "0");
    EXPECT_EQ(LoginSettings.useHttpProxy, 1);
    EXPECT_EQ(LoginSettings.agentProxyAuth, 0);
    // Both typed passwords begin with "new ", so finding that text in a key would mean it was
    // stored in the clear.
    for (const char* key : {"USERPASSWORD", "HTTP_USERPASSWORD"})
        EXPECT_EQ(Server(key).find("new "), std::string::npos) << key;
    // With the memory cleared, the passwords can come back only from the file, through
    // ReadConfigInfo.
    LoginSettings = LoginSettingsRecord{};
    CLoginDlg().ReadConfigInfo();
    EXPECT_EQ(LoginSettings.httpProxyPassword, "new web");
    EXPECT_EQ(LoginSettings.agentProxyPassword, "new socks");
}

TEST_F(ServerConfigCommand, ANotRememberedPasswordStaysEmptyAndTheFlagStaysOff) {
    // Only the flag changes here; the protected password from the seed is still in setup.ini, so
    // the confirm has to empty it.
    platform::ProfileWriteString("setup.ini", "LOGIN", "SAVEPASSWORD", "0");
    Run([](CMyPropertySheet&) { return static_cast<int>(CMyPropertySheet::kOkButton); });
    EXPECT_EQ(Setup("LOGIN", "PASSWORD"), "");
    EXPECT_EQ(Setup("LOGIN", "SAVEPASSWORD"), "0");
    EXPECT_EQ(LoginSettings.loginPassword, "");
    LoginSettings = LoginSettingsRecord{};
    CLoginDlg().ReadConfigInfo();
    EXPECT_EQ(LoginSettings.rememberPassword, 0);
    EXPECT_EQ(LoginSettings.loginPassword, "");
}

}  // namespace
