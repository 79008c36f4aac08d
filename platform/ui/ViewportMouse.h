#pragma once
// The items of a Qt item view lie on its viewport, whose input Qt hands to
// the view's own handlers and never to the window's: this passes the
// pointer's presses and moves to the window first, in the view's
// coordinates; what its handlers leave to the default goes on to Qt.
#include <QAbstractItemView>
#include <QMouseEvent>

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class ViewportMouseForwarder : public QObject {
public:
    ViewportMouseForwarder(WindowHandle window, QAbstractItemView* parent) : QObject(parent), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: break;
        default: return false;
        }
        Window* self = Window::FromHandle(window_);
        auto* view = qobject_cast<QAbstractItemView*>(parent());
        auto* viewport = qobject_cast<QWidget*>(watched);
        if (!self || !view || !viewport) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent mapped(event->type(), viewport->mapTo(view, mouse->position()), mouse->scenePosition(),
                           mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
        mapped.setTimestamp(mouse->timestamp());
        return EventDispatcher::Deliver(*self, *view, &mapped);
    }

    // Installs a forwarder on the view's viewport.
    static void Install(WindowHandle window, QAbstractItemView* view) {
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(new ViewportMouseForwarder(window, view));
    }

private:
    WindowHandle window_;
};

}  // namespace platform::ui
