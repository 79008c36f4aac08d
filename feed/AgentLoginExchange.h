#pragma once
// The agent login that the direct and the proxied walk share, once a socket
// reaches a server: the server entry's host and port, the request out and the
// whole reply in under the same time-outs, the reply's grants stored, and
// the logged-in socket installed as the connection's.
#include <cstdint>
#include <string>

#include "platform/TcpSocket.h"

class CLoginAgentReq;
class CLoginAgentRep;
struct TCP_CONNECTION;

// An entry of the agent server list, "host:port".
struct AgentServerEntry {
    std::string host;  // the whole entry when it has no colon
    long port = 0;     // 0 without a colon
    bool hasPort = false;
};
AgentServerEntry ParseAgentServerEntry(const std::string& entry);

// What one exchange came to.
struct LoginExchangeResult {
    bool sent = false;         // the request went out
    bool exchanged = false;    // a whole reply came back and was decoded
    bool undecodable = false;  // a whole reply came back that could not be
    int32_t code = 0;          // the decoded reply's return code
    std::string header;        // the reply's header as far as it came
};

// How long a login waits for each part of the reply: the connection's idle
// time-out, 15 s without one.
int LoginReplyTimeoutMs(const TCP_CONNECTION& connection);

// Sends the request and reads the 18-byte header and the rest of the reply
// (each read whole, at most `replyTimeoutMs`); the reply must carry the
// "RZINFO" tag and fit the exchange buffer.
LoginExchangeResult ExchangeLogin(platform::TcpSocket& socket, const CLoginAgentReq& request, int replyTimeoutMs,
                                  CLoginAgentRep* reply);

// The two logins store the reply's grants as their callers always have: a
// proxied login keeps the account manager of the last direct one, grants no
// fixed markets and leaves the news categories alone.
enum class LoginTransport { Direct, Proxied };
void StoreLoginResults(const CLoginAgentRep& reply, LoginTransport transport);

// The last step of every successful login: the logged-in socket becomes the
// connection's, which is then open.
void InstallOpenedSocket(TCP_CONNECTION* connection, platform::TcpSocket socket);
