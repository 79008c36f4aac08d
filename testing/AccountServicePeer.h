#pragma once
// The account web service and the login-code page for tests and the demo
// provider. The service checks a login name (or e-mail or phone) and the
// password text the login sends (four shifted time digits, then each
// password byte between a letter and a digit), and answers in a `string`
// element; the login-code page answers a user-centre id with its code.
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
};

class CAccountServicePeer {
public:
    enum class Mode { Normal, Silent, ServerError, EmptyReply };

    // The constant by which the login shifts the time digits.
    static constexpr int kTimeShift = 17;

    explicit CAccountServicePeer(std::vector<PeerAccount> accounts);

    bool Start() { return m_Peer.Start(); }
    // server.ini [PASSWD SERVER] Userserver and Clltserver.
    std::string UserServerAddress() const { return m_Peer.BaseUrl() + "/svc"; }
    std::string LoginCodeAddress() const { return m_Peer.BaseUrl() + "/api/"; }
    void SetMode(Mode mode);
    std::vector<HttpPeerRequest> Requests() const { return m_Peer.Requests(); }

    // The password inside a login's password text; empty when it is malformed.
    static std::string PasswordOfServiceText(const std::string& text);

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request);
    std::string UserInfoReply(const std::map<std::string, std::string>& fields) const;
    std::string LoginCodeReply(const std::map<std::string, std::string>& fields) const;

    std::vector<PeerAccount> m_Accounts;
    mutable std::mutex m_Lock;
    Mode m_Mode = Mode::Normal;
    CHttpPeer m_Peer;
};

// A reply of the service: the text in a `string` element, UTF-8.
std::string ServiceStringElement(const std::string& gbkText);
