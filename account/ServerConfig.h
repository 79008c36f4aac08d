#pragma once
// The communication settings command: the proxies edited while the program
// runs, kept in server.ini and LoginSettings for the next connection.
#include "account/LoginConfig.h"

// Never shown as a window; it carries the command and the reader's values.
class CLoginDlg {
public:
    // The login dialog's reader: reloads LoginSettings from the ini files.
    void ReadConfigInfo();
    // Shows the sheet; on OK writes the login keys back and the proxies.
    void SetServerConfig();

private:
    LoginFormState m_Form;
};
