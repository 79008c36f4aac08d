/*
 * Reports the primary screen's size and available area, or the pair stored by SetScreenForTests
 * until ResetScreenForTests clears it. With no screen, both give a default value.
 */
#include "platform/ui/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace platform::ui {

namespace {
struct ScreenForTests {
    Size screen;
    Rect workArea;
};
// While this is set, neither function asks Qt, so the results do not depend on the real display.
std::optional<ScreenForTests> gScreenForTests;

Rect FromQRect(const QRect& rect) { return Rect::FromSize(rect.x(), rect.y(), rect.width(), rect.height()); }
}  // namespace

Size ScreenSize() {
    if (gScreenForTests) return gScreenForTests->screen;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? Size{screen->geometry().width(), screen->geometry().height()} : Size{};
}

Rect WorkArea() {
    if (gScreenForTests) return gScreenForTests->workArea;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->availableGeometry()) : Rect{};
}

void SetScreenForTests(Size screen, Rect workArea) { gScreenForTests = ScreenForTests{screen, workArea}; }

void ResetScreenForTests() { gScreenForTests.reset(); }

}  // namespace platform::ui
