/*
 * Sets a new password from a phone number and a verification code. Both actions start by copying
 * the boxes into the members; OnReset then checks the input, calls the account service within the
 * button handler and closes only on success, showing a refusal or failure on the message line.
 * Success and the cancel button both leave through OnOK, so ResetSucceeded is what tells them
 * apart.
 */
#include "account/DlgFindPwd.h"

#include "account/AccountService.h"
#include "platform/ui/Font.h"

using namespace platform::ui;

// The confirmation box lacks WS_VISIBLE and has no room in this layout: it spans 118 to 133 and
// would overlap the message line (112 to 122) and the buttons, which start at 128.
DialogTemplate CDlgFindPwd::FindPwdTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 280;
    t.height = 166;
    t.style = WS_POPUP;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    const uint32_t box = child | WS_TABSTOP;
    const uint32_t button = child | WS_TABSTOP | BS_OWNERDRAW;
    // The field labels and hints are painted on the background picture.
    t.items = {
        {ControlKind::Button, IDOK, "OK", 4, 150, 10, 10, WS_CHILD | BS_DEFPUSHBUTTON},
        {ControlKind::Static, kTitle, "密  码  重  置", 10, 8, 80, 10, WS_CHILD},
        {ControlKind::Button, kCloseButton, "", 266, 5, 8, 8, button},
        {ControlKind::Edit, kPhoneEdit, "", 75, 40, 150, 15, box},
        {ControlKind::Edit, kVerifyCodeEdit, "", 75, 66, 90, 15, box},
        {ControlKind::Button, kSendCodeButton, "获取验证码", 170, 66, 55, 15, button},
        {ControlKind::Edit, kNewPasswordEdit, "", 75, 92, 150, 15, box | ES_PASSWORD},
        {ControlKind::Edit, kConfirmationEdit, "", 75, 118, 150, 15, WS_CHILD | WS_TABSTOP | ES_PASSWORD},
        {ControlKind::Static, kMessageLine, "", 75, 112, 190, 10, child},
        {ControlKind::Button, kResetButton, "确认重置", 75, 128, 72, 20, button},
        {ControlKind::Button, kCancelButton, "取消", 153, 128, 72, 20, button},
    };
    return t;
}

// The list of edits given to the base leaves out the hidden confirmation box.
CDlgFindPwd::CDlgFindPwd(Window* parent)
    : CAccountDialog(FindPwdTemplate(), parent, {kPhoneEdit, kVerifyCodeEdit, kNewPasswordEdit}, kMessageLine,
                     "IMAGE\\NewRegister\\FindPwd_bk.bmp") {
    BindControl(kTitle, m_Title);
    BindControl(kResetButton, m_ResetButton);
    BindControl(kCancelButton, m_CancelButton);
    BindControl(kCloseButton, m_CloseButton);
}

// Changes the members, not the boxes. A caller that shows the same object again needs this first,
// since OnInitDialog does not reset ResetSucceeded and an earlier 1 would remain.
void CDlgFindPwd::ClearFields() {
    Phone.clear();
    NewPassword.clear();
    Confirmation.clear();
    VerifyCode.clear();
    ResetSucceeded = 0;
}

void CDlgFindPwd::ExchangeData(bool save) {
    ExchangeTexts({{kPhoneEdit, Phone},
                  {kNewPasswordEdit, NewPassword},
                  {kConfirmationEdit, Confirmation},
                  {kVerifyCodeEdit, VerifyCode}},
                  save);
}

bool CDlgFindPwd::OnInitDialog() {
    m_ResetButton.LoadBitmaps(1113, 1114);
    m_CancelButton.LoadBitmaps(5113, 5114);
    m_CloseButton.LoadBitmaps(5270, 5271);
    Font titleFont;
    titleFont.height = 16;
    titleFont.width = 7;
    titleFont.face = "黑体";
    m_Title.SetFont(titleFont);
    m_Title.SetTextColor(Rgb(255, 255, 255));
    return CAccountDialog::OnInitDialog();
}

bool CDlgFindPwd::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case kSendCodeButton: OnSendCode(); return true;
    case kResetButton: OnReset(); return true;
    // Cancel still copies the typed texts into the members through OnOK; the close button takes
    // the OnCancel path instead.
    case kCancelButton: OnOK(); return true;
    case kCloseButton: OnCancel(); return true;
    default: return CAccountDialog::OnCommand(id, notifyCode);
    }
}

void CDlgFindPwd::OnOK() {
    ExchangeData(true);
    EndDialog(IDOK);
}

void CDlgFindPwd::OnSendCode() {
    ExchangeData(true);
    SendVerifyCode(Phone, kFindPwdPhoneTexts, false);
}

void CDlgFindPwd::OnReset() {
    ExchangeData(true);
    const std::string refusal = ResetInputRefusal({Phone, NewPassword, VerifyCode, UserServerAddress()});
    if (!refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    // Zero is the one result taken as success. The call's answer is awaited here, so the handler
    // does not return before it.
    const int result = ResetPasswordByEmailOrPhone(Phone, NewPassword, VerifyCode);
    if (result == 0) {
        ResetSucceeded = 1;
        OnOK();
        return;
    }
    // The dialog stays open with its texts for another try.
    ResetSucceeded = 0;
    ShowMessage(ResetResultText(result));
}
