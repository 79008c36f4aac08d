#pragma once
// "代理服务器-用户认证" (template 406): the user name and password an HTTP
// proxy asks for. OK keeps them for the rest of the run, in memory only.
#include <string>

#include "platform/ui/Dialog.h"

struct ProxyCredentials {
    std::string user;
    std::string password;
};
// The pair confirmed last in this run, empty before; read through
// LastProxyCredentials from any thread.
extern ProxyCredentials g_ProxyCredentials;
ProxyCredentials LastProxyCredentials();
// From any thread: the dialog, on the user-interface thread, for a proxy
// that answered 407; true once a pair was confirmed.
bool AskProxyCredentials();

class CMyUserLogin : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 406;
    static constexpr uint32_t kUserEdit = 1062;
    static constexpr uint32_t kPasswordEdit = 1063;

    explicit CMyUserLogin(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate UserLoginTemplate();

    std::string m_strUser;
    std::string m_strPassword;

protected:
    void OnOK() override;
};
