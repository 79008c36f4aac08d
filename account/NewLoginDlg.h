#pragma once
// The login dialog: account and password, or guest access, over a bitmap
// face. Its confirm command checks the input and hands the rest of the login
// to CLoginSequence, whose worker updates the dialog through queued calls.
// After a login it stays up, busy, until the application shell closes it.
#include <atomic>
#include <memory>
#include <string>

#include "account/DlgFindPwd.h"
#include "account/DlgTestServer.h"
#include "account/LoginConfig.h"
#include "account/LoginSequence.h"
#include "common/controls/BitmapButton.h"
#include "common/controls/BmpProgCtrl.h"
#include "platform/ui/AnimationControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "common/controls/EditEx.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StaticControl.h"

class CLoginViewLink;

class CNewLoginDlg : public platform::ui::Dialog, public LoginFormState {
public:
    static constexpr uint32_t kTemplateId = 1118;
    static constexpr uint32_t kCloseButton = 3;
    static constexpr uint32_t kAccountEdit = 1226;
    static constexpr uint32_t kPasswordEdit = 1227;
    static constexpr uint32_t kRememberCheck = 1228;
    static constexpr uint32_t kStatusLabel = 1229;
    static constexpr uint32_t kConfirmButton = 1230;
    static constexpr uint32_t kProgress = 1332;
    static constexpr uint32_t kForgotPasswordLink = 1403;
    static constexpr uint32_t kRegisterButton = 1502;
    static constexpr uint32_t kGuestButton = 1503;
    static constexpr uint32_t kProxyLink = 1509;
    static constexpr uint32_t kMessageLine = 1536;
    static constexpr uint32_t kBusyAnimation = 1540;

    explicit CNewLoginDlg(platform::ui::Window* parent = nullptr);
    ~CNewLoginDlg() override;

    static platform::ui::DialogTemplate LoginTemplate();

    void SetProgress(int position);
    void OnConfirm();
    void OnGuestLogin();
    // The proxy settings of the link "代理服务器".
    void OnButtonConfig();
    // The button "免费注册": the registration, then what its result asks for.
    void OnFreeRegister();
    // The link "忘记密码": the password recovery.
    void OnFindPassword();
    bool IsBusy() const { return m_bBusy; }
    const platform::ui::AnimationControl& BusyAnimation() const { return m_BusyAnimation; }
    // The user-information merge page; a newer one replaces the window of
    // the one before.
    void OpenMergeWindow(const std::string& address);
    platform::ui::WindowHandle MergeWindow() const { return m_MergeWindow; }

    // Read by the application shell after LoginDoneEvent.
    std::atomic<int> m_Cancelled{0};
    int m_AccountActive = 0;
    int m_PasswordActive = 0;

protected:
    bool OnInitDialog() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CLoginViewLink;
    void ActivateEditAt(platform::ui::Point screenPoint);
    void ShowOrHideEdit(platform::ui::Edit& edit, int active);
    void CopyControlsToMembers();
    void UpdateControlsFromMembers();
    void ShowMessageLine(const std::string& text);
    void SetBusy(bool busy);
    void RankStationsAtStart();

    // Kept for the dialog's lifetime; emptied before each showing.
    CDlgFindPwd m_FindPwd;
    CDlgTestServer m_TestServer;
    platform::ui::AnimationControl m_BusyAnimation;
    CEditEx m_PasswordEdit;
    CEditEx m_AccountEdit;
    platform::ui::Button m_RememberCheck;
    platform::ui::StaticControl m_StatusLabel;
    platform::ui::StaticControl m_MessageLine;
    platform::ui::StaticControl m_ForgotPasswordLink;
    CBmpProgCtrl m_Progress;
    CBitmapButton m_ConfirmButton;
    CBitmapButton m_RegisterButton;
    CBitmapButton m_GuestButton;
    CBitmapButton m_CloseButton;
    bool m_bBusy = false;
    platform::ui::WindowHandle m_MergeWindow;
    std::shared_ptr<CLoginViewLink> m_ViewLink;
    std::unique_ptr<CLoginSequence> m_Sequence;
};
