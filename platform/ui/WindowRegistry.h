#pragma once
// Handles of the live windows. Any thread may ask whether a handle is a
// window or is visible; only the user-interface thread turns a handle into
// the window object.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>
#include <unordered_map>

#include "platform/ui/WindowHandle.h"

namespace platform::ui {

class Window;

class WindowRegistry {
public:
    static WindowRegistry& Instance();

    WindowHandle Add(Window* window);
    void Remove(WindowHandle handle);
    Window* Find(WindowHandle handle) const;
    bool Contains(WindowHandle handle) const;
    // Every window that exists now (for tests that look for one by type).
    std::vector<Window*> Windows() const;
    void SetVisible(WindowHandle handle, bool visible);
    bool IsVisible(WindowHandle handle) const;

private:
    struct Entry {
        Window* window = nullptr;  // Not owned.
        bool visible = false;
    };
    mutable std::mutex mutex_;
    std::unordered_map<uint32_t, Entry> entries_;
    uint32_t nextId_ = 1;
};

}  // namespace platform::ui
