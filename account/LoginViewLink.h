#pragma once
// The login dialog as the login's worker sees it: every call is queued to
// the user-interface thread and dropped once the dialog is gone.
#include <functional>
#include <memory>
#include <mutex>

#include "account/LoginView.h"
#include "platform/ui/WindowHandle.h"

class CNewLoginDlg;
namespace platform::ui {
class Window;
}

class CLoginViewLink : public ILoginView, public std::enable_shared_from_this<CLoginViewLink> {
public:
    explicit CLoginViewLink(CNewLoginDlg& dialog) : m_Dialog(&dialog) {}
    // The dialog's destructor cuts the link.
    void Detach();

    void ShowMessageLine(const std::string& text) override;
    void SetStatusLabel(const std::string& text) override;
    void EnableConfirm(bool enable) override;
    void EnableRegister(bool enable) override;
    void DisableCancelButton() override;
    void StopBusyAnimation() override;
    void SetProgress(int position) override;
    void CloseWithOK() override;
    void OpenMergeWindow(const std::string& address) override;
    void ShowNotice(const std::string& text) override;

    // Opens the merge page's window over the login dialog; the application
    // registers it at start-up, since the page window is the news layer's.
    using MergeWindowOpener =
        std::function<platform::ui::WindowHandle(platform::ui::Window& parent, const std::string& address)>;
    static void SetMergeWindowOpener(MergeWindowOpener opener);
    static MergeWindowOpener CurrentMergeWindowOpener();
    static bool HasMergeWindowOpener();

private:
    void Queue(std::function<void(CNewLoginDlg& dialog)> call);

    std::mutex m_Lock;
    CNewLoginDlg* m_Dialog;  // Not owned; null once the dialog is gone.
};
