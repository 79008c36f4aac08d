/*
 * One thread accepts connections and gives each a thread of its own, which reads the request,
 * records it, asks the handler and sends the reply in the way the response asks for. The lock
 * guards the lists of connections and requests, which these threads share with the caller. The
 * stop flag is polled by the accept loop, the silent connections and the drips, so the destructor
 * can join them all. The free functions at the side decode forms and build the digests and dates
 * that handlers need.
 */
#include "testing/HttpPeer.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/MD5.h"
#include "common/TextTrim.h"

namespace {

// The longest wait before the accept loop or a silent connection looks at the stop flag again.
constexpr int kPollMs = 10;
// Checked before each read, so a head may pass it by up to one buffer.
constexpr size_t kHeadLimit = 65536;
constexpr int kReceiveWaitMs = 2000;

const char* ReasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

std::string Lower(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A header value: blanks and tabs before it, and a line end too after it.
std::string HeaderValue(std::string_view text) { return std::string(TrimRight(TrimLeft(text, " \t"), " \t\r")); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it stays as it is: "%41+b" gives "A b", while "100%" is
// unchanged.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Reads the head and the body the head announces; false on a broken request.
bool ReadRequest(platform::TcpSocket& client, HttpPeerRequest& request) {
    std::string data;
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        // The wait starts anew for each chunk, so it bounds the pauses of a client and not the
        // whole head.
        if (data.size() > kHeadLimit || client.WaitReadable(kReceiveWaitMs * 1000) != platform::WaitResult::Ready)
            return false;
        char buffer[4096];
        const int count = client.Receive(buffer, sizeof buffer);
        if (count <= 0) return false;
        data.append(buffer, count);
    }
    const size_t lineEnd = data.find("\r\n");
    const std::string line = data.substr(0, lineEnd);
    const size_t firstBlank = line.find(' ');
    // Without a first blank the start position wraps round to 0, which does no harm: the check
    // below then turns the request down.
    const size_t secondBlank = line.find(' ', firstBlank + 1);
    if (firstBlank == std::string::npos || secondBlank == std::string::npos) return false;
    request.method = line.substr(0, firstBlank);
    const std::string target = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    const size_t question = target.find('?');
    request.path = target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : target.substr(question + 1);
    size_t at = lineEnd + 2;
    // The last header's line end is the first half of the blank-line mark, so the search finds it
    // at headEnd and the loop ends there. A line without a colon is skipped, and a repeated name
    // keeps its last value.
    while (at < headEnd) {
        const size_t end = data.find("\r\n", at);
        const std::string header = data.substr(at, end - at);
        const size_t colon = header.find(':');
        if (colon != std::string::npos) request.headers[Lower(header.substr(0, colon))] = HeaderValue(header.substr(colon + 1));
        at = end + 2;
    }
    // The reads above may have taken part of the body along with the head.
    request.body = data.substr(headEnd + 4);
    const auto length = request.headers.find("content-length");
    // A missing or non-numeric length counts as 0. With 100 announced and 30 bytes already here,
    // the 70 still due are read below.
    const size_t wanted = length == request.headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
    if (wanted > request.body.size()) {
        std::string rest(wanted - request.body.size(), '\0');
        if (!client.ReceiveExactly(rest.data(), static_cast<int>(rest.size()), kReceiveWaitMs)) return false;
        request.body += rest;
    }
    return true;
}

}  // namespace

std::map<std::string, std::string> DecodeFormFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    size_t at = 0;
    // Runs once more when `at` equals the size, for an empty body or after a closing '&'; that
    // empty pair is skipped. Pairs are split before they are decoded, so a "%26" inside a value
    // does not part it. "a=1&b" gives "1" for a and an empty text for b.
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (!pair.empty())
            fields[PercentDecode(pair.substr(0, equals))] =
                equals == std::string::npos ? std::string() : PercentDecode(pair.substr(equals + 1));
        at = end + 1;
    }
    return fields;
}

