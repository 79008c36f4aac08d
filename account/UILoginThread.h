#pragma once
// The login at start-up: the login dialog on a user-interface thread of its
// own while the main thread waits for LoginDoneEvent, then builds the main
// frame while the dialog stays up and shows the progress.
//
//   CUILoginThread login;
//   login.Start();
//   if (login.WaitForLogin() != LoginOutcome::LoggedIn) return false;
//   ... login.SetProgress(350) ... build the frame ...
//   login.Finish();
#include <memory>

#include "account/LoginState.h"

namespace platform::ui {
class UserInterfaceThread;
}
class CNewLoginDlg;

class CUILoginThread {
public:
    CUILoginThread();
    ~CUILoginThread();
    CUILoginThread(const CUILoginThread&) = delete;
    CUILoginThread& operator=(const CUILoginThread&) = delete;

    void Start();
    // Pumps the main thread's messages until LoginDoneEvent; the outcome
    // (Cancelled also when the dialog's cancel flag is set).
    LoginOutcome WaitForLogin();
    void SetProgress(int position);
    // Hides the dialog, closes it with OK, ends the thread (2 s at most) and
    // marks start-up done.
    void Finish();
    // Ends the thread (2 s at most) and frees the dialog; safe to repeat.
    void End();

    CNewLoginDlg* m_pLoginDlg = nullptr;  // Owned while the dialog runs.
    bool m_bLoginOK = false;

private:
    bool DoLoginDialog(platform::ui::UserInterfaceThread& thread);

    std::unique_ptr<platform::ui::UserInterfaceThread> m_Thread;
};
