/*
 * Runs the communication settings command: it reloads the login settings from the ini files, shows
 * a modal sheet and, only after OK, writes the login keys back and then the proxy values held by
 * the sheet. Any other way out of the sheet returns before the first write.
 */
#include "account/ServerConfig.h"

#include <exception>
#include <string>

#include "account/LoginSet.h"
#include "account/LoginSettings.h"
#include "account/StoredPassword.h"
#include "common/LogWriters.h"
#include "platform/IniFile.h"
#include "platform/ui/Messages.h"

void CLoginDlg::ReadConfigInfo() { ::ReadConfigInfo(m_Form); }

void CLoginDlg::SetServerConfig() {
    try {
        ReadConfigInfo();
        // Copied before the sheet opens, so the keys written after OK are the ones just read, even
        // if LoginSettings changes meanwhile.
        const std::string account = LoginSettings.loginAccount;
        const std::string password = LoginSettings.loginPassword;
        const int remember = LoginSettings.rememberPassword;

        CMyPropertySheet sheet(nullptr);
        if (sheet.DoModal() != platform::ui::IDOK) return;

        constexpr char kSetup[] = "setup.ini";
        platform::ProfileWriteString(kSetup, "LOGIN", "USERNAME", account);
        // Empty when the password is not remembered, so nothing is kept.
        platform::ProfileWriteString(kSetup, "LOGIN", "PASSWORD", ProtectPassword(password));
        platform::ProfileWriteString(kSetup, "LOGIN", "SAVEPASSWORD", remember != 0 ? "1" : "0");
        WriteProxySettings(sheet.m_LoginSet.Values());
    } catch (const std::exception& error) {
        // What was written stays written.
        WriteDroppedError("CLoginDlg::SetServerConfig", error);
    }
}
