#pragma once
// A blocking TCP socket that opens its connection through a SOCKS4 or SOCKS5
// proxy (SOCKS5 with an optional user name and password). After a successful
// ProxyConnect the socket carries the target's traffic directly. Every
// operation reports an integer status; the last failure's text and system
// error code are kept.
#include <cstdint>
#include <string>

#include "platform/TcpSocket.h"

struct PROXY_SETTINGS {
    int32_t socks4 = 0;          // 1: SOCKS4; 0: SOCKS5
    int32_t proxyPort = 0;
    uint32_t targetAddress = 0;  // first octet in the lowest byte
    uint16_t targetPort = 0;     // host byte order
    uint8_t credentials = 0;     // 1: user name and password may be offered
    char proxyHost[20] = {};
    char userName[64] = {};
    char password[64] = {};
    int32_t userNameLength = 0;
    int32_t passwordLength = 0;
    char replyText[512] = {};    // the proxy's last reply
};

// Statuses of CProxySocket::ProxyConnect.
enum ProxyConnectStatus : int {
    kProxyUnrecognizedReply = -1,
    kProxyNoConnection = 0,
    kProxyRequestFailed = 1,
    kProxyAuthRequired = 2,
    kProxyAuthFailed = 4,
    kProxyBadParameters = 6,
    kProxyGeneralFailure = 7,
    kProxyNotAllowed = 8,
    kProxyHostUnreachable = 9,
    kProxyCommandNotSupported = 10,
    kProxyTtlExpired = 11,
    kProxyAddressTypeNotSupported = 12,
    kProxyConnectionRefused = 13,
    kProxyNoIdentd = 14,
    kProxyIdentdMismatch = 15,
    kProxyMethodNotSupported = 16,
    kProxyConnected = 17,
};

class CProxySocket {
public:
    static constexpr int32_t kSocketOk = 0;
    static constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);
    static constexpr int32_t kSocketFailed = static_cast<int32_t>(0x80000002u);
    static constexpr int kDefaultTimeoutMs = 15000;

    CProxySocket() = default;
    CProxySocket(const CProxySocket&) = delete;
    CProxySocket& operator=(const CProxySocket&) = delete;

    int32_t CreateSocket(platform::TcpSocket& socket);
    int32_t CloseSocket(platform::TcpSocket& socket);
    // Resolves the host by name, else as a dotted address, and connects.
    int32_t Connect(platform::TcpSocket& socket, const std::string& host, uint16_t port);
    // The whole count, or a failure.
    int32_t Send(platform::TcpSocket& socket, const void* bytes, int length);
    // One receive: the byte count (0 when the peer closed) or a failure.
    int32_t Receive(platform::TcpSocket& socket, void* buffer, int size);
    // Exactly the count, over as many receives as it takes (none for 0).
    bool ReceiveWhole(platform::TcpSocket& socket, void* buffer, int length);
    int ProxyConnect(platform::TcpSocket& socket, PROXY_SETTINGS& settings);
    // Over a socket already connected to the proxy: asks it for the target
    // and reads its replies.
    int ProxyHandshake(platform::TcpSocket& socket, PROXY_SETTINGS& settings);
    // Selects the other first byte of the user-name request (5 or 1).
    void ToggleAuthVersion() { m_AuthVersionFlag = m_AuthVersionFlag ? 0 : 1; }

    // NOTE: every connect, send and receive waits at most this long, so a
    // proxy that goes silent cannot hold the login for ever.
    void SetTimeout(int milliseconds) { m_TimeoutMs = milliseconds; }

    PROXY_SETTINGS& Settings() { return m_Settings; }
    const std::string& LastErrorText() const { return m_LastErrorText; }
    int32_t LastErrorCode() const { return m_LastErrorCode; }

private:
    int32_t Fail(const char* text, int errorCode);
    int Socks4Connect(platform::TcpSocket& socket, PROXY_SETTINGS& settings);
    int Socks5Connect(platform::TcpSocket& socket, PROXY_SETTINGS& settings);
    int Socks5Authenticate(platform::TcpSocket& socket, const PROXY_SETTINGS& settings);

    uint32_t m_Address = 0;  // of the last connect, first octet in the lowest byte
    uint16_t m_AddressPort = 0;
    std::string m_LastErrorText;
    int32_t m_LastErrorCode = 0;
    PROXY_SETTINGS m_Settings;
    uint8_t m_AuthVersionFlag = 0;  // 0: the request begins with 5; 1: with 1
    int m_TimeoutMs = kDefaultTimeoutMs;
};
