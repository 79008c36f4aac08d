#pragma once
// The Qt widget that carries one of our windows: every event it receives goes
// to the dispatcher first and to the Qt class only when the window asks for
// the default processing.
#include <QWidget>
#include <type_traits>
#include <utility>

#include "platform/ui/EventDispatcher.h"

namespace platform::ui {

class Window;

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual Window* BoundWindow() const = 0;
    virtual void Detach() = 0;
    // False for a plain widget whose pixels are all the window's own.
    virtual bool IsQtControl() const = 0;

    static WindowHost* Of(QObject* object) { return dynamic_cast<WindowHost*>(object); }
    // The window of a widget or of its nearest ancestor that carries one.
    static Window* WindowAt(QWidget* widget) {
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (WindowHost* host = Of(w); host && host->BoundWindow()) return host->BoundWindow();
        return nullptr;
    }
};

template <typename QtBase>
class HostWidget : public QtBase, public WindowHost {
public:
    template <typename... Args>
    explicit HostWidget(Window* window, Args&&... args) : QtBase(std::forward<Args>(args)...), window_(window) {}
    ~HostWidget() override {
        if (window_) EventDispatcher::WidgetDestroyed(*window_, this);
    }
    Window* BoundWindow() const override { return window_; }
    void Detach() override { window_ = nullptr; }
    bool IsQtControl() const override { return !std::is_same_v<QtBase, QWidget>; }

protected:
    bool event(QEvent* event) override {
        if (window_ && EventDispatcher::Deliver(*window_, *this, event)) return true;
        return QtBase::event(event);
    }

private:
    Window* window_;  // Not owned.
};

}  // namespace platform::ui
