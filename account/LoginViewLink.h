#pragma once
// The login dialog as the login's worker sees it: every call is queued to
// the user-interface thread and dropped once the dialog is gone.
#include <functional>
#include <memory>
#include <mutex>

#include "account/LoginView.h"

class CNewLoginDlg;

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

    // The merge page's opener, which the news layer registers.
    static void SetMergeWindowOpener(std::function<void(const std::string& address)> opener);
    static bool HasMergeWindowOpener();

private:
    void Queue(std::function<void(CNewLoginDlg& dialog)> call);

    std::mutex m_Lock;
    CNewLoginDlg* m_Dialog;  // Not owned; null once the dialog is gone.
};
