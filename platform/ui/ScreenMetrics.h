#pragma once
// The screen's size and its work area (the screen less the task bar), as the
// program's placement rules read them. Tests set them.
#include "platform/ui/Geometry.h"

namespace platform::ui {

Size ScreenSize();
// The width and height of a thin window border.
constexpr Size BorderSize() { return Size{1, 1}; }
Rect WorkArea();

void SetScreenForTests(Size screen, Rect workArea);
void ResetScreenForTests();

}  // namespace platform::ui
