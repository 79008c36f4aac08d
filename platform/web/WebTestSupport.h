#pragma once
// For tests of web pages: what a browser shows, waited for.
#include <string>

#include "platform/web/WebBrowser.h"

namespace platform::web {

// What the browser shows (GBK) once `expected` is in it, or the last text
// seen when `limitMs` passed first.
std::string PlainTextOnceItShows(const WebBrowser& browser, const std::string& expected, int limitMs = 30000);

}  // namespace platform::web
