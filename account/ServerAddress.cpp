/*
 * Turns a server's host name into an IPv4 address while keeping its port, and recognises loopback
 * hosts. Both functions work on the text first, and only a host name that is not already dotted
 * costs a blocking lookup.
 */
#include "account/ServerAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "common/LogWriters.h"
#include "platform/TcpSocket.h"

namespace {
constexpr size_t kHostLimit = 127;
}

std::string ResolveServerAddress(const std::string& address) {
    const size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return address;
    const std::string host = address.substr(0, colon);
    const std::string port = address.substr(colon + 1);
    if (platform::IsDottedIPv4(host)) return address;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A host longer than the limit skips the lookup and ends in the same log entry and empty
    // result as a failed one.
    if (host.size() <= kHostLimit && ::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found) {
        char dotted[INET_ADDRSTRLEN] = {};
        // The cast holds because the hints ask for AF_INET results only.
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        ::inet_ntop(AF_INET, &ipv4->sin_addr, dotted, sizeof dotted);
        ::freeaddrinfo(found);
        return std::string(dotted) + ":" + port;
    }
    if (found) ::freeaddrinfo(found);
    WriteDownLoadLog("历史服务器的IP或域名错误!");
    return {};
}

bool IsLoopbackHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1") return true;
    // The dotted test comes first, so a name such as "127.example" is not taken for loopback.
    return platform::IsDottedIPv4(std::string(host)) && host.substr(0, 4) == "127.";
}
