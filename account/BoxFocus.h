#pragma once
// What the dialogs' box timers share when they give the edited box the
// focus back on each tick.
#include "platform/ui/Window.h"

// Gives the box the focus unless it has it or the left button is held: a
// press on a button took the focus, and taking it back while the button is
// down would cancel its click.
void TakeFocusBackUnlessHeld(platform::ui::Window& box);
