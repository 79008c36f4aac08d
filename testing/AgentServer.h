#pragma once
// An agent server for tests and the demo provider: on 127.0.0.1 at a port
// the system picks, it answers each login request as told, then keeps the
// client: it sends what it is given and records what the client sends.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "feed/AgentRequests.h"
#include "platform/TcpSocket.h"

struct LoginReplyContent {
    int32_t returnCode = 1;
    std::string message = "ok";
    std::string expiryDate = "2027-12-31";
    std::vector<std::string> allowedMarkets;
    std::vector<std::string> noticeLines;
    // Six texts, each followed by a comma, when not empty.
    std::string accountManager;
    std::vector<std::string> newsCategories;
};

// A whole login reply: tables 0 to 3, then the account manager and the news
// categories when there are any.
std::string LoginReplyMessage(const LoginReplyContent& content);

class CAgentServer {
public:
    // Trickled: the normal reply a few bytes a send, so that the client's reads
    // come back short.
    enum class ReplyKind { Normal, WrongTag, Oversized, Malformed, CloseAtOnce, Silent, Trickled };

    explicit CAgentServer(LoginReplyContent content = {}, ReplyKind kind = ReplyKind::Normal);
    ~CAgentServer();
    CAgentServer(const CAgentServer&) = delete;
    CAgentServer& operator=(const CAgentServer&) = delete;

    // At a port the system picks, or at `port`.
    bool Start(uint16_t port = 0);
    uint16_t Port() const { return m_Listener.Port(); }
    std::string Entry() const { return "127.0.0.1:" + std::to_string(Port()); }
    // Called on the server's thread with each login it receives.
    void OnLogin(std::function<void(const CLoginAgentReq&)> callback);

    // Bytes for the logged-in client (whole frames in one call); sent as
    // soon as it is there. While the client is away or slow the queue keeps
    // only the newest calls within the limit, so memory stays bounded.
    void SendToClient(const std::string& bytes);
    static constexpr size_t kDefaultOutgoingLimit = 1 << 20;
    void SetOutgoingLimit(size_t bytes);
    size_t QueuedBytes() const;
    size_t DroppedBytes() const;
    void CloseClient();
    std::vector<CLoginAgentReq> Logins() const;
    std::string Received() const;
    bool WaitForLogins(size_t count, int timeoutMs) const;
    bool WaitForReceived(size_t bytes, int timeoutMs) const;

private:
    void Serve();
    void AnswerLogin(platform::TcpSocket& client);
    void PumpClient(platform::TcpSocket& client);
    void DropOldestBeyondLimit();  // m_Lock held

    LoginReplyContent m_Content;
    ReplyKind m_Kind;
    platform::TcpListener m_Listener;
    std::thread m_Thread;
    std::function<void(const CLoginAgentReq&)> m_OnLogin;
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    bool m_bStopping = false;
    bool m_bCloseClient = false;
    std::vector<CLoginAgentReq> m_Logins;
    std::deque<std::string> m_Outgoing;
    size_t m_nQueuedBytes = 0;
    size_t m_nDroppedBytes = 0;
    size_t m_nOutgoingLimit = kDefaultOutgoingLimit;
    std::string m_Received;
};
