#pragma once
// What the login dialog calls on that lives above it: set once at start-up,
// before the dialog first opens.
#include <string>

#include "platform/ui/WindowHandle.h"

namespace platform::ui {
class Window;
}

// The user-information merge page, 800 x 500, centred on the screen.
platform::ui::WindowHandle OpenMergeWindow(platform::ui::Window& parent, const std::string& address);

// The main frame's nick-name display, while a main frame exists.
void ShowNickNameOnFrame(const std::string& account);

void RegisterLoginHooks();
