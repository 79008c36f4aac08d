#pragma once
// A device context over a window's own image outside its paint: what it
// draws (an XOR crosshair, a drag line) reaches the screen without OnPaint.
// Do not keep one across the event loop.
#include "platform/ui/DeviceContext.h"

namespace platform::ui {

class Window;

class ClientContext : public DeviceContext {
public:
    explicit ClientContext(Window& window);
    ~ClientContext() override;

private:
    Window& window_;
};

}  // namespace platform::ui
