/*
 * Registers an account from a phone number, a verification code and a password. OnRegister runs in
 * a fixed order: copy the boxes, check the input, ask whether the phone is already registered,
 * then send the registration. RegisterResult carries the outcome to the caller, because a new
 * account, a known phone and the login link all close the dialog with IDOK. A refused input or a
 * failed registration leaves it open with a message.
 */
#include "account/DlgNewRegister.h"

#include "account/AccountService.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "platform/ui/Font.h"

using namespace platform::ui;

DialogTemplate CDlgNewRegister::RegisterTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 280;
    t.height = 236;
    t.style = WS_POPUP;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    const uint32_t box = child | WS_TABSTOP;
    const uint32_t button = child | WS_TABSTOP | BS_OWNERDRAW;
    // The field labels and hints are painted on the background picture.
    t.items = {
        {ControlKind::Button, IDOK, "OK", 4, 220, 10, 10, WS_CHILD | BS_DEFPUSHBUTTON},
        {ControlKind::Static, kTitle, "免费注册", 10, 8, 80, 10, WS_CHILD},
        {ControlKind::Button, kCloseButton, "", 266, 5, 8, 8, button},
        {ControlKind::ComboBox, kAccountTypeCombo, "", 75, 26, 60, 60, WS_CHILD | CBS_DROPDOWNLIST},
        {ControlKind::Edit, kPhoneEdit, "", 75, 40, 150, 15, box},
        {ControlKind::Edit, kVerifyCodeEdit, "", 75, 66, 90, 15, box},
        {ControlKind::Button, kSendCodeButton, "获取验证码", 170, 66, 55, 15, button},
        {ControlKind::Edit, kPasswordEdit, "", 75, 92, 150, 15, box | ES_PASSWORD},
        {ControlKind::Edit, kConfirmPasswordEdit, "", 75, 118, 150, 15, box | ES_PASSWORD},
        {ControlKind::Edit, kNicknameEdit, "", 75, 144, 150, 15, box},
        // Takes part in the Tab ring only; nothing reads it.
        {ControlKind::Edit, kSpareEdit, "", 75, 160, 0, 0, box},
        {ControlKind::Static, kMessageLine, "", 75, 164, 190, 10, child},
        {ControlKind::Button, kRegisterButton, "立即注册", 75, 178, 150, 20, button},
        {ControlKind::Static, kLoginLink, "已有账号？直接登录", 75, 208, 150, 10, child | SS_CENTER},
    };
    return t;
}

CDlgNewRegister::CDlgNewRegister(Window* parent)
    : CAccountDialog(RegisterTemplate(), parent,
                     {kPhoneEdit, kVerifyCodeEdit, kPasswordEdit, kConfirmPasswordEdit, kNicknameEdit, kSpareEdit},
                     kMessageLine, "IMAGE\\NewRegister\\NewRegister_Dlgbk.bmp") {
    BindControl(kAccountTypeCombo, m_AccountType);
    BindControl(kTitle, m_Title);
    BindControl(kLoginLink, m_LoginLink);
    BindControl(kRegisterButton, m_RegisterButton);
    BindControl(kCloseButton, m_CloseButton);
}

void CDlgNewRegister::ExchangeData(bool save) {
    ExchangeTexts({{kPhoneEdit, Phone},
                  {kPasswordEdit, Password},
                  {kConfirmPasswordEdit, ConfirmPassword},
                  {kVerifyCodeEdit, VerifyCode},
                  {kNicknameEdit, Nickname}},
                  save);
}

bool CDlgNewRegister::OnInitDialog() {
    m_RegisterButton.LoadBitmaps(1092, 1093);
    m_CloseButton.LoadBitmaps(5270, 5271);
    // The combo box is created without WS_VISIBLE; its first entry stays selected, and OnRegister
    // does not consult it.
    m_AccountType.AddString("手机");
    m_AccountType.AddString("邮箱");
    m_AccountType.SetCurSel(0);
    Font titleFont;
    titleFont.height = 16;
    titleFont.width = 7;
    titleFont.face = "黑体";
    m_Title.SetFont(titleFont);
    m_Title.SetTextColor(Rgb(255, 255, 255));
    m_LoginLink.SetTextColor(Rgb(80, 170, 255));
    return CAccountDialog::OnInitDialog();
}

// The link is a static control without SS_NOTIFY, so a click on it reaches the dialog underneath.
// The point is in client coordinates and the link's rectangle in screen coordinates, hence the
// conversion before the test.
void CDlgNewRegister::OnLButtonDown(uint32_t flags, Point point) {
    if (m_LoginLink.WindowRect().Contains(ClientToScreen(point))) {
        OnLoginLink();
        return;
    }
    CAccountDialog::OnLButtonDown(flags, point);
}

// Ends this dialog first and leaves RegisterResult as it was. The handler keeps running after
// EndDialog, so the login dialog runs from inside it, and only when StartupDone is 1.
void CDlgNewRegister::OnLoginLink() {
    OnOK();
    if (StartupDone != 1) return;
    CNewLoginDlg login;
    login.DoModal();
}

bool CDlgNewRegister::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case kSendCodeButton: OnSendCode(); return true;
    case kRegisterButton: OnRegister(); return true;
    case kCloseButton: OnCancel(); return true;
    case kLoginLink: OnLoginLink(); return true;
    default: return CAccountDialog::OnCommand(id, notifyCode);
    }
}

void CDlgNewRegister::OnOK() {
    ExchangeData(true);
    EndDialog(IDOK);
}

// The boxes are read first so that the code goes to the number typed now, not to one left in Phone
// by an earlier exchange.
void CDlgNewRegister::OnSendCode() {
    ExchangeData(true);
    SendVerifyCode(Phone, kRegisterPhoneTexts, true);
}

void CDlgNewRegister::OnRegister() {
    ExchangeData(true);
    // The initializer is positional and holds five strings, so a changed order would compile and
    // check the wrong texts.
    const std::string refusal =
        RegisterInputRefusal({Phone, Password, ConfirmPassword, VerifyCode, UserServerAddress()});
    if (!refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    // NOTE: without a local address the registration goes on with an empty one.
    const std::string address = LocalHostAddress();
    // Only 1 stops the registration; any other answer goes on, and the registration call then
    // decides. On 1 the dialog closes, and the caller learns the reason from
    // kPhoneAlreadyRegistered.
    if (VerifyPhoneExist(Phone) == 1) {
        ShowMessage("该手机号已存在!");
        RegisterResult = kPhoneAlreadyRegistered;
        OnOK();
        return;
    }
    // Phone is passed twice, as the first and as the fourth argument, with an empty text between
    // the password and the second one.
    const int result = RegisterHCNAccountNew(Phone, Password, "", Phone, VerifyCode, address, Nickname);
    // 4 is the success code here, not 0; other values are turned into a message by
    // GetRegisterResultText.
    if (result == 4) {
        RegisterResult = kRegistered;
        OnOK();
        return;
    }
    ShowMessage(GetRegisterResultText(result));
    // Set on failure too, so that a result from an earlier showing of the same object does not
    // remain.
    RegisterResult = kNothingDone;
    Invalidate();
}
