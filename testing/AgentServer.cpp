/*
 * Answers logins and carries bytes for one client at a time on a thread of its own. Serve accepts
 * a connection, AnswerLogin reads the request and sends the reply that the chosen kind calls for,
 * and PumpClient then exchanges data until the connection ends. Other threads share the queue,
 * flags and records with it under m_Lock, and m_Changed wakes those waiting for a login or for
 * received bytes. Content and kind are fixed at construction, so the thread reads them without the
 * lock.
 */
#include "testing/AgentServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>

#include "feed/AgentEnvelope.h"

namespace {

constexpr int kPollMs = 10;
constexpr size_t kTricklePiece = 5;
constexpr int kHeaderSize = 18;

// Each entry becomes a record of one field. The table is ended even for an empty list, so the
// tables after it keep their numbers.
void AppendList(MessageBody& body, const std::vector<std::string>& list) {
    for (const std::string& entry : list) body.Field(entry).EndRecord();
    body.EndTable();
}

}  // namespace

std::string LoginReplyMessage(const LoginReplyContent& content) {
    MessageBody body;
    body.Field(content.returnCode).Field(content.message).Field("").Field(content.expiryDate).Field("");
    body.EndRecord().EndTable();
    AppendList(body, {});
    AppendList(body, content.allowedMarkets);
    AppendList(body, content.noticeLines);
    // Either one brings both tables, so the news categories are table 5 even when the account
    // manager is empty.
    if (!content.accountManager.empty() || !content.newsCategories.empty()) {
        body.Field(content.accountManager).EndRecord().EndTable();
        AppendList(body, content.newsCategories);
    }
    body.EndMessage();
    return WrapAgentMessage("2", body.Text());
}

CAgentServer::CAgentServer(LoginReplyContent content, ReplyKind kind) : m_Content(std::move(content)), m_Kind(kind) {}

CAgentServer::~CAgentServer() {
    {
        // The lock must be released before the join: Serve needs it to see the flag and would
        // otherwise never end.
        std::lock_guard guard(m_Lock);
        m_bStopping = true;
    }
    if (m_Thread.joinable()) m_Thread.join();
}

bool CAgentServer::Start(uint16_t port) {
    if (!m_Listener.Listen(port)) return false;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

void CAgentServer::OnLogin(std::function<void(const CLoginAgentReq&)> callback) {
    std::lock_guard guard(m_Lock);
    m_OnLogin = std::move(callback);
}

void CAgentServer::SendToClient(const std::string& bytes) {
    if (bytes.empty()) return;
    std::lock_guard guard(m_Lock);
    m_Outgoing.push_back(bytes);
    m_nQueuedBytes += bytes.size();
    DropOldestBeyondLimit();
}

void CAgentServer::SetOutgoingLimit(size_t bytes) {
    std::lock_guard guard(m_Lock);
    m_nOutgoingLimit = bytes;
    DropOldestBeyondLimit();
}

size_t CAgentServer::QueuedBytes() const {
    std::lock_guard guard(m_Lock);
    return m_nQueuedBytes;
}

size_t CAgentServer::DroppedBytes() const {
    std::lock_guard guard(m_Lock);
    return m_nDroppedBytes;
}

void CAgentServer::DropOldestBeyondLimit() {
    // Whole calls go, so the client never sees a frame cut in two; the
    // newest one stays even when it alone is over the limit.
    while (m_nQueuedBytes > m_nOutgoingLimit && m_Outgoing.size() > 1) {
        // With a limit of 10 and calls of 6, 4 and 5 bytes, the total of 15 loses the 6 and stops
        // at 9.
        m_nQueuedBytes -= m_Outgoing.front().size();
        m_nDroppedBytes += m_Outgoing.front().size();
        m_Outgoing.pop_front();
    }
}

void CAgentServer::CloseClient() {
    std::lock_guard guard(m_Lock);
    m_bCloseClient = true;
}

std::vector<CLoginAgentReq> CAgentServer::Logins() const {
    std::lock_guard guard(m_Lock);
    return m_Logins;
}

std::string CAgentServer::Received() const {
    std::lock_guard guard(m_Lock);
    return m_Received;
}

bool CAgentServer::WaitForLogins(size_t count, int timeoutMs) const {
    std::unique_lock guard(m_Lock);
    // The condition is tested before the first wait, so logins that came earlier count too; the
    // result is false when the time runs out first.
    return m_Changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_Logins.size() >= count; });
}

