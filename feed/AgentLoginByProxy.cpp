/*
 * Logs in to an agent server through a SOCKS proxy. TCP_OpenByProxy checks the connection record,
 * then ProxiedWalk goes through the server list until one login succeeds. Each try takes a new
 * socket, fills the proxy settings, connects through the proxy and hands the socket to
 * ProxiedLogin. If the first walk fails, a second one runs with the other user-name request
 * version. Both walks share one CProxySocket, so its time-out, settings and version carry over
 * from server to server.
 */
#include "feed/AgentLoginByProxy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/LogWriters.h"
#include "feed/AgentConnection.h"
#include "feed/AgentLoginExchange.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "feed/LoginAgentRep.h"
#include "feed/ProxySocket.h"

namespace {

// The same value is returned when no socket can be created and when GetErrorTypeNum sees an
// unrecognized reply, so -30 alone does not tell which stage failed.
constexpr int16_t kExchangeFailed = -30;
constexpr int16_t kAlreadyOpen = -4;
constexpr int16_t kNotAgentRecord = -5;

// Copies at most `limit` characters, stops at the first NUL and ends the field with a NUL. A
// 64-character text without a terminator goes into a 64-byte field as 63 characters, and `length`
// gets 63. Pass a null `length` when the size is not wanted.
template <size_t N>
void CopyBounded(char (&field)[N], const char* text, size_t limit, int32_t* length) {
    const size_t size = strnlen(text, std::min(limit, N - 1));
    std::memcpy(field, text, size);
    field[size] = '\0';
    if (length != nullptr) *length = static_cast<int32_t>(size);
}

// The login exchange on a socket the proxy has connected to the server: the
// direct login's exchange, time-outs and whole reads. The socket is closed on
// every failure.
int16_t ProxiedLogin(TCP_CONNECTION* connection, const CLoginAgentReq& request, platform::TcpSocket& socket) {
    CLoginAgentRep answer;
    const LoginExchangeResult exchange = ExchangeLogin(socket, request, LoginReplyTimeoutMs(*connection), &answer);
    if (!exchange.exchanged) {
        socket.Close();
        return kExchangeFailed;
    }
    if (exchange.code != kLoginSucceeded) {
        socket.Close();
        return static_cast<int16_t>(exchange.code);
    }
    // The grants are stored before the connection is marked open, so a thread that sees it open
    // finds them in place.
    StoreLoginResults(answer, LoginTransport::Proxied);
    InstallOpenedSocket(connection, std::move(socket));
    return kTcpOpened;
}

// Returns at the first successful login, otherwise with the result of the last server tried. An
// empty list gives 0.
int16_t ProxiedWalk(TCP_CONNECTION* connection, const CLoginAgentReq& request, const AgentProxyConfig& config,
                    CProxySocket& proxy) {
    if (connection->open) return kAlreadyOpen;
    // A copy, so the indexes stay valid if another thread changes the list during the walk.
    const std::vector<std::string> entries = g_AgentServers.Entries();
    const size_t count = entries.size();
    int16_t result = 0;
    for (size_t attempt = 0; attempt < count; ++attempt) {
        // With three servers and rotation on, the order is 1, 2, 0; the modulo brings the first
        // entry in last.
        const std::string& entry = entries[g_bRotateServers ? (attempt + 1) % count : attempt];
        const AgentServerEntry server = ParseAgentServerEntry(entry);
        const std::string& host = server.host;
        const long port = server.port;
        in_addr target{};
        const bool dotted = ::inet_pton(AF_INET, host.c_str(), &target) == 1;
        if (dotted && target.s_addr == 0) break;
        // Set before the connect, so after a failed walk the label names the last server tried.
        g_AgentLogin.SetServerLabel(host);

        platform::TcpSocket socket;
        if (proxy.CreateSocket(socket) != CProxySocket::kSocketOk) return kExchangeFailed;
        socket.CancelWaitsOn(&g_bStopThreads);
        // A host that is not dotted IPv4 or a port such as 70000 does not skip the server: the
        // target port becomes 0 and the status of ProxyConnect decides.
        const bool usable = dotted && port > 0 && port <= 0xFFFF;
        SetProxySettings(proxy, config, target.s_addr, usable ? static_cast<uint16_t>(port) : 0);
        const int status = proxy.ProxyConnect(socket, proxy.Settings());
        char line[128];
        std::snprintf(line, sizeof line, "TCP_OpenByProxy: %s ProxyConnect %d", entry.c_str(), status);
        WriteDownLoadLog(line);

        result = GetErrorTypeNum(status);
        // Here 1 means that the proxy reached the server, not that the login succeeded;
        // ProxiedLogin replaces the value below.
        if (result != 1) {
            proxy.CloseSocket(socket);
            continue;
        }
        result = ProxiedLogin(connection, request, socket);
        // A login the server refuses does not end the walk; the next server gets the same request.
        if (result == kTcpOpened) return result;
    }
    return result;
}

}  // namespace

