/*
 * Plays the account service over HTTP from an in-memory list of accounts. Each request enters
 * through Answer, which first applies the test mode, then picks a page or service method by verb
 * and path, decodes the form fields and wraps the method's text in XML. Codes tie the calls
 * together: SendCaptcha records one for a phone, and registration or reset must then present it.
 * The accounts, codes and counts are shared with the test's own thread, so m_Lock guards them all.
 */
#include "testing/AccountServicePeer.h"

#include <map>

#include "platform/Text.h"

namespace {

std::string Quoted(const std::string& key, const std::string& value) { return "\"" + key + "\":\"" + value + "\""; }

bool NameMatches(const PeerAccount& account, const std::string& name) {
    // An empty name must match nothing, or it would find the first account that has no e-mail or
    // phone.
    return !name.empty() && (name == account.loginName || name == account.email || name == account.phone);
}

// The user-centre page: the account's id as the page shows it.
std::string UserCentrePage(const std::map<std::string, std::string>& query) {
    const auto uid = query.find("uid");
    std::string shown;
    // Without a uid the page is still served, with an empty number. Escaping goes one character at
    // a time, so an ampersand that an escape produced is not escaped again.
    for (const char c : uid == query.end() ? std::string() : uid->second) {
        switch (c) {
        case '<': shown += "&lt;"; break;
        case '>': shown += "&gt;"; break;
        case '&': shown += "&amp;"; break;
        case '"': shown += "&quot;"; break;
        default: shown += c;
        }
    }
    return platform::GbkToUtf8("<html><head><meta charset=\"utf-8\"><title>用户中心</title></head><body><h1>用户中心</h1><p>用户编号:" +
                               shown + "</p></body></html>");
}

}  // namespace

std::string ServiceStringElement(const std::string& gbkText) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<string xmlns=\"http://tempuri.org/\">" +
           platform::GbkToUtf8(gbkText) + "</string>";
}

// m_Peer is the last member, so the state its handler reads is built before it and destroyed after
// it.
CAccountServicePeer::CAccountServicePeer(std::vector<PeerAccount> accounts)
    : m_Accounts(std::move(accounts)), m_Peer([this](const HttpPeerRequest& request) { return Answer(request); }) {}

void CAccountServicePeer::SetMode(Mode mode) {
    // Answer holds the same lock, so a new mode takes effect between requests and not in the
    // middle of one.
    std::lock_guard guard(m_Lock);
    m_Mode = mode;
}

void CAccountServicePeer::SetVerificationCode(std::string code) {
    std::lock_guard guard(m_Lock);
    m_VerificationCode = std::move(code);
}

void CAccountServicePeer::SetSentToday(const std::string& phone, int count) {
    std::lock_guard guard(m_Lock);
    // Replaces the count; later captcha requests for the phone add to it.
    m_SentToday[phone] = count;
}

std::vector<PeerAccount> CAccountServicePeer::Accounts() const {
    std::lock_guard guard(m_Lock);
    // Returns a copy made under the lock, which the caller can read while requests go on.
    return m_Accounts;
}

// The first match in list order wins. The pointer goes into m_Accounts, so it is valid only under
// the lock and until an account is added.
PeerAccount* CAccountServicePeer::FindAccount(const std::string& name) {
    for (PeerAccount& account : m_Accounts)
        if (NameMatches(account, name)) return &account;
    return nullptr;
}

bool CAccountServicePeer::TakeCode(const std::string& phone, const std::string& code) {
    const auto sent = m_SentCodes.find(phone);
    // A wrong code leaves the sent one in place for another try; only a match removes it.
    if (sent == m_SentCodes.end() || code.empty() || sent->second != code) return false;
    m_SentCodes.erase(sent);
    return true;
}

std::string CAccountServicePeer::SendCaptchaReply(const std::map<std::string, std::string>& fields) {
    const auto phone = fields.find("phone");
    if (phone != fields.end() && !phone->second.empty()) {
        // A second request overwrites the first, so only the latest code for a phone is accepted.
        // SetVerificationCode therefore affects codes sent after it, not those already stored.
        m_SentCodes[phone->second] = m_VerificationCode;
        ++m_SentToday[phone->second];
        return "2";
    }
    // Looked at only when no phone is given. An e-mail is acknowledged with "1", but no code is
    // stored or counted for it.
    const auto email = fields.find("email");
    return email != fields.end() && !email->second.empty() ? "1" : "0";
}

