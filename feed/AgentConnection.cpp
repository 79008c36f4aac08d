/*
 * Opens the agent link and moves bytes over it. TCP_Open walks a snapshot of the server list and
 * hands each entry in turn to TryServer, which connects, logs in and, on success, installs the
 * socket in the connection; a failure moves on to the next entry, and the last entry's result goes
 * to the caller. TCP_Input, TCP_Send and TCP_Close work under connection->lock, so a long wait in
 * one delays the others. Received data refreshes g_dwLastDataTick, from which TCP_Input tells a
 * quiet link from one idle too long.
 */
#include "feed/AgentConnection.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "common/LogWriters.h"
#include "feed/AgentLoginExchange.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "feed/LoginAgentRep.h"
#include "market/NewsTitleList.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

constexpr int kListEmpty = -30;
constexpr int kConnectWaitUs = 5 * 1000 * 1000;
constexpr int kPollWaitUs = 50;
constexpr int kSendTimeoutMs = 5000;

template <typename... Arguments>
void Log(const char* format, Arguments... arguments) {
    char line[1200];
    std::snprintf(line, sizeof line, format, arguments...);
    WriteDownLoadLog(line);
}

enum class Attempt { Next, Return };

struct AttemptOutcome {
    Attempt next;
    int16_t result;
};

// An earlier entry's error is dropped: if the first of two servers answers -7 and the last cannot
// be reached, the caller gets 0.
AttemptOutcome Failure(bool last, int16_t lastResult) {
    return last ? AttemptOutcome{Attempt::Return, lastResult} : AttemptOutcome{Attempt::Next, 0};
}

AttemptOutcome TryServer(TCP_CONNECTION* connection, const CLoginAgentReq& request, const std::string& entry,
                         size_t entryIndex, bool last) {
    const AgentServerEntry server = ParseAgentServerEntry(entry);
    // An entry without a port is passed over even as the last one; the walk then ends with
    // TCP_Open's final 0.
    if (!server.hasPort) return {Attempt::Next, 0};
    const std::string& host = server.host;
    const int port = static_cast<int>(server.port);
    Log("TCP_Open: 开始连接%s", entry.c_str());
    if (host.empty()) return Failure(last, kListEmpty);
    g_AgentLogin.SetServerLabel(host);

    platform::TcpSocket socket;
    if (!socket.Create()) return Failure(last, kListEmpty);
    // A login wait on a worker must not hold up the shut-down.
    socket.CancelWaitsOn(&g_bStopThreads);
    Log("TCP_Open: socket建立");
    // Non-blocking for the connect alone, so that the wait below can limit it to 5 seconds; the
    // login exchange runs on a blocking socket again.
    if (!socket.SetBlocking(false)) return Failure(last, 0);
    Log("TCP_Open: 设置非阻塞方式连接");
    const int error = socket.StartConnect(host, static_cast<uint16_t>(port));
    if (error != 0) Log("TCP_Open: 连接失败:error:%d", error);
    Log("TCP_Open: select 等待send");
    // A refused connect also shows as writable; its pending error tells.
    if (socket.WaitWritable(kConnectWaitUs) != platform::WaitResult::Ready || socket.ConnectError() != 0)
        return Failure(last, 0);
    if (!socket.SetBlocking(true)) return Failure(last, 0);

    CLoginAgentRep reply;
    const LoginExchangeResult exchange = ExchangeLogin(socket, request, LoginReplyTimeoutMs(*connection), &reply);
    if (exchange.sent) Log("TCP_Open: recv:%s", exchange.header.c_str());
    if (exchange.undecodable) {
        if (last) return {Attempt::Return, kListEmpty};
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return {Attempt::Next, 0};
    }
    if (!exchange.exchanged) return Failure(last, kListEmpty);
    if (exchange.code != kLoginSucceeded) return Failure(last, static_cast<int16_t>(exchange.code));

    StoreLoginResults(reply, LoginTransport::Direct);
    // The socket is moved away here and must not be used afterwards. Swapping the entry to the
    // front makes the next unrotated open try this server first.
    InstallOpenedSocket(connection, std::move(socket));
    g_AgentServers.SwapWithFirst(entryIndex);
    Log("tcp_open:连接%s成功", host.c_str());
    return {Attempt::Return, kTcpOpened};
}

bool IdleTooLong(const TCP_CONNECTION* connection) {
    // The default idleTimeout of 120 gives 120000 ms; exactly that much silence is still accepted.
    return platform::TickCountMs() - g_dwLastDataTick > connection->idleTimeout * int64_t{1000};
}

}  // namespace

int16_t TCP_Open(TCP_CONNECTION* connection, const CLoginAgentReq& request) {
    if (connection->open) return -4;
    const std::vector<std::string> entries = g_AgentServers.Entries();
    if (entries.empty()) return kListEmpty;
    const size_t count = entries.size();
    for (size_t attempt = 0; attempt < count; ++attempt) {
        // With three servers, rotation tries 1, 2, 0: the first entry, where a success puts its
        // server, comes last. A single server gives (0 + 1) % 1 = 0.
        const size_t index = g_bRotateServers ? (attempt + 1) % count : attempt;
        const AttemptOutcome outcome = TryServer(connection, request, entries[index], index, attempt + 1 == count);
        if (outcome.next == Attempt::Return) return outcome.result;
    }
    return 0;
}

int TCP_Input(TCP_CONNECTION* connection) {
    std::lock_guard guard(connection->lock);
    if (connection->bufferSize <= 0) return -6;
    if (!connection->open || !connection->buffer) return -3;
    connection->received = 0;
    // This wait runs under the lock, so a long one would keep a send or close out; it is 50
    // microseconds. Without data, -1 means nothing yet and -4 that the link has been idle too
    // long.
    switch (connection->socket.WaitReadable(kPollWaitUs)) {
    case platform::WaitResult::Failed: return -2;
    case platform::WaitResult::TimedOut: return IdleTooLong(connection) ? -4 : -1;
    case platform::WaitResult::Ready: break;
    }
    const int count = connection->socket.Receive(connection->buffer.get(), connection->bufferSize);
    if (count > 0) {
        connection->received = count;
        g_dwLastDataTick = platform::TickCountMs();
        return kTcpData;
    }
    // NOTE: a peer that closed (end of stream) or reset the connection sends
    // nothing more: the link is lost at once, not after the idle time-out.
    return -2;
}

int TCP_Send(TCP_CONNECTION* connection, const char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return -6;
    std::lock_guard guard(connection->lock);
    if (!connection->open) return -2;
    if (connection->socket.WaitReadableOrWritable(kPollWaitUs) != platform::WaitResult::Ready) return -1;
    // The lock stays held until SendAll returns, so a slow send holds back input and close.
    return connection->socket.SendAll(bytes, length, kSendTimeoutMs) ? kTcpSent : -1;
}

// Leaves the buffer in place. A second close finds open at 0 and returns -1 without touching the
// socket.
int TCP_Close(TCP_CONNECTION* connection) {
    std::lock_guard guard(connection->lock);
    if (connection->bufferSize <= 0) return -2;
    if (!connection->open) return -1;
    connection->socket.Close();
    connection->received = 0;
    connection->open = 0;
    return kTcpClosed;
}
