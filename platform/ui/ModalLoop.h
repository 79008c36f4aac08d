#pragma once
// Running a window modally: a nested event loop on the caller's stack until
// EndModal, while the other windows keep receiving their messages but no
// input. Dialogs run this way; so may the program's own painted dialogs.
// While a test answer is set (ModalAnswer.h) no loop runs.
namespace platform::ui {

class Window;

// `window` is made (and shown) by the caller. The result is what EndModal
// was given; IDCANCEL when the window is destroyed during the run.
int RunModal(Window& window);
// Ends the run, or, when it has not begun yet, makes it end at once.
void EndModal(Window& window, int result);
bool IsModalEnded(const Window& window);
// True while a run of the window has begun and not ended.
bool IsModalRunning(const Window& window);

}  // namespace platform::ui
