#pragma once
// Running a window as a modal dialog: a nested event loop that ends when the
// dialog ends itself with a result. The main window is disabled meanwhile.
// Tests answer dialogs through the hook, so no test blocks.
#include <functional>
#include <optional>

namespace platform::ui {

class Window;

// Runs the (created, shown) dialog until EndModal; returns its result. A
// dialog ends its loop before it is destroyed.
int RunModal(Window& dialog);
// Ends the dialog's modal loop with the result; false when it runs none.
bool EndModal(Window& dialog, int result);
bool IsRunningModal(const Window& dialog);

// While set, the hook sees every dialog before its loop runs: it may press
// the dialog's buttons (ending it) or return a result to end it with.
using ModalHook = std::function<std::optional<int>(Window& dialog)>;
void SetModalHookForTests(ModalHook hook);

}  // namespace platform::ui
