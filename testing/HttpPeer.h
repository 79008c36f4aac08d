#pragma once
// A small HTTP/1.1 server for tests and the demo provider: on 127.0.0.1 at a
// port the system picks, one request a connection, each answered by the
// handler on a thread of its own. A handler may also keep a connection
// silent (until the peer stops) or close it without a reply.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/TcpSocket.h"

struct HttpPeerRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

struct HttpPeerResponse {
    enum class Behaviour { Answer, Silent, CloseAtOnce };
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    Behaviour behaviour = Behaviour::Answer;
    // Above 0: the body goes a byte at a time, this long apart, until the
    // client closes.
    int dripIntervalMs = 0;
};

class CHttpPeer {
public:
    using Handler = std::function<HttpPeerResponse(const HttpPeerRequest&)>;

    explicit CHttpPeer(Handler handler);
    ~CHttpPeer();
    CHttpPeer(const CHttpPeer&) = delete;
    CHttpPeer& operator=(const CHttpPeer&) = delete;

    bool Start(uint16_t port = 0);
    uint16_t Port() const { return m_Listener.Port(); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }
    std::vector<HttpPeerRequest> Requests() const;

private:
    void Serve();
    void Answer(platform::TcpSocket client);
    bool Stopping() const { return m_bStopping; }

    Handler m_Handler;
    platform::TcpListener m_Listener;
    std::thread m_Thread;
    std::atomic<bool> m_bStopping{false};
    mutable std::mutex m_Lock;
    std::vector<std::thread> m_Connections;
    std::vector<HttpPeerRequest> m_Requests;
};

// The fields of a form body, percent-decoded ('+' is a blank).
std::map<std::string, std::string> DecodeFormFields(const std::string& body);
// MD5 of the text as 32 lower-case hex digits, as the services' request
// signatures carry it.
std::string Md5Hex(const std::string& text);
// An HTTP date ("Tue, 15 Nov 1994 08:12:31 GMT") of a time since the epoch.
std::string HttpDate(int64_t epochSeconds);