std::string CAccountServicePeer::RegisterReply(const std::map<std::string, std::string>& fields) {
    auto field = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    const std::string phone = field("phone");
    const std::string username = field("username");
    // The code is checked first and used up even if a later check refuses. A taken username
    // answers "3", and repeating the request with the same code then answers "0".
    if (!TakeCode(phone, field("code"))) return "0";
    if (FindAccount(phone)) return "2";
    if (FindAccount(username)) return "3";
    if (field("password").empty() || field("source") != "0") return "5";
    PeerAccount account;
    account.loginName = username;
    account.phone = phone;
    account.email = field("email");
    account.password = field("password");
    // Both ids derive from the phone: 555 gives UC-555 and LC-555. LoginCodeReply later finds the
    // account by the first and returns the second.
    account.usercenterid = "UC-" + phone;
    account.loginCode = "LC-" + phone;
    account.nickname = platform::Utf8ToGbk(field("nickname"));
    m_Accounts.push_back(account);
    return "4";
}

std::string CAccountServicePeer::ResetReply(const std::map<std::string, std::string>& fields) {
    auto field = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    PeerAccount* account = FindAccount(field("emailorphone"));
    // Codes are kept by phone, so an account without one could not prove itself and is answered
    // like an unknown one.
    if (!account || account->phone.empty()) return "2";
    // Looked up under the account's own phone, so a reset that names the e-mail still needs the
    // code sent to that phone.
    if (!TakeCode(account->phone, field("code"))) return "3";
    if (field("password").empty()) return "5";
    account->password = field("password");
    return "0";
}

std::string CAccountServicePeer::ChangePasswordReply(const std::map<std::string, std::string>& fields) {
    auto field = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    PeerAccount* account = FindAccount(field("loginName"));
    // An unknown account, a wrong old password and an empty new one all give the same "0".
    if (!account || account->password != field("oldPwd") || field("newPwd").empty()) return "0";
    account->password = field("newPwd");
    return "1";
}

// When the method is unknown, text stays untouched and Answer falls through to its 404.
bool CAccountServicePeer::ServiceMethodReply(const std::string& method,
                                             const std::map<std::string, std::string>& fields, std::string& text) {
    if (method == "GetHCNUserInfoByLoginNameAndPwd") {
        text = UserInfoReply(fields);
    } else if (method == "SendCaptcha") {
        text = SendCaptchaReply(fields);
    } else if (method == "VerifyPhoneExist") {
        const auto phone = fields.find("phone");
        text = phone != fields.end() && !phone->second.empty() && FindAccount(phone->second) ? "1" : "0";
    } else if (method == "RegisterHCNAccountNew") {
        text = RegisterReply(fields);
    } else if (method == "ResetPasswordByEmailOrPhone") {
        text = ResetReply(fields);
    } else if (method == "ChangePassword") {
        text = ChangePasswordReply(fields);
    } else {
        return false;
    }
    return true;
}

std::string CAccountServicePeer::PasswordOfServiceText(const std::string& text) {
    // Four time digits and three bytes per password byte: a two-byte password makes 4 + 2 * 3 = 10
    // bytes. A text of exactly 4 passes but yields an empty password, which UserInfoReply refuses.
    if (text.size() < 4 || (text.size() - 4) % 3 != 0) return {};
    for (int i = 0; i < 4; ++i) {
        // The digit '5' (53) arrives as 70, and 70 - 17 gives 53 again. Only the range is checked;
        // the time itself is not compared with a clock.
        const int digit = static_cast<unsigned char>(text[i]) - kTimeShift;
        if (digit < '0' || digit > '9') return {};
    }
    std::string password;
    // The middle byte of each group counts: index 5, then 8, then 11. The bytes around it are
    // ignored.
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
        // Comes before the password check, so such an account gets its refusal code even with a
        // wrong password.
        if (!account.refusalCode.empty())
            return "{" + Quoted("code", account.refusalCode) + "," + Quoted("isSuccess", "0") + "}";
        // Stops the search: the first account matching the name decides, and later ones are not
        // tried.
        if (password.empty() || password != account.password) break;
        return "{" + Quoted("isSuccess", "1") + "," + Quoted("code", "0000") + "," +
               Quoted("loginName", account.loginName) + "," + Quoted("email", account.email) + "," +
               Quoted("phone", account.phone) + "," + Quoted("usercenterid", account.usercenterid) + "," +
               Quoted("usertypebh", account.usertypebh) + "}";
    }
    // An unknown name and a wrong password look alike. The code is 0000 here as on success, so
    // only isSuccess tells them apart.
    return "{" + Quoted("code", "0000") + "," + Quoted("isSuccess", "0") + "}";
}

