/*
 * Puts a web page view inside a platform window and loads the engine behind it from a separate
 * module on first use. A browser stores its requested address, policy and handlers, and passes
 * work to the engine when its widget is an engine view; an address given earlier waits in
 * m_strPending. Page events come back through callbacks that find the browser by its window
 * handle. The external calls and the user agent are shared by the whole process and handed to the
 * engine by address.
 */
#include "platform/web/WebBrowser.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WindowAccess.h"
#include "platform/web/WebEngineViews.h"

// Qt exports this setter but keeps it out of its public headers, so it is declared by hand. The
// macros place it in Qt's namespace when Qt was built with one.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace platform::web {

namespace {

struct ExternalCalls {
    std::vector<std::string> names;
    std::function<void(const std::string&)> handler;
    std::function<bool(const std::string&)> mayCall;
};


// Made on first use and never moved, so the engine can hold pointers to its members while
// SetExternalCalls assigns new contents.
ExternalCalls& External() {
    static ExternalCalls calls;
    return calls;
}

std::string& UserAgent() {
    static std::string agent;
    return agent;
}

// The module beside the program's build, where the build put it.
std::string EngineModulePath() { return DEVA_WEB_ENGINE_MODULE; }

// Takes letters, digits and underscores with no leading digit: "open_2" passes, while "2open",
// "a-b" and an empty name do not. The bytes go in as unsigned char because a negative value is
// undefined for these functions.
bool IsScriptName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// NOTE: the engine's library, once loaded, sets up GL for every window and
// takes a third of the start-up before the login dialog paints (and about
// 85 MB resident), so it is a module loaded when the first page is made;
// the context the engine shares with its pages is made just before, as the
// library itself would make it with the application.
EngineViews& Engine() {
    // The lambda runs once, on the first call; threads arriving meanwhile wait for it, and later
    // calls reuse the same views.
    static EngineViews* views = [] {
        if (!QOpenGLContext::globalShareContext()) {
            // The setting as the engine leaves it; Qt's note that it comes late is not shown.
            const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
            // The message handler is process-wide, so leaving the silent one in place would
            // swallow every later Qt message.
            qInstallMessageHandler(previous);
            auto* context = new QOpenGLContext;
            // The format takes effect when create() runs, so it has to be set before.
            context->setFormat(QSurfaceFormat::defaultFormat());
            context->create();
            qt_gl_set_global_share_context(context);
            // Gone with the application, after the engine, whose own clean-up is added later and runs first.
            qAddPostRoutine([] {
                delete QOpenGLContext::globalShareContext();
                qt_gl_set_global_share_context(nullptr);
            });
        }
        // RTLD_NOW resolves the functions here, so a missing one fails at this check and not at
        // some later call. RTLD_LOCAL keeps the module's symbols out of the lookup for other
        // libraries. The handle is not closed, as the views depend on the module's code.
        void* module = dlopen(EngineModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "deva: the web engine's module did not load: %s\n", dlerror());
            // Callers get a reference and have no way to handle a failure, so the process ends
            // here.
            std::abort();
        }
        // Both are static because the engine is given pointers to them that must outlast this
        // lambda.
        static const ExternalCalls& calls = External();
        static const EngineSettings settings{&calls.names, &calls.handler, &calls.mayCall, &UserAgent(),
                                             &platform::ui::EventDispatcher::Deliver,
                                             &platform::ui::EventDispatcher::WidgetDestroyed};
        const auto entry = reinterpret_cast<EngineViewsEntry>(dlsym(module, kEngineViewsEntry));
        return entry(&settings);
    }();
    return *views;
}

// Null is tested first, so asking about a browser without a widget does not load the engine.
QWidget* ViewOf(QWidget* widget) { return widget && Engine().IsView(widget) ? widget : nullptr; }


}  // namespace

bool IsWebAddress(std::string_view address) {
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t hostStart = 0;
    if (lower.starts_with("http://"))
        hostStart = 7;
    else if (lower.starts_with("https://"))
        hostStart = 8;
    else
        return false;
    if (address.size() <= hostStart) return false;
    const char first = address[hostStart];
    if (first == '/' || first == '?' || first == '#') return false;
    // Blanks and control bytes have no place in an address.
    return std::none_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void SetExternalCalls(std::vector<std::string> names, std::function<void(const std::string& name)> handler,
                      std::function<bool(const std::string& address)> mayCall) {
    // Unfit names are dropped silently and the others stay in force. The assignment below replaces
    // all three parts, so an empty handler makes HasExternalCalls false again.
    std::erase_if(names, [](const std::string& name) { return !IsScriptName(name); });
    External() = ExternalCalls{std::move(names), std::move(handler), std::move(mayCall)};
}

bool SameWebAddress(std::string_view a, std::string_view b) {
    const QUrl first(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())));
    const QUrl second(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
    // Compares parsed addresses, so the letter case of scheme and host does not matter, but with
    // None a differing fragment or trailing slash does.
    return first.matches(second, QUrl::None);
}

