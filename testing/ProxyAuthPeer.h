#pragma once
// An HTTP proxy for tests and the demo provider that asks for a user name
// and password: a request without the right Basic proxy credentials gets
// 407, one with them gets the file it names (404 for any other).
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/HttpPeer.h"

class CProxyAuthPeer {
public:
    CProxyAuthPeer(std::string user, std::string password);
    bool Start() { return m_Http.Start(); }
    uint16_t Port() const { return m_Http.Port(); }
    // The file a request for any host's `path` (such as "/NEWS/1.N") gets.
    void Serve(const std::string& path, std::string bytes);
    std::vector<HttpPeerRequest> Requests() const { return m_Http.Requests(); }
    // The requests answered 407.
    int Refused() const;

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request);

    std::string m_strCredentials;  // the whole Proxy-Authorization value
    mutable std::mutex m_Lock;
    std::map<std::string, std::string> m_Files;
    int m_nRefused = 0;
    CHttpPeer m_Http;
};

std::string Base64(const std::string& bytes);
