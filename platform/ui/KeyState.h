#pragma once
// Whether a modifier key (VK_CONTROL, VK_SHIFT, VK_MENU) is held now.
#include <cstdint>

namespace platform::ui {

bool IsKeyHeld(uint32_t virtualKey);

}  // namespace platform::ui
