/*
 * Accepts clients on one thread and gives each connection a handler thread, which negotiates,
 * connects the target, replies and then relays. The handler's index names its entry in
 * m_Negotiations, where Read records what the client sent. Replies go through Reply, the one place
 * where the scripted fault is applied. m_Lock guards the recorded bytes and the stop flag, and the
 * long-running loops poll that flag so that the destructor can join their threads.
 */
#include "testing/SocksProxyPeer.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstring>

namespace {

// Bounds how long the accept and relay loops wait before they look at the stop flag again.
constexpr int kPollMs = 10;
constexpr int kReadTimeoutMs = 2000;
constexpr uint8_t kSocks4Granted = 90;
constexpr uint8_t kSocks4Rejected = 91;
constexpr uint8_t kSocks5Succeeded = 0;
constexpr uint8_t kSocks5NotAllowed = 2;
constexpr uint8_t kSocks5Refused = 5;

std::string Bytes(std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// High byte first, as both protocols send it: 8080 becomes 0x1F, 0x90.
std::string PortBytes(uint16_t port) { return Bytes({static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)}); }

uint32_t AddressOf(const uint8_t* wire) {
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i) address |= static_cast<uint32_t>(wire[i]) << (8 * i);
    return address;
}

// Connects only to loopback targets, so a test can never reach out.
platform::TcpSocket ConnectTarget(uint32_t address, uint16_t port) {
    platform::TcpSocket target;
    // The whole 127.x.x.x range counts as loopback. The caller learns of a refusal or a failed
    // connect from the returned socket not being open.
    if ((address & 0xFF) != 127 || !target.Create()) return target;
    char dotted[INET_ADDRSTRLEN] = {};
    in_addr parsed{};
    parsed.s_addr = address;
    ::inet_ntop(AF_INET, &parsed, dotted, sizeof dotted);
    if (target.StartConnect(dotted, port) != 0) target.Close();
    return target;
}

}  // namespace

CSocksProxyPeer::CSocksProxyPeer(Script script) : m_Script(std::move(script)) {}

// The lock is released before the joins because the threads take it in Stopping() and Read;
// holding it here would leave them and the destructor waiting for each other.
CSocksProxyPeer::~CSocksProxyPeer() {
    {
        std::lock_guard guard(m_Lock);
        m_bStopping = true;
    }
    if (m_Thread.joinable()) m_Thread.join();
    for (std::thread& handler : m_Handlers) handler.join();
}

