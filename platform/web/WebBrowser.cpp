#include "platform/web/WebBrowser.h"

#include <unistd.h>

#include <QChildEvent>
#include <QFile>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QMouseEvent>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <memory>
#include <utility>
#include <cctype>
#include <cstdlib>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::web {

namespace {

struct ExternalCalls {
    std::vector<std::string> names;
    std::function<void(const std::string&)> handler;
    std::function<bool(const std::string&)> mayCall;
};


ExternalCalls& External() {
    static ExternalCalls calls;
    return calls;
}

bool MayCall(const QUrl& address) {
    const ExternalCalls& calls = External();
    return calls.handler && calls.mayCall && calls.mayCall(address.toString().toStdString());
}

std::string& UserAgent() {
    static std::string agent;
    return agent;
}

// The events the page's own script raises on its document, one per name
// (the prefix and the name); only the program's script in its separate
// world holds the channel to the program.
constexpr const char* kCallEvent = "deva-external-";

bool IsScriptName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The engine reads its switches when its first page is made.
void PrepareEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // NOTE: the engine's sandbox refuses to start as root (a container, CI);
    // it is switched off then only.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (!UserAgent().empty())
        profile->setHttpUserAgent(profile->httpUserAgent() + ' ' + QString::fromUtf8(UserAgent().c_str()));
}

class ExternalBridge : public QObject {
    Q_OBJECT
public:
    ExternalBridge(std::function<QUrl()> pageAddress, QObject* parent)
        : QObject(parent), pageAddress_(std::move(pageAddress)) {}

    Q_INVOKABLE void call(const QString& name) {
        const std::string text = name.toStdString();
        const ExternalCalls& calls = External();
        if (!calls.handler || std::find(calls.names.begin(), calls.names.end(), text) == calls.names.end()) return;
        // The page shown now, not the one that made the call, decides.
        if (!MayCall(pageAddress_())) return;
        // The call may open a modal dialog: it runs after the channel's own work.
        QTimer::singleShot(0, [text] {
            if (External().handler) External().handler(text);
        });
    }

private:
    std::function<QUrl()> pageAddress_;
};

QString ChannelLibrary() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The names as a script's list ('A','B',); they hold only letters, digits and '_'.
QString ScriptNames() {
    QString names;
    for (const std::string& name : External().names) names += QStringLiteral("'%1',").arg(QString::fromLatin1(name.c_str()));
    return names;
}

// The program's half, in a world of its own: it takes the page's calls off
// the document and passes their names to the program.
QWebEngineScript ChannelScript() {
    QWebEngineScript script;
    script.setName(QStringLiteral("deva-channel"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(ChannelLibrary() + QStringLiteral(R"(
(function () {
  var bridge = null, waiting = [];
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.deva;
    waiting.forEach(function (name) { bridge.call(name); });
    waiting = [];
  });
  [%1].forEach(function (name) {
    document.addEventListener('%2' + name, function () {
      if (bridge) bridge.call(name); else waiting.push(name);
    });
  });
})();
)").arg(ScriptNames(), QString::fromLatin1(kCallEvent)));
    return script;
}

// The page's half: window.external with exactly the program's names.
QWebEngineScript ExternalScript() {
    QWebEngineScript script;
    script.setName(QStringLiteral("deva-external"));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral(R"(
(function () {
  var external = {};
  [%1].forEach(function (name) {
    external[name] = function () { document.dispatchEvent(new Event('%2' + name)); };
  });
  try {
    Object.defineProperty(window, 'external', { value: Object.freeze(external), configurable: false, writable: false });
  } catch (e) {}
})();
)").arg(ScriptNames(), QString::fromLatin1(kCallEvent)));
    return script;
}

bool IsWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

class GuardedPage : public QWebEnginePage {
public:
    explicit GuardedPage(QObject* parent) : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent) {
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        auto* channel = new QWebChannel(this);
        channel->registerObject(QStringLiteral("deva"), new ExternalBridge([this] { return shownAddress(); }, channel));
        // NOTE: the channel lives in the program's script world, out of the
        // page's reach: the page gets only the named calls.
        setWebChannel(channel, QWebEngineScript::ApplicationWorld);
        scripts().insert(ChannelScript());
    }

    NewWindowPolicy policy = NewWindowPolicy::SameView;
    // Set for the one load of markup the program itself hands over, shown
    // as a page of `markupBase`.
    bool ownMarkupLoading = false;
    QUrl markupBase;

    QUrl shownAddress() const { return url().scheme() == QLatin1String("data") ? markupBase : url(); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (IsWebScheme(url)) {
            if (isMainFrame) OfferExternalCalls(MayCall(url));
            return true;
        }
        if (isMainFrame && ownMarkupLoading && url.scheme() == QLatin1String("data")) {
            ownMarkupLoading = false;
            OfferExternalCalls(MayCall(markupBase));
            return true;
        }
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType) override;

private:
    // NOTE: window.external exists only in the documents of the addresses
    // the program allows; the program checks each call again by the page's
    // address, as the page's own script could fake its document.
    void OfferExternalCalls(bool offered) {
        const QList<QWebEngineScript> present = scripts().find(QStringLiteral("deva-external"));
        if (offered == !present.isEmpty()) return;
        for (const QWebEngineScript& script : present) scripts().remove(script);
        if (offered) scripts().insert(ExternalScript());
    }

    // Script message boxes are never shown; the script goes on at once.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
};

