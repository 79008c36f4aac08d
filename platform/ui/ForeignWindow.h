#pragma once
// Top-level windows that a loaded library made, known to the host only by
// their native window id. Any thread may call these: the work runs on the
// user-interface thread. An id that names no window reads as invisible
// with an empty rectangle, and moves of it do nothing.
#include <cstdint>

#include "platform/ui/Geometry.h"

namespace platform::ui {

using ForeignWindowId = uint64_t;

bool ForeignWindowExists(ForeignWindowId id);
bool ForeignWindowVisible(ForeignWindowId id);
Rect ForeignWindowRect(ForeignWindowId id);  // screen coordinates
void MoveForeignWindow(ForeignWindowId id, const Rect& rect);
// Raises the window above the others; `topmost` also gives it the focus
// (it keeps its native id).
void BringForeignWindowToTop(ForeignWindowId id, bool topmost);

// The user-interface thread handles what is queued for it for about `ms`
// milliseconds; on another thread this only sleeps.
void PumpMessagesFor(int ms);

}  // namespace platform::ui
