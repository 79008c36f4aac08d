/*
 * Holds the login steps that follow once a socket reaches a server. ExchangeLogin sends the
 * request, reads the fixed header and then as many bytes as the header announces. After a
 * successful return code, StoreLoginResults puts the grants into g_AgentLogin and the install
 * folder's files, and InstallOpenedSocket hands the socket to the connection. That order matters,
 * since the last step marks the connection open.
 */
#include "feed/AgentLoginExchange.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "feed/AgentConnection.h"
#include "feed/AgentEnvelope.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentRequests.h"
#include "feed/FeedFlags.h"
#include "feed/LoginAgentRep.h"
#include "market/NewsTitleList.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

constexpr int kSendTimeoutMs = 5000;
// Also becomes the link's idle time-out in InstallOpenedSocket when the connection has none.
constexpr int kDefaultReplyTimeoutSeconds = 15;

// The allowed-market text of a proxied login: no fixed ids follow.
std::string ProxiedAllowedMarkets(const std::vector<std::string>& exchangeCodes) {
    std::string text;
    for (const std::string& code : exchangeCodes) {
        // An exchange without a codebook line is left out. Two known ones give a text such as
        // "064;001;".
        const std::string id = LookupCodebookLine(code);
        if (!id.empty()) text += id + ";";
    }
    return text.substr(0, CAgentLoginResults::kMaxAllowedMarkets);
}

}  // namespace

AgentServerEntry ParseAgentServerEntry(const std::string& entry) {
    AgentServerEntry parsed;
    const size_t colon = entry.find(':');
    parsed.host = entry.substr(0, colon);
    parsed.hasPort = colon != std::string::npos;
    if (parsed.hasPort) parsed.port = std::atol(entry.c_str() + colon + 1);
    return parsed;
}

// NOTE: the login reply has a wait of its own: the link's idle time-out
// (two minutes as the login sets it) held a login into a silent server, and
// every reconnect into one, that long. A shorter idle time-out still bounds it.
int LoginReplyTimeoutMs(const TCP_CONNECTION& connection) {
    // The idle time-out is in seconds, the result in milliseconds: 120 gives 15000, 5 gives 5000,
    // and 0 or less gives 15000.
    const int idle = connection.idleTimeout > 0 ? connection.idleTimeout : kDefaultReplyTimeoutSeconds;
    return std::min(idle, kDefaultReplyTimeoutSeconds) * 1000;
}

// Each early return leaves `exchanged` false and the socket open, so the caller has to close it.
// The code means something only when `exchanged` is true.
LoginExchangeResult ExchangeLogin(platform::TcpSocket& socket, const CLoginAgentReq& request, int replyTimeoutMs,
                                  CLoginAgentRep* reply) {
    LoginExchangeResult result;
    std::string message;
    request.Encode(message);
    if (message.size() > static_cast<size_t>(TCP_CONNECTION::kExchangeBufferSize) ||
        !socket.SendAll(message.data(), static_cast<int>(message.size()), kSendTimeoutMs))
        return result;
    result.sent = true;
    char header[kAgentHeaderSize + 1] = {};
    const bool received = socket.ReceiveExactly(header, kAgentHeaderSize, replyTimeoutMs);
    // The array has one spare zero byte, so even a partly filled header is a terminated text, and
    // it is kept before any check can return.
    result.header = header;
    if (!received || std::memcmp(header, "RZINFO", 6) != 0) return result;
    // Offset 7 skips the tag and its 0x01. atoi passes over leading blanks, so "   143" and
    // "000143" both give 143; text that is no number gives 0 and fails the range check.
    const int total = std::atoi(std::string(header + 7, 6).c_str());
    // The whole reply must fit the exchange buffer.
    if (total < kAgentHeaderSize || total > TCP_CONNECTION::kExchangeBufferSize) return result;
    std::string whole(header, kAgentHeaderSize);
    whole.resize(total);
    // The total counts the header, so a total of 143 leaves 125 bytes to read.
    if (!socket.ReceiveExactly(whole.data() + kAgentHeaderSize, total - kAgentHeaderSize, replyTimeoutMs))
        return result;
    try {
        reply->Decode(whole);
    } catch (const std::exception&) {
        result.undecodable = true;
        return result;
    }
    result.exchanged = true;
    result.code = reply->GetReturnCode();
    return result;
}

void StoreLoginResults(const CLoginAgentRep& reply, LoginTransport transport) {
    g_bLoggedIn = 1;
    if (transport == LoginTransport::Direct) {
        g_AgentLogin.Store(reply, BuildAllowedMarkets(reply.m_AllowedMarkets));
    } else {
        // Store takes the account manager from the reply, so a copy carrying the stored one keeps
        // it unchanged.
        CLoginAgentRep kept = reply;
        kept.m_AccountManager = g_AgentLogin.AccountManager();
        g_AgentLogin.Store(kept, ProxiedAllowedMarkets(reply.m_AllowedMarkets));
    }
    const std::string setup = platform::InstallPath("setup.ini").string();
    // Reads back from g_AgentLogin, so the file gets the texts as cut to their limits.
    platform::ProfileWriteString(setup, "USERINFO", "Date", g_AgentLogin.LoginDate());
    platform::ProfileWriteString(setup, "USERINFO", "Power", g_AgentLogin.AllowedMarkets());
    std::string notices;
    for (const std::string& line : reply.m_NoticeLines) notices += line + "\r\n";
    platform::WriteWholeFile(platform::InstallPath("Affiche.ini").string(), notices);
    if (transport == LoginTransport::Proxied) return;
    // The reply's categories are added to the present filter, each with a comma; they do not
    // replace it.
    std::string categories = NewsCategoryFilter();
    for (const std::string& category : reply.m_NewsCategories) categories += category + ",";
    SetNewsCategoryFilter(categories);
}

void InstallOpenedSocket(TCP_CONNECTION* connection, platform::TcpSocket socket) {
    std::lock_guard guard(connection->lock);
    if (!connection->buffer) connection->buffer = std::make_unique<char[]>(connection->bufferSize);
    std::memset(connection->buffer.get(), 0, 4);
    connection->socket = std::move(socket);
    // Bytes counted for an earlier link must not be taken as the start of this one's data.
    connection->received = 0;
    if (connection->idleTimeout <= 0) connection->idleTimeout = kDefaultReplyTimeoutSeconds;
    g_dwLastDataTick = platform::TickCountMs();
    // Set last, under the lock, when the socket, buffer and time-out are ready for use.
    connection->open = 1;
}
