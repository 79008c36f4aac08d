#pragma once
#include "platform/ui/Window.h"

// Centred on the window's top-level owner while that is shown, else on the work area.
void CentreOnOwner(platform::ui::Window& window, platform::ui::Window& owner);
