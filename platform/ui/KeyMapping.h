#pragma once
// Qt's keys as virtual key codes (not part of the program's interface).
#include <Qt>
#include <cstdint>

namespace platform::ui {

// 0 for a key the program has no code for.
uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace platform::ui
