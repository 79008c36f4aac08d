#pragma once
// Whether a modifier key (VK_CONTROL, VK_SHIFT, VK_MENU) or the left mouse
// button (VK_LBUTTON) is held now.
#include <cstdint>

namespace platform::ui {

bool IsKeyHeld(uint32_t virtualKey);
// Tests hold Ctrl down while they press a key (TestSupport.h); the offscreen
// platform's own keyboard state never changes.
void HoldControlForTests(bool held);

}  // namespace platform::ui
