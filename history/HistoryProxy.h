#pragma once
// The history exchanges through the agent connection's SOCKS proxy: the
// settings block the proxy connection takes, and the opening of a socket to
// a history server through it.
#include <cstdint>
#include <string>

#include "platform/TcpSocket.h"

#pragma pack(push, 1)
struct HISTORY_PROXY_SETTINGS {
    int32_t type = 5;      // 5 SOCKS5, 4 SOCKS4
    int32_t port = 0;
    uint32_t address = 0;  // network order
    char user[64] = {};
    char password[64] = {};
};
#pragma pack(pop)
static_assert(sizeof(HISTORY_PROXY_SETTINGS) == 140);

enum class HistoryProxyChoice { Direct, Proxy, Refused };

// The block for the agent proxy fields; Refused when the address is not a
// dotted IPv4 address or the user name or password does not fit its field.
HistoryProxyChoice FillHistoryProxySettings(bool useProxy, int auth, const std::string& address, int port,
                                            const std::string& user, const std::string& password,
                                            HISTORY_PROXY_SETTINGS& out);

// Opens `socket` to the server through the proxy; 1 when the proxy reports
// the connection made, else 0 with the socket closed.
int OpenThroughProxy(platform::TcpSocket& socket, const HISTORY_PROXY_SETTINGS& settings, const char* serverAddress,
                     int port);
