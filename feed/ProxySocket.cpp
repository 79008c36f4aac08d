/*
 * Connects a caller's TCP socket to a proxy and talks SOCKS4 or SOCKS5 over it until the proxy
 * reports the target connected. ProxyConnect checks the settings, connects with a bounded wait and
 * passes on to the handshake, whose steps all go through Send and ReceiveWhole. Socket calls
 * report kSocketOk or a negative status and keep the last error, while the proxy steps return a
 * ProxyConnectStatus, where success is 17 and 0 is a failure. After a failure the socket is not
 * closed here, so that stays with the caller.
 */
#include "feed/ProxySocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr uint8_t kSocks4Version = 0x04;
constexpr uint8_t kSocks5Version = 0x05;
constexpr uint8_t kConnectCommand = 0x01;
constexpr uint8_t kIPv4AddressType = 0x01;
constexpr uint8_t kDomainAddressType = 0x03;
constexpr uint8_t kIPv6AddressType = 0x04;
constexpr uint8_t kNoAuthentication = 0x00;
constexpr uint8_t kUserPassword = 0x02;
constexpr uint8_t kNoAcceptableMethod = 0xFF;
// The longest SOCKS5 connect reply: a domain name of 255 bytes.
constexpr int kSocks5ReplyBytes = 4 + 1 + 255 + 2;

// One row maps a proxy's reply code to the status returned and the text kept in replyText.
struct ReplyMeaning {
    int code;
    int status;
    const char* text;
};

constexpr ReplyMeaning kSocks4Replies[] = {
    {90, kProxyConnected, "Operation successful"},
    {91, kProxyRequestFailed, "Request failed."},
    {92, kProxyNoIdentd, "No identd found."},
    {93, kProxyIdentdMismatch, "Identd does not match."},
};

// Code 3 shares its status with a proxy that could not be reached at all; only here is replyText
// filled as well.
constexpr ReplyMeaning kSocks5Replies[] = {
    {0, kProxyConnected, "Action succeeded."},
    {1, kProxyGeneralFailure, "A general failure occurred."},
    {2, kProxyNotAllowed, "Connection not allowed."},
    {3, kProxyNoConnection, "Network is unreachable."},
    {4, kProxyHostUnreachable, "Host is unreachable."},
    {5, kProxyConnectionRefused, "Connection is refused."},
    {6, kProxyTtlExpired, "TTL has expired."},
    {7, kProxyCommandNotSupported, "Command not supported."},
    {8, kProxyAddressTypeNotSupported, "Address type not supported."},
};

constexpr char kUnrecognizedReply[] = "Unrecognized response.";

// The size comes from the array itself, so the cut at N - 1 and the closing NUL always fit the
// field.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

// The only writer of replyText: a handshake that fails before its connect reply leaves the earlier
// text in place. A code outside the table, such as 9 for SOCKS5, gives kProxyUnrecognizedReply.
template <size_t N>
int JudgeReply(const ReplyMeaning (&table)[N], int code, PROXY_SETTINGS& settings) {
    for (const ReplyMeaning& meaning : table) {
        if (meaning.code != code) continue;
        CopyText(settings.replyText, meaning.text);
        return meaning.status;
    }
    CopyText(settings.replyText, kUnrecognizedReply);
    return kProxyUnrecognizedReply;
}

// The address as it goes on the wire: first octet first.
void PutAddress(uint8_t* at, uint32_t address) {
    // 0x0100007F goes out as 127, 0, 0, 1 on any host, since shifts do not depend on its byte
    // order.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(address >> (8 * i));
}

// High byte first: port 8080 is 0x1F90 and goes out as 0x1F, 0x90.
void PutPort(uint8_t* at, uint16_t port) {
    at[0] = static_cast<uint8_t>(port >> 8);
    at[1] = static_cast<uint8_t>(port);
}

// A host name or dotted address as dotted text; empty when neither.
std::string ResolveIPv4(const std::string& host) {
    addrinfo hints{};
    // Asking for IPv4 alone makes the cast to sockaddr_in below valid; the first address found is
    // the one used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr) {
        char dotted[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        ::inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted);
        ::freeaddrinfo(found);
        return dotted;
    }
    if (found != nullptr) ::freeaddrinfo(found);
    return platform::IsDottedIPv4(host) ? host : std::string();
}

}  // namespace

// Records the failure and returns its status, so a caller can do both in one return statement. The
// error code is passed by value, so errno is read before the text is assigned.
int32_t CProxySocket::Fail(const char* text, int errorCode) {
    m_LastErrorText = text;
    m_LastErrorCode = errorCode;
    return kSocketFailed;
}

int32_t CProxySocket::CreateSocket(platform::TcpSocket& socket) {
    if (!socket.Create()) return Fail("socket() failed", errno);
    return kSocketOk;
}

