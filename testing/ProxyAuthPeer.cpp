/*
 * Reduces the user name and password to one expected header value, then checks requests against it
 * in a callback given to the HTTP peer. Credentials are compared before the path is looked at, so
 * a refused client learns nothing about which files exist. The file map and the refusal count
 * share one mutex, so files can be added or the count read while requests are being answered.
 */
#include "testing/ProxyAuthPeer.h"

#include <utility>

std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // The cast to uint8_t keeps bytes from 0x80 up from being sign-extended over the rest of
        // the group. A lone "M" (0x4D) gives the group 0x4D0000 and so "TQ==".
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

CProxyAuthPeer::CProxyAuthPeer(std::string user, std::string password)
    : m_strCredentials("Basic " + Base64(user + ":" + password)),
      m_Http([this](const HttpPeerRequest& request) { return Answer(request); }) {}

void CProxyAuthPeer::Serve(const std::string& path, std::string bytes) {
    std::lock_guard lock(m_Lock);
    m_Files[path] = std::move(bytes);
}

int CProxyAuthPeer::Refused() const {
    std::lock_guard lock(m_Lock);
    return m_nRefused;
}

HttpPeerResponse CProxyAuthPeer::Answer(const HttpPeerRequest& request) {
    HttpPeerResponse response;
    const auto given = request.headers.find("proxy-authorization");
    std::lock_guard lock(m_Lock);
    if (given == request.headers.end() || given->second != m_strCredentials) {
        ++m_nRefused;
        response.status = 407;
        response.headers.emplace_back("Proxy-Authenticate", "Basic realm=\"proxy\"");
        return response;
    }
    // A proxy's request names the whole address: the path follows the host.
    std::string path = request.path;
    if (const size_t scheme = path.find("://"); scheme != std::string::npos) {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    const auto file = m_Files.find(path);
    if (file == m_Files.end()) {
        response.status = 404;
        return response;
    }
    response.body = file->second;
    return response;
}
