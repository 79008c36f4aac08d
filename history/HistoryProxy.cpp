/*
 * Turns a connection's proxy fields into a fixed-size settings block, and opens a socket to a
 * server through a SOCKS proxy with that block. FillHistoryProxySettings checks the texts and
 * tells whether to go direct, through the proxy or not at all. OpenThroughProxy copies the block
 * into a CProxySocket and runs the connection. Addresses stay in network byte order throughout.
 */
#include "history/HistoryProxy.h"

#include <arpa/inet.h>

#include <cstring>

#include "feed/ProxySocket.h"

HistoryProxyChoice FillHistoryProxySettings(bool useProxy, int auth, const std::string& address, int port,
                                            const std::string& user, const std::string& password,
                                            HISTORY_PROXY_SETTINGS& out) {
    // `out` keeps its old contents here, while a refusal below leaves it reset to its defaults.
    if (!useProxy) return HistoryProxyChoice::Direct;
    out = HISTORY_PROXY_SETTINGS{};
    in_addr parsed{};
    // NOTE: a name or password longer than its field is refused rather than
    // cut, so that a shortened secret is never offered to the proxy.
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1 || user.size() >= sizeof out.user ||
        password.size() >= sizeof out.password)
        return HistoryProxyChoice::Refused;
    // Any nonzero auth gives SOCKS5, zero gives SOCKS4.
    out.type = auth ? 5 : 4;
    out.port = port;
    out.address = parsed.s_addr;
    // At most 63 bytes reach the zeroed 64-byte field, so a terminating zero remains and strnlen
    // later finds the true length.
    std::memcpy(out.user, user.data(), user.size());
    std::memcpy(out.password, password.data(), password.size());
    return HistoryProxyChoice::Proxy;
}

int OpenThroughProxy(platform::TcpSocket& socket, const HISTORY_PROXY_SETTINGS& settings, const char* serverAddress,
                     int port) {
    in_addr target{};
    // A server address that does not parse, or is all zero, fails before a socket is created.
    if (!serverAddress || ::inet_pton(AF_INET, serverAddress, &target) != 1 || target.s_addr == 0) return 0;
    CProxySocket proxy;
    if (proxy.CreateSocket(socket) != CProxySocket::kSocketOk) return 0;
    PROXY_SETTINGS& block = proxy.Settings();
    block.socks4 = settings.type == 4 ? 1 : 0;
    block.proxyPort = settings.port;
    block.targetAddress = target.s_addr;  // first octet in the lowest byte
    block.targetPort = static_cast<uint16_t>(port);
    block.credentials = 1;
    in_addr proxyAddress{};
    proxyAddress.s_addr = settings.address;
    ::inet_ntop(AF_INET, &proxyAddress, block.proxyHost, sizeof block.proxyHost);
    std::memcpy(block.userName, settings.user, sizeof block.userName);
    std::memcpy(block.password, settings.password, sizeof block.password);
    block.userNameLength = static_cast<int32_t>(strnlen(settings.user, sizeof settings.user));
    block.passwordLength = static_cast<int32_t>(strnlen(settings.password, sizeof settings.password));
    // The user-name sub-negotiation goes out with the standard version 1.
    proxy.ToggleAuthVersion();
    if (proxy.ProxyConnect(socket, block) == kProxyConnected) return 1;
    proxy.CloseSocket(socket);
    return 0;
}