int32_t CProxySocket::CloseSocket(platform::TcpSocket& socket) {
    // A socket already closed is reported as a failure, and the remembered address is left as it
    // was.
    if (!socket.IsOpen()) return Fail("closesocket() failed", EBADF);
    socket.Close();
    m_Address = 0;
    m_AddressPort = 0;
    return kSocketOk;
}

// Makes the socket non-blocking for the attempt and blocking again once connected, which is how
// the handshake and the caller's later traffic receive it.
int32_t CProxySocket::Connect(platform::TcpSocket& socket, const std::string& host, uint16_t port) {
    if (host.empty() || port == 0) return kBadArgument;
    const std::string dotted = ResolveIPv4(host);
    if (dotted.empty()) return Fail("connect() failed", EHOSTUNREACH);
    in_addr parsed{};
    ::inet_pton(AF_INET, dotted.c_str(), &parsed);
    m_Address = parsed.s_addr;
    m_AddressPort = port;
    // A pending connect waits at most the time-out, not the system's minutes.
    if (!socket.SetBlocking(false)) return Fail("connect() failed", errno);
    int error = socket.StartConnect(dotted, port);
    if (error == EINPROGRESS) {
        // The product is taken in 64 bits: 15000 gives 15,000,000, but an int would overflow above
        // 2,147,483 milliseconds.
        const platform::WaitResult wait = socket.WaitWritable(static_cast<int64_t>(m_TimeoutMs) * 1000);
        // A writable socket only means the attempt has ended; ConnectError tells whether it
        // succeeded.
        error = wait == platform::WaitResult::Ready ? socket.ConnectError() : ETIMEDOUT;
    }
    if (error != 0) return Fail("connect() failed", error);
    if (!socket.SetBlocking(true)) return Fail("connect() failed", errno);
    return kSocketOk;
}

int32_t CProxySocket::Send(platform::TcpSocket& socket, const void* bytes, int length) {
    if (bytes == nullptr || length <= 0) return kBadArgument;
    if (!socket.SendAll(bytes, length, m_TimeoutMs)) return Fail("send() failed", errno ? errno : ETIMEDOUT);
    return kSocketOk;
}

// A return of 0 means the peer closed, the same number as kSocketOk, so callers must test the
// count. Both failure statuses are negative.
int32_t CProxySocket::Receive(platform::TcpSocket& socket, void* buffer, int size) {
    if (buffer == nullptr || size <= 0) return kBadArgument;
    if (socket.WaitReadable(static_cast<int64_t>(m_TimeoutMs) * 1000) != platform::WaitResult::Ready)
        return Fail("recv() failed", ETIMEDOUT);
    const int count = socket.Receive(buffer, size);
    if (count < 0) return Fail("recv() failed", errno);
    return count;
}

// The time-out applies to each receive, not to the whole length. On false, part of the buffer may
// already be filled and those bytes are gone from the stream.
bool CProxySocket::ReceiveWhole(platform::TcpSocket& socket, void* buffer, int length) {
    auto* at = static_cast<uint8_t*>(buffer);
    while (length > 0) {
        const int32_t count = Receive(socket, at, length);
        if (count <= 0) return false;
        at += count;
        length -= count;
    }
    return true;
}

int CProxySocket::ProxyConnect(platform::TcpSocket& socket, PROXY_SETTINGS& settings) {
    // The port is checked as a 32-bit value before it is narrowed; otherwise 65616 would become
    // port 80.
    if (settings.proxyHost[0] == '\0' || settings.proxyPort <= 0 || settings.proxyPort > 0xFFFF ||
        settings.targetPort == 0)
        return kProxyBadParameters;
    // strnlen keeps the read inside the field even when all 20 bytes are used and no NUL follows.
    const std::string host(settings.proxyHost, strnlen(settings.proxyHost, sizeof settings.proxyHost));
    if (Connect(socket, host, static_cast<uint16_t>(settings.proxyPort)) != kSocketOk)
        return kProxyNoConnection;
    return ProxyHandshake(socket, settings);
}

int CProxySocket::ProxyHandshake(platform::TcpSocket& socket, PROXY_SETTINGS& settings) {
    // Only the value 1 selects SOCKS4; any other value goes to SOCKS5.
    return settings.socks4 == 1 ? Socks4Connect(socket, settings) : Socks5Connect(socket, settings);
}

int CProxySocket::Socks4Connect(platform::TcpSocket& socket, PROXY_SETTINGS& settings) {
    // Port before address here; the SOCKS5 request has them the other way round.
    uint8_t request[9] = {kSocks4Version, kConnectCommand};
    PutPort(request + 2, settings.targetPort);
    PutAddress(request + 4, settings.targetAddress);
    request[8] = 0x00;  // empty user id
    // The reply is always 8 bytes: version, code, port, address.
    uint8_t reply[8];
    if (Send(socket, request, sizeof request) != kSocketOk || !ReceiveWhole(socket, reply, sizeof reply))
        return kProxyRequestFailed;
    return JudgeReply(kSocks4Replies, reply[1], settings);
}

