/*
 * Runs each HTTP request of a session as one blocking libcurl transfer and turns its outcome into
 * an HttpReply. Head, Get and Post differ only in the RequestShape they hand to Perform, which
 * makes a fresh handle, applies the session's options and proxy, and runs it. While it runs,
 * libcurl calls OnHeader, OnBody and OnProgress, which share one Transfer on Perform's stack.
 * Proxy and credentials belong to the session and count from its next request; the host routes are
 * process-wide and take the place of any proxy.
 */
#include "account/HttpSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "common/TextTrim.h"

namespace {

struct HostRoutes {
    std::mutex lock;
    std::vector<std::string> routes;
};

HostRoutes& Routes() {
    static HostRoutes routes;
    return routes;
}

// The static's initialiser runs once even when several threads construct sessions together;
// libcurl wants this done before the first easy handle is made.
void EnsureCurl() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// Borrowed pointers, valid only while Perform runs. A null sink means that the body is collected
// in the reply; maxBodyBytes counts only then.
struct Transfer {
    CURL* handle = nullptr;
    HttpReply* reply = nullptr;
    const std::function<bool(std::string_view)>* sink = nullptr;
    size_t maxBodyBytes = 0;
    const std::atomic<bool>* cancelled = nullptr;
};

// The cast is needed: std::tolower is undefined for a negative char, which a byte above 127 can
// be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// libcurl passes one header line per call. The split is at the first colon, so "ETag: a:b" is kept
// as "etag" with the value "a:b"; a repeated name keeps its last value.
size_t OnHeader(char* bytes, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const std::string_view line(bytes, size * count);
    // A status line opens a new block of headers, for example after an interim 100 answer, so only
    // the last block's headers remain.
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->reply->headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        transfer->reply->headers[Lower(std::string(line.substr(0, colon)))] = std::string(Trim(line.substr(colon + 1), kTrimWhiteSpace));
    }
    return size * count;
}

size_t OnBody(char* bytes, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const size_t length = size * count;
    long status = 0;
    curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
    if (transfer->sink) {
        // The body of another status is reported as taken but dropped, so the transfer ends
        // normally and the caller sees the status, such as the 407 that HttpGetFile waits for.
        if (status != 200) return length;
        if (!(*transfer->sink)(std::string_view(bytes, length))) {
            transfer->reply->stoppedBySink = true;
            // Taking fewer bytes than came makes libcurl end with CURLE_WRITE_ERROR; stoppedBySink
            // lets Perform tell this stop from a failure.
            return 0;
        }
        return length;
    }
    std::string& body = transfer->reply->body;
    // With a limit of 10, 8 bytes held and a piece of 4, 12 > 10 stops the transfer: the 8 bytes
    // stay and the piece is dropped whole.
    if (transfer->maxBodyBytes && body.size() + length > transfer->maxBodyBytes) {
        transfer->reply->stoppedBySink = true;
        return 0;
    }
    body.append(bytes, length);
    return length;
}

// A non-zero result aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which Perform turns into a
// status of 0.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(context);
    return transfer->cancelled && *transfer->cancelled ? 1 : 0;
}

struct HandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// The map is searched as given, so a name with capitals finds nothing. A missing header and an
// empty one both give an empty string.
std::string HttpReply::Header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

CHttpSession::CHttpSession(HttpSessionOptions options) : options_(std::move(options)) { EnsureCurl(); }

// "host" and 8080 become "host:8080". A refused pair leaves the proxy set earlier in force.
bool CHttpSession::SetProxy(const std::string& address, int port) {
    if (address.empty() || port <= 0 || port > 65535) return false;
    proxy_ = address + ":" + std::to_string(port);
    return true;
}

// Each value is cut to 255 bytes. Perform uses them only with a named proxy and a non-empty user.
void CHttpSession::SetProxyCredentials(const std::string& user, const std::string& password) {
    proxyUser_ = user.substr(0, 255);
    proxyPassword_ = password.substr(0, 255);
}

namespace {

enum class Method { Head, Get, Post };

// Only borrows what the caller passed; this holds because Perform returns after the transfer has
// ended.
struct RequestShape {
    Method method;
    std::string_view body;
    const std::vector<std::string>* headers;
    const std::function<bool(std::string_view)>* sink;
    size_t maxBodyBytes;
};

}  // namespace

