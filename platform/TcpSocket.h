#pragma once
// A small blocking-or-polled IPv4 TCP socket on POSIX, standing in for the
// WinSock calls the agent and history connections make. Sends never raise
// SIGPIPE; every wait takes a time-out.
#include <atomic>
#include <cstdint>
#include <string>

namespace platform {

enum class WaitResult { Ready, TimedOut, Failed };

class TcpSocket {
public:
    TcpSocket() = default;
    explicit TcpSocket(int fd) : fd_(fd) {}
    ~TcpSocket() { Close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;
    TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_), cancel_(other.cancel_) { other.fd_ = -1; }
    TcpSocket& operator=(TcpSocket&& other) noexcept;

    bool Create();
    bool IsOpen() const { return fd_ >= 0; }
    void Close();
    bool SetBlocking(bool blocking);
    // Begins a connect to a dotted IPv4 address; 0 when it connected at
    // once, else the system's error code (EINPROGRESS while it goes on).
    int StartConnect(const std::string& address, uint16_t port);
    // After a pending connect became writable: 0 when it connected.
    int ConnectError() const;
    WaitResult WaitReadable(int64_t timeoutMicroseconds) const;
    WaitResult WaitWritable(int64_t timeoutMicroseconds) const;
    // WaitReadable or WaitWritable, whichever comes first.
    WaitResult WaitReadableOrWritable(int64_t timeoutMicroseconds) const;
    // Bytes moved, 0 when the peer closed (receive), -1 on an error.
    int Send(const void* bytes, int length);
    int Receive(void* bytes, int length);
    // Sends or receives the whole count, each wait at most timeoutMs.
    bool SendAll(const void* bytes, int length, int timeoutMs);
    bool ReceiveExactly(void* bytes, int length, int timeoutMs);
    int Descriptor() const { return fd_; }
    // Every later wait ends early, failed, once the flag is set, so that a
    // thread in a long network wait can be joined at shut-down.
    void CancelWaitsOn(const std::atomic<bool>* flag) { cancel_ = flag; }

private:
    WaitResult Wait(short events, int64_t timeoutMicroseconds) const;
    WaitResult WaitOnce(short events, int64_t timeoutMicroseconds) const;
    int fd_ = -1;
    const std::atomic<bool>* cancel_ = nullptr;  // Not owned.
};

// A listening socket on 127.0.0.1, for the peers our tests talk to: at a
// port the system picks (0), or at a given one so that a restarted peer is
// found where it was.
class TcpListener {
public:
    bool Listen(uint16_t port = 0);
    uint16_t Port() const { return port_; }
    // A connected socket, or a closed one after the time-out.
    TcpSocket Accept(int timeoutMs);
    void Close() { socket_.Close(); }

private:
    TcpSocket socket_;
    uint16_t port_ = 0;
};

bool IsDottedIPv4(const std::string& address);

}  // namespace platform
