#pragma once
// What the login's steps do to the login dialog. The dialog implements it;
// any thread may call it (the dialog queues each call to its own thread and
// drops it once it is gone). Tests put a recorder in its place.
#include <string>

class ILoginView {
public:
    virtual ~ILoginView() = default;

    // The red message line (control 1536).
    virtual void ShowMessageLine(const std::string& text) = 0;
    // The status label (control 1229).
    virtual void SetStatusLabel(const std::string& text) = 0;
    virtual void EnableConfirm(bool enable) = 0;
    virtual void EnableRegister(bool enable) = 0;
    // The standard cancel button (control 2); the close button still cancels.
    virtual void DisableCancelButton() = 0;
    virtual void StopBusyAnimation() = 0;
    virtual void SetProgress(int position) = 0;
    // Re-login mode: the accepted account closes the dialog with OK.
    virtual void CloseWithOK() = 0;
    virtual void OpenMergeWindow(const std::string& address) = 0;
    // A notice in the program's message box; returns when it was closed.
    virtual void ShowNotice(const std::string& text) = 0;
};
