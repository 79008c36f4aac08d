#pragma once
// A small blocking TCP helper for the history exchanges: connect, send
// everything, receive one bounded chunk, close. It keeps no data of its own;
// the connection record says where and through which socket.
#include <atomic>
#include <cstdint>

#include "platform/TcpSocket.h"

struct HISTORY_CONNECTION {
    platform::TcpSocket socket;
    uint16_t port = 0;  // host order
    char address[20] = {};
};

class CCommucation {
public:
    static constexpr int kDefaultReceiveTimeoutMs = 1800 * 1000;
    static constexpr int kConnectTimeoutMs = 75 * 1000;
    // NOTE: a server that sends no byte for this long, before its reply or
    // in the middle of it, is taken as silent and its try ends, so that it
    // does not hold a worker for the long receive wait.
    static constexpr int kDefaultSilenceTimeoutMs = 10 * 1000;
    // NOTE: a whole reply takes at most this long, so that a server dripping
    // a byte now and then cannot hold a worker either.
    static constexpr int kDefaultReplyTimeoutMs = 300 * 1000;

    virtual ~CCommucation() = default;

    // 1 when connected, -1 when the connect failed.
    int Connect(HISTORY_CONNECTION& connection);
    // Starts the clock of a reply's whole-reply bound.
    void BeginReply();
    // Waits for data at most the silence time-out and what is left of the
    // whole-reply bound, then receives at most `capacity` bytes into
    // `buffer`: the count, or 0 when the wait ended without data (`timedOut`
    // then set), the peer closed, or the receive failed.
    int Receive(HISTORY_CONNECTION& connection, char* buffer, int capacity, bool* timedOut = nullptr);
    // 1 when every byte went, -3 without a socket, -1 when a send failed.
    int SendAll(HISTORY_CONNECTION& connection, const char* bytes, int length);
    // False when the socket was already closed.
    bool Close(HISTORY_CONNECTION& connection);

    void SetReceiveTimeout(int milliseconds) { m_nReceiveTimeoutMs = milliseconds; }
    void SetSilenceTimeout(int milliseconds) { m_nSilenceTimeoutMs = milliseconds; }
    void SetReplyTimeout(int milliseconds) { m_nReplyTimeoutMs = milliseconds; }
    // NOTE: the pool's stop flag ends every wait early, so that Stop can
    // join a worker that is inside a long download instead of killing it.
    void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }
    const std::atomic<bool>* CancelFlag() const { return m_pCancel; }

private:
    int m_nReceiveTimeoutMs = kDefaultReceiveTimeoutMs;
    int m_nSilenceTimeoutMs = kDefaultSilenceTimeoutMs;
    int m_nReplyTimeoutMs = kDefaultReplyTimeoutMs;
    int64_t m_nReplyDeadlineMs = 0;  // of the monotonic clock
    const std::atomic<bool>* m_pCancel = nullptr;  // Not owned.
};
