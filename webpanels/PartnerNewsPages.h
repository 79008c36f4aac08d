#pragma once
// The partner news site's rearranged news pages: the built-in news page of
// the web panes and the news strip's two pages, and how a browser that has
// shown one as delivered shows it restored.
#include <string>

#include "common/NewsPageOrder.h"
#include "platform/web/WebBrowser.h"

// The page's address on the site of server.ini [WEB SITES] PartnerNews;
// empty when no site is set.
std::string PartnerNewsAddress(const char* path);
// True when `address` is the built-in news page (letter case aside).
bool IsBuiltInNewsPage(const std::string& address);
// Reads the page at `address` again, restores its rearranged head and shows
// it in `browser` as a page of that address. False, and the browser keeps
// the page as delivered, when it cannot be read.
bool ShowRestoredNewsPage(platform::web::WebBrowser& browser, const std::string& address);
