/*
 * Maps window ids to window pointers and a visible flag, under one mutex that each lookup or
 * change holds for its own duration. The lock does not keep a found window alive after Find
 * returns.
 */
#include "platform/ui/WindowRegistry.h"

namespace platform::ui {

WindowRegistry& WindowRegistry::Instance() {
    static WindowRegistry registry;
    return registry;
}

WindowHandle WindowRegistry::Add(Window* window) {
    std::lock_guard lock(mutex_);
    // Counting starts at 1, so id 0 stays the empty handle.
    WindowHandle handle{nextId_++};
    entries_[handle.id] = Entry{window, false};
    return handle;
}

void WindowRegistry::Remove(WindowHandle handle) {
    std::lock_guard lock(mutex_);
    entries_.erase(handle.id);
}

Window* WindowRegistry::Find(WindowHandle handle) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(handle.id);
    return it == entries_.end() ? nullptr : it->second.window;
}

bool WindowRegistry::Contains(WindowHandle handle) const {
    std::lock_guard lock(mutex_);
    return entries_.count(handle.id) != 0;
}

// Returns a snapshot in no set order, since the map is unordered.
std::vector<Window*> WindowRegistry::Windows() const {
    std::lock_guard lock(mutex_);
    std::vector<Window*> windows;
    for (const auto& [id, entry] : entries_) windows.push_back(entry.window);
    return windows;
}

void WindowRegistry::SetVisible(WindowHandle handle, bool visible) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(handle.id);
    // An id already removed is ignored, so a late call adds no entry.
    if (it != entries_.end()) it->second.visible = visible;
}

bool WindowRegistry::IsVisible(WindowHandle handle) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(handle.id);
    return it != entries_.end() && it->second.visible;
}

}  // namespace platform::ui
