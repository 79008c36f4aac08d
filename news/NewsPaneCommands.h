#pragma once
// The news pane's commands from the frame's menus, bars and keys: they go
// to the active pane's view when it shows news.
#include <functional>
#include <utility>

#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CNewsPaneCommands {
public:
    // `activeView` gives the active pane's view, or null.
    explicit CNewsPaneCommands(std::function<platform::ui::Window*()> activeView) : m_activeView(std::move(activeView)) {}
    void RegisterCommands(platform::ui::CommandTable& table);

private:
    std::function<platform::ui::Window*()> m_activeView;
};
