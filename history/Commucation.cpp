/*
 * Carries the socket side of a history exchange on a non-blocking socket, with each wait bounded
 * by a time-out. A caller connects, sends, calls BeginReply once, then calls Receive until it has
 * its reply, and closes. The deadline set by BeginReply is shared by the Receive calls that
 * follow.
 */
#include "history/Commucation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Clock.h"

int CCommucation::Connect(HISTORY_CONNECTION& connection) {
    Close(connection);
    platform::TcpSocket& socket = connection.socket;
    if (!socket.Create() || !socket.SetBlocking(false)) return -1;
    socket.CancelWaitsOn(m_pCancel);
    // The address may fill its whole array without a closing zero, hence the bounded length.
    const std::string address(connection.address, strnlen(connection.address, sizeof connection.address));
    const int started = socket.StartConnect(address, connection.port);
    if (started == 0) return 1;
    if (started != EINPROGRESS) return -1;
    if (socket.WaitWritable(static_cast<int64_t>(kConnectTimeoutMs) * 1000) != platform::WaitResult::Ready)
        return -1;
    // A socket also turns writable when its connect fails, so only the pending socket error tells
    // success from failure.
    return socket.ConnectError() == 0 ? 1 : -1;
}

void CCommucation::BeginReply() { m_nReplyDeadlineMs = platform::TickCountMs() + m_nReplyTimeoutMs; }

int CCommucation::Receive(HISTORY_CONNECTION& connection, char* buffer, int capacity, bool* timedOut) {
    platform::TcpSocket& socket = connection.socket;
    if (!socket.IsOpen() || !buffer || capacity <= 0) return 0;
    const int64_t left = std::max<int64_t>(0, m_nReplyDeadlineMs - platform::TickCountMs());
    // The shortest bound wins. With the defaults that is the 10 s silence time-out, until less
    // than 10 s of the reply's 300 s remain; with 4 s left it waits 4 s.
    const int64_t waitMs = std::min<int64_t>({m_nReceiveTimeoutMs, m_nSilenceTimeoutMs, left});
    const platform::WaitResult waited = socket.WaitReadable(waitMs * 1000);
    if (waited != platform::WaitResult::Ready) {
        if (timedOut) *timedOut = waited == platform::WaitResult::TimedOut;
        return 0;
    }
    const int received = socket.Receive(buffer, capacity);
    return received > 0 ? received : 0;
}

int CCommucation::SendAll(HISTORY_CONNECTION& connection, const char* bytes, int length) {
    if (!connection.socket.IsOpen()) return -3;
    if (length <= 0 || !connection.socket.SendAll(bytes, length, m_nReceiveTimeoutMs)) return -1;
    return 1;
}

bool CCommucation::Close(HISTORY_CONNECTION& connection) {
    if (!connection.socket.IsOpen()) return false;
    connection.socket.Close();
    return true;
}
