#pragma once
// The seam between the plug-in's core and its window half. The core keeps a
// slot per window and a thread per slot; what the thread does to make, show
// and end the window is the window half's, which sets these routines when the
// library loads. Without them no window exists: the slot's handle stays 0 and
// messages for the user go to the log.
#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <thread>

namespace plugin::ui {

enum ShowCommand : int { ShowHide = 0, ShowNormal = 1 };

// One window thread slot.
struct UIWindow {
    std::string className;        // "UIWindowMain" or "UIWindowPopupProgressBar"
    bool show = false;            // create it visible
    std::atomic<bool> running{false};
    // NOTE: set before the close routine is called, so a window thread whose
    // window is not made yet ends without making it.
    std::atomic<bool> closing{false};
    std::list<std::thread> threads;
    std::atomic<intptr_t> hwnd{0};  // the window half's id of the window, 0 until made
    void* window = nullptr;         // the window half's window object; not owned

    void Stop();
    void Show(int command);
};

struct WindowRoutines {
    // The window thread: makes the slot's window (storing hwnd), returns
    // once it is destroyed; -1 when it cannot be made.
    int (*run)(UIWindow* slot) = nullptr;
    // Asks the slot's window to close, which ends run.
    void (*close)(UIWindow* slot) = nullptr;
    void (*show)(UIWindow* slot, int command) = nullptr;
    void (*enable)(UIWindow* slot, bool enabled) = nullptr;
    // Puts the window on top of the Z order without moving it.
    void (*raise)(UIWindow* slot) = nullptr;
    // A top-most message box without owner; returns once the user closed it.
    void (*message)(const char* text, const char* caption) = nullptr;
};

void SetWindowRoutines(const WindowRoutines& routines);
const WindowRoutines& TheWindowRoutines();

// A message for the user: the window half's box, or the log without one.
void ShowUserMessage(const char* text, const char* caption);

}  // namespace plugin::ui
