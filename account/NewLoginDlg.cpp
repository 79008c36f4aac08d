/*
 * Shows the login form, keeps its controls in step with the inherited LoginFormState, and passes a
 * copy of that state to the login sequence. Typed text reaches the members only through
 * CopyControlsToMembers, and members reach the controls only through UpdateControlsFromMembers, so
 * handlers copy before they use or refresh the form. Two active flags, set by mouse presses and
 * Tab, say which edit is in use; a timer turns them into visibility and focus. Confirming and
 * guest login share OnConfirm, told apart by g_bGuestLogin, while StartupDone separates a first
 * login from a later one.
 */
#include "account/NewLoginDlg.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "account/BoxFocus.h"
#include "account/DlgNewRegister.h"
#include "account/LoginSet.h"
#include "account/PictureDialogs.h"

#include "account/LoginState.h"
#include "account/LoginViewLink.h"
#include "common/LogWriters.h"
#include "feed/FeedFlags.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kEditTimer = 0;
constexpr uint32_t kEditTimerPeriodMs = 1;
// SetProgress drops positions outside these two bounds, and OnOK fills the bar by setting the
// upper one.
constexpr int kProgressLow = 1;
constexpr int kProgressHigh = 1000;
constexpr uint32_t kBusyPicture = 1222;
// The face's own colours (its lettering, its raised fields and its accent),
// so that the check box and the link lie on it as its painted parts do.
constexpr ColorRef kFaceText = Rgb(226, 230, 238);
constexpr ColorRef kFaceField = Rgb(44, 49, 60);
constexpr ColorRef kFaceAccent = Rgb(80, 170, 255);
constexpr ColorRef kBusyBackground = 0xEFEFEF;
// The message line's place in dialog units: under the heading's bar, in the
// column of the fields and the confirm button, three lines high, clear of
// the dialog's edge.
constexpr Rect kMessageLineUnits{313, 57, 512, 77};

// The text in lines no wider than `width`, broken between characters where
// a line is full: an address has no break of its own.
std::vector<std::string> LinesOfWidth(const std::string& gbk, int width, const DeviceContext& dc) {
    // One empty line exists from the start, so back() is valid and an empty text still yields one
    // line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < gbk.size();) {
        // A GBK lead byte takes its trail byte with it, so a break never splits a character. A
        // lead byte that ends the text counts as a single byte, which keeps the index within the
        // string.
        const size_t length = platform::IsGbkLeadByte(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size() ? 2 : 1;
        const std::string character = gbk.substr(i, length);
        // The candidate line is measured whole before the character is added. With a width of 50
        // and characters 20 wide, two fit at 40 and the third would make 60, so it opens a new
        // line. An empty line accepts its character whatever the width, so no blank lines appear
        // when a single character is too wide.
        if (!lines.back().empty() && dc.GetTextExtent(lines.back() + character).width > width) lines.emplace_back();
        lines.back() += character;
        i += length;
    }
    return lines;
}

}  // namespace

DialogTemplate CNewLoginDlg::LoginTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 533;
    t.height = 266;
    t.style = WS_POPUP | 0x00000040;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    t.items = {
        {ControlKind::Button, IDOK, "OK", 137, 230, 14, 14, WS_CHILD | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 137, 204, 18, 11, WS_CHILD},
        {ControlKind::Button, kCloseButton, "Cancel", 520, 7, 8, 8, child | BS_OWNERDRAW},
        {ControlKind::Edit, kAccountEdit, "", 342, 82, 132, 15, child | WS_TABSTOP},
        {ControlKind::Edit, kPasswordEdit, "", 342, 115, 132, 15, child | WS_TABSTOP | ES_PASSWORD},
        {ControlKind::Button, kRememberCheck, "记住密码", 313, 150, 60, 10, child | BS_AUTOCHECKBOX},
        {ControlKind::Static, kStatusLabel, "Loading...", 56, 20, 212, 18, WS_CHILD | SS_CENTER},
        {ControlKind::Button, kConfirmButton, "确定", 313, 175, 199, 27, child | BS_OWNERDRAW},
        {ControlKind::Progress, kProgress, "progress", 27, 253, 8, 16, WS_CHILD},
        {ControlKind::Static, kForgotPasswordLink, "忘记密码", 479, 118, 35, 8, child},
        {ControlKind::Button, kRegisterButton, "免费注册", 418, 233, 97, 21, child | BS_OWNERDRAW},
        {ControlKind::Button, kGuestButton, "游客登录", 314, 233, 97, 21, child | BS_OWNERDRAW},
        {ControlKind::Static, kProxyLink, "代理服务器", 67, 261, 41, 8, WS_CHILD},
        {ControlKind::Static, kMessageLine, "", kMessageLineUnits.left, kMessageLineUnits.top,
         kMessageLineUnits.Width(), kMessageLineUnits.Height(), child},
        {ControlKind::Static, kBusyAnimation, "", 398, 143, 36, 25, WS_CHILD},
    };
    return t;
}

