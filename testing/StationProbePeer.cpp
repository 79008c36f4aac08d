/*
 * Serves probes one after another on a single thread: count the connection, read the request, then
 * answer or misbehave. The counter and the stop flag are atomic, while the last request has its
 * own mutex because a test may read it during a probe. The destructor sets the flag and joins the
 * thread.
 */
#include "testing/StationProbePeer.h"

#include "feed/AgentEnvelope.h"

namespace {
constexpr int kPollMs = 10;
constexpr int kProbeBytes = 20;
}  // namespace

std::string StationLoadReply(const std::string& loadText) {
    MessageBody body;
    body.Field(loadText).EndRecord().EndTable().EndMessage();
    return WrapAgentMessage("30", body.Text());
}

CStationProbePeer::CStationProbePeer(std::string loadText, Behaviour behaviour)
    : m_LoadText(std::move(loadText)), m_Behaviour(behaviour) {}

CStationProbePeer::~CStationProbePeer() {
    m_bStopping = true;
    if (m_Thread.joinable()) m_Thread.join();
}

bool CStationProbePeer::Start() {
    if (!m_Listener.Listen()) return false;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

std::string CStationProbePeer::LastRequest() const {
    std::lock_guard guard(m_Lock);
    return m_LastRequest;
}

void CStationProbePeer::Serve() {
    while (!m_bStopping) {
        platform::TcpSocket client = m_Listener.Accept(kPollMs);
        if (!client.IsOpen()) continue;
        // Counted before anything is read, so a connection that is closed at once or sends too few
        // bytes counts too. Such a connection leaves m_LastRequest as it was.
        ++m_Probes;
        if (m_Behaviour == Behaviour::CloseAtOnce) continue;
        char request[kProbeBytes];
        if (!client.ReceiveExactly(request, kProbeBytes, 2000)) continue;
        {
            std::lock_guard guard(m_Lock);
            m_LastRequest.assign(request, kProbeBytes);
        }
        if (m_Behaviour == Behaviour::Silent) {
            // Holds the connection until the client closes it or the peer stops. Further bytes are
            // read and dropped, since unread ones would keep the socket ready and make this loop
            // spin.
            while (!m_bStopping && client.WaitReadable(kPollMs * 1000) != platform::WaitResult::Failed) {
                char byte;
                if (client.WaitReadable(0) == platform::WaitResult::Ready && client.Receive(&byte, 1) <= 0) break;
            }
            continue;
        }
        const std::string reply =
            m_Behaviour == Behaviour::NotAnAgentMessage ? std::string("HELLO") : StationLoadReply(m_LoadText);
        client.SendAll(reply.data(), static_cast<int>(reply.size()), 2000);
    }
}
