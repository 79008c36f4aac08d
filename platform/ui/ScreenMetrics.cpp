#include "platform/ui/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::ui {

namespace {
// Without a screen (no application yet) a common desktop size stands in.
constexpr Size kFallback{1024, 768};
}

Size ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return kFallback;
    return Size{screen->geometry().width(), screen->geometry().height()};
}

Rect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return Rect{0, 0, kFallback.width, kFallback.height};
    const QRect area = screen->availableGeometry();
    return Rect::FromSize(area.x(), area.y(), area.width(), area.height());
}

}  // namespace platform::ui