CNewLoginDlg::CNewLoginDlg(Window* parent) : Dialog(LoginTemplate(), parent), m_FindPwd(this) {
    BindControl(kBusyAnimation, m_BusyAnimation);
    BindControl(kAccountEdit, m_AccountEdit);
    BindControl(kPasswordEdit, m_PasswordEdit);
    BindControl(kRememberCheck, m_RememberCheck);
    BindControl(kStatusLabel, m_StatusLabel);
    BindControl(kMessageLine, m_MessageLine);
    BindControl(kForgotPasswordLink, m_ForgotPasswordLink);
    BindControl(kProgress, m_Progress);
    BindControl(kConfirmButton, m_ConfirmButton);
    BindControl(kRegisterButton, m_RegisterButton);
    BindControl(kGuestButton, m_GuestButton);
    BindControl(kCloseButton, m_CloseButton);
    // The sequence takes this link in its constructor, so the link has to be created first.
    m_ViewLink = std::make_shared<CLoginViewLink>(*this);
    m_Sequence = std::make_unique<CLoginSequence>(m_ViewLink);
}

CNewLoginDlg::~CNewLoginDlg() {
    // The link is shared and may outlive the dialog, so it is detached before the rest is torn
    // down.
    m_ViewLink->Detach();
    // The window is held by handle and looked up here; a null result means there is nothing to
    // destroy.
    if (Window* merge = Window::FromHandle(m_MergeWindow)) merge->Destroy();
    m_Sequence.reset();
}

bool CNewLoginDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    SetRoundRectRegion(Size{7, 7});
    SetTimer(kEditTimer, kEditTimerPeriodMs);
    Font editFont;
    editFont.height = 21;
    editFont.weight = 700;
    editFont.face = "黑体";
    m_AccountEdit.SetFont(editFont);
    m_PasswordEdit.SetFont(editFont);
    ReadConfigInfo(*this);
    ReadRememberedLogin(*this);
    m_StatusLabel.SetTextColor(Rgb(255, 255, 255));
    m_MessageLine.SetTextColor(Rgb(255, 0, 0));
    m_RememberCheck.SetSkinColors(kFaceText, kFaceField, kFaceAccent);
    m_ForgotPasswordLink.SetTextColor(kFaceAccent);
    platform::CreateFolders("CODE");
    platform::CreateFolders("NEWS");
    // Runs after both Read calls have been given the form, so the controls start from the state
    // those calls leave in the members.
    UpdateControlsFromMembers();
    m_TestServer.SetStationNames(m_AgentServerNames);
    m_TestServer.SetStationAddresses(m_AgentServers);
    // The station lists must already be in m_TestServer, because the ranking works on what it
    // holds.
    if (m_AutoSelectServer) RankStationsAtStart();
    m_ConfirmButton.LoadBitmaps(1163, 1210, 1163);
    m_RegisterButton.LoadBitmaps(1164, 5164);
    m_GuestButton.LoadBitmaps(7111, 7112);
    m_CloseButton.LoadBitmaps(5270, 5271);
    m_Progress.SetRange(kProgressLow, kProgressHigh);
    m_Progress.SetStep(10);
    // Both edits start hidden. The timer started above then shows the ones that hold text or
    // become active, so a remembered account appears without a click.
    m_AccountEdit.Show(ShowCommand::Hide);
    m_PasswordEdit.Show(ShowCommand::Hide);
    m_BusyAnimation.LoadNumbered(kBusyPicture);
    m_BusyAnimation.SetBackground(kBusyBackground);
    return true;
}

