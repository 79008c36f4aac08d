#pragma once
// What platform_web asks of the web engine's module (engine/, a shared
// module loaded when the first page is made), so that the engine's library
// and the GL it sets up at its loading stay out of the program's start.
// Both sides share Qt's libraries; the module reaches the program only
// through these settings.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/WebBrowser.h"

class QEvent;
class QString;
class QWidget;

namespace platform::web {

// The program's side, read by the module as it goes (the pointers stay valid).
struct EngineSettings {
    const std::vector<std::string>* callNames;
    const std::function<void(const std::string& name)>* callHandler;
    const std::function<bool(const std::string& address)>* mayCall;
    const std::string* userAgent;
    // The event dispatcher's two entries for a window's widget (HostWidget).
    bool (*deliver)(platform::ui::Window& window, QWidget& widget, QEvent* event);
    void (*widgetDestroyed)(platform::ui::Window& window, QWidget* widget);
};

// The guarded views: what WebBrowser does with its widget.
class EngineViews {
public:
    virtual ~EngineViews() = default;
    // A view carrying `window`; the handlers run on the user-interface thread.
    virtual QWidget* MakeView(platform::ui::Window* window, QWidget* parent, NewWindowPolicy policy,
                              std::function<void(int x, int y)> onRightPress,
                              std::function<void(const std::string& address, bool loaded)> onLoaded) = 0;
    // False for a widget that is no view of the module's.
    virtual bool IsView(QWidget* widget) const = 0;
    virtual void SetAddress(QWidget* view, const std::string& address) = 0;
    virtual void SetMarkup(QWidget* view, std::string_view html, const std::string& baseAddress) = 0;
    virtual void RequestHtml(QWidget* view, std::function<void(const std::string& utf8)> receiver) = 0;
    virtual void RequestPlainText(QWidget* view, std::function<void(const QString& text)> receiver) = 0;
    virtual void SetPolicy(QWidget* view, NewWindowPolicy policy) = 0;
    virtual bool GoBack(QWidget* view) = 0;
    // The address the view shows or goes to; empty when none.
    virtual std::string Address(QWidget* view) const = 0;
    // Runs `script` in the page's own world and hands over its result as a truth value.
    virtual void AskPage(QWidget* view, const std::string& script, std::function<void(bool)> answer) = 0;
};

// For the tests' waits: true once the browser has its engine's view.
bool ShowsEngineView(const WebBrowser& browser);
// Runs `script` in the browser's page and hands over
// its result as a truth value; false, and nothing asked, without a page.
bool AskPage(const WebBrowser& browser, const std::string& script, std::function<void(bool)> answer);

// The module's one entry, found by name.
using EngineViewsEntry = EngineViews* (*)(const EngineSettings* settings);
inline constexpr char kEngineViewsEntry[] = "deva_web_engine_views";

}  // namespace platform::web