// Called once the proxy has chosen the user-name method. Without credentials it sends nothing and
// returns kProxyAuthRequired; a lost exchange and a refusal both return kProxyAuthFailed.
int CProxySocket::Socks5Authenticate(platform::TcpSocket& socket, const PROXY_SETTINGS& settings) {
    if (settings.credentials == 0) return kProxyAuthRequired;
    // Lengths are bounded by their fields, so each fits its one byte.
    const int userLength = std::clamp<int32_t>(settings.userNameLength, 0, sizeof settings.userName - 1);
    const int passwordLength = std::clamp<int32_t>(settings.passwordLength, 0, sizeof settings.password - 1);
    // Large enough for both fields in full: 131 bytes, of which the clamped lengths use at most
    // 129. A 4-byte name and a 6-byte password make 13.
    uint8_t request[3 + sizeof settings.userName + sizeof settings.password];
    int size = 0;
    request[size++] = m_AuthVersionFlag ? 0x01 : 0x05;
    request[size++] = static_cast<uint8_t>(userLength);
    std::memcpy(request + size, settings.userName, userLength);
    size += userLength;
    request[size++] = static_cast<uint8_t>(passwordLength);
    std::memcpy(request + size, settings.password, passwordLength);
    size += passwordLength;
    uint8_t reply[2];
    const bool exchanged = Send(socket, request, size) == kSocketOk && ReceiveWhole(socket, reply, sizeof reply);
    std::memset(request, 0, sizeof request);
    return exchanged && reply[1] == 0x00 ? kProxyConnected : kProxyAuthFailed;
}

// Three exchanges in strict order: the method offer, the login if the proxy asks for one, then the
// connect request. Each reply is read in full before the next request, as leftover bytes would be
// taken for the next answer.
int CProxySocket::Socks5Connect(platform::TcpSocket& socket, PROXY_SETTINGS& settings) {
    // The second byte counts the method codes after it, so it must change with the list.
    const uint8_t greeting[] = {kSocks5Version, 0x03, kNoAuthentication, 0x01, kUserPassword};
    uint8_t method[2];
    // NOTE: without the method reply the stream is out of step; a connect
    // request sent after it would be read against the wrong reply.
    if (Send(socket, greeting, sizeof greeting) != kSocketOk || !ReceiveWhole(socket, method, sizeof method))
        return kProxyRequestFailed;
    if (method[1] == kNoAcceptableMethod) return kProxyRequestFailed;
    if (method[1] == kUserPassword) {
        const int authenticated = Socks5Authenticate(socket, settings);
        if (authenticated != kProxyConnected) return authenticated;
    } else if (method[1] != kNoAuthentication) {
        return kProxyMethodNotSupported;
    }

    // The target always goes as an IPv4 address, so its name must be resolved before the settings
    // are filled.
    uint8_t request[10] = {kSocks5Version, kConnectCommand, 0x00, kIPv4AddressType};
    PutAddress(request + 4, settings.targetAddress);
    PutPort(request + 8, settings.targetPort);
    if (Send(socket, request, sizeof request) != kSocketOk) return kProxyRequestFailed;

    // Version, code, reserved, address type; then the bound address and port.
    uint8_t reply[kSocks5ReplyBytes];
    if (!ReceiveWhole(socket, reply, 4)) return kProxyRequestFailed;
    // A refusal returns with the rest of the reply unread, so the socket cannot be used for
    // another request.
    if (reply[1] != 0x00) return JudgeReply(kSocks5Replies, reply[1], settings);
    // The whole reply is read, so no byte of it is taken for the target's.
    int at = 4;
    int rest = 0;
    switch (reply[3]) {
    case kIPv4AddressType: rest = 4 + 2; break;
    case kIPv6AddressType: rest = 16 + 2; break;
    case kDomainAddressType:
        if (!ReceiveWhole(socket, reply + at, 1)) return kProxyRequestFailed;
        // The length byte is kept at reply[4] and the name follows from reply[5]. An 11-byte name
        // leaves 13 bytes to read; the longest, 255, ends exactly at the buffer's 262 bytes.
        rest = reply[at++] + 2;
        break;
    default:
        // NOTE: the length of an unknown address is not known; what has
        // already arrived of the reply is taken, as one receive would, and the
        // code still decides.
        if (socket.WaitReadable(0) == platform::WaitResult::Ready) socket.Receive(reply + at, sizeof reply - at);
        break;
    }
    // For an unknown address type rest is still 0, and this read is skipped.
    if (rest > 0 && !ReceiveWhole(socket, reply + at, rest)) return kProxyRequestFailed;
    return JudgeReply(kSocks5Replies, reply[1], settings);
}