static HttpReply Perform(const HttpSessionOptions& options, const std::string& proxy, const std::string& proxyUser,
                         const std::string& proxyPassword, const std::string& url, const RequestShape& shape) {
    HttpReply reply;
    std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
    if (!handle) {
        reply.error = "no handle";
        return reply;
    }
    CURL* curl = handle.get();
    Transfer transfer{curl, &reply, shape.sink, shape.maxBodyBytes, options.cancelled};
    curl_slist* rawHeaders = curl_slist_append(nullptr, "Cache-Control: no-cache");
    rawHeaders = curl_slist_append(rawHeaders, "Pragma: no-cache");
    if (shape.headers)
        for (const std::string& header : *shape.headers) rawHeaders = curl_slist_append(rawHeaders, header.c_str());
    // libcurl keeps the pointer to a list and does not copy it, so the owner must outlive
    // curl_easy_perform; the same goes for the routes below.
    std::unique_ptr<curl_slist, ListDeleter> headers(rawHeaders);

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    // At least 1, because libcurl reads 0 as its own default connect time-out.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<int64_t>(options.connectTimeoutMs, 1)));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Under 1 byte a second for this many seconds ends the transfer. The option takes whole
    // seconds, so 30001 ms rounds up to 31; 0 would switch the check off, hence at least 1.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<int64_t>((options.receiveTimeoutMs + 999) / 1000, 1)));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls OnProgress only when this is 0; without it cancelling would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (options.http10) curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_slist* rawRoutes = nullptr;
    for (const std::string& route : HostRoutesForTests()) rawRoutes = curl_slist_append(rawRoutes, route.c_str());
    std::unique_ptr<curl_slist, ListDeleter> routes(rawRoutes);
    if (routes) {
        curl_easy_setopt(curl, CURLOPT_CONNECT_TO, routes.get());
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    } else if (!proxy.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        // An empty list overrides the environment's no_proxy, so that every host goes through the
        // named proxy.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
        if (!proxyUser.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
        }
    } else {
        // The system's proxy settings (the environment's), but the loopback
        // peers are never reached through a proxy.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1");
    }
    if (options.totalTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    switch (shape.method) {
    case Method::Head: curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); break;
    case Method::Get: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    case Method::Post:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body, and a string_view need not end in a zero byte, so the
        // size is given explicitly.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, shape.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(shape.body.size()));
        // A form's reply is short: the whole exchange gets one bound, so a
        // service that accepts and never answers ends the call in time.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::max<int64_t>(options.connectTimeoutMs + options.receiveTimeoutMs, 1)));
        break;
    }

    CURLcode code = CURLE_OK;
    // Only a refused connection is tried again: no request was sent yet, so a Post is not repeated
    // and the sink has seen nothing. With connectRetries at 2 there are up to three attempts.
    for (int attempt = 0;; ++attempt) {
        reply.headers.clear();
        reply.body.clear();
        code = curl_easy_perform(curl);
        if (code != CURLE_COULDNT_CONNECT || attempt >= options.connectRetries) break;
        if (options.cancelled && *options.cancelled) break;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A transfer cut short by a failure is no answer, whatever came before;
    // one the sink stopped keeps its status.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && reply.stoppedBySink)) {
        reply.error = curl_easy_strerror(code);
        status = 0;
    }
    // A 200 can therefore come with a body that was stopped midway; the caller has to check that
    // too, as HttpGetFile does with its own flag.
    reply.status = status;
    return reply;
}

HttpReply CHttpSession::Head(const std::string& url) const {
    return Perform(options_, proxy_, proxyUser_, proxyPassword_, url, {Method::Head, {}, nullptr, nullptr, 0});
}

HttpReply CHttpSession::Get(const std::string& url, const std::function<bool(std::string_view)>& sink) const {
    return Perform(options_, proxy_, proxyUser_, proxyPassword_, url, {Method::Get, {}, nullptr, &sink, 0});
}

HttpReply CHttpSession::Post(const std::string& url, std::string_view body, const std::vector<std::string>& headers,
                             size_t maxBodyBytes) const {
    return Perform(options_, proxy_, proxyUser_, proxyPassword_, url,
                   {Method::Post, body, &headers, nullptr, maxBodyBytes});
}

void SetHostRoutesForTests(std::vector<std::string> routes) {
    std::lock_guard guard(Routes().lock);
    Routes().routes = std::move(routes);
}

// Returns a copy made under the lock, so a request can walk it while another thread sets new
// routes.
std::vector<std::string> HostRoutesForTests() {
    std::lock_guard guard(Routes().lock);
    return Routes().routes;
}
