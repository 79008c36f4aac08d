/*
 * Holds the one table of window routines, through which slots are shown and closed and messages
 * reach the user. Each routine is tested for null before its call, so the core also runs with no
 * window half set.
 */
#include "plugin/core/WindowRoutines.h"

#include <mutex>

#include "plugin/vq/Log.h"

namespace plugin::ui {

namespace {
std::mutex& RoutinesMutex() {
    static std::mutex m;
    return m;
}
WindowRoutines& Routines() {
    // Made on first use, so a library initialiser can set the routines whatever the order of
    // static construction.
    static WindowRoutines routines;
    return routines;
}
}  // namespace

void SetWindowRoutines(const WindowRoutines& routines) {
    std::lock_guard lock(RoutinesMutex());
    Routines() = routines;
}

const WindowRoutines& TheWindowRoutines() {
    std::lock_guard lock(RoutinesMutex());
    return Routines();
}

void ShowUserMessage(const char* text, const char* caption) {
    if (auto message = TheWindowRoutines().message) {
        message(text, caption);
        return;
    }
    vq::log::Log::Instance()->Write("info", "{}", text);
}

void UIWindow::Stop() {
    if (running) {
        closing = true;
        if (auto close = TheWindowRoutines().close) close(this);
        // Waits until the run routine has returned, so Stop must not be called from the slot's own
        // window thread: a thread cannot join itself.
        for (std::thread& thread : threads)
            if (thread.joinable()) thread.join();
        threads.clear();
        running = false;
    }
}

void UIWindow::Show(int command) {
    if (hwnd == 0) return;
    if (auto show = TheWindowRoutines().show) show(this, command);
}

}  // namespace plugin::ui
