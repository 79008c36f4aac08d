#pragma once
// The layer's own reach into a window's widgets, for frames that place bars
// and clients (not part of the program's interface).
#include "platform/ui/Window.h"

class QWidget;

namespace platform::ui {

struct WindowAccess {
    static QWidget* Client(const Window& window);
    static QWidget* Outer(const Window& window);
};

}  // namespace platform::ui
