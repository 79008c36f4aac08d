#pragma once
// Work that runs once the event loop has handled what came in: the frames'
// command-state updates of their bars and panes. The dispatcher notes every
// input, timer and posted message; the work then runs once, soon after.
#include <functional>

namespace platform::ui {

void NoteActivity();
void AddIdleWork(const void* key, std::function<void()> work);
void RemoveIdleWork(const void* key);

}  // namespace platform::ui
