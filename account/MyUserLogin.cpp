/*
 * Runs a modal prompt for a proxy user name and password and keeps the last confirmed pair in one
 * process-wide global. AskProxyCredentials reports only whether OK succeeded; the pair itself
 * travels through the global, which OnOK writes and LastProxyCredentials copies under the same
 * lock. A caller therefore asks first and reads afterwards.
 */
#include "account/MyUserLogin.h"

#include <mutex>

#include "common/controls/PromptMessage.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

// NOTE: kept only in memory and never logged: the downloads read it from
// their workers, so it is guarded.
std::mutex& CredentialsLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

ProxyCredentials g_ProxyCredentials;

ProxyCredentials LastProxyCredentials() {
    std::lock_guard lock(CredentialsLock());
    return g_ProxyCredentials;
}

bool AskProxyCredentials() {
    bool confirmed = false;
    // The answer comes back through a captured local, which relies on CallOnUiThread returning
    // only after the lambda has run.
    CallOnUiThread([&confirmed] {
        CMyUserLogin dialog;
        confirmed = dialog.DoModal() == IDOK;
    });
    return confirmed;
}

DialogTemplate CMyUserLogin::UserLoginTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "代理服务器-用户认证";
    t.width = 180;
    t.height = 80;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t box = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {ControlKind::Static, 0, "用户名", 12, 14, 36, 10, label},
        {ControlKind::Edit, kUserEdit, "", 52, 12, 116, 13, box},
        {ControlKind::Static, 0, "密码", 12, 34, 36, 10, label},
        {ControlKind::Edit, kPasswordEdit, "", 52, 32, 116, 13, box | ES_PASSWORD},
        {ControlKind::Button, IDOK, "OK", 60, 58, 50, 14, button | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 118, 58, 50, 14, button},
    };
    return t;
}

CMyUserLogin::CMyUserLogin(Window* parent) : Dialog(UserLoginTemplate(), parent) {}

void CMyUserLogin::OnOK() {
    ExchangeTexts({{kUserEdit, m_strUser}, {kPasswordEdit, m_strPassword}}, true);
    // Either empty field leaves the dialog open and the stored pair as it was, since both returns
    // come before the write.
    if (m_strUser.empty()) {
        PromptMessage("用户名不能为空!");
        return;
    }
    if (m_strPassword.empty()) {
        PromptMessage("密码不能为空");
        return;
    }
    {
        // Both strings change under one lock, so LastProxyCredentials cannot pair a new user with
        // an old password. The write precedes EndDialog, so the pair is there when DoModal
        // returns.
        std::lock_guard lock(CredentialsLock());
        g_ProxyCredentials = ProxyCredentials{m_strUser, m_strPassword};
    }
    EndDialog(IDOK);
}
