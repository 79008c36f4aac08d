#pragma once
// The layer's state of one window (not part of the program's interface).
#include <QRegion>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

class QWidget;

namespace platform::ui {

class WindowHost;

struct WindowState {
    QWidget* widget = nullptr;  // The client widget; owned by its Qt parent or by the window.
    QWidget* outer = nullptr;   // The widget that is shown and moved; owns `widget` when different.
    WindowHost* host = nullptr;
    WindowHandle handle;
    Window* parent = nullptr;        // Not owned.
    std::vector<Window*> children;   // Not owned.
    uint32_t controlId = 0;
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    Window::Lifetime lifetime = Window::Lifetime::OwnedByCaller;
    bool destroying = false;

    std::map<uint32_t, int> timers;  // our id -> Qt's timer id
    std::map<uint32_t, uint32_t> timerPeriods;  // our id -> its period in ms

    std::unique_ptr<Bitmap> backBuffer;
    QRegion invalid;
    bool eraseNeeded = false;
    // The back buffer holds what the last paint left: no erase, no client
    // drawing and no new buffer since.
    bool lastPaintKept = false;
    std::optional<bool> paintsNatively;  // decided at the first paint
    Size lastSize{-1, -1};

    int dispatchDepth = 0;
    Message* current = nullptr;
    bool defaultRequested = false;
    bool trackingLeave = false;
    std::optional<Font> font;
    std::string text;
    ColorRef backgroundColor = Rgb(255, 255, 255);
};

}  // namespace platform::ui