void CNewLoginDlg::RankStationsAtStart() {
    // A failed ranking leaves the names, addresses and selection as they were.
    if (!m_TestServer.RankStations()) return;
    // Names and addresses are read back together, so that both lists come from the same ranking;
    // the first entry then becomes the selected server.
    m_TestServer.GetStationNames(m_AgentServerNames);
    m_TestServer.GetStationAddresses(m_AgentServers);
    if (m_AgentServerNames.empty()) return;
    m_SelectedServer = 0;
    m_TestServer.ClearStations();
    UpdateControlsFromMembers();
}

void CNewLoginDlg::OnPaint(DeviceContext& dc) {
    // The picture is read from disk at each paint, and when it cannot be loaded nothing is drawn
    // here.
    const std::optional<Bitmap> face = Bitmap::LoadFile("IMAGE\\TQ\\login_bg.bmp");
    if (face) dc.BitBlt(0, 0, face->Width(), face->Height(), *face, 0, 0, SRCCOPY);
}

// An active edit is kept visible and given the focus back; an inactive one stays visible only
// while it holds text. This is called at each timer tick, so Show(Show) is skipped for an active
// edit that is already visible.
void CNewLoginDlg::ShowOrHideEdit(Edit& edit, int active) {
    if (active) {
        if (!edit.IsVisible()) edit.Show(ShowCommand::Show);
        TakeFocusBackUnlessHeld(edit);
        return;
    }
    edit.Show(edit.Text().empty() ? ShowCommand::Hide : ShowCommand::Show);
}

// Changing m_AccountActive or m_PasswordActive is enough to switch fields: the next tick applies
// both flags. Stopping this timer would leave the edits in their last state.
void CNewLoginDlg::OnTimer(uint32_t id) {
    ShowOrHideEdit(m_AccountEdit, m_AccountActive);
    ShowOrHideEdit(m_PasswordEdit, m_PasswordActive);
    Dialog::OnTimer(id);
}

// The template places the two edits apart, so at most one flag is set, and a press outside both
// clears both. The rectangles are tested in screen coordinates, as WindowRect returns them.
void CNewLoginDlg::ActivateEditAt(Point screenPoint) {
    m_AccountActive = m_AccountEdit.WindowRect().Contains(screenPoint) ? 1 : 0;
    m_PasswordActive = m_PasswordEdit.WindowRect().Contains(screenPoint) ? 1 : 0;
    if (m_AccountActive) m_AccountEdit.SetFocus();
    if (m_PasswordActive) m_PasswordEdit.SetFocus();
}

void CNewLoginDlg::OnLButtonDown(uint32_t flags, Point point) {
    // The link is a static: its presses reach the dialog.
    const Window* link = Item(kForgotPasswordLink);
    // The link is tested first and returns, so a press on it neither changes the active edit nor
    // starts a move.
    if (link && link->IsVisible() && link->WindowRect().Contains(ClientToScreen(point))) {
        OnFindPassword();
        return;
    }
    ActivateEditAt(ClientToScreen(point));
    Dialog::OnLButtonDown(flags, point);
    // The dialog has no caption: a press anywhere moves it.
    const Point screen = ClientToScreen(point);
    // Posted rather than handled at once, so this handler finishes before the window is moved as
    // if by its caption.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MakeLParam(screen.x, screen.y));
}

bool CNewLoginDlg::PreTranslateMessage(const Message& message) {
    // Enter is consumed even while the confirm button is disabled. Passed on, it could reach the
    // template's default button IDOK, whose OnOK closes the dialog as a success without any login.
    if (message.number == WM_KEYDOWN && message.wParam == VK_RETURN) {
        if (m_ConfirmButton.IsEnabled()) OnConfirm();
        return true;
    }
    // Tab only flips the flags, and the next timer tick moves the focus. With the account active,
    // 1 and 0 become 0 and 1; with neither active, the password follows if the account edit has
    // the focus, otherwise the account is chosen.
    if (message.number == WM_KEYDOWN && message.wParam == VK_TAB) {
        if (m_AccountActive) {
            m_AccountActive = 0;
            m_PasswordActive = 1;
        } else if (m_PasswordActive) {
            m_PasswordActive = 0;
            m_AccountActive = 1;
        } else if (m_AccountEdit.HasFocus()) {
            m_PasswordActive = 1;
        } else {
            m_AccountActive = 1;
        }
    }
    return Dialog::PreTranslateMessage(message);
}

