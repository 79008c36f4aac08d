#pragma once
// The screen the program's windows are on: its full size and its work area
// (the screen less the desktop's panels).
#include "platform/ui/Geometry.h"

namespace platform::ui {

Size ScreenSize();
Rect WorkArea();

}  // namespace platform::ui
