#pragma once
// Windows built from skin files. An XML file lays the window out and names
// its controls; the code finds a control by name and hears what the user
// does as notifications. The skin draws its own frame: a caption area of
// the skin drags the window, and its caption buttons act on it.
// Every call on a window or a control belongs to the user-interface
// thread; another thread posts its work to the window (SkinWindow::Post).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::skin {

using platform::ui::Point;
using platform::ui::Rect;
using Extent = platform::ui::Size;

// What a control or a menu tells its window: the kind of event ("click",
// "selectchanged", "itemselect", "itemclick", "itemrclick", "tabselect",
// "windowinit"), the sender's name, the item's name when the item has one,
// and the item or page index.
struct Notification {
    std::string type;
    std::string sender;
    std::string item;
    int index = -1;
};

enum class ControlKind { Container, Button, Option, Label, Text, Edit, Combo, List, Tab, Progress };

// A row of a combo box or a list.
struct Item {
    std::string text;
    uint64_t tag = 0;
    std::string userData;
};

// A named control of a window; the window owns it. Operations a kind does
// not have do nothing and read as empty.
class Control {
public:
    virtual ~Control() = default;
    virtual const std::string& Name() const = 0;
    virtual ControlKind Kind() const = 0;
    // The kit's class name: "ButtonUI", "OptionUI", "LabelUI", "TextUI", "EditUI", ...
    const char* ClassName() const;

    virtual void SetText(const std::string& text) = 0;  // GBK
    virtual std::string Text() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // In the window's client coordinates.
    virtual Rect Bounds() const = 0;
    virtual bool HasFocus() const = 0;

    // Option buttons.
    virtual bool IsSelected() const { return false; }
    virtual void Select(bool selected) {}
    // Progress bars.
    virtual int Value() const { return 0; }
    virtual int Minimum() const { return 0; }
    virtual int Maximum() const { return 0; }
    virtual void SetValue(int value) {}
    // Tab layouts: the shown page; SelectPage tells "tabselect".
    virtual int CurrentPage() const { return -1; }
    virtual bool SelectPage(int page) { return false; }
    // Combo boxes and lists. SelectItem tells "itemselect" when the
    // selection changes.
    virtual int Count() const { return 0; }
    virtual void RemoveAll() {}
    virtual int Add(const Item& item) { return -1; }
    virtual Item ItemAt(int index) const { return {}; }
    virtual int CurrentSelection() const { return -1; }
    virtual bool SelectItem(int index) { return false; }
    // A list's cells; a combo box's cell 0 is its item's text.
    virtual void SetCellText(int row, int cell, const std::string& text) {}
    virtual std::string CellText(int row, int cell) const { return {}; }
    // The index of the list's item with that name, or -1.
    virtual int IndexOfItemName(const std::string& name) const { return -1; }
};

enum class SystemCommand { Close, Minimise, Maximise, Restore };

class SkinWindow {
public:
    struct Handlers {
        std::function<void(const Notification&)> notify;
        // True when the handler took the command; otherwise the window does it.
        std::function<bool(SystemCommand)> systemCommand;
        std::function<void(int width, int height)> sized;
        // The window is gone (closed or destroyed with its owner).
        std::function<void()> destroyed;
    };

    SkinWindow();
    ~SkinWindow();
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    // Builds the window from the skin file `folder`/`file`; false when the
    // file is missing or malformed. An owner's window stays below it.
    bool Create(const std::string& folder, const std::string& file, const std::string& title, bool visible,
                SkinWindow* owner = nullptr);
    void SetHandlers(Handlers handlers);
    bool Exists() const;
    // The native window id; 0 while there is no window.
    uint64_t Id() const;

    Control* Find(const std::string& name) const;

    void Show(bool visible);
    bool IsVisible() const;
    void Enable(bool enabled);
    void Centre();
    void Raise();
    void Resize(int width, int height);
    Rect ClientBox() const;
    Rect ScreenBox() const;
    // The skin's caption: left and right inset from the client's edges, top
    // and bottom from its top.
    Rect Caption() const;
    // True where a press drags the window: inside the caption, not on a
    // button, an option or a text control.
    bool IsCaptionAt(Point client) const;
    // The control under a client point, or null.
    Control* ControlAt(Point client) const;
    // The work area of the window's monitor (the primary one when none):
    // where a maximised window stands.
    Rect WorkArea() const;
    bool IsMaximised() const;
    bool IsMinimised() const;
    // Offers the command to the handler, then, unless it took it, performs it.
    void RunSystemCommand(SystemCommand command);
    // Performs it: closes, minimises, maximises or restores the window.
    void PerformSystemCommand(SystemCommand command);
    // The caption buttons' standard work: "closebtn", "minbtn", "maxbtn", "restorebtn".
    void DefaultNotify(const Notification& notification);

    // Closes and destroys the window once the handler running returns; a
    // modal run ends with `result`.
    void Close(int result = 0);
    // Destroys it now; never from one of the window's own handlers. The
    // destroyed handler may delete this object.
    void Destroy();
    // Shows the window modally over its owner until Close.
    int RunModal();

    // The size of the longest line of `text` in the skin's font "0", and
    // the line height.
    Extent MeasureLine(const std::string& text) const;
    // Opens the context menu of the skin file at a screen point; its
    // choice comes back as "itemclick" with the item's name.
    void ShowMenu(const std::string& file, Point screen);
    static Point CursorPosition();

    // Delivers a notification as its control would (tests drive windows so).
    void Dispatch(const Notification& notification);

    // Runs `work` on the user-interface thread, in posting order, unless the
    // window is gone by then.
    void Post(std::function<void()> work);

    struct Impl;

private:
    void Maximise();
    void Restore();

    std::unique_ptr<Impl> m_impl;
};

// The user-interface thread.
bool IsUiThread();
void PostToUi(std::function<void()> work);
// Runs `work` there and waits for it; at once on that thread. False when
// there is no user-interface thread.
bool CallOnUi(const std::function<void()>& work);
// Handles what is queued for the user-interface thread (tests).
void ProcessQueued();

// The system message box; the answers are the usual numbers.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
enum class MessageButtons { Ok, YesNo };
int MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons);

// Test hooks: the message box and the menu answer without showing.
void SetMessageBoxAnswerForTests(std::function<int(const std::string& text)> answer);
void SetMenuAnswerForTests(std::function<std::string(const std::string& file, const std::vector<std::string>& items)> answer);
// A user-interface thread for tests of a library that has none of its own.
void EnsureApplicationForTests();

}  // namespace platform::skin
