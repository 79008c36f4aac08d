#pragma once
// For tests of windows: one application for the test program, headless on
// the offscreen platform the test environment names, and ways to let the
// event loop run what is queued.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class ComboBox;

// A window that notes the notification codes of the WM_COMMAND messages its
// controls send it, in order, and takes every command.
class NotificationRecorder : public Window {
public:
    std::vector<uint32_t> codes;
    std::vector<uint32_t> ids;

protected:
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
};

void EnsureTestApplication();
// Runs what is queued now: posted messages, deferred deletions, due timers.
void ProcessPendingEvents();
// Runs the event loop until `done` holds; false when `limitMs` passed first.
// The limit only keeps a broken test from hanging.
bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs = 5000);
// Presses the virtual key in the visible top-level window of that caption;
// false when there is none.
bool PressKeyInWindowTitled(const std::string& caption, uint32_t virtualKey);
// Types the ASCII text into the window as key presses and releases (each
// carrying its character), then the virtual key `finalKey` when it is not 0;
// every key goes to this window, wherever the focus is.
void TypeIntoWindow(Window& window, const std::string& text, uint32_t finalKey = 0);
// Presses and releases the virtual key in the window with Ctrl held, as a
// person holding Ctrl would.
void PressKeyWithControl(Window& window, uint32_t virtualKey);
// A person's pointer at the client point of the window: the event goes to
// the widget under it (a child control, a list's rows). `mouseMessage` is
// WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP or WM_LBUTTONDBLCLK, or
// WM_MOUSELEAVE for the pointer leaving the window.
void SendPointer(Window& window, uint32_t mouseMessage, Point point);
// A person's click with the left button at the client point of the window,
// as the window system reports it: the press gives the focus the way a real
// press does, and the window's timers run while the button is held.
void ClickAsPerson(Window& window, Point point);
// A person's drag with the left button from one client point of the window
// to another: a press, a move with the button held, a release, each to the
// widget under the press.
void DragPointer(Window& window, Point from, Point to);
// A person's choice of the item in the combo box's drop list: it becomes
// the current one and the parent is told.
void ChooseComboItem(ComboBox& box, int index);
// A person's choice of an item in a menu bar: the popup of that text opens
// (its items' states are asked as it shows) and the item of that text,
// found in it or in its submenus, is clicked. The texts are GBK and match
// up to a tab (the shortcut text). False when there is no such item or it
// is greyed; nothing is sent then.
bool ChooseMenuBarItem(const Window& menuBar, std::string_view popupText, std::string_view itemText);
// What the window's client area shows now, its child controls drawn in.
Bitmap RenderClientArea(const Window& window);
// What the whole window shows now: its client area and what the window
// holds around it (a frame's menu bar, bars and status bar).
Bitmap RenderWindow(const Window& window);
// Writes the picture as a PNG file; the path is the system's, not the program's.
bool SavePng(const Bitmap& picture, const std::string& path);
// What the combo box's drop list shows now, open or closed.
Bitmap RenderDropList(const ComboBox& box);

}  // namespace platform::ui
