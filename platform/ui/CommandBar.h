#pragma once
// A bar whose buttons or panes follow the commands' states: its frame asks
// it to update them through the frame's command route when the event loop
// has handled something.
namespace platform::ui {

class Window;

class CommandBar {
public:
    virtual ~CommandBar() = default;
    virtual void UpdateCommandStates(Window& route) = 0;
};

}  // namespace platform::ui