std::string Md5Hex(const std::string& text) {
    CMD5 md5;
    md5.AddData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    MessageDigestBytes digest{};
    md5.FinalDigest(digest);
    std::string hex;
    char pair[3];
    for (uint8_t byte : digest) {
        // The leading zero keeps two digits a byte: 10 becomes "0a".
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::string HttpDate(int64_t epochSeconds) {
    // HTTP dates carry English names, so they come from tables and not from the locale. The order
    // follows tm_wday and tm_mon, which count from Sunday and January as 0.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t when = static_cast<time_t>(epochSeconds);
    tm utc{};
    // The reentrant form, since handlers may ask for dates on several threads at once.
    gmtime_r(&when, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

CHttpPeer::CHttpPeer(Handler handler) : m_Handler(std::move(handler)) {}

// The order matters. The accept thread is joined first, so no connection can be added afterwards.
// The list is then swapped out and joined without the lock, because a connection thread takes that
// lock to record its request and would otherwise never finish. A handler that blocks also holds up
// this destructor.
CHttpPeer::~CHttpPeer() {
    m_bStopping = true;
    if (m_Thread.joinable()) m_Thread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard guard(m_Lock);
        connections.swap(m_Connections);
    }
    for (std::thread& connection : connections) connection.join();
}

bool CHttpPeer::Start(uint16_t port) {
    if (!m_Listener.Listen(port)) return false;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

std::vector<HttpPeerRequest> CHttpPeer::Requests() const {
    std::lock_guard guard(m_Lock);
    return m_Requests;
}

void CHttpPeer::Serve() {
    while (!Stopping()) {
        platform::TcpSocket client = m_Listener.Accept(kPollMs);
        if (!client.IsOpen()) continue;
        std::lock_guard guard(m_Lock);
        // Finished threads stay in the list until the destructor joins them. The lambda is mutable
        // because it moves its captured socket on into Answer.
        m_Connections.emplace_back([this, socket = std::move(client)]() mutable { Answer(std::move(socket)); });
    }
}

void CHttpPeer::Answer(platform::TcpSocket client) {
    HttpPeerRequest request;
    if (!ReadRequest(client, request)) return;
    {
        // Recorded before the handler runs, so a request that gets silence or a closed connection
        // is listed too; one that could not be read is not.
        std::lock_guard guard(m_Lock);
        m_Requests.push_back(request);
    }
    // Called without the lock and perhaps on several threads at once: a handler must guard its own
    // state.
    const HttpPeerResponse response = m_Handler(request);
    if (response.behaviour == HttpPeerResponse::Behaviour::CloseAtOnce) return;
    if (response.behaviour == HttpPeerResponse::Behaviour::Silent) {
        while (!Stopping()) {
            // What the client still sends is read and dropped; a failed read or the end of its
            // stream ends the silence early.
            if (client.WaitReadable(kPollMs * 1000) == platform::WaitResult::Ready) {
                char byte;
                if (client.Receive(&byte, 1) <= 0) return;
            }
        }
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonOf(response.status) + "\r\n";
    // A length set by the handler wins, whatever its case, so a reply can announce another length
    // than its body has.
    bool hasLength = false;
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
        if (Lower(name) == "content-length") hasLength = true;
    }
    if (!hasLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // HEAD gets the length the body would have, but no body, and is never dripped.
    if (response.dripGapMs <= 0 || request.method == "HEAD") {
        const std::string whole = request.method == "HEAD" ? head : head + response.body;
        client.SendAll(whole.data(), static_cast<int>(whole.size()), kReceiveWaitMs);
        return;
    }
    if (!client.SendAll(head.data(), static_cast<int>(head.size()), kReceiveWaitMs)) return;
    // The wait for the client doubles as the gap and comes before the first byte too: 5 bytes at
    // 20 ms take about 100 ms. Further bytes from the client end the drip as well.
    for (const char byte : response.body) {
        // A closed client shows as readable (its end of the stream): the drip ends with it.
        if (Stopping() || client.WaitReadable(int64_t{response.dripGapMs} * 1000) == platform::WaitResult::Ready)
            return;
        if (!client.SendAll(&byte, 1, kReceiveWaitMs)) return;
        ++m_nBytesDripped;
    }
}
