#pragma once
// The agent login through a SOCKS proxy: the same server walk and login
// exchange as TCP_Open, each server reached through a CProxySocket.
#include <cstdint>

class CLoginAgentReq;
class CProxySocket;
struct TCP_CONNECTION;

struct AgentProxyConfig {
    int32_t type = 4;      // 4 SOCKS4, 5 SOCKS5
    int32_t port = 0;
    uint32_t address = 0;  // first octet in the lowest byte
    char user[64] = {};
    char password[64] = {};
};

// Connection results of the proxy stage.
constexpr int16_t STATUS_PCERR_NOCONN = -13;
constexpr int16_t STATUS_PCERR_REQUESTFAILED = -14;
constexpr int16_t STATUS_PCERR_AUTHREQUIRED = -15;
constexpr int16_t STATUS_PCERR_AUTHTYPEUNKNOWN = -16;
constexpr int16_t STATUS_PCERR_AUTHFAILED = -17;
constexpr int16_t STATUS_PCERR_AUTHNOLOGON = -18;
constexpr int16_t STATUS_PCERR_BADPARAM = -19;
constexpr int16_t STATUS_PCERR_GENFAILURE = -20;
constexpr int16_t STATUS_PCERR_CONNNOTALLOWED = -21;
constexpr int16_t STATUS_PCERR_COMMANDNOTIMPL = -22;
constexpr int16_t STATUS_PCERR_TTLEXPIRED = -23;
constexpr int16_t STATUS_PCERR_ADDRTYPENOTSUPPORTED = -24;
constexpr int16_t STATUS_PCERR_CONNREFUSED = -25;
constexpr int16_t STATUS_PCERR_NOIDENTD = -26;
constexpr int16_t STATUS_PCERR_DIFFIDENTD = -27;
constexpr int16_t STATUS_PCERR_NOGSSAPISUPPORT = -28;
constexpr int16_t STATUS_PCERR_HOSTUNREACHABLE = -29;

// 1 logged in; -4 already open; -5 the record is not an agent connection
// with login; -30 no socket; otherwise the last server's result: a proxy
// stage result, -30 for a failed exchange, or the login reply's code.
int16_t TCP_OpenByProxy(TCP_CONNECTION* connection, const CLoginAgentReq& request, const AgentProxyConfig& proxy);
// Fills the socket's settings from the configuration and the target.
void SetProxySettings(CProxySocket& socket, const AgentProxyConfig& proxy, uint32_t targetAddress,
                      uint16_t targetPort);
int16_t GetErrorTypeNum(int status);