bool CAgentServer::WaitForReceived(size_t bytes, int timeoutMs) const {
    std::unique_lock guard(m_Lock);
    return m_Changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_Received.size() >= bytes; });
}

void CAgentServer::Serve() {
    for (;;) {
        {
            std::lock_guard guard(m_Lock);
            if (m_bStopping) return;
        }
        platform::TcpSocket client = m_Listener.Accept(kPollMs);
        if (!client.IsOpen()) continue;
        AnswerLogin(client);
        if (client.IsOpen()) PumpClient(client);
    }
}

void CAgentServer::AnswerLogin(platform::TcpSocket& client) {
    char header[kHeaderSize];
    if (!client.ReceiveExactly(header, kHeaderSize, 2000)) {
        client.Close();
        return;
    }
    // The length is the six characters from offset 7 and counts the header too: "   118" leaves
    // 100 bytes to read. Text that is no number gives 0.
    const int total = std::atoi(std::string(header + 7, 6).c_str());
    std::string message(header, kHeaderSize);
    if (total > kHeaderSize && total < 65536) {
        message.resize(total);
        if (!client.ReceiveExactly(message.data() + kHeaderSize, total - kHeaderSize, 2000)) {
            client.Close();
            return;
        }
    }
    CLoginAgentReq request;
    try {
        request.Decode(message);
    } catch (const std::exception&) {
        client.Close();
        return;
    }
    std::function<void(const CLoginAgentReq&)> onLogin;
    {
        std::lock_guard guard(m_Lock);
        m_Logins.push_back(request);
        // The callback is copied and run after the lock is released, so it may itself call
        // SendToClient or CloseClient, which take the same lock.
        onLogin = m_OnLogin;
    }
    m_Changed.notify_all();
    if (onLogin) onLogin(request);

    std::string reply = LoginReplyMessage(m_Content);
    switch (m_Kind) {
    case ReplyKind::Normal: break;
    case ReplyKind::WrongTag: reply.replace(0, 6, "QXINFO"); break;
    // Six characters replace six, so the reply keeps its size while its length field claims 20000
    // bytes.
    case ReplyKind::Oversized: reply.replace(7, 6, " 20000"); break;
    case ReplyKind::Malformed: reply = WrapAgentMessage("2", "no separators here"); break;
    case ReplyKind::CloseAtOnce: client.Close(); return;
    case ReplyKind::Silent:
        // Keeps the connection and never answers, until the server stops.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            // Taken anew in each pass and not held while sleeping, so the destructor can set the
            // flag.
            std::lock_guard guard(m_Lock);
            if (m_bStopping) break;
        }
        client.Close();
        return;
    case ReplyKind::Trickled:
        for (size_t at = 0; at < reply.size(); at += kTricklePiece) {
            const size_t piece = std::min(kTricklePiece, reply.size() - at);
            if (!client.SendAll(reply.data() + at, static_cast<int>(piece), 2000)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (m_Content.returnCode != 1) client.Close();
        return;
    }
    client.SendAll(reply.data(), static_cast<int>(reply.size()), 2000);
    // Here only return code 1 with the normal reply leaves the connection open for PumpClient; the
    // Trickled case above goes by the return code alone.
    if (m_Content.returnCode != 1 || m_Kind != ReplyKind::Normal) client.Close();
}

void CAgentServer::PumpClient(platform::TcpSocket& client) {
    for (;;) {
        std::string outgoing;
        {
            std::lock_guard guard(m_Lock);
            // Checked before the queue is emptied, so bytes still waiting are kept for the next
            // client.
            if (m_bStopping || m_bCloseClient) {
                m_bCloseClient = false;
                client.Close();
                return;
            }
            // Everything queued goes out as one send in the order of the calls. It is taken under
            // the lock but sent without it, so a slow client does not hold up SendToClient.
            for (const std::string& bytes : m_Outgoing) outgoing += bytes;
            m_Outgoing.clear();
            m_nQueuedBytes = 0;
        }
        if (!outgoing.empty() && !client.SendAll(outgoing.data(), static_cast<int>(outgoing.size()), 2000)) return;
        if (client.WaitReadable(kPollMs * 1000) != platform::WaitResult::Ready) continue;
        char bytes[4096];
        const int count = client.Receive(bytes, sizeof bytes);
        if (count <= 0) return;
        {
            std::lock_guard guard(m_Lock);
            m_Received.append(bytes, count);
        }
        m_Changed.notify_all();
    }
}
