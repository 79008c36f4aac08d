#pragma once
// The account web service and the login-code page for tests and the demo
// provider. The service checks a login name (or e-mail or phone) and the
// password text the login sends (four shifted time digits, then each
// password byte between a letter and a digit), and answers in a `string`
// element; the login-code page answers a user-centre id with its code.
// Registration and password reset take the verification code the service
// "sent" to the phone: always kDemoVerificationCode unless a test sets
// another. A password change names the account and its old password. The SMS-count page counts the codes sent to a phone.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/HttpPeer.h"

struct PeerAccount {
    std::string loginName;  // GBK
    std::string email;
    std::string phone;
    std::string password;
    std::string usercenterid;
    std::string usertypebh = "0";
    std::string loginCode;
    // Refuses every login with this code ("0003": merge first).
    std::string refusalCode;
    std::string nickname;  // GBK, of an account registered here
};

class CAccountServicePeer {
public:
    // HtmlPage: every request is answered with an error page of status 200.
    // HugeText: every service method's text carries kHugeTextBytes of filler
    // after its own.
    enum class Mode { Normal, Silent, ServerError, EmptyReply, HtmlPage, HugeText };
    static constexpr size_t kHugeTextBytes = 8 * 1024 * 1024;

    // The constant by which the login shifts the time digits.
    static constexpr int kTimeShift = 17;
    static constexpr char kDemoVerificationCode[] = "123456";

    explicit CAccountServicePeer(std::vector<PeerAccount> accounts);

    bool Start() { return m_Peer.Start(); }
    // server.ini [PASSWD SERVER] Userserver and Clltserver.
    std::string UserServerAddress() const { return m_Peer.BaseUrl() + "/svc"; }
    std::string LoginCodeAddress() const { return m_Peer.BaseUrl() + "/api/"; }
    // server.ini [PASSWD SERVER] AccountWebHost: the web pages' host and port.
    std::string WebHost() const { return "127.0.0.1:" + std::to_string(m_Peer.Port()); }
    // server.ini [PASSWD SERVER] Password_Port (Password_Addr is the loopback).
    uint16_t Port() const { return m_Peer.Port(); }
    // server.ini [PASSWD SERVER] MsgCount.
    std::string MsgCountAddress() const { return m_Peer.BaseUrl() + "/services/"; }
    void SetMode(Mode mode);
    void SetVerificationCode(std::string code);
    // As if `count` codes had gone to the phone today.
    void SetSentToday(const std::string& phone, int count);
    // The accounts now, those registered here included.
    std::vector<PeerAccount> Accounts() const;
    std::vector<HttpPeerRequest> Requests() const { return m_Peer.Requests(); }

    // The password inside a login's password text; empty when it is malformed.
    static std::string PasswordOfServiceText(const std::string& text);

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request);
    std::string UserInfoReply(const std::map<std::string, std::string>& fields) const;
    std::string LoginCodeReply(const std::map<std::string, std::string>& fields) const;
    // The `string` element's text of an account-service method; false for
    // an unknown method.
    bool ServiceMethodReply(const std::string& method, const std::map<std::string, std::string>& fields,
                            std::string& text);
    std::string SendCaptchaReply(const std::map<std::string, std::string>& fields);
    std::string RegisterReply(const std::map<std::string, std::string>& fields);
    std::string ResetReply(const std::map<std::string, std::string>& fields);
    // "1" when the old password is the account's; it then has the new one.
    std::string ChangePasswordReply(const std::map<std::string, std::string>& fields);
    PeerAccount* FindAccount(const std::string& name);
    // True when `code` is the one sent to the phone; it is used up then.
    bool TakeCode(const std::string& phone, const std::string& code);

    std::vector<PeerAccount> m_Accounts;
    mutable std::mutex m_Lock;
    Mode m_Mode = Mode::Normal;
    std::string m_VerificationCode = kDemoVerificationCode;
    std::map<std::string, std::string> m_SentCodes;  // by phone
    std::map<std::string, int> m_SentToday;          // by phone
    CHttpPeer m_Peer;
};

// A reply of the service: the text in a `string` element, UTF-8.
std::string ServiceStringElement(const std::string& gbkText);
