#include "platform/web/WebEngineViews.h"

#include <unistd.h>

#include <QChildEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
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
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/ui/HostWidget.h"

// The web engine's side of platform_web: the guarded page and view on Qt
// WebEngine, built as a module of its own that platform_web loads with the
// first page (WebEngineViews.h). It calls nothing of the program's own code
// but through the settings it is given.
namespace platform::web {

namespace {

const EngineSettings* gSettings = nullptr;  // Not owned: the program's, for its whole run.

const EngineSettings& Settings() { return *gSettings; }

bool MayCall(const QUrl& address) {
    const EngineSettings& settings = Settings();
    return *settings.callHandler && *settings.mayCall && (*settings.mayCall)(address.toString().toStdString());
}

// The widget carrying a window, as platform/ui's HostWidget, with the
// dispatcher reached through the settings.
// NOTE: HostWidget calls the dispatcher by name, which a module cannot
// reach in the program; this one is that class with the two calls handed over.
template <typename QtBase>
class EngineHost : public QtBase, public platform::ui::WindowHost {
public:
    template <typename... Args>
    explicit EngineHost(platform::ui::Window* window, Args&&... args) : QtBase(std::forward<Args>(args)...), window_(window) {}
    ~EngineHost() override {
        if (window_) Settings().widgetDestroyed(*window_, this);
    }
    platform::ui::Window* BoundWindow() const override { return window_; }
    void Detach() override { window_ = nullptr; }
    bool IsQtControl() const override { return true; }

protected:
    bool event(QEvent* event) override {
        if (window_ && Settings().deliver(*window_, *this, event)) return true;
        return QtBase::event(event);
    }

private:
    platform::ui::Window* window_;  // Not owned.
};

// The events the page's own script raises on its document, one per name
// (the prefix and the name); only the program's script in its separate
// world holds the channel to the program.
constexpr const char* kCallEvent = "deva-external-";

// The engine reads its switches when its first page is made.
void PrepareEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // NOTE: the engine's sandbox refuses to start as root (a container, CI);
    // it is switched off then only.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (const std::string& agent = *Settings().userAgent; !agent.empty())
        profile->setHttpUserAgent(profile->httpUserAgent() + ' ' + QString::fromUtf8(agent.c_str()));
}

class ExternalBridge : public QObject {
    Q_OBJECT
public:
    ExternalBridge(std::function<QUrl()> pageAddress, QObject* parent)
        : QObject(parent), pageAddress_(std::move(pageAddress)) {}

    Q_INVOKABLE void call(const QString& name) {
        const std::string text = name.toStdString();
        const std::vector<std::string>& names = *Settings().callNames;
        if (!*Settings().callHandler || std::find(names.begin(), names.end(), text) == names.end()) return;
        // The page shown now, not the one that made the call, decides.
        if (!MayCall(pageAddress_())) return;
        // The call may open a modal dialog: it runs after the channel's own work.
        QTimer::singleShot(0, [text] {
            if (const auto& handler = *Settings().callHandler) handler(text);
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
    for (const std::string& name : *Settings().callNames) names += QStringLiteral("'%1',").arg(QString::fromLatin1(name.c_str()));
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

class GuardedViews : public EngineViews {
public:
    QWidget* MakeView(platform::ui::Window* window, QWidget* parent, NewWindowPolicy policy,
                      std::function<void(int, int)> onRightPress,
                      std::function<void(const std::string&, bool)> onLoaded) override {
        auto* view = new EngineHost<GuardedView>(window, parent);
        view->guardedPage()->policy = policy;
        view->onRightPress = [onRightPress = std::move(onRightPress)](QPoint at) { onRightPress(at.x(), at.y()); };
        QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view,
                         [onLoaded = std::move(onLoaded)](const QWebEngineLoadingInfo& info) {
                             if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
                                 info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
                                 return;
                             // An error status of the server counts as a failed load, whatever page came with it.
                             const bool httpError = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                                                    info.errorCode() >= 400;
                             onLoaded(info.url().toString().toStdString(),
                                      info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !httpError);
                         });
        return view;
    }

    bool IsView(QWidget* widget) const override { return ViewOf(widget) != nullptr; }

    void SetAddress(QWidget* view, const std::string& address) override {
        ViewOf(view)->setUrl(QUrl(QString::fromUtf8(address.c_str())));
    }

    void SetMarkup(QWidget* widget, std::string_view html, const std::string& baseAddress) override {
        GuardedView* view = ViewOf(widget);
        view->guardedPage()->ownMarkupLoading = true;
        view->guardedPage()->markupBase = QUrl(QString::fromUtf8(baseAddress.c_str()));
        view->setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())),
                      QUrl(QString::fromUtf8(baseAddress.c_str())));
    }

    void RequestHtml(QWidget* view, std::function<void(const std::string&)> receiver) override {
        ViewOf(view)->page()->toHtml([receiver = std::move(receiver)](const QString& html) { receiver(html.toStdString()); });
    }

    void RequestPlainText(QWidget* view, std::function<void(const QString&)> receiver) override {
        ViewOf(view)->page()->toPlainText(std::move(receiver));
    }

    void SetPolicy(QWidget* view, NewWindowPolicy policy) override { ViewOf(view)->guardedPage()->policy = policy; }

    bool GoBack(QWidget* widget) override {
        GuardedView* view = ViewOf(widget);
        if (!view->history()->canGoBack()) return false;
        view->back();
        return true;
    }

    std::string Address(QWidget* widget) const override {
        const GuardedView* view = ViewOf(widget);
        return view && !view->url().isEmpty() ? view->url().toString().toStdString() : std::string();
    }

    void AskPage(QWidget* view, const std::string& script, std::function<void(bool)> answer) override {
        ViewOf(view)->page()->runJavaScript(QString::fromUtf8(script.c_str()),
                                            [answer = std::move(answer)](const QVariant& result) { answer(result.toBool()); });
    }
};

}  // namespace

}  // namespace platform::web

extern "C" __attribute__((visibility("default"))) platform::web::EngineViews* deva_web_engine_views(
    const platform::web::EngineSettings* settings) {
    platform::web::gSettings = settings;
    static platform::web::GuardedViews views;
    return &views;
}

#include "EngineViews.moc"
