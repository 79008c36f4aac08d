#pragma once
// The one place where Qt's events become the windows' messages and messages
// become handler calls. Policy for every window lives here: input to a
// disabled window is dropped, input passes PreTranslateMessage from the
// target up, a key no handler took goes to the parent, mouse messages go to
// the capturing window, and a handler's exception stops at the dispatch.
#include "platform/ui/Messages.h"

class QEvent;
class QWidget;

namespace platform::ui {

class Bitmap;
class Window;
struct Message;

class EventDispatcher {
public:
    struct Outcome {
        LResult result = 0;
        bool defaultRequested = false;
    };
    static Outcome Dispatch(Window& window, Message& message);
    // True when the window took the event and Qt's class must not see it.
    static bool Deliver(Window& window, QWidget& widget, QEvent* event);
    static void WidgetDestroyed(Window& window, QWidget* widget);
    // Erases and paints the invalid part of the window into its image.
    static void PaintInvalidPart(Window& window);
    // The window's image, made or resized to the client size (and then all
    // invalid) when needed.
    static Bitmap& BackBufferOf(Window& window);
    // Something else than a paint draws on the window's image: the next
    // paint does not keep what the last one left.
    static void ForgetLastPaint(Window& window);
    // True while one of the window's handlers runs.
    static bool IsDispatching(const Window& window);

private:
    static LResult Route(Window& window, Message& message);
    static bool DeliverInput(Window& window, QWidget& widget, QEvent* event);
    static bool DeliverPaint(Window& window, QWidget& widget, QEvent* event);
    static bool Translate(Window& target, const Message& message);
};

}  // namespace platform::ui
