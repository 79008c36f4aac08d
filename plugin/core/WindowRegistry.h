#pragma once
// The window slots by window class name, each with its window thread.
#include <string>

#include "plugin/core/WindowRoutines.h"
#include "plugin/vq/Container.h"

namespace plugin {

constexpr const char* kMainWindowClass = "UIWindowMain";
constexpr const char* kProgressWindowClass = "UIWindowPopupProgressBar";

class WindowRegistry {
public:
    WindowRegistry() = default;
    ~WindowRegistry() { CloseAll(); }
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    ui::UIWindow* OpenMain() { return Open(kMainWindowClass, true); }
    ui::UIWindow* OpenProgress() { return Open(kProgressWindowClass, false); }
    // 0 when the main slot was found, stopped and freed; -1 otherwise.
    int CloseMain();
    void CloseAll();
    // The handle of the slot's window, 0 when absent or not made yet.
    intptr_t Handle(const std::string& className);

private:
    ui::UIWindow* Open(const std::string& className, bool show);

    vq::container::map<std::string, ui::UIWindow*> windows;  // Owned.
};

}  // namespace plugin
