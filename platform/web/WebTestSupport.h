#pragma once
// For tests of web pages: what a browser shows, waited for.
#include <string>

#include "platform/web/WebBrowser.h"

namespace platform::web {

// What the browser shows (GBK) once `expected` is in it, or the last text
// seen when `limitMs` passed first.
std::string PlainTextOnceItShows(const WebBrowser& browser, const std::string& expected, int limitMs = 30000);
// True once the page the browser shows has painted, false when `limitMs`
// passed first. NOTE: until a new page's first paint the engine drops the
// presses and keys sent to it (a person cannot aim at a page not yet seen);
// only pointer moves go through. A test presses only after this.
bool WaitUntilPagePainted(const WebBrowser& browser, int limitMs = 30000);

}  // namespace platform::web
