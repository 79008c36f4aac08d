#pragma once
// The partner news site's rearranged news pages: the built-in news page of
// the web panes and the news strip's two pages, and how a browser that has
// shown one as delivered shows it restored.
#include <string>

#include "common/NewsPageOrder.h"
#include "platform/web/WebBrowser.h"
#include "webpanels/WindowWorker.h"

// The page's address on the site of server.ini [WEB SITES] PartnerNews;
// empty when no site is set.
std::string PartnerNewsAddress(const char* path);
// True when `address` is the built-in news page (letter case aside).
bool IsBuiltInNewsPage(const std::string& address);
// What a restore may take: a page longer or slower is shown as delivered.
inline constexpr int64_t kNewsPageTotalMs = 20000;
inline constexpr size_t kNewsPageMaxBytes = 1 << 20;

// The job that reads the page at `address` again, bounded in time and size,
// and restores its rearranged head: its payload the restored markup
// (UTF-8), none when the page could not be read whole.
CWindowWorker::Job RestoredNewsPageJob(const std::string& address);
// Shows the restored markup the job posted in `browser` as a page of
// `address`; false, and the browser keeps the page as delivered, without it.
bool ShowRestoredNewsPage(platform::web::WebBrowser& browser, const std::string& address,
                          const platform::ui::Payload& restored);
