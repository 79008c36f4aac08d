/*
 * Lets a user change a password: OnOK copies the boxes into the members, PasswordChangeRefusal
 * checks them, and a detached thread makes the request with its own copies. The answer comes back
 * through PostToUiThread to OnServiceAnswer, which reports it and closes the dialog on a change.
 * m_Cancel ties the two sides together: null means idle, a held flag means a request is out, and
 * the destructor sets that flag for whoever still shares it.
 */
#include "account/ChangePassword.h"

#include <optional>
#include <thread>

#include "account/SetPassWord.h"
#include "common/controls/PromptMessage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 24;
constexpr int kBottomBarHeight = 38;
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr uint32_t kUserLabel = 1259;
constexpr uint32_t kOldLabel = 1063;
constexpr uint32_t kNewLabel = 1065;
constexpr uint32_t kConfirmationLabel = 1017;

}  // namespace

// The parameters run new, confirmation, old, while CSetPassWord::Send takes the old password
// before the new one; a swap would still compile. Length is tested first and counts bytes: 15
// pass, 16 are refused. An empty old password is not refused here.
std::string PasswordChangeRefusal(const std::string& newPassword, const std::string& confirmation,
                                  const std::string& oldPassword) {
    const size_t longest = CChangePassword::kLongestPassword;
    if (oldPassword.size() > longest || newPassword.size() > longest || confirmation.size() > longest)
        return "密码不能超过15个字符！";
    if (newPassword.empty()) return "新密码不能为空！";
    if (newPassword != confirmation) return "两次输入的新密码不一致！";
    return {};
}

std::string PasswordChangeResultText(int result) {
    switch (result) {
    case CSetPassWord::kChanged: return "密码修改成功！";
    case CSetPassWord::kRefused: return "密码修改失败：用户名或旧密码不正确！";
    case CSetPassWord::kNoService: return "没有设置修改密码的服务器！";
    // Takes any result without a case of its own, so a new code reads as a failed connection until
    // it gets one.
    default: return "服务器暂时连接不上，请稍后再试！！";
    }
}

DialogTemplate CChangePassword::ChangeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "修改密码";
    t.width = 190;
    t.height = 118;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.fontFace = "Verdana";
    t.fontPoints = 10;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t box = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, kUserLabel, "用户名称：", 20, 22, 50, 10, label},
        {ControlKind::Edit, kUserEdit, "", 72, 20, 96, 13, box},
        {ControlKind::Static, kOldLabel, "旧 密 码：", 20, 40, 50, 10, label},
        {ControlKind::Edit, kOldPasswordEdit, "", 72, 38, 96, 13, box | ES_PASSWORD},
        {ControlKind::Static, kNewLabel, "新 密 码：", 20, 58, 50, 10, label},
        {ControlKind::Edit, kNewPasswordEdit, "", 72, 56, 96, 13, box | ES_PASSWORD},
        {ControlKind::Static, kConfirmationLabel, "确认密码：", 20, 76, 50, 10, label},
        {ControlKind::Edit, kConfirmationEdit, "", 72, 74, 96, 13, box | ES_PASSWORD},
        {ControlKind::Button, IDOK, "确定", 60, 100, 57, 12, button},
        {ControlKind::Button, IDCANCEL, "取消", 120, 100, 57, 12, button},
    };
    return t;
}

CChangePassword::CChangePassword(Window* parent) : Dialog(ChangeTemplate(), parent) {
    BindControl(IDOK, m_OkButton);
    BindControl(IDCANCEL, m_CancelButton);
}

CChangePassword::~CChangePassword() {
    // The worker and the queued call share ownership of the flag, so it outlives the dialog;
    // nothing here waits for the thread.
    if (m_Cancel) *m_Cancel = true;
}

bool CChangePassword::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    // Overrides the button places of the template. The offsets leave 6 pixels between the buttons
    // (186 - 85 - 95), 10 at the right edge (95 - 85) and 6 below (30 - 24).
    m_OkButton.Move(Rect::FromSize(client.right - 186, client.bottom - 30, kButtonWidth, kButtonHeight));
    m_OkButton.LoadBitmaps(565, 566, 566);
    m_CancelButton.Move(Rect::FromSize(client.right - 95, client.bottom - 30, kButtonWidth, kButtonHeight));
    m_CancelButton.LoadBitmaps(562, 563, 563);
    // The passwords are emptied on each showing but m_strUser is kept, so a name set beforehand
    // appears in its box.
    m_strOldPassword.clear();
    m_strNewPassword.clear();
    m_strConfirmation.clear();
    ExchangeData(false);
    return true;
}

void CChangePassword::ExchangeData(bool save) {
    ExchangeTexts({{kUserEdit, m_strUser},
                  {kOldPasswordEdit, m_strOldPassword},
                  {kNewPasswordEdit, m_strNewPassword},
                  {kConfirmationEdit, m_strConfirmation}},
                  save);
}

bool CChangePassword::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kWhite);
    return true;
}

void CChangePassword::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    if (std::optional<Bitmap> bar = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp"))
        dc.StretchBlt(Rect{client.left, client.bottom - kBottomBarHeight, client.right, client.bottom}, *bar,
                      Rect{0, 0, bar->Width(), bar->Height()}, SRCCOPY);
    if (std::optional<Bitmap> strip = Bitmap::LoadFile("IMAGE\\DlgBkg\\cycle_dlg_BG.bmp"))
        dc.StretchBlt(Rect::FromSize(3, 3, client.Width() - 6, 23), *strip, Rect{0, 0, strip->Width(), strip->Height()},
                      SRCCOPY);
}

void CChangePassword::OnOK() {
    // Keeps to one request at a time even when OnOK is reached without the disabled button; a
    // second one would replace m_Cancel and lose the first flag.
    if (m_Cancel) return;
    ExchangeData(true);
    if (const std::string refusal = PasswordChangeRefusal(m_strNewPassword, m_strConfirmation, m_strOldPassword);
        !refusal.empty()) {
        PromptMessage(refusal);
        return;
    }
    // NOTE: the service is asked on a worker; the dialog keeps answering and
    // takes the result as a queued call, dropped once the dialog is gone.
    m_Cancel = std::make_shared<std::atomic<bool>>(false);
    m_OkButton.Enable(false);
    // Captures copies and the window handle, not this: the thread may outlive the dialog and its
    // members.
    std::thread([cancel = m_Cancel, dialog = Handle(), user = m_strUser, oldPassword = m_strOldPassword,
                 newPassword = m_strNewPassword] {
        const int result = CSetPassWord::Send(user, oldPassword, newPassword, cancel.get());
        PostToUiThread([cancel, dialog, result] {
            // Tested before the handle is looked up; the dynamic_cast then turns away a null or a
            // window of another class.
            if (*cancel) return;
            if (auto* self = dynamic_cast<CChangePassword*>(Window::FromHandle(dialog))) self->OnServiceAnswer(result);
        });
    }).detach();
}

void CChangePassword::OnServiceAnswer(int result) {
    // Back to idle first: while m_Cancel is set OnOK returns at once, and after a failure the user
    // must be able to confirm again.
    m_Cancel.reset();
    m_OkButton.Enable(true);
    PromptMessage(PasswordChangeResultText(result));
    if (result == CSetPassWord::kChanged) EndDialog(IDOK);
}
