/*
 * Reads a news page from its site a second time, puts its rearranged head back in order and hands
 * the markup to a browser. The job does the reading and leaves the text in its result's payload,
 * where ShowRestoredNewsPage later finds it. A result without a payload means failure, and the
 * browser is then left alone.
 */
#include "webpanels/PartnerNewsPages.h"

#include <algorithm>
#include <cctype>
#include <memory>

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
    // With no site set the page is empty, and the first test keeps an empty address from matching
    // it.
    return !page.empty() && Lowered(page) == Lowered(address);
}

CWindowWorker::Job RestoredNewsPageJob(const std::string& address) {
    // The address is captured by value, since the job may run after the caller's string is gone.
    return [address](const std::atomic<bool>& cancelled) {
        // NOTE: the browser holds the page as parsed, not as sent, so the
        // sent bytes are read once more from the site.
        HttpSessionOptions options;
        options.userAgent = "deva";
        options.connectTimeoutMs = kConnectTimeoutMs;
        options.totalTimeoutMs = kNewsPageTotalMs;
        options.cancelled = &cancelled;
        std::string page;
        bool tooLong = false;
        const HttpReply reply = CHttpSession(options).Get(address, [&page, &tooLong](std::string_view piece) {
            // The piece that would pass the limit is not added, and tooLong makes the page be
            // rejected below even with status 200.
            if (page.size() + piece.size() > kNewsPageMaxBytes) return !(tooLong = true);
            page.append(piece);
            return true;
        });
        CWindowWorker::Result result;
        if (reply.status != 200 || tooLong || page.size() < kNewsRearrangedBytes) {
            WriteLogString("ShowRestoredNewsPage: 新闻页面未能还原 " + address + (tooLong ? " (页面过大)" : ""));
            return result;
        }
        // The head is put back on the bytes as sent, before the conversion, because UTF-8 changes
        // how many bytes a character takes.
        RestoreNewsPage(page);
        result.payload = platform::ui::Payload(std::make_unique<std::string>(
            IsGbkCharset(reply.Header("content-type")) ? platform::GbkToUtf8(page) : page));
        return result;
    };
}

bool ShowRestoredNewsPage(platform::web::WebBrowser& browser, const std::string& address,
                          const platform::ui::Payload& restored) {
    const std::string* html = restored.As<std::string>();
    return html && browser.LoadHtml(*html, address);
}
