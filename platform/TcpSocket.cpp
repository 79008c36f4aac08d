/*
 * Wraps an IPv4 stream socket with timed waits, and builds a loopback listener on top of it. Waits
 * go through ppoll, cut into short slices when a cancel flag is attached so that another thread
 * can end them. SendAll and ReceiveExactly alternate a wait with one transfer until the whole
 * length is done.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        cancel_ = other.cancel_;
        // The source gives up the descriptor so that only one object closes it. The cancel flag
        // pointer is copied, and both sockets then watch the same flag.
        other.fd_ = -1;
    }
    return *this;
}

bool TcpSocket::Create() {
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd_ >= 0;
}

void TcpSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TcpSocket::SetBlocking(bool blocking) {
    const int flags = ::fcntl(fd_, F_GETFL, 0);
    if (flags < 0) return false;
    return ::fcntl(fd_, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

bool IsDottedIPv4(const std::string& address) {
    in_addr parsed{};
    return ::inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

// Returns 0 or an errno value. On a non-blocking socket EINPROGRESS means the connect is under
// way: wait until the socket is writable, then ask ConnectError for the outcome.
int TcpSocket::StartConnect(const std::string& address, uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return EINVAL;
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) return 0;
    return errno;
}

// Reading SO_ERROR also clears it, so a pending error is reported once.
int TcpSocket::ConnectError() const {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

WaitResult TcpSocket::Wait(short events, int64_t timeoutMicroseconds) const {
    if (!cancel_) return WaitOnce(events, timeoutMicroseconds);
    constexpr int64_t kSliceUs = 50 * 1000;
    // The flag is checked before each slice, so a cancel is noticed within about 50 ms and
    // reported as Failed. A timeout of 120000 microseconds runs as slices of 50000, 50000 and
    // 20000; a negative one never counts down and waits until the socket is ready, fails or is
    // cancelled.
    for (int64_t left = timeoutMicroseconds;;) {
        if (cancel_->load()) return WaitResult::Failed;
        const int64_t slice = left < 0 || left > kSliceUs ? kSliceUs : left;
        const WaitResult result = WaitOnce(events, slice);
        if (result != WaitResult::TimedOut) return result;
        if (left >= 0 && (left -= slice) <= 0) return WaitResult::TimedOut;
    }
}

WaitResult TcpSocket::WaitOnce(short events, int64_t timeoutMicroseconds) const {
    if (fd_ < 0) return WaitResult::Failed;
    pollfd entry{fd_, events, 0};
    // 1500000 microseconds become 1 second and 500000000 nanoseconds. A negative timeout leaves
    // this unused, as ppoll then gets a null limit.
    timespec limit{static_cast<time_t>(timeoutMicroseconds / 1000000), static_cast<long>(timeoutMicroseconds % 1000000) * 1000};
    int ready;
    do {
        ready = ::ppoll(&entry, 1, timeoutMicroseconds < 0 ? nullptr : &limit, nullptr);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return WaitResult::Failed;
    if (ready == 0) return WaitResult::TimedOut;
    if (entry.revents & POLLNVAL) return WaitResult::Failed;
    return WaitResult::Ready;  // an error or hang-up shows in the next call
}

WaitResult TcpSocket::WaitReadable(int64_t timeoutMicroseconds) const { return Wait(POLLIN, timeoutMicroseconds); }
WaitResult TcpSocket::WaitWritable(int64_t timeoutMicroseconds) const { return Wait(POLLOUT, timeoutMicroseconds); }
WaitResult TcpSocket::WaitReadableOrWritable(int64_t timeoutMicroseconds) const {
    return Wait(POLLIN | POLLOUT, timeoutMicroseconds);
}

int TcpSocket::Send(const void* bytes, int length) {
    ssize_t sent;
    do {
        // With MSG_NOSIGNAL a closed peer gives an EPIPE error instead of a SIGPIPE, which would
        // by default end the process.
        sent = ::send(fd_, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -1 : static_cast<int>(sent);
}

// Zero means the peer closed its side, for a nonzero length; -1 is an error, with errno still set.
int TcpSocket::Receive(void* bytes, int length) {
    ssize_t received;
    do {
        received = ::recv(fd_, bytes, static_cast<size_t>(length), 0);
    } while (received < 0 && errno == EINTR);
    return received < 0 ? -1 : static_cast<int>(received);
}

// The timeout applies to each wait, not to the whole transfer, so a slow peer can stretch the
// total well past it. On false, part of the bytes may already have been sent.
bool TcpSocket::SendAll(const void* bytes, int length, int timeoutMs) {
    const auto* at = static_cast<const char*>(bytes);
    while (length > 0) {
        if (WaitWritable(static_cast<int64_t>(timeoutMs) * 1000) != WaitResult::Ready) return false;
        const int sent = Send(at, length);
        if (sent <= 0) return false;
        at += sent;
        length -= sent;
    }
    return true;
}

bool TcpSocket::ReceiveExactly(void* bytes, int length, int timeoutMs) {
    auto* at = static_cast<char*>(bytes);
    while (length > 0) {
        if (WaitReadable(static_cast<int64_t>(timeoutMs) * 1000) != WaitResult::Ready) return false;
        const int received = Receive(at, length);
        // A peer that closes early ends the read here, with the bytes received so far left in the
        // buffer.
        if (received <= 0) return false;
        at += received;
        length -= received;
    }
    return true;
}

bool TcpListener::Listen(uint16_t port) {
    if (!socket_.Create()) return false;
    const int reuse = 1;
    ::setsockopt(socket_.Descriptor(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Bound to the loopback address, so only programs on this machine can connect.
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    local.sin_port = htons(port);
    if (::bind(socket_.Descriptor(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return false;
    if (::listen(socket_.Descriptor(), 16) != 0) return false;
    socklen_t length = sizeof local;
    // Port 0 lets the system choose a free port; the number actually bound is read back here.
    if (::getsockname(socket_.Descriptor(), reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
    port_ = ntohs(local.sin_port);
    return true;
}

TcpSocket TcpListener::Accept(int timeoutMs) {
    if (socket_.WaitReadable(static_cast<int64_t>(timeoutMs) * 1000) != WaitResult::Ready) return TcpSocket();
    const int fd = ::accept4(socket_.Descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
    return TcpSocket(fd);
}

}  // namespace platform