// Refresh, open, print and new-window keys do nothing in a page. Escape is
// the program's: it goes to the browser's window and from there up to the
// windows holding it, as a dialog's Escape does. A right press is the
// program's too: the page shows no menu of its own.
class InputGuard : public QObject {
public:
    InputGuard(QWidget* view, std::function<void(QPoint)>* onRightPress)
        : QObject(view), view_(view), onRightPress_(onRightPress) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            focusedByPress_ = true;
        if (watched != view_ && !replaying_ && event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool focusing = std::exchange(focusedByPress_, false);
            if (mouse->button() == Qt::RightButton && *onRightPress_) {
                const QPoint at = view_->mapFromGlobal(mouse->globalPosition().toPoint());
                // The menu runs a loop of its own: not inside the page's event.
                QTimer::singleShot(0, view_, [handler = *onRightPress_, at] { handler(at); });
                return true;
            }
            // NOTE: the engine drops a press that arrives with the focus it
            // gives: the press that focused the page reaches it once the page
            // has the focus (a script's answer comes after it), so one click does.
            if (focusing && mouse->button() == Qt::LeftButton) {
                Defer(static_cast<QWidget*>(watched), *mouse);
                return true;
            }
        }
        if (watched != view_ && !replaying_ && event->type() == QEvent::MouseButtonRelease && pending_) {
            held_.emplace_back(static_cast<QMouseEvent*>(event)->clone());
            return true;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && watched != view_) {
            if (event->type() == QEvent::ShortcutOverride) return false;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, key->modifiers());
            QCoreApplication::sendEvent(view_, &escape);
            return true;
        }
        const bool control = key->modifiers() & Qt::ControlModifier;
        const bool swallowed = key->key() == Qt::Key_F5 ||
                               (control && (key->key() == Qt::Key_O || key->key() == Qt::Key_P || key->key() == Qt::Key_N));
        if (!swallowed) return QObject::eventFilter(watched, event);
        event->accept();
        return true;
    }

private:
    void Defer(QWidget* target, const QMouseEvent& press) {
        pending_ = true;
        held_.clear();
        held_.emplace_back(press.clone());
        QPointer<QWidget> guard(target);
        QPointer<InputGuard> self(this);
        static_cast<QWebEngineView*>(view_)->page()->runJavaScript(
            QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [this, self, guard](const QVariant&) {
                if (!self) return;
                pending_ = false;
                if (!guard) return held_.clear();
                replaying_ = true;
                for (const std::unique_ptr<QEvent>& event : std::exchange(held_, {})) QCoreApplication::sendEvent(guard, event.get());
                replaying_ = false;
            });
    }

    QWidget* view_;                            // Not owned: the parent.
    std::function<void(QPoint)>* onRightPress_;  // Not owned: the view's.
    bool focusedByPress_ = false;
    bool pending_ = false;
    bool replaying_ = false;
    std::vector<std::unique_ptr<QEvent>> held_;
};

class GuardedView : public QWebEngineView {
public:
    explicit GuardedView(QWidget* parent) : QWebEngineView(parent) {
        PrepareEngine();
        keys_ = new InputGuard(this, &onRightPress);
        installEventFilter(keys_);
        setPage(new GuardedPage(this));
        setContextMenuPolicy(Qt::NoContextMenu);
    }

    GuardedPage* guardedPage() const { return static_cast<GuardedPage*>(page()); }

    std::function<void(QPoint)> onRightPress;

protected:
    // The page has no context menu of its own.
    void contextMenuEvent(QContextMenuEvent*) override {}

    // The engine's render widget takes the keys; it is made with the page.
    void childEvent(QChildEvent* event) override {
        QWebEngineView::childEvent(event);
        if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(keys_);
    }

private:
    InputGuard* keys_;
};