void SetProxySettings(CProxySocket& socket, const AgentProxyConfig& proxy, uint32_t targetAddress,
                      uint16_t targetPort) {
    PROXY_SETTINGS& settings = socket.Settings();
    settings.socks4 = proxy.type == 4 ? 1 : 0;
    settings.proxyPort = proxy.port;
    settings.targetAddress = targetAddress;
    settings.targetPort = targetPort;
    settings.credentials = 1;
    in_addr address{};
    address.s_addr = proxy.address;
    char dotted[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, dotted, sizeof dotted);
    CopyBounded(settings.proxyHost, dotted, sizeof settings.proxyHost, nullptr);
    CopyBounded(settings.userName, proxy.user, sizeof proxy.user, &settings.userNameLength);
    CopyBounded(settings.password, proxy.password, sizeof proxy.password, &settings.passwordLength);
    // The settings object is reused for each server, so a reply text from an earlier try has to be
    // cleared.
    settings.replyText[0] = '\0';
}

// Turns a ProxyConnect status into a connection result: 1 for a connected proxy, a negative code
// for the rest. A status without a case of its own counts as no connection, -13.
int16_t GetErrorTypeNum(int status) {
    switch (status) {
    case kProxyConnected: return 1;
    case kProxyRequestFailed: return STATUS_PCERR_REQUESTFAILED;
    case kProxyAuthRequired: return STATUS_PCERR_AUTHREQUIRED;
    case 3: return STATUS_PCERR_AUTHTYPEUNKNOWN;
    case kProxyAuthFailed: return STATUS_PCERR_AUTHFAILED;
    case 5: return STATUS_PCERR_AUTHNOLOGON;
    case kProxyBadParameters: return STATUS_PCERR_BADPARAM;
    case kProxyGeneralFailure: return STATUS_PCERR_GENFAILURE;
    case kProxyNotAllowed: return STATUS_PCERR_CONNNOTALLOWED;
    case kProxyHostUnreachable: return STATUS_PCERR_HOSTUNREACHABLE;
    case kProxyCommandNotSupported: return STATUS_PCERR_COMMANDNOTIMPL;
    case kProxyTtlExpired: return STATUS_PCERR_TTLEXPIRED;
    case kProxyAddressTypeNotSupported: return STATUS_PCERR_ADDRTYPENOTSUPPORTED;
    case kProxyConnectionRefused: return STATUS_PCERR_CONNREFUSED;
    case kProxyNoIdentd: return STATUS_PCERR_NOIDENTD;
    case kProxyIdentdMismatch: return STATUS_PCERR_DIFFIDENTD;
    case kProxyMethodNotSupported: return STATUS_PCERR_NOGSSAPISUPPORT;
    case kProxyUnrecognizedReply: return -30;
    default: return STATUS_PCERR_NOCONN;
    }
}

int16_t TCP_OpenByProxy(TCP_CONNECTION* connection, const CLoginAgentReq& request, const AgentProxyConfig& proxy) {
    CProxySocket socket;
    if (connection->type != TCP_CONNECTION::kAgentWithLogin) return kNotAgentRecord;
    // NOTE: an open connection is left alone; a second walk would close it.
    if (connection->open) return kAlreadyOpen;
    socket.SetTimeout(LoginReplyTimeoutMs(*connection));
    int16_t result = ProxiedWalk(connection, request, proxy, socket);
    // Any failure of the first walk, even a refused login, leads to a second pass over the whole
    // list, and the caller then gets the second pass's result.
    if (result != kTcpOpened) {
        // Proxies differ in the first byte of the user-name request they take.
        socket.ToggleAuthVersion();
        result = ProxiedWalk(connection, request, proxy, socket);
    }
    return result;
}
