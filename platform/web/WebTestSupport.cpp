/*
 * Polls a browser's page for tests. Each round sends one question to the page, runs the event loop
 * until the answer comes back, and then judges it; rounds repeat until one passes or the time is
 * up.
 */
#include "platform/web/WebTestSupport.h"

#include <memory>

#include "platform/ui/TestSupport.h"
#include "platform/web/WebEngineViews.h"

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

bool WaitUntilPagePainted(const WebBrowser& browser, int limitMs) {
    // Without the engine's view AskPage asks nothing, so no answer could come and waiting would
    // only use up the limit.
    if (!ShowsEngineView(browser)) return false;
    // The answer may come after the wait is over: it lands in state it shares.
    struct Answer {
        bool given = false;
        bool painted = false;
    };
    return platform::ui::ProcessEventsUntil(
        [&] {
            // A new Answer for each round keeps a late reply to an earlier question from counting
            // as this round's.
            auto answer = std::make_shared<Answer>();
            AskPage(browser, "performance.getEntriesByType('paint').length > 0", [answer](bool painted) {
                answer->painted = painted;
                answer->given = true;
            });
            platform::ui::ProcessEventsUntil([&] { return answer->given; }, limitMs);
            return answer->painted;
        },
        limitMs);
}

}  // namespace platform::web
