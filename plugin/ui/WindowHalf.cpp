// The window half of the plug-in: what a window slot's thread does to make,
// show and end its window. The windows live on the host's user-interface
// thread; the slot's thread asks that thread to make the window and then
// waits for the window's end, so the core's order of starts and stops holds.
#include <map>
#include <memory>

#include "platform/Threads.h"
#include "platform/skin/SkinWindow.h"
#include "plugin/core/Core.h"
#include "plugin/core/Global.h"
#include "plugin/core/WindowRegistry.h"
#include "plugin/core/WindowRoutines.h"
#include "plugin/ui/UIWindowMain.h"
#include "plugin/ui/UIWindowPopupProgressBar.h"

namespace plugin::ui {

namespace {

// The windows alive, by their slot. Work posted for a slot finds its window
// here on the user-interface thread, so it never reads a slot or a window
// that is gone.
std::map<const UIWindow*, UIFrame*>& LiveWindows() {
    static std::map<const UIWindow*, UIFrame*> windows;
    return windows;
}

UIFrame* WindowOf(const UIWindow* slot) {
    const auto found = LiveWindows().find(slot);
    return found == LiveWindows().end() ? nullptr : found->second;
}

UIFrame* MakeWindow(const std::string& className) {
    Core* core = TheGlobal().core;
    if (className == kMainWindowClass) return new UIWindowMain(core ? core->business.get() : nullptr, core);
    if (className == kProgressWindowClass) return new UIWindowPopupProgressBar();
    return nullptr;
}

int RunWindow(UIWindow* slot) {
    auto ended = std::make_shared<platform::Event>();
    bool made = false;
    const bool ran = platform::skin::CallOnUi([&] {
        if (slot->closing) return;
        UIFrame* window = MakeWindow(slot->className);
        if (window == nullptr) return;
        window->SetOnFinal([slot, ended] {
            LiveWindows().erase(slot);
            slot->window = nullptr;
            ended->Set();
        });
        if (!window->Create(slot->show)) {
            delete window;
            return;
        }
        LiveWindows()[slot] = window;
        slot->window = window;
        slot->hwnd = static_cast<intptr_t>(window->Window().Id());
        made = true;
    });
    if (!ran || !made) return -1;
    ended->Wait();
    return 0;
}

void CloseWindow(UIWindow* slot) {
    auto close = [slot] {
        if (UIFrame* window = WindowOf(slot)) window->Window().Close(1);
    };
    if (!platform::skin::IsUiThread()) {
        platform::skin::PostToUi(close);
        return;
    }
    // NOTE: on the user-interface thread the caller joins the slot's thread
    // next: a making of the window still queued runs now (and sees the
    // close), and the window is destroyed at once, since a deferred close
    // would wait for this thread's event loop, which waits for the join.
    // The host closes the plug-in from its own commands and its exit, never
    // from one of the window's own handlers.
    platform::skin::ProcessQueued();
    if (UIFrame* window = WindowOf(slot)) window->Window().Destroy();
}

void ShowWindow(UIWindow* slot, int command) {
    platform::skin::PostToUi([slot, command] {
        if (UIFrame* window = WindowOf(slot)) window->Window().Show(command != ShowHide);
    });
}

void EnableWindow(UIWindow* slot, bool enabled) {
    platform::skin::PostToUi([slot, enabled] {
        if (UIFrame* window = WindowOf(slot)) window->Window().Enable(enabled);
    });
}

void RaiseWindow(UIWindow* slot) {
    platform::skin::PostToUi([slot] {
        if (UIFrame* window = WindowOf(slot)) window->Window().Raise();
    });
}

void Message(const char* text, const char* caption) {
    // NOTE: a request thread's message is shown without waiting for it: the
    // window's thread may be waiting for that request thread to end.
    if (platform::skin::IsUiThread()) {
        platform::skin::MessageBox(text, caption, platform::skin::MessageButtons::Ok);
        return;
    }
    platform::skin::PostToUi([text = std::string(text), caption = std::string(caption)] {
        platform::skin::MessageBox(text, caption, platform::skin::MessageButtons::Ok);
    });
}

// Set when the library loads.
const bool registered = [] {
    WindowRoutines routines;
    routines.run = RunWindow;
    routines.close = CloseWindow;
    routines.show = ShowWindow;
    routines.enable = EnableWindow;
    routines.raise = RaiseWindow;
    routines.message = Message;
    SetWindowRoutines(routines);
    return true;
}();

}  // namespace

}  // namespace plugin::ui
