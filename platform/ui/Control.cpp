/*
 * Gives each control a light grey background and reports its notifications to the parent, finding
 * the control by handle on each call.
 */
#include "platform/ui/Control.h"

namespace platform::ui {

Control::Control() { SetBackgroundColor(Rgb(240, 240, 240)); }

void Control::Notify(WindowHandle control, uint32_t code) {
    Window* window = Window::FromHandle(control);
    if (!window || !window->Parent()) return;
    window->Parent()->SendMessage(WM_COMMAND, MakeWParam(window->ControlId(), code),
                                  static_cast<LParam>(control.id));
}

}  // namespace platform::ui
