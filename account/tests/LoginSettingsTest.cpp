/*
 * Checks how login and proxy settings travel between memory and the ini files, and how passwords
 * are protected on the way. The round-trip tests fill LoginSettings and a form, write them, clear
 * the memory and read back, so that what returns can only have come from disk. Others plant ini
 * values directly and check how the reader splits, names or drops them. The fixture supplies a
 * fresh install folder and key for each test, and the forms a password can be stored in are told
 * apart by ReadRememberedPassword.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "account/AccountInputChecks.h"
#include "account/LoginConfig.h"
#include "account/tests/LoginTestWorld.h"
#include "market/HistoryRecordLimits.h"

namespace {

// The older scrambled form, as a program of the time wrote it at 07:45.
std::string ScrambledAtSevenFortyFive(const std::string& password) {
    // The time goes in front of the password as four digits, and then each byte, digits included,
    // is shifted by the same constant. The cast to unsigned char keeps bytes above 127 from being
    // treated as negative numbers.
    std::string text = "0745" + password;
    for (char& byte : text) byte = static_cast<char>(static_cast<unsigned char>(byte) + kScrambledPasswordShift);
    return text;
}

using LoginSettingsFile = LoginTestWorld;

}  // namespace

TEST_F(LoginSettingsFile, ARememberedPasswordReadsBackButNeverStandsInTheFileOrBesideIt) {
    // The password mixes ASCII with multi-byte text, so the round trip covers bytes above 127 as
    // well.
    const std::string stored = ProtectPassword("s3cret密码");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.rfind(std::string(kProtectedPasswordMarker), 0), 0u);
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(ReadRememberedPassword(stored), "s3cret密码");
    EXPECT_NE(ProtectPassword("s3cret密码"), stored) << "a fresh nonce every time";

    struct stat status {};
    ASSERT_EQ(::stat(PasswordKeyFile().c_str(), &status), 0);
    // Mode 0600 lets the owner alone read and write the key file.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(std::filesystem::relative(PasswordKeyFile(), install_.Path()).string().starts_with(".."))
        << "the key lives outside the install folder";
}

TEST_F(LoginSettingsFile, AProtectedValueIsUnreadableWithAnotherKeyOrWhenTampered) {
    const std::string stored = ProtectPassword("hunter2");
    std::string tampered = stored;
    // The last character is swapped for a different one in either case: a '0' becomes '1',
    // anything else becomes '0'. The value therefore surely changes while its length stays the
    // same.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_EQ(ReadRememberedPassword(tampered), "");
    // From here on a different key file is in force. The ProtectPassword call below is made for
    // its side effect of creating that key; its result is not needed.
    SetPasswordKeyFileForTests((keyFolder_ / "other.key").string());
    ProtectPassword("makes the other key");
    EXPECT_EQ(ReadRememberedPassword(stored), "");
}

TEST_F(LoginSettingsFile, TheOlderFormsAreStillRead) {
    const std::string scrambled = ScrambledAtSevenFortyFive("abc123");
    // The stored prefix is 0, 7, 4, 5 in that order, each digit shifted. Reading must drop these
    // four bytes and return just what follows them.
    EXPECT_EQ(static_cast<unsigned char>(scrambled[0]), '0' + kScrambledPasswordShift);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[1]), '7' + kScrambledPasswordShift);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[2]), '4' + kScrambledPasswordShift);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[3]), '5' + kScrambledPasswordShift);
    EXPECT_EQ(ReadRememberedPassword(scrambled), "abc123");
    EXPECT_EQ(ReadRememberedPassword(""), "");
    // A proxy password may also stand unprotected in the file. ReadProxyPassword hands such text
    // back as it is, and still opens a protected value.
    EXPECT_EQ(ReadProxyPassword("plainproxy"), "plainproxy");
    EXPECT_EQ(ReadProxyPassword(ProtectPassword("proxy!")), "proxy!");
}

TEST_F(LoginSettingsFile, TheSettingsWrittenAtOkReadBackUnchanged) {
    LoginFormState form;
    form.m_Account = "13800001111";
    form.m_Password = "pa ss";
    form.m_AutoSelectServer = 0;
    form.m_SelectedServer = 2;
    form.m_SelectedHistoryServer = 3;
    LoginSettings.loginAccount = "13800001111";
    LoginSettings.loginPassword = "pa ss";
    LoginSettings.rememberPassword = 1;
    LoginSettings.autoRun = 1;
    // The second argument marks a guest login; false lets the account and password be remembered.
    WriteConfigInfo(form, false);

    EXPECT_EQ(Setup("LOGIN", "TQPassword").find("pa ss"), std::string::npos);
    EXPECT_EQ(Setup("LOGIN", "PASSWORD").find("pa ss"), std::string::npos);
    EXPECT_EQ(platform::ProfileGetString("server.ini", "ServerList", "DefaultSelect", ""), "2");

    // Wiping the record and starting a new form make sure the checks below see values read from
    // the files and not those left in memory.
    LoginSettings = LoginSettingsRecord{};
    LoginFormState read;
    // ReadConfigInfo runs before ReadRememberedLogin, and both fill the same form: the checks
    // cover the combined result of the pair.
    ReadConfigInfo(read);
    ReadRememberedLogin(read);
    EXPECT_EQ(LoginSettings.loginAccount, "13800001111");
    EXPECT_EQ(LoginSettings.loginPassword, "pa ss");
    EXPECT_EQ(LoginSettings.rememberPassword, 1);
    EXPECT_EQ(LoginSettings.autoRun, 1);
    EXPECT_EQ(read.m_Account, "13800001111");
    EXPECT_EQ(read.m_Password, "pa ss");
    EXPECT_EQ(read.m_AutoSelectServer, 0);
    // The server chosen was written as DefaultSelect 2 above, yet the form comes back with 0,
    // while the history server's 3 does return.
    EXPECT_EQ(read.m_SelectedServer, 0) << "the selection is never read back";
    EXPECT_EQ(read.m_SelectedHistoryServer, 3);
    EXPECT_EQ(read.m_RememberPassword, 1);
}

TEST_F(LoginSettingsFile, ARememberedPasswordOfEveryAcceptedLengthComesBackWhole) {
    // The longest a registration accepts, and the longest the login dialog sends.
    for (const size_t length : {size_t{1}, size_t{18}, size_t{19}, kLongestPassword, size_t{100}}) {
        std::string password;
        // The letters run from a to z and start over, so a cut or shifted password of a longer
        // length would not compare equal to the original.
        for (size_t i = 0; i < length; ++i) password.push_back(static_cast<char>('a' + i % 26));
        LoginFormState form;
        form.m_Account = "13800001111";
        form.m_Password = password;
        LoginSettings.loginPassword = password;
        LoginSettings.rememberPassword = 1;
        WriteConfigInfo(form, false);
        LoginFormState read;
        ReadConfigInfo(read);
        ReadRememberedLogin(read);
        EXPECT_EQ(read.m_Password, password) << length << " bytes";
        EXPECT_EQ(LoginSettings.loginPassword, password) << length << " bytes";
    }
}

TEST_F(LoginSettingsFile, WithoutRememberingNoPasswordIsKeptAndTheDialogStartsEmpty) {
    // An older remembered password is planted first, to show that saving with the option off
    // clears it and does not merely skip writing.
    platform::ProfileWriteString("setup.ini", "LOGIN", "TQPassword", ProtectPassword("old"));
    LoginFormState form;
    form.m_Account = "user";
    form.m_Password = "typed";
    LoginSettings.loginPassword = "typed";
    LoginSettings.rememberPassword = 0;
    WriteConfigInfo(form, false);
    EXPECT_EQ(Setup("LOGIN", "PASSWORD"), "");
    EXPECT_EQ(Setup("LOGIN", "TQPassword"), "");
    // The option itself is still written, as 0, while both password values are emptied.
    EXPECT_EQ(Setup("LOGIN", "SAVEPASSWORD"), "0");
    LoginFormState read;
    ReadConfigInfo(read);
    ReadRememberedLogin(read);
    EXPECT_EQ(read.m_Password, "");
    EXPECT_EQ(LoginSettings.loginPassword, "");
}

TEST_F(LoginSettingsFile, AGuestLoginLeavesTheRememberedAccountAlone) {
    // The planted name stands for an account remembered from an earlier login.
    platform::ProfileWriteString("setup.ini", "LOGIN", "TQUser", "realuser");
    LoginFormState form;
    form.m_Account = "YKZH";
    LoginSettings.loginAccount = "YKZH";
    // With the guest flag set, USERNAME takes the guest's name but TQUser keeps the earlier
    // account.
    WriteConfigInfo(form, true);
    EXPECT_EQ(Setup("LOGIN", "TQUser"), "realuser");
    EXPECT_EQ(Setup("LOGIN", "USERNAME"), "YKZH");
}

TEST_F(LoginSettingsFile, ServerListsAreSplitByCommasAndHistoryServersHeldOnce) {
    struct Case {
        const char* value;
        std::vector<std::string> servers;
    };
    // Empty pieces are dropped: a leading comma or a doubled one at the end yields no blank
    // server, and an empty value gives an empty list.
    for (const Case& c : std::vector<Case>{{"http://a/x,http://b/y", {"http://a/x", "http://b/y"}},
                                           {"http://a/x", {"http://a/x"}},
                                           {"", {}},
                                           {",http://a/x,,", {"http://a/x"}}}) {
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "CODEDAT_ADDR", c.value);
        LoginFormState form;
        ReadConfigInfo(form);
        EXPECT_EQ(LoginSettings.codeFileServers, c.servers) << c.value;
    }
    platform::ProfileWriteString("server.ini", "HISTORY SERVER", "HistoryList",
                                 "127.0.0.1:9000,localhost:9000,127.0.0.1:9000,10.0.0.1:80,no-such-host.invalid:1");
    platform::ProfileWriteString("server.ini", "HISTORY SERVER", "NewsList", "http://news1/,http://news2/");
    LoginFormState form;
    ReadConfigInfo(form);
    EXPECT_EQ(LoginSettings.historyServers, (std::vector<std::string>{"127.0.0.1:9000", "10.0.0.1:80"}));
    // Of the news servers just the first in the list is taken.
    EXPECT_EQ(LoginSettings.newsServer, "http://news1/");
    for (const auto& limit : g_HistoryRecordLimits) EXPECT_EQ(limit, 10000);
}

TEST_F(LoginSettingsFile, AgentServersAreNamedByTheirServerValueOrTheirHost) {
    platform::ProfileWriteString("server.ini", "ServerList", "nNum", "2");
    platform::ProfileWriteString("server.ini", "ServerList", "Server0", "10.2.3.4:8000,华东主站");
    // Nothing follows the comma, so the name falls back to the host without its port, 50.6.7.8.
    // The address list keeps the port in both entries.
    platform::ProfileWriteString("server.ini", "ServerList", "Server1", "50.6.7.8:8001,");
    LoginFormState form;
    ReadConfigInfo(form);
    EXPECT_EQ(form.m_AgentServers, (std::vector<std::string>{"10.2.3.4:8000", "50.6.7.8:8001"}));
    EXPECT_EQ(form.m_AgentServerNames, (std::vector<std::string>{"华东主站", "50.6.7.8"}));
}

TEST_F(LoginSettingsFile, ProxySettingsAreWrittenProtectedAndTakenIntoTheSettings) {
    ProxyValues values;
    values.useHttpProxy = 1;
    values.httpProxyAddress = "127.0.0.1";
    values.httpProxyPort = 3128;
    values.httpProxyAuth = 1;
    values.httpProxyUser = "me";
    values.httpProxyPassword = "proxypw";
    values.agentProxyPassword = "sockspw";
    WriteProxySettings(values);
    // WriteProxySettings also updates the settings in memory, so the new port counts at once
    // without a reread.
    EXPECT_EQ(LoginSettings.httpProxyPort, 3128);
    const std::string stored = platform::ProfileGetString("server.ini", "LOGIN", "HTTP_USERPASSWORD", "");
    EXPECT_EQ(stored.find("proxypw"), std::string::npos);
    LoginSettings = LoginSettingsRecord{};
    LoginFormState form;
    ReadConfigInfo(form);
    EXPECT_EQ(LoginSettings.useHttpProxy, 1);
    EXPECT_EQ(LoginSettings.httpProxyAddress, "127.0.0.1");
    EXPECT_EQ(LoginSettings.httpProxyPort, 3128);
    EXPECT_EQ(LoginSettings.httpProxyPassword, "proxypw");
    EXPECT_EQ(LoginSettings.agentProxyPassword, "sockspw");
    // CurrentProxyValues is built from the settings just reread, so the user name has made the
    // whole trip through the file.
    EXPECT_EQ(CurrentProxyValues().httpProxyUser, "me");
}
