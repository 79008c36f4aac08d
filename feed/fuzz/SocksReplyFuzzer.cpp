// libFuzzer target over the proxy's replies: the first byte picks SOCKS4 or
// SOCKS5, offered credentials and the user-name request's version; the rest
// is everything the proxy sends before it closes.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "feed/ProxySocket.h"

namespace {

// Far below a local socket's buffer, so the whole reply is written before
// the handshake reads it.
constexpr size_t kLongestReply = 4096;

bool KnownStatus(int status) {
    return status == kProxyUnrecognizedReply || (status >= kProxyNoConnection && status <= kProxyConnected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kLongestReply + 1) return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
    platform::TcpSocket terminal(ends[0]);
    platform::TcpSocket proxy(ends[1]);
    if (size > 1 && proxy.Send(data + 1, static_cast<int>(size - 1)) != static_cast<int>(size - 1)) std::abort();
    ::shutdown(proxy.Descriptor(), SHUT_WR);

    PROXY_SETTINGS settings;
    settings.socks4 = data[0] & 1;
    settings.credentials = (data[0] >> 1) & 1;
    std::strcpy(settings.userName, "user");
    std::strcpy(settings.password, "secret");
    settings.userNameLength = 4;
    settings.passwordLength = 6;
    settings.targetAddress = 0x0100007F;
    settings.targetPort = 7709;
    CProxySocket socks;
    socks.SetTimeout(100);
    if (data[0] & 4) socks.ToggleAuthVersion();
    const int status = socks.ProxyHandshake(terminal, settings);
    if (!KnownStatus(status)) std::abort();
    if (std::memchr(settings.replyText, '\0', sizeof settings.replyText) == nullptr) std::abort();
    return 0;
}