bool CNewLoginDlg::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case kConfirmButton: OnConfirm(); return true;
    case kGuestButton: OnGuestLogin(); return true;
    case kCloseButton: OnCancel(); return true;
    case kProxyLink: OnButtonConfig(); return true;
    case kRegisterButton: OnFreeRegister(); return true;
    case kForgotPasswordLink: OnFindPassword(); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

// Must run before the members are checked, saved or handed on, because typing alone does not
// change them.
void CNewLoginDlg::CopyControlsToMembers() {
    m_Account = m_AccountEdit.Text();
    m_Password = m_PasswordEdit.Text();
    m_RememberPassword = m_RememberCheck.GetCheck() == BST_CHECKED ? 1 : 0;
}

// Replaces whatever the edits hold, so text typed since the last CopyControlsToMembers is lost
// unless it is copied first.
void CNewLoginDlg::UpdateControlsFromMembers() {
    m_AccountEdit.SetText(m_Account);
    m_PasswordEdit.SetText(m_Password);
    m_RememberCheck.SetCheck(m_RememberPassword ? BST_CHECKED : BST_UNCHECKED);
}

void CNewLoginDlg::ShowMessageLine(const std::string& text) {
    // The line stays hidden while it is moved and refilled, and is shown again as the last step.
    m_MessageLine.Show(ShowCommand::Hide);
    // NOTE: a text wider than the line (a refused address) is broken where
    // the line is full, and the line grows downwards should it need more
    // than its three lines, so that it is shown whole.
    Bitmap scratch(1, 1);
    // This context only measures text, so a one-pixel bitmap is enough; it needs the line's own
    // font for the breaks to match what is displayed.
    DeviceContext dc(scratch);
    dc.SelectFont(m_MessageLine.GetFont());
    const Rect place = MapDialogRect(kMessageLineUnits);
    const std::vector<std::string> lines = LinesOfWidth(text, place.Width(), dc);
    const int height = dc.GetTextExtent("国").height * static_cast<int>(lines.size());
    // The line never becomes shorter than its template place. If that runs from 100 to 140 pixels,
    // two lines of 16 keep the bottom at 140, while three need 48 and move it to 148.
    m_MessageLine.Move(Rect{place.left, place.top, place.right, std::max(place.bottom, place.top + height)});
    std::string shown;
    for (const std::string& line : lines) shown += (shown.empty() ? "" : "\n") + line;
    m_MessageLine.SetText(shown);
    m_MessageLine.Show(ShowCommand::Show);
}

void CNewLoginDlg::SetBusy(bool busy) {
    m_bBusy = busy;
    if (!busy) {
        m_BusyAnimation.Stop();
        m_BusyAnimation.Show(ShowCommand::Hide);
        return;
    }
    m_BusyAnimation.Show(ShowCommand::Show);
    // Paints the control at once, before playback starts, instead of waiting for the message loop.
    m_BusyAnimation.UpdateWindow();
    m_BusyAnimation.Play();
}

void CNewLoginDlg::SetProgress(int position) {
    // Positions out of range are ignored, not clamped: 0 and 1001 both leave the bar where it was.
    if (position < kProgressLow || position > kProgressHigh) return;
    if (m_Progress.SetPos(position)) m_Progress.Invalidate();
}

void CNewLoginDlg::OnGuestLogin() {
    // NOTE: a press while the guest login still waits for the server starts
    // nothing and says so; the user is not logged in yet. (A failed login
    // clears the guest flag.)
    if (g_bGuestLogin != 0 && g_bLoggedIn == 0) {
        ShowMessageLine("正在登录，请稍候...");
        return;
    }
    if (g_bGuestLogin == 0) {
        // Set before OnConfirm, which reads the flag to choose the guest account and, at startup,
        // to skip the check of the typed fields.
        g_bGuestLogin = 1;
        OnConfirm();
        return;
    }
    ShowMessageBox("已经游客登录，无需重复登录！", "", MB_OK, this);
}

