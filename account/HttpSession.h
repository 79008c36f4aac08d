#pragma once
// One HTTP client session on libcurl, standing in for an internet session of
// the login: its time-outs, connect retries, proxy and user agent hold for
// every request made through it. Every request bypasses caches. A request
// never throws; a transport failure is a status of 0 with the error text.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct HttpSessionOptions {
    std::string userAgent;
    int64_t connectTimeoutMs = 10000;
    // The longest time without any received byte.
    int64_t receiveTimeoutMs = 30000;
    // The longest time a whole GET may take, however its bytes trickle in;
    // 0 for no bound.
    int64_t totalTimeoutMs = 0;
    int connectRetries = 0;
    bool http10 = false;
    // Set from another thread, ends a running transfer at once.
    const std::atomic<bool>* cancelled = nullptr;  // Not owned.
};

struct HttpReply {
    long status = 0;  // 0: no answer
    std::string error;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
    // Set when the body sink asked to stop.
    bool stoppedBySink = false;

    std::string Header(const std::string& lowerCaseName) const;
};

class CHttpSession {
public:
    explicit CHttpSession(HttpSessionOptions options = {});

    // A named proxy "host:port" for every request; false when it is unusable.
    bool SetProxy(const std::string& address, int port);
    void SetProxyCredentials(const std::string& user, const std::string& password);

    // Status and headers only: no body is read.
    HttpReply Head(const std::string& url) const;
    // The body goes to `sink` in pieces, only while the status is 200;
    // returning false stops the transfer.
    HttpReply Get(const std::string& url, const std::function<bool(std::string_view piece)>& sink) const;
    // The whole body in the reply (at most maxBodyBytes; 0 for no limit).
    HttpReply Post(const std::string& url, std::string_view body, const std::vector<std::string>& headers,
                   size_t maxBodyBytes = 0) const;

private:
    HttpSessionOptions options_;
    std::string proxy_;
    std::string proxyUser_;
    std::string proxyPassword_;
};

// Tests give the name of another host the address of a loopback peer, as a
// hosts file would, for every session: entries "host:port:127.0.0.1:peerPort".
void SetHostRoutesForTests(std::vector<std::string> routes);
std::vector<std::string> HostRoutesForTests();
