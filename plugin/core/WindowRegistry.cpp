/*
 * Keeps one slot per window class and gives each new slot a thread that runs the window routine.
 * Opening a class that already has a slot shows its window instead of making a second one. Slots
 * leave the map first and are then stopped and deleted; the stop joins the thread, which a
 * std::thread needs before it is destroyed.
 */
#include "plugin/core/WindowRegistry.h"

#include <vector>

namespace plugin {

namespace {
void WindowThread(ui::UIWindow* slot) {
    if (auto run = ui::TheWindowRoutines().run) run(slot);
}
}  // namespace

ui::UIWindow* WindowRegistry::Open(const std::string& className, bool show) {
    ui::UIWindow* found = nullptr;
    windows.visit(className, [&](const std::string&, ui::UIWindow*& slot) { found = slot; });
    if (found) {
        found->Show(ui::ShowNormal);
        return found;
    }
    auto* slot = new ui::UIWindow;
    slot->className = className;
    slot->show = show;
    slot->threads.emplace_back(WindowThread, slot);
    slot->running = true;
    ui::UIWindow* replaced = nullptr;
    // Looks again, as another caller may have entered a slot of this class since the first look.
    // The newer slot wins and the older one is ended.
    windows.visit(className, [&](const std::string&, ui::UIWindow*& old) { replaced = old; });
    windows.set(className, slot);
    if (replaced) {
        replaced->Stop();
        delete replaced;
    }
    return slot;
}

int WindowRegistry::CloseMain() {
    ui::UIWindow* slot = nullptr;
    // Finding and erasing are one step, so two callers cannot both free the slot. Stop comes after
    // it, so the join does not happen inside the map's visit.
    bool found = windows.visit_and_erase(kMainWindowClass, [&](const std::string&, ui::UIWindow*& s) { slot = s; });
    if (!found) return -1;
    slot->Stop();
    delete slot;
    return 0;
}

void WindowRegistry::CloseAll() {
    std::vector<ui::UIWindow*> slots;
    windows.for_each([&](const std::string&, ui::UIWindow*& slot) { slots.push_back(slot); });
    windows.clear();
    for (ui::UIWindow* slot : slots) {
        slot->Stop();
        delete slot;
    }
}

intptr_t WindowRegistry::Handle(const std::string& className) {
    intptr_t handle = 0;
    windows.visit(className, [&](const std::string&, ui::UIWindow*& slot) { handle = slot->hwnd; });
    return handle;
}

}  // namespace plugin