void CNewLoginDlg::OnConfirm() {
    SetBusy(true);
    CopyControlsToMembers();
    // Once startup is done, a login runs in relogin mode, and the typed fields are then checked
    // even with the guest flag set.
    const bool relogin = StartupDone != 0;
    if (g_bGuestLogin == 0 || relogin) {
        // The account is tested first, so with both fields empty only its message appears. A
        // refusal ends the busy state and starts no sequence.
        const char* refusal = m_Account.empty() ? "请输入手机号码！" : m_Password.empty() ? "密码不能为空！" : nullptr;
        if (refusal) {
            ShowMessageLine(refusal);
            SetBusy(false);
            return;
        }
        // Besides blocking a second press, this makes Enter do nothing, since PreTranslateMessage
        // asks whether the button is enabled.
        m_ConfirmButton.Enable(false);
    }
    // Copies just the LoginFormState part of the dialog. The guest account and password go into
    // this copy, so the members and the edits keep what the user typed.
    LoginFormState form = *this;
    if (g_bGuestLogin != 0) {
        form.m_Account = m_GuestAccount;
        form.m_Password = m_GuestPassword;
    }
    m_Sequence->Start(form, relogin ? CLoginSequence::Mode::Relogin : CLoginSequence::Mode::Startup);
}

void CNewLoginDlg::OnButtonConfig() {
    try {
        // WriteConfigInfo is given the whole form, so what is typed now has to be in the members
        // first.
        CopyControlsToMembers();
        CMyPropertySheet sheet(this);
        // Leaving the sheet by anything but IDOK writes neither the proxy settings nor the
        // configuration.
        if (sheet.DoModal() != IDOK) return;
        WriteProxySettings(sheet.m_LoginSet.Values());
        WriteConfigInfo(*this, g_bGuestLogin != 0);
    } catch (const std::exception& error) {
        WriteDroppedError("CNewLoginDlg::OnButtonConfig", error);
    }
}

void CNewLoginDlg::OnFreeRegister() {
    CopyControlsToMembers();
    if (StartupDone != 0) OnOK();
    CDlgNewRegister registration(this);
    if (registration.DoModal() != IDOK) return;
    if (registration.RegisterResult == CDlgNewRegister::kRegistered) {
        CShowRegSuccess(this).DoModal();
        // Only values the registration returned replace the members; an empty one keeps what was
        // copied from the form on entry.
        if (!registration.Phone.empty()) m_Account = registration.Phone;
        if (!registration.Password.empty()) m_Password = registration.Password;
    } else if (registration.RegisterResult == CDlgNewRegister::kPhoneAlreadyRegistered) {
        CDlgShowFindHint hint(this);
        hint.HintKind = registration.FindHintKind;
        hint.DoModal();
        CDlgFindPwd recovery(this);
        // The success picture needs both an accepted dialog and ResetSucceeded equal to 1.
        if (recovery.DoModal() == IDOK && recovery.ResetSucceeded == 1) CDlgResetSuccess(this).DoModal();
    }
    UpdateControlsFromMembers();
}

void CNewLoginDlg::OnFindPassword() {
    // This dialog object is reused, so without clearing it would open with the entries of its
    // previous showing.
    m_FindPwd.ClearFields();
    if (m_FindPwd.DoModal() != IDOK) return;
    if (m_FindPwd.ResetSucceeded == 1) {
        CDlgResetSuccess(this).DoModal();
        // What was typed meanwhile stays.
        CopyControlsToMembers();
        UpdateControlsFromMembers();
    }
    Show(ShowCommand::Show);
    SetFocus();
}

void CNewLoginDlg::OpenMergeWindow(const std::string& address) {
    if (Window* old = Window::FromHandle(m_MergeWindow)) old->Destroy();
    // Cleared before the opener is looked up, so that with no opener the handle is empty and does
    // not refer to the destroyed window.
    m_MergeWindow = {};
    const CLoginViewLink::MergeWindowOpener opener = CLoginViewLink::CurrentMergeWindowOpener();
    if (opener) m_MergeWindow = opener(*this, address);
}

void CNewLoginDlg::OnOK() {
    SetProgress(kProgressHigh);
    // The configuration is written before the dialog ends, together with whether this is a guest
    // login.
    WriteConfigInfo(*this, g_bGuestLogin != 0);
    EndDialog(IDOK);
}

void CNewLoginDlg::OnCancel() {
    // The flag is set before the signal because the shell reads it after the login-done event; in
    // the reverse order it could miss the cancellation.
    m_Cancelled = 1;
    m_Sequence->Cancel();
    SignalLoginDone(LoginOutcome::Cancelled);
    EndDialog(IDCANCEL);
}
