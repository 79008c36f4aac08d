#pragma once
// A Qt control behind one of the program's control ids. What the user does to
// it reaches the parent as WM_COMMAND: the id in the low word of wParam, the
// notification code in the high word, the control's handle in lParam.
#include <cstdint>

#include "platform/ui/Window.h"

namespace platform::ui {

class Control : public Window {
protected:
    Control();
    // Sends the notification to the parent; nothing when the control or the
    // parent is gone, so Qt's signals may call it late.
    static void Notify(WindowHandle control, uint32_t code);
};

}  // namespace platform::ui