bool HasExternalCalls() { return static_cast<bool>(External().handler); }

void SetUserAgent(std::string_view agent) { UserAgent() = std::string(agent); }

WebBrowser::WebBrowser() = default;

WebBrowser::~WebBrowser() = default;

QWidget* WebBrowser::CreateWidget(QWidget* parentWidget) {
    // The callbacks capture the handle and not this, because a page event may come after the
    // browser is gone. A lookup that finds no WebBrowser then ends the callback quietly.
    const platform::ui::WindowHandle self = Handle();
    QWidget* view = Engine().MakeView(
        this, parentWidget, m_NewWindow,
        [self](int x, int y) {
            auto* browser = dynamic_cast<WebBrowser*>(Window::FromHandle(self));
            if (browser && browser->m_OnRightPress) browser->m_OnRightPress(platform::ui::Point{x, y});
        },
        [self](const std::string& address, bool loaded) {
            auto* browser = dynamic_cast<WebBrowser*>(Window::FromHandle(self));
            if (!browser || !browser->m_OnLoaded) return;
            // A copy: the handler may navigate again or close the browser.
            const LoadHandler handler = browser->m_OnLoaded;
            handler(address, loaded);
        });
    // Catches up on a Navigate made before there was a view.
    if (!m_strPending.empty()) Engine().SetAddress(view, m_strPending);
    return view;
}

// True means the address was accepted, not that the page loaded; that result goes to the load
// handler. A refused address leaves both the page and m_strPending as they were.
bool WebBrowser::Navigate(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    m_strPending = address;
    if (QWidget* view = ViewOf(Widget())) Engine().SetAddress(view, address);
    return true;
}

// Unlike Navigate, this keeps nothing for later: without a view the markup is dropped and the
// result is false.
bool WebBrowser::LoadHtml(std::string_view html, const std::string& baseAddress) {
    QWidget* view = ViewOf(Widget());
    if (!view || !IsWebAddress(baseAddress)) return false;
    Engine().SetMarkup(view, html, baseAddress);
    return true;
}

void WebBrowser::RequestHtml(std::function<void(const std::string&)> receiver) const {
    QWidget* view = ViewOf(Widget());
    // Without a view the receiver still gets its one answer, an empty string, before this method
    // returns. It must hold a function, since calling an empty std::function throws.
    if (!view) return receiver({});
    Engine().RequestHtml(view, std::move(receiver));
}

void WebBrowser::RequestPlainText(std::function<void(const std::string&)> receiver) const {
    QWidget* view = ViewOf(Widget());
    if (!view) return receiver({});
    Engine().RequestPlainText(
        view, [receiver = std::move(receiver)](const QString& text) { receiver(platform::ui::FromQString(text)); });
}

void WebBrowser::SetNewWindowPolicy(NewWindowPolicy policy) {
    // Stored even without a view, because CreateWidget passes it on; an existing view is told at
    // once.
    m_NewWindow = policy;
    if (QWidget* view = ViewOf(Widget())) Engine().SetPolicy(view, policy);
}

void WebBrowser::SetLoadHandler(LoadHandler handler) { m_OnLoaded = std::move(handler); }

void WebBrowser::SetRightPressHandler(RightPressHandler handler) { m_OnRightPress = std::move(handler); }

bool WebBrowser::GoBack() {
    QWidget* view = ViewOf(Widget());
    return view && Engine().GoBack(view);
}

std::string WebBrowser::Address() const {
    if (QWidget* view = ViewOf(Widget())) {
        // The engine's address wins, as the page may have moved on from the one requested. While
        // it is empty, the last accepted address is returned.
        if (std::string shown = Engine().Address(view); !shown.empty()) return shown;
    }
    return m_strPending;
}

bool ShowsEngineView(const WebBrowser& browser) { return ViewOf(platform::ui::WindowAccess::Client(browser)) != nullptr; }

bool AskPage(const WebBrowser& browser, const std::string& script, std::function<void(bool)> answer) {
    QWidget* view = ViewOf(platform::ui::WindowAccess::Client(browser));
    // False means the script was not passed on and answer will not be called, unlike RequestHtml,
    // which answers even without a view.
    if (!view) return false;
    Engine().AskPage(view, script, std::move(answer));
    return true;
}

}  // namespace platform::web

