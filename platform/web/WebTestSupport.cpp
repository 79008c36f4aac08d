#include "platform/web/WebTestSupport.h"

#include "platform/ui/TestSupport.h"

namespace platform::web {

std::string PlainTextOnceItShows(const WebBrowser& browser, const std::string& expected, int limitMs) {
    std::string text;
    platform::ui::ProcessEventsUntil(
        [&] {
            bool answered = false;
            browser.RequestPlainText([&](const std::string& shown) {
                text = shown;
                answered = true;
            });
            platform::ui::ProcessEventsUntil([&] { return answered; }, limitMs);
            return text.find(expected) != std::string::npos;
        },
        limitMs);
    return text;
}

}  // namespace platform::web
