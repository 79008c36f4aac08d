#pragma once
// For tests of windows: one application for the test program, headless on
// the offscreen platform the test environment names, and ways to let the
// event loop run what is queued.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class Button;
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
// Destroys the test application, as the program's main destroys its own:
// the windows' deferred deletions run first. For the end of a test program,
// while its statics still live.
void EndTestApplication();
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
// Every key and button let go, as the window system reports it: the toolkit
// keeps the modifiers and buttons of the last events it was given, which a
// window closed by a press never hears released.
void LetGoOfKeysAndButtons();
// The text (GBK) a person copied: what Ctrl+V pastes next.
void PutOnClipboard(const std::string& text);
// A person's pointer at the client point of the window: the event goes to
// the widget under it (a child control, a list's rows). `mouseMessage` is
// WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP or WM_LBUTTONDBLCLK, or
// WM_MOUSELEAVE for the pointer leaving the window.
void SendPointer(Window& window, uint32_t mouseMessage, Point point);
// A person's click with the left button at the client point of the window,
// as the window system reports it: the press gives the focus the way a real
// press does, and the button is held about a tenth of a second while the
// event loop runs (the window's timers, posted messages) before the release.
void ClickAsPerson(Window& window, Point point);
// The same with the right button: a person's right click.
void RightClickAsPerson(Window& window, Point point);
// A person's double click with the left button at the client point: two
// quick presses and releases at one place, as the window system reports them.
void DoubleClickAsPerson(Window& window, Point point);
// The button of this id, or of this caption (GBK), among the window's
// children and theirs; null when there is none.
Button* FindButton(const Window& window, uint32_t id);
Button* FindButton(const Window& window, std::string_view caption);
// A person's held click on the middle of the window's button of this id or
// caption; false, and nothing pressed, when it is missing, hidden or grey.
bool ClickButtonAsPerson(const Window& window, uint32_t id);
bool ClickButtonAsPerson(const Window& window, std::string_view caption);
// A person's held click on the middle of the place of the window's child
// (or a child's child) of this id, shown or hidden: the press goes to
// whatever is there (a hidden box's place is the dialog's). False when there
// is no such child.
bool ClickPlaceOfAsPerson(Window& window, uint32_t childId);
// Types the text (GBK) key by key as a person's keys go: each key goes
// through the window system to whatever has the keyboard focus at that
// moment, then the virtual key `finalKey` when it is not 0.
void TypeAsPerson(std::string_view text, uint32_t finalKey = 0);
// Calls `act` with the first visible window `matches` takes, once there is
// one and the window system made it active (as a person waits for a window
// to come up in front; after a second it acts anyway): polled from the event
// loop, so that it runs inside the loop a modal window runs. The watch stops when the returned object goes, or after five
// seconds without such a window, so that a test whose window never came
// fails instead of hanging or acting on another test's window.
class WindowWatch {
public:
    struct State {
        bool watching = true;
        bool acted = false;
    };
    explicit WindowWatch(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~WindowWatch() { state_->watching = false; }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;
    // Whether `act` ran.
    bool Acted() const { return state_->acted; }

private:
    std::shared_ptr<State> state_;
};
[[nodiscard]] WindowWatch WhenWindowShows(std::function<bool(Window& window)> matches,
                                          std::function<void(Window& window)> act);
template <typename WindowType>
[[nodiscard]] WindowWatch WhenShown(std::function<void(WindowType& window)> act) {
    return WhenWindowShows([](Window& window) { return dynamic_cast<WindowType*>(&window) != nullptr; },
                           [act = std::move(act)](Window& window) { act(dynamic_cast<WindowType&>(window)); });
}
// A person's choice in the platform's font dialog (ChooseFont) once it shows
// in front, polled as WhenWindowShows polls: a held click on its size box,
// the size there erased and `points` typed key by key, then a held click on
// its OK button.
[[nodiscard]] WindowWatch WhenFontDialogShows(std::string points);
// The same in the platform's colour dialog (ChooseColor): its HTML line
// erased and `html` ("#rrggbb") typed key by key, then OK.
[[nodiscard]] WindowWatch WhenColourDialogShows(std::string html);
// A person's pick in the context menu a right click at the client point of
// the window shows: the texts (GBK, up to a tab) lead through its submenus
// to the item, each clicked as a person clicks it. False when no menu showed
// or the texts lead to no item or to a grey one (the menu is closed then).
bool ChooseFromContextMenu(Window& window, Point point, const std::vector<std::string>& texts);
// A person's press and release of the virtual key, delivered where the
// keyboard focus is; false when no window has it.
bool PressKeyWhereFocused(uint32_t virtualKey);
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
// A person's keys on the keyboard while the window's top-level window is in
// front, through the window system, so that the menu bar, the shortcuts and
// an open menu take them as a keyboard gives them: Alt pressed and let go
// alone; a key with Alt held; a key alone (each with its character typed,
// where given: an open menu's item is chosen by its letter).
void PressAltAlone(Window& window);
void PressKeyWithAlt(Window& window, uint32_t virtualKey, char character = 0);
void PressKeyOnKeyboard(Window& window, uint32_t virtualKey, char character = 0);
// The menus shown now (a menu bar's popups, a context menu), each with its
// place on the screen and its picture.
struct ShownMenu {
    Rect place;
    Bitmap picture;
};
std::vector<ShownMenu> ShownMenus();

}  // namespace platform::ui
