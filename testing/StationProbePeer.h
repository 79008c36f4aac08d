#pragma once
// A master station for the login's probe: answers the 20-byte probe with an
// agent message whose first field is the station's load, or misbehaves as
// told. On 127.0.0.1 at a port the system picks.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/TcpSocket.h"

class CStationProbePeer {
public:
    enum class Behaviour { AnswerLoad, CloseAtOnce, Silent, NotAnAgentMessage };

    explicit CStationProbePeer(std::string loadText, Behaviour behaviour = Behaviour::AnswerLoad);
    ~CStationProbePeer();
    CStationProbePeer(const CStationProbePeer&) = delete;
    CStationProbePeer& operator=(const CStationProbePeer&) = delete;

    bool Start();
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Listener.Port()); }
    int Probes() const { return m_Probes; }
    std::string LastRequest() const;

private:
    void Serve();

    std::string m_LoadText;
    Behaviour m_Behaviour;
    platform::TcpListener m_Listener;
    std::thread m_Thread;
    std::atomic<bool> m_bStopping{false};
    std::atomic<int> m_Probes{0};
    mutable std::mutex m_Lock;
    std::string m_LastRequest;
};

// The reply a station gives: type "30", one field with the load.
std::string StationLoadReply(const std::string& loadText);
