#pragma once
// A top-level window's icon (the caption's and the task bar's), from an icon
// or picture file of the program.
#include <string_view>

#include "platform/ui/Window.h"

namespace platform::ui {

// False when the file is missing or holds no picture: the icon stays as it was.
bool SetWindowIcon(Window& window, std::string_view programPath);
// True once the window shows an icon of its own.
bool HasWindowIcon(const Window& window);

}  // namespace platform::ui