QWebEnginePage* GuardedPage::createWindow(WebWindowType) {
    if (policy == NewWindowPolicy::SameView) return this;
    // A separate window that keeps the same rules and goes when closed, or
    // with the opener's window: no page may outlive the program's windows.
    auto* opener = qobject_cast<QWidget*>(parent());
    auto* window = new GuardedView(opener ? opener->window() : nullptr);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->guardedPage()->policy = NewWindowPolicy::SeparateWindow;
    window->resize(800, 600);
    window->show();
    return window->page();
}

GuardedView* ViewOf(QWidget* widget) { return dynamic_cast<GuardedView*>(widget); }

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
    std::erase_if(names, [](const std::string& name) { return !IsScriptName(name); });
    External() = ExternalCalls{std::move(names), std::move(handler), std::move(mayCall)};
}

bool SameWebAddress(std::string_view a, std::string_view b) {
    const QUrl first(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())));
    const QUrl second(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
    return first.matches(second, QUrl::None);
}

bool HasExternalCalls() { return static_cast<bool>(External().handler); }

void SetUserAgent(std::string_view agent) { UserAgent() = std::string(agent); }

WebBrowser::WebBrowser() = default;

WebBrowser::~WebBrowser() = default;

QWidget* WebBrowser::CreateWidget(QWidget* parentWidget) {
    auto* view = new platform::ui::HostWidget<GuardedView>(this, parentWidget);
    view->guardedPage()->policy = m_NewWindow;
    const platform::ui::WindowHandle self = Handle();
    view->onRightPress = [self](QPoint at) {
        auto* browser = dynamic_cast<WebBrowser*>(Window::FromHandle(self));
        if (browser && browser->m_OnRightPress) browser->m_OnRightPress(platform::ui::Point{at.x(), at.y()});
    };
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view, [self](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
            info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
            return;
        auto* browser = dynamic_cast<WebBrowser*>(Window::FromHandle(self));
        if (!browser || !browser->m_OnLoaded) return;
        // A copy: the handler may navigate again or close the browser.
        const LoadHandler handler = browser->m_OnLoaded;
        // An error status of the server counts as a failed load, whatever page came with it.
        const bool httpError =
            info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() >= 400;
        handler(info.url().toString().toStdString(),
                info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !httpError);
    });
    if (!m_strPending.empty()) view->setUrl(QUrl(QString::fromUtf8(m_strPending.c_str())));
    return view;
}

bool WebBrowser::Navigate(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    m_strPending = address;
    if (GuardedView* view = ViewOf(Widget())) view->setUrl(QUrl(QString::fromUtf8(address.c_str())));
    return true;
}

bool WebBrowser::LoadHtml(std::string_view html, const std::string& baseAddress) {
    GuardedView* view = ViewOf(Widget());
    if (!view || !IsWebAddress(baseAddress)) return false;
    view->guardedPage()->ownMarkupLoading = true;
    view->guardedPage()->markupBase = QUrl(QString::fromUtf8(baseAddress.c_str()));
    view->setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())),
                  QUrl(QString::fromUtf8(baseAddress.c_str())));
    return true;
}

void WebBrowser::RequestHtml(std::function<void(const std::string&)> receiver) const {
    GuardedView* view = ViewOf(Widget());
    if (!view) return receiver({});
    view->page()->toHtml([receiver = std::move(receiver)](const QString& html) { receiver(html.toStdString()); });
}

void WebBrowser::RequestPlainText(std::function<void(const std::string&)> receiver) const {
    GuardedView* view = ViewOf(Widget());
    if (!view) return receiver({});
    view->page()->toPlainText(
        [receiver = std::move(receiver)](const QString& text) { receiver(platform::ui::FromQString(text)); });
}

void WebBrowser::SetNewWindowPolicy(NewWindowPolicy policy) {
    m_NewWindow = policy;
    if (GuardedView* view = ViewOf(Widget())) view->guardedPage()->policy = policy;
}

void WebBrowser::SetLoadHandler(LoadHandler handler) { m_OnLoaded = std::move(handler); }

void WebBrowser::SetRightPressHandler(RightPressHandler handler) { m_OnRightPress = std::move(handler); }

bool WebBrowser::GoBack() {
    GuardedView* view = ViewOf(Widget());
    if (!view || !view->history()->canGoBack()) return false;
    view->back();
    return true;
}

std::string WebBrowser::Address() const {
    if (GuardedView* view = ViewOf(Widget()); view && !view->url().isEmpty()) return view->url().toString().toStdString();
    return m_strPending;
}

}  // namespace platform::web

#include "WebBrowser.moc"
