#include "webpanels/PartnerNewsPages.h"

#include <algorithm>
#include <cctype>

#include "account/HttpSession.h"
#include "common/LogWriters.h"
#include "common/NewsPageOrder.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace {

constexpr int64_t kConnectTimeoutMs = 1000;

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsGbkCharset(const std::string& contentType) {
    const std::string type = Lowered(contentType);
    return type.find("charset=gb") != std::string::npos;
}

}  // namespace

std::string PartnerNewsAddress(const char* path) {
    const std::string host = platform::ProfileGetString("server.ini", "WEB SITES", "PartnerNews", "", 256);
    return host.empty() ? std::string() : "http://" + host + path;
}

bool IsBuiltInNewsPage(const std::string& address) {
    const std::string page = PartnerNewsAddress(kBreakingNewsPath);
    return !page.empty() && Lowered(page) == Lowered(address);
}

bool ShowRestoredNewsPage(platform::web::WebBrowser& browser, const std::string& address) {
    // NOTE: the browser holds the page as parsed, not as sent, so the sent
    // bytes are read once more from the site.
    HttpSessionOptions options;
    options.userAgent = "deva";
    options.connectTimeoutMs = kConnectTimeoutMs;
    std::string page;
    const HttpReply reply = CHttpSession(options).Get(address, [&page](std::string_view piece) {
        page.append(piece);
        return true;
    });
    if (reply.status != 200 || page.size() < kNewsRearrangedBytes) {
        WriteLogString("ShowRestoredNewsPage: 新闻页面未能还原 " + address);
        return false;
    }
    RestoreNewsPage(page);
    return browser.LoadHtml(IsGbkCharset(reply.Header("content-type")) ? platform::GbkToUtf8(page) : page, address);
}
