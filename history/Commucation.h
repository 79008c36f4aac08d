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
    // NOTE: a server that sends no byte at all for this long is taken as
    // silent and its try ends, so that it does not hold a worker for the
    // whole-reply wait.
    static constexpr int kDefaultFirstByteTimeoutMs = 10 * 1000;

    virtual ~CCommucation() = default;

    // 1 when connected, -1 when the connect failed.
    int Connect(HISTORY_CONNECTION& connection);
    // Waits for data at most the receive time-out (the first-byte time-out
    // for the first byte of a reply), then receives at most `capacity` bytes
    // into `buffer`: the count, or 0 when the wait ended without data
    // (`timedOut` then set), the peer closed, or the receive failed.
    int Receive(HISTORY_CONNECTION& connection, char* buffer, int capacity, bool firstByte = false,
                bool* timedOut = nullptr);
    // 1 when every byte went, -3 without a socket, -1 when a send failed.
    int SendAll(HISTORY_CONNECTION& connection, const char* bytes, int length);
    // False when the socket was already closed.
    bool Close(HISTORY_CONNECTION& connection);

    void SetReceiveTimeout(int milliseconds) { m_nReceiveTimeoutMs = milliseconds; }
    void SetFirstByteTimeout(int milliseconds) { m_nFirstByteTimeoutMs = milliseconds; }
    // NOTE: the pool's stop flag ends every wait early, so that Stop can
    // join a worker that is inside a long download instead of killing it.
    void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }
    const std::atomic<bool>* CancelFlag() const { return m_pCancel; }

private:
    int m_nReceiveTimeoutMs = kDefaultReceiveTimeoutMs;
    int m_nFirstByteTimeoutMs = kDefaultFirstByteTimeoutMs;
    const std::atomic<bool>* m_pCancel = nullptr;  // Not owned.
};
