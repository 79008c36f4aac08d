#include "account/LoginViewLink.h"

#include "account/NewLoginDlg.h"
#include "common/controls/PromptMessage.h"
#include "platform/ui/Messaging.h"

namespace {

std::mutex& OpenerMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<void(const std::string&)>& MergeWindowOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

}  // namespace

void CLoginViewLink::SetMergeWindowOpener(std::function<void(const std::string&)> opener) {
    std::lock_guard lock(OpenerMutex());
    MergeWindowOpener() = std::move(opener);
}

bool CLoginViewLink::HasMergeWindowOpener() {
    std::lock_guard lock(OpenerMutex());
    return static_cast<bool>(MergeWindowOpener());
}

void CLoginViewLink::Detach() {
    std::lock_guard lock(m_Lock);
    m_Dialog = nullptr;
}

void CLoginViewLink::Queue(std::function<void(CNewLoginDlg&)> call) {
    platform::ui::PostToUiThread([self = shared_from_this(), call = std::move(call)] {
        std::lock_guard lock(self->m_Lock);
        if (self->m_Dialog) call(*self->m_Dialog);
    });
}

void CLoginViewLink::ShowMessageLine(const std::string& text) {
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
    std::function<void(const std::string&)> opener;
    {
        std::lock_guard lock(OpenerMutex());
        opener = MergeWindowOpener();
    }
    if (opener) platform::ui::PostToUiThread([opener, address] { opener(address); });
}

void CLoginViewLink::ShowNotice(const std::string& text) { PromptMessage(text); }
