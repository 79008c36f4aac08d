// The test peer refuses what the real service would: the peer is what the
// plug-in's requests are checked against, so its checks are checked here.
#include <gtest/gtest.h>
#include <curl/curl.h>

#include <cstring>
#include <ctime>
#include <string>

#include "plugin/model/RequestUrls.h"
#include "testing/TradingServicePeer.h"

namespace {
using namespace plugin;

// libcurl may hand over a response in several pieces, so each one is appended. Returning a count
// other than the one given would make it abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

std::string Get(const std::string& url) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    // Blocks until the transfer ends or the five seconds are over, so `body` outlives the pointer
    // the callback writes through.
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return body;
}

// Changes the first match only, and returns the text as it was when there is none.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(TradingServicePeer, RefusesRequestsThatAreNotAsTheServiceReadsThem) {
    constexpr int64_t kLoginCode = 55;
    TradingSymbol gold;
    gold.showcode = "XAUUSD";
    gold.mtName = "GC1";
    CTradingServicePeer peer("vorns", kLoginCode, {gold});
    ASSERT_TRUE(peer.Start());
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Builds a request with the plug-in's own composer, so the unedited URL is one the peer has to
    // accept. `type` becomes the path in hex, 0x1140 giving "/api/1140?", and one `local` time
    // serves all the URLs.
    auto url = [&](int64_t type, const char* signWord = "vorns") {
        tagRequestParam p;
        p.type = type;
        p.loginCode = kLoginCode;
        p.account = CTradingServicePeer::kAccount;
        p.raceNo = CTradingServicePeer::kRaceNo;
        std::strcpy(p.symbol, "XAUUSD");
        char path[16];
        std::snprintf(path, sizeof path, "/api/%x?", static_cast<unsigned>(type));
        return ComposeRequestUrls(p, peer.BaseUrl(), path, signWord, local).front();
    };
    // Each refused case departs from a composed request in one respect. The text edits come after
    // signing, yet the expected fault names the edited part and not the signature. An empty fault
    // means the request is accepted.
    struct Case {
        const char* name;
        std::string url;
        const char* fault;
    } cases[] = {
        {"as written", url(0x1140), ""},
        {"key case of another request", Replace(url(0x1140), "code=0&", "code=0&zjstopPrice=1&"),
         "keys of no form of the request"},
        {"other word", url(0x1070, "other"), "bad signature"},
        {"no tail", url(0x1070).substr(0, url(0x1070).find("interfaceTimep")), "no interfaceTimep"},
        {"other login code", Replace(url(0x1020), "loginCode=55", "loginCode=56"), "bad login code"},
        {"other account", Replace(url(0x1010), "account=", "account=1"), "bad account"},
        {"unknown symbol", Replace(url(0x1120), "XAUUSD", "XAGUSD"), "unknown symbol"},
        {"race list status", Replace(url(0x1030), "status=1", "status=2"), "bad status"},
        {"unknown type", Replace(url(0x1010), "/api/1010", "/api/1050"), "unknown request type"},
    };
    for (const Case& c : cases) {
        std::string body = Get(c.url);
        ASSERT_FALSE(peer.Requests().empty()) << c.name;
        // Get has returned by now and requests go out one at a time, so the last entry belongs to
        // this case.
        EXPECT_EQ(peer.Requests().back().fault, c.fault) << c.name;
        if (*c.fault) {
            EXPECT_EQ(body, "{\"status\":-99}") << c.name;
        }
    }
}

}  // namespace
