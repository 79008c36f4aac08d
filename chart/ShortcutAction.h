#pragma once
// The actions of the keyboard shortcut sets a view's key can ask the frame
// for. The frame runs the action of its chosen set on the view; the action
// tests the view's class and runs that class's own operation.

enum class ShortcutAction {
    None,  // the key is taken and nothing runs
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    Delete,
    Insert,
    Escape,
    F10,
};

namespace platform::ui {
class Window;
}

// The frame's shortcut-set action run on `view`; 1 (the key goes on) when
// the frame has set no runner.
int RunShortcutAction(int set, ShortcutAction action, platform::ui::Window& view);

// The views' Escape: the frame's menu bar comes back when it is hidden.
void ShowHiddenMenuBar();
