/*
 * Runs real pages in an embedded browser and checks what they may load, call, open and receive as
 * keys. All but the address check share a fixture that hosts one browser in a window and records
 * two streams: finished loads and calls arriving from page scripts. A test usually shows markup
 * whose script writes its findings into the body, then reads that text back. Loads, texts and
 * calls arrive through the event loop, so a test waits for each before judging it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWebEngineView>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/WebTestSupport.h"

using namespace platform::ui;
using platform::web::WebBrowser;

namespace {

// Nothing listens there: the pages come from LoadHtml, and a load of the
// address itself fails at once.
constexpr const char* kBase = "http://127.0.0.1:9/";

// One browser in a shown window, with what its loads and the page's
// external calls reported.
class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        platform::web::SetExternalCalls(
            {"KVLAPI_REGISTER", "KVLAPI_LOGIN"}, [this](const std::string& name) { calls.push_back(name); },
            [](const std::string& address) { return address.rfind(kBase, 0) == 0; });
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 400, 300}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(browser.Create(&host, Rect{0, 0, 400, 300}, WS_CHILD | WS_VISIBLE, 1001));
        browser.SetLoadHandler([this](const std::string& address, bool loaded) { loads.push_back({address, loaded}); });
    }
    void TearDown() override {
        // The handler holds the fixture's pointer, so it is cleared before the fixture goes. A
        // call still queued looks the handler up when it runs and then finds none.
        platform::web::SetExternalCalls({}, nullptr, nullptr);
        browser.Destroy();
        host.Destroy();
    }

    // Loads the markup as a page of `base` and waits for its load to end.
    void Show(const std::string& html, const char* base = kBase) {
        // Counting first keeps an earlier load's report from ending this wait. A failed load
        // counts as an end too, and a failed ASSERT here leaves only this helper, not the test.
        const size_t before = loads.size();
        ASSERT_TRUE(browser.LoadHtml(html, base));
        ASSERT_TRUE(ProcessEventsUntil([&] { return loads.size() > before; }, 30000));
    }
    std::string TextOnceItShows(const std::string& expected) {
        return platform::web::PlainTextOnceItShows(browser, expected);
    }

    struct Load {
        std::string address;
        bool loaded;
    };
    Window host;
    WebBrowser browser;
    std::vector<Load> loads;
    std::vector<std::string> calls;
};

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/a?b=c", true}, {"HTTPS://example.com/", true},   {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},        {"about:blank", false},           {"data:text/html,x", false},
        {"http:///path", false},               {"http://host/a b", false},       {"", false},
        {"ftp://example.com/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::web::IsWebAddress(c.address), c.opened) << c.address;
}

TEST_F(WebBrowserTest, AnAddressOfAnotherSchemeLoadsNothing) {
    EXPECT_FALSE(browser.Navigate("file:///etc/passwd"));
    EXPECT_FALSE(browser.LoadHtml("<p>x</p>", "file:///tmp/"));
    EXPECT_TRUE(browser.Address().empty());
}

// A name that is not offered is undefined on window.external, so calling it throws and the catch
// records it as missing. KVLAPI_Login differs from an offered name by letter case alone.
TEST_F(WebBrowserTest, ThePageCallsOnlyTheNamedCallsOfTheProgram) {
    Show(R"(<body><script>
        var seen = [];
        try { window.external.KVLAPI_Login(); seen.push('other case called'); } catch (e) { seen.push('other case missing'); }
        try { window.external.KVLAPI_READNOW(); seen.push('unnamed called'); } catch (e) { seen.push('unnamed missing'); }
        window.external.KVLAPI_LOGIN();
        seen.push('login ' + typeof window.external.KVLAPI_LOGIN);
        document.body.textContent = seen.join(',');
        </script></body>)");
    const std::string text = TextOnceItShows("login");
    EXPECT_EQ(text, "other case missing,unnamed missing,login function");
    // The text can show before the call arrives: the call goes from a document event through the
    // channel to a zero timer, and only then to the handler.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !calls.empty(); }, 20000));
    EXPECT_EQ(calls, std::vector<std::string>{"KVLAPI_LOGIN"});
}

// The channel script listens in this page as well, so the forged event does reach the bridge. It
// is dropped there because the address of the page shown is not allowed.
TEST_F(WebBrowserTest, APageOfAnAddressTheProgramDoesNotAllowIsOfferedNoCalls) {
    Show(R"(<body><script>
        var seen = typeof window.external.KVLAPI_LOGIN;
        // Raised as the program's own page script raises it.
        document.dispatchEvent(new Event('deva-external-KVLAPI_LOGIN'));
        document.body.textContent = 'login ' + seen;
        </script></body>)",
         "http://127.0.0.2:9/");
    EXPECT_EQ(TextOnceItShows("login"), "login undefined");
    // An allowed page shown after it gets its calls, which arrive.
    Show("<body><script>window.external.KVLAPI_REGISTER();document.body.textContent='called';</script></body>");
    EXPECT_EQ(TextOnceItShows("called"), "called");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !calls.empty(); }, 20000));
    // Comparing the whole list matters: had the forged event got through, KVLAPI_LOGIN would stand
    // in it too.
    EXPECT_EQ(calls, std::vector<std::string>{"KVLAPI_REGISTER"}) << "the other page's event called nothing";
}

TEST_F(WebBrowserTest, ThePageCannotReachTheProgramsChannel) {
    Show(R"(<body><script>
        document.body.textContent = (typeof qt === 'undefined' ? 'no channel' : 'channel') + ',' +
                                    (typeof QWebChannel === 'undefined' ? 'no library' : 'library');
        </script></body>)");
    // "channel" is part of both possible outcomes, "channel" and "no channel", so the wait ends
    // either way and the comparison decides.
    EXPECT_EQ(TextOnceItShows("channel"), "no channel,no library");
}

// The body changes only after both calls return, so a box waiting for a click would keep "after"
// from appearing.
TEST_F(WebBrowserTest, AScriptAlertDoesNotStopThePage) {
    Show("<body><script>alert('x'); confirm('y'); document.body.textContent = 'after';</script></body>");
    EXPECT_EQ(TextOnceItShows("after"), "after");
}

TEST_F(WebBrowserTest, ANewWindowOpensInTheSameView) {
    const size_t windows = QApplication::topLevelWidgets().size();
    Show("<body><script>window.open('http://127.0.0.1:9/opened', '_blank');</script></body>");
    // Under SameView the page itself is handed back as the new window, so the opened address loads
    // here and its failure reaches this browser's handler. Reading back() relies on Show having
    // recorded a load.
    ASSERT_TRUE(ProcessEventsUntil([&] { return loads.back().address == "http://127.0.0.1:9/opened"; }, 30000));
    EXPECT_FALSE(loads.back().loaded);
    EXPECT_LE(QApplication::topLevelWidgets().size(), windows);
}

TEST_F(WebBrowserTest, ANewWindowOfASeparateWindowBrowserOpensOutsideIt) {
    browser.SetNewWindowPolicy(platform::web::NewWindowPolicy::SeparateWindow);
    // The browser under test sits inside the host window and is not top-level, so this finds only
    // views that opened as windows of their own.
    const auto outside = [] {
        std::vector<QWidget*> views;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QWebEngineView*>(widget) && widget->isVisible()) views.push_back(widget);
        return views;
    };
    ASSERT_TRUE(outside().empty());
    Show("<body><script>window.open('http://127.0.0.1:9/opened', '_blank');</script></body>");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !outside().empty(); }, 30000)) << "a browser window of its own";
    ProcessPendingEvents();
    // The separate view has no load handler connected, so this address could appear in the list
    // only if the browser under test had gone there.
    for (const Load& load : loads) EXPECT_NE(load.address, "http://127.0.0.1:9/opened") << "the page stays";
    // No page outlives the windows of the program.
    browser.Destroy();
    // The separate view has the opener's top-level widget as its Qt parent, so it is deleted along
    // with that widget.
    host.Destroy();
    ProcessPendingEvents();
    EXPECT_TRUE(outside().empty()) << "the window goes with the opener's window";
}

TEST_F(WebBrowserTest, RefreshOpenPrintAndNewWindowKeysDoNotReachThePage) {
    Show(R"(<body><script>
        var keys = [];
        document.addEventListener('keydown', function (e) {
          keys.push((e.ctrlKey ? 'ctrl+' : '') + e.key);
          document.body.textContent = 'keys:' + keys.join(',');
        });
        document.body.textContent = 'ready';
        </script></body>)");
    // The script sets "ready" after adding its listener, so from here on no key can come too early
    // to be recorded.
    ASSERT_EQ(TextOnceItShows("ready"), "ready");
    ASSERT_TRUE(platform::web::WaitUntilPagePainted(browser)) << "a person sees the page before typing";
    // Keys go to the view's focus proxy, the engine's own input widget inside the view, where the
    // key filter must catch them.
    QWidget* target = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = qobject_cast<QWebEngineView*>(widget)) target = view->focusProxy();
    ASSERT_NE(target, nullptr);
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    // The plain "a" comes last as a marker: it must get through, which shows that keys do reach
    // the page. The control texts are the letters' places in the alphabet, as O is the 15th and
    // gives 0x0f.
    const Press presses[] = {{Qt::Key_F5, Qt::NoModifier, ""},     {Qt::Key_O, Qt::ControlModifier, "\x0f"},
                             {Qt::Key_P, Qt::ControlModifier, "\x10"}, {Qt::Key_N, Qt::ControlModifier, "\x0e"},
                             {Qt::Key_A, Qt::NoModifier, "a"}};
    for (const Press& press : presses) {
        QKeyEvent down(QEvent::KeyPress, press.key, press.modifiers, QString::fromLatin1(press.text));
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, press.key, press.modifiers, QString::fromLatin1(press.text));
        QApplication::sendEvent(target, &up);
    }
    // A key that slipped past the filter would be listed before the "a", as in "keys:F5,a".
    EXPECT_EQ(TextOnceItShows("keys:"), "keys:a");
}

}  // namespace