bool CSocksProxyPeer::Start() {
    if (!m_Listener.Listen()) return false;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

std::vector<std::string> CSocksProxyPeer::Negotiations() const {
    std::lock_guard guard(m_Lock);
    return m_Negotiations;
}

size_t CSocksProxyPeer::Connections() const {
    std::lock_guard guard(m_Lock);
    return m_Negotiations.size();
}

bool CSocksProxyPeer::Stopping() const {
    std::lock_guard guard(m_Lock);
    return m_bStopping;
}

void CSocksProxyPeer::Serve() {
    while (!Stopping()) {
        platform::TcpSocket client = m_Listener.Accept(kPollMs);
        if (!client.IsOpen()) continue;
        size_t index;
        {
            std::lock_guard guard(m_Lock);
            // The slot is made before the handler starts, so Read can append at once. The handler
            // keeps an index and not a reference, since a later connection may make the vector
            // move its strings.
            index = m_Negotiations.size();
            m_Negotiations.emplace_back();
        }
        // Only this thread adds handlers; the destructor joins them after it.
        m_Handlers.emplace_back([this, index](platform::TcpSocket socket) { Handle(std::move(socket), index); },
                                std::move(client));
    }
}

// Receives without the lock, so a slow client does not hold up the others, and records the bytes
// only once the full length has arrived.
bool CSocksProxyPeer::Read(platform::TcpSocket& client, size_t index, void* bytes, int length) {
    if (!client.ReceiveExactly(bytes, length, kReadTimeoutMs)) return false;
    std::lock_guard guard(m_Lock);
    m_Negotiations[index].append(static_cast<const char*>(bytes), length);
    return true;
}

// Applies the fault only at the scripted stage; at other stages the reply goes out unchanged. It
// also returns false when sending fails, so callers simply give up on false.
bool CSocksProxyPeer::Reply(platform::TcpSocket& client, Stage stage, std::string reply) {
    const Fault fault = stage == m_Script.faultStage ? m_Script.fault : Fault::None;
    switch (fault) {
    case Fault::None: break;
    // The handler stays here with the connection open until the peer is destroyed, so the client
    // meets silence and not a close.
    case Fault::Silent:
        while (!Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        return false;
    // Half is rounded down: 1 byte of the 2-byte greeting reply, 5 of a 10-byte SOCKS5 connect
    // reply, 4 of the 8-byte SOCKS4 one.
    case Fault::DropMidReply: client.SendAll(reply.data(), static_cast<int>(reply.size() / 2), kReadTimeoutMs); return false;
    case Fault::MalformedReply:
        // Only a SOCKS5 connect reply carries an address type, so elsewhere this fault leaves the
        // reply as it is. The six filler bytes give it the length of a reply with an IPv4 address.
        if (stage == Stage::Connect && m_Script.version == Version::Socks5) {
            reply = Bytes({0x05, kSocks5Succeeded, 0x00, 0x09}) + std::string(6, 'x');
            client.SendAll(reply.data(), static_cast<int>(reply.size()), kReadTimeoutMs);
            return false;
        }
        break;
    case Fault::HttpAnswer: {
        const std::string answer = "HTTP/1.0 400 Bad Request\r\n\r\n";
        client.SendAll(answer.data(), static_cast<int>(answer.size()), kReadTimeoutMs);
        return false;
    }
    case Fault::SplitReply:
        // The pause makes it likely that the client sees the bytes in separate reads and has to
        // put the reply together itself.
        for (char byte : reply) {
            if (!client.SendAll(&byte, 1, kReadTimeoutMs)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    return client.SendAll(reply.data(), static_cast<int>(reply.size()), kReadTimeoutMs);
}

bool CSocksProxyPeer::NegotiateSocks4(platform::TcpSocket& client, size_t index, uint32_t* target, uint16_t* port) {
    uint8_t request[8];
    if (!Read(client, index, request, sizeof request) || request[0] != 0x04) return false;
    // The user id, up to its NUL.
    uint8_t byte = 1;
    // Reads byte by byte because the id has no length field. At most 255 characters and the NUL
    // are taken; a longer id ends the negotiation.
    for (int length = 0; byte != 0; ++length)
        if (length > 255 || !Read(client, index, &byte, 1)) return false;
    *port = static_cast<uint16_t>(request[2] << 8 | request[3]);
    *target = AddressOf(request + 4);
    return true;
}

bool CSocksProxyPeer::NegotiateSocks5(platform::TcpSocket& client, size_t index, uint32_t* target, uint16_t* port) {
    uint8_t head[2];
    uint8_t methods[255];
    // The method count is a single byte, so it cannot exceed the 255 bytes of the buffer. The
    // offered methods are read but not compared with the script, which may therefore select one
    // the client did not offer.
    if (!Read(client, index, head, 2) || head[0] != 0x05 || !Read(client, index, methods, head[1])) return false;
    if (!Reply(client, Stage::Greeting, Bytes({0x05, m_Script.method}))) return false;
    // 0xFF tells the client that no method suits, so the answer is sent first and the connection
    // ends after it.
    if (m_Script.method == 0xFF) return false;

    if (m_Script.method == 0x02) {
        uint8_t version, length;
        char user[256] = {}, password[256] = {};
        if (!Read(client, index, &version, 1) || !Read(client, index, &length, 1) || !Read(client, index, user, length))
            return false;
        const std::string userText(user, length);
        if (!Read(client, index, &length, 1) || !Read(client, index, password, length)) return false;
        const std::string passwordText(password, length);
        bool accepted = userText == m_Script.user && passwordText == m_Script.password;
        bool versionTaken = false;
        // The version byte is judged together with the name and password, and a failure is
        // answered with status 1 before the connection ends. The reply starts with 0x01 whichever
        // version the client sent.
        for (uint8_t taken : m_Script.acceptedAuthVersions) versionTaken |= taken == version;
        accepted &= versionTaken;
        if (!Reply(client, Stage::Authentication, Bytes({0x01, static_cast<uint8_t>(accepted ? 0x00 : 0x01)})) ||
            !accepted)
            return false;
    } else if (m_Script.method != 0x00) {
        return false;
    }

    uint8_t request[10];
    // Takes only a connect command (1) with an IPv4 address (type 1), which is what makes the
    // request exactly 10 bytes long.
    if (!Read(client, index, request, sizeof request) || request[0] != 0x05 || request[1] != 0x01 || request[3] != 0x01)
        return false;
    *target = AddressOf(request + 4);
    *port = static_cast<uint16_t>(request[8] << 8 | request[9]);
    return true;
}

// SOCKS4 puts the port before the address and SOCKS5 puts it after. The SOCKS5 reply is 10 bytes
// with an IPv4 address, 16 with "localhost" and its length byte, and 22 with the IPv6 loopback
// address.
std::string CSocksProxyPeer::ConnectReply(int code, uint16_t boundPort) const {
    const uint8_t byte = static_cast<uint8_t>(code);
    if (m_Script.version == Version::Socks4) return Bytes({0x00, byte}) + PortBytes(boundPort) + Bytes({127, 0, 0, 1});
    std::string reply = Bytes({0x05, byte, 0x00, m_Script.boundAddressType});
    switch (m_Script.boundAddressType) {
    case 0x03: reply += Bytes({9}) + "localhost"; break;
    case 0x04: reply += std::string(15, '\0') + Bytes({1}); break;
    default: reply += Bytes({127, 0, 0, 1}); break;
    }
    return reply + PortBytes(boundPort);
}

void CSocksProxyPeer::Handle(platform::TcpSocket client, size_t index) {
    uint32_t address = 0;
    uint16_t port = 0;
    const bool socks4 = m_Script.version == Version::Socks4;
    if (!(socks4 ? NegotiateSocks4(client, index, &address, &port) : NegotiateSocks5(client, index, &address, &port)))
        return;
    platform::TcpSocket target;
    int code = m_Script.replyCode;
    if (code == kByOutcome) {
        target = ConnectTarget(address, port);
        const bool loopback = (address & 0xFF) == 127;
        // SOCKS4 has one rejection code for both failures. SOCKS5 tells a loopback port that did
        // not connect (5) from a target outside loopback (2).
        if (socks4) code = target.IsOpen() ? kSocks4Granted : kSocks4Rejected;
        else code = target.IsOpen() ? kSocks5Succeeded : loopback ? kSocks5Refused : kSocks5NotAllowed;
    }
    // The bound port in the reply is the port the client asked for. The relay runs after a refusal
    // code too, and then discards what the client sends until it closes.
    if (!Reply(client, Stage::Connect, ConnectReply(code, port))) return;
    Relay(client, target);
}

void CSocksProxyPeer::Relay(platform::TcpSocket& client, platform::TcpSocket& target) {
    char bytes[4096];
    while (!Stopping()) {
        if (client.WaitReadable(kPollMs * 1000) == platform::WaitResult::Ready) {
            const int count = client.Receive(bytes, sizeof bytes);
            if (count <= 0) return;
            // Without a target (a forced reply) the client's bytes go nowhere.
            if (target.IsOpen() && !target.SendAll(bytes, count, kReadTimeoutMs)) return;
        }
        // Polled without waiting, because the pause of each round is already spent on the client;
        // a quiet target does not delay the client's bytes.
        if (target.IsOpen() && target.WaitReadable(0) == platform::WaitResult::Ready) {
            const int count = target.Receive(bytes, sizeof bytes);
            if (count <= 0 || !client.SendAll(bytes, count, kReadTimeoutMs)) return;
        }
    }
}
