#include "testing/AccountServicePeer.h"

#include "platform/Text.h"

namespace {

std::string Quoted(const std::string& key, const std::string& value) { return "\"" + key + "\":\"" + value + "\""; }

bool NameMatches(const PeerAccount& account, const std::string& name) {
    return !name.empty() && (name == account.loginName || name == account.email || name == account.phone);
}

}  // namespace

std::string ServiceStringElement(const std::string& gbkText) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<string xmlns=\"http://tempuri.org/\">" +
           platform::GbkToUtf8(gbkText) + "</string>";
}

CAccountServicePeer::CAccountServicePeer(std::vector<PeerAccount> accounts)
    : m_Accounts(std::move(accounts)), m_Peer([this](const HttpPeerRequest& request) { return Answer(request); }) {}

void CAccountServicePeer::SetMode(Mode mode) {
    std::lock_guard guard(m_Lock);
    m_Mode = mode;
}

std::string CAccountServicePeer::PasswordOfServiceText(const std::string& text) {
    if (text.size() < 4 || (text.size() - 4) % 3 != 0) return {};
    for (int i = 0; i < 4; ++i) {
        const int digit = static_cast<unsigned char>(text[i]) - kTimeShift;
        if (digit < '0' || digit > '9') return {};
    }
    std::string password;
    for (size_t at = 4; at + 2 < text.size(); at += 3) password.push_back(text[at + 1]);
    return password;
}

std::string CAccountServicePeer::UserInfoReply(const std::map<std::string, std::string>& fields) const {
    const auto name = fields.find("loginName");
    const auto text = fields.find("loginPwd");
    if (name == fields.end() || text == fields.end()) return "{" + Quoted("isSuccess", "0") + "," + Quoted("code", "0001") + "}";
    const std::string password = PasswordOfServiceText(text->second);
    for (const PeerAccount& account : m_Accounts) {
        if (!NameMatches(account, name->second)) continue;
        if (!account.refusalCode.empty())
            return "{" + Quoted("code", account.refusalCode) + "," + Quoted("isSuccess", "0") + "}";
        if (password.empty() || password != account.password) break;
        return "{" + Quoted("isSuccess", "1") + "," + Quoted("code", "0000") + "," +
               Quoted("loginName", account.loginName) + "," + Quoted("email", account.email) + "," +
               Quoted("phone", account.phone) + "," + Quoted("usercenterid", account.usercenterid) + "," +
               Quoted("usertypebh", account.usertypebh) + "}";
    }
    return "{" + Quoted("code", "0000") + "," + Quoted("isSuccess", "0") + "}";
}

std::string CAccountServicePeer::LoginCodeReply(const std::map<std::string, std::string>& fields) const {
    const auto id = fields.find("UserCenterId");
    for (const PeerAccount& account : m_Accounts)
        if (id != fields.end() && !id->second.empty() && id->second == account.usercenterid)
            return "{" + Quoted("loginCode", account.loginCode) + "}";
    return "{" + Quoted("error", "unknown") + "}";
}

HttpPeerResponse CAccountServicePeer::Answer(const HttpPeerRequest& request) {
    HttpPeerResponse response;
    Mode mode;
    {
        std::lock_guard guard(m_Lock);
        mode = m_Mode;
    }
    switch (mode) {
    case Mode::Silent: response.behaviour = HttpPeerResponse::Behaviour::Silent; return response;
    case Mode::ServerError: response.status = 500; return response;
    case Mode::EmptyReply: return response;
    case Mode::Normal: break;
    }
    const std::map<std::string, std::string> fields = DecodeFormFields(request.body);
    if (request.method == "POST" && request.path == "/svc/GetHCNUserInfoByLoginNameAndPwd") {
        response.body = ServiceStringElement(UserInfoReply(fields));
    } else if (request.method == "POST" && request.path == "/api/UsercenterIdGetLoginCode.ashx") {
        const auto marker = request.headers.find("cllt_application");
        if (marker == request.headers.end() || marker->second != "true") {
            response.status = 404;
            return response;
        }
        response.body = platform::GbkToUtf8(LoginCodeReply(fields));
    } else {
        response.status = 404;
    }
    return response;
}
