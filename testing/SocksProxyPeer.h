#pragma once
// A SOCKS4 and SOCKS5 proxy for tests: on 127.0.0.1 at a port the system
// picks, it negotiates as its script says (SOCKS5 with or without a user name
// and password), connects to loopback targets only and relays their traffic.
// The script can also make it misbehave at one stage of the negotiation.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/TcpSocket.h"

class CSocksProxyPeer {
public:
    enum class Version { Socks4, Socks5 };
    enum class Stage { Greeting, Authentication, Connect };
    enum class Fault {
        None,
        Silent,          // reads the request and never answers
        DropMidReply,    // sends half of the reply, then closes
        MalformedReply,  // a connect reply of an unknown address type
        HttpAnswer,      // answers as an HTTP proxy would
        SplitReply,      // a well-formed reply, one byte per send
    };
    static constexpr int kByOutcome = -1;

    struct Script {
        Version version = Version::Socks5;
        uint8_t method = 0x00;  // the SOCKS5 method it selects
        std::string user;
        std::string password;
        // First bytes of the user-name request that it takes.
        std::vector<uint8_t> acceptedAuthVersions{0x01, 0x05};
        // The connect reply's code; by default what connecting the target gave.
        int replyCode = kByOutcome;
        uint8_t boundAddressType = 0x01;  // of a SOCKS5 connect reply: 1, 3 or 4
        Stage faultStage = Stage::Connect;
        Fault fault = Fault::None;
    };

    explicit CSocksProxyPeer(Script script);
    ~CSocksProxyPeer();
    CSocksProxyPeer(const CSocksProxyPeer&) = delete;
    CSocksProxyPeer& operator=(const CSocksProxyPeer&) = delete;

    bool Start();
    uint16_t Port() const { return m_Listener.Port(); }
    // The bytes each client sent before its relay began, one per connection.
    std::vector<std::string> Negotiations() const;
    size_t Connections() const;

private:
    void Serve();
    void Handle(platform::TcpSocket client, size_t index);
    bool Read(platform::TcpSocket& client, size_t index, void* bytes, int length);
    // False when the fault of this stage ended the connection.
    bool Reply(platform::TcpSocket& client, Stage stage, std::string reply);
    bool NegotiateSocks5(platform::TcpSocket& client, size_t index, uint32_t* target, uint16_t* port);
    bool NegotiateSocks4(platform::TcpSocket& client, size_t index, uint32_t* target, uint16_t* port);
    std::string ConnectReply(int code, uint16_t boundPort) const;
    void Relay(platform::TcpSocket& client, platform::TcpSocket& target);
    bool Stopping() const;

    Script m_Script;
    platform::TcpListener m_Listener;
    std::thread m_Thread;
    std::vector<std::thread> m_Handlers;
    mutable std::mutex m_Lock;
    bool m_bStopping = false;
    std::vector<std::string> m_Negotiations;
};