std::string CAccountServicePeer::LoginCodeReply(const std::map<std::string, std::string>& fields) const {
    const auto id = fields.find("UserCenterId");
    // An empty id is refused, as it would otherwise match an account that has no user-centre id.
    for (const PeerAccount& account : m_Accounts)
        if (id != fields.end() && !id->second.empty() && id->second == account.usercenterid)
            return "{" + Quoted("loginCode", account.loginCode) + "}";
    return "{" + Quoted("error", "unknown") + "}";
}

// Called by m_Peer for each request. The lock is held throughout, so the reply helpers must not
// take it again: std::mutex is not recursive.
HttpPeerResponse CAccountServicePeer::Answer(const HttpPeerRequest& request) {
    HttpPeerResponse response;
    // The registrations and resets change the accounts.
    std::lock_guard guard(m_Lock);
    // The failure modes return before the request is looked at, so they apply to every path alike.
    switch (m_Mode) {
    case Mode::Silent: response.behaviour = HttpPeerResponse::Behaviour::Silent; return response;
    case Mode::ServerError: response.status = 500; return response;
    case Mode::EmptyReply: return response;
    case Mode::HtmlPage:
        response.headers.emplace_back("Content-Type", "text/html");
        response.body = "<!DOCTYPE html>\r\n<html><body><h1>Service Unavailable</h1></body></html>\r\n";
        return response;
    case Mode::Normal:
    case Mode::HugeText: break;
    }
    if (request.method == "GET") {
        // The account service's information pages, each a heading.
        static const std::map<std::string, std::string> kInfoPages = {{"/pc_instructions", "使用说明"},
                                                                      {"/pc_faq", "常见问题"},
                                                                      {"/pc_message", "反馈留言"},
                                                                      {"/pc_aboutUs", "关于我们"}};
        // A path not in the table goes on to the checks below.
        if (const auto page = kInfoPages.find(request.path); page != kInfoPages.end()) {
            response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
            response.body = platform::GbkToUtf8("<html><head><meta charset=\"utf-8\"></head><body><h1>" + page->second +
                                                "</h1></body></html>");
            return response;
        }
    }
    if (request.method == "GET" && request.path == "/pc_center") {
        response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
        response.body = UserCentrePage(DecodeFormFields(request.query));
        return response;
    }
    const std::map<std::string, std::string> fields = DecodeFormFields(request.body);
    static const std::string kServicePath = "/svc/";
    std::string text;
    // rfind from position 0 is a prefix test. "/svc/SendCaptcha" passes "SendCaptcha" on, and the
    // method runs only once verb and prefix have matched.
    if (request.method == "POST" && request.path.rfind(kServicePath, 0) == 0 &&
        ServiceMethodReply(request.path.substr(kServicePath.size()), fields, text)) {
        // Added before the wrapping, so the closing tag still follows the filler and the reply
        // stays one complete element.
        if (m_Mode == Mode::HugeText) text.append(kHugeTextBytes, 'x');
        response.body = ServiceStringElement(text);
    } else if (request.method == "POST" && request.path == "/services/GetMsgCountByPhoneToday.ashx") {
        const auto phone = fields.find("PhontNumber");
        // A missing field and a phone with no entry both end at end(), which is reported as 0.
        const auto count = phone == fields.end() ? m_SentToday.end() : m_SentToday.find(phone->second);
        response.body = std::to_string(count == m_SentToday.end() ? 0 : count->second);
    } else if (request.method == "POST" && request.path == "/api/UsercenterIdGetLoginCode.ashx") {
        const auto marker = request.headers.find("cllt_application");
        // Without this header set to "true" the page answers as if it did not exist.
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
