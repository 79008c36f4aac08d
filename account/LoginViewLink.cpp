/*
 * Carries calls from the login's threads to the dialog on the user-interface thread. The view
 * methods, except ShowNotice, wrap their work in a function that Queue posts; when it runs, it
 * looks at m_Dialog under m_Lock and does nothing after Detach. The merge window opener is
 * separate, process-wide state with its own mutex.
 */
#include "account/LoginViewLink.h"

#include "account/NewLoginDlg.h"
#include "common/controls/PromptMessage.h"
#include "platform/ui/Messaging.h"

namespace {

// A function-local static is built at first use, so registration doesn't depend on the
// initialisation order of other source files.
std::mutex& OpenerMutex() {
    static std::mutex mutex;
    return mutex;
}
// Use the returned reference only while holding OpenerMutex.
CLoginViewLink::MergeWindowOpener& RegisteredOpener() {
    static CLoginViewLink::MergeWindowOpener opener;
    return opener;
}

}  // namespace

void CLoginViewLink::SetMergeWindowOpener(MergeWindowOpener opener) {
    std::lock_guard lock(OpenerMutex());
    RegisteredOpener() = std::move(opener);
}

CLoginViewLink::MergeWindowOpener CLoginViewLink::CurrentMergeWindowOpener() {
    std::lock_guard lock(OpenerMutex());
    // Returns a copy, so the caller runs the opener without holding the mutex; it is empty when
    // none was registered.
    return RegisteredOpener();
}

bool CLoginViewLink::HasMergeWindowOpener() {
    std::lock_guard lock(OpenerMutex());
    return static_cast<bool>(RegisteredOpener());
}

void CLoginViewLink::Detach() {
    std::lock_guard lock(m_Lock);
    m_Dialog = nullptr;
}

void CLoginViewLink::Queue(std::function<void(CNewLoginDlg&)> call) {
    // The captured self keeps the link alive until the posted call has run, even if its other
    // owners let go. shared_from_this requires that a shared_ptr already owns the link.
    platform::ui::PostToUiThread([self = shared_from_this(), call = std::move(call)] {
        // Held during the whole call, so a Detach on another thread waits until the dialog is no
        // longer in use.
        std::lock_guard lock(self->m_Lock);
        if (self->m_Dialog) call(*self->m_Dialog);
    });
}

void CLoginViewLink::ShowMessageLine(const std::string& text) {
    // The text is captured by value, since the caller's string may be gone when the call runs.
    Queue([text](CNewLoginDlg& dialog) { dialog.ShowMessageLine(text); });
}

void CLoginViewLink::SetStatusLabel(const std::string& text) {
    Queue([text](CNewLoginDlg& dialog) { dialog.m_StatusLabel.SetText(text); });
}

void CLoginViewLink::EnableConfirm(bool enable) {
    Queue([enable](CNewLoginDlg& dialog) { dialog.m_ConfirmButton.Enable(enable); });
}

void CLoginViewLink::EnableRegister(bool enable) {
    Queue([enable](CNewLoginDlg& dialog) { dialog.m_RegisterButton.Enable(enable); });
}

void CLoginViewLink::DisableCancelButton() {
    Queue([](CNewLoginDlg& dialog) {
        if (platform::ui::Window* cancel = dialog.Item(platform::ui::IDCANCEL)) cancel->Enable(false);
    });
}

void CLoginViewLink::StopBusyAnimation() {
    Queue([](CNewLoginDlg& dialog) { dialog.SetBusy(false); });
}

void CLoginViewLink::SetProgress(int position) {
    Queue([position](CNewLoginDlg& dialog) { dialog.SetProgress(position); });
}

void CLoginViewLink::CloseWithOK() {
    Queue([](CNewLoginDlg& dialog) { dialog.OnOK(); });
}

void CLoginViewLink::OpenMergeWindow(const std::string& address) {
    Queue([address](CNewLoginDlg& dialog) { dialog.OpenMergeWindow(address); });
}

// Calls PromptMessage directly instead of through Queue, so it doesn't need m_Dialog and Detach
// doesn't suppress it.
void CLoginViewLink::ShowNotice(const std::string& text) { PromptMessage(text); }
