#pragma once
// The two keyboard shortcut sets ("2.0" and "3.0"). A view's key becomes an
// action of the set the frame has chosen; the action looks at the view's
// class, first match wins, and runs that class's own operation. The sets
// hold no state: switching the frame's version takes effect at the next key.
#include <cstdint>

namespace platform::ui {
class Window;
}
class CMainFrame;

// NOTE: every action returns its pass-on result: 0 tells the key handler the
// key is consumed, 1 lets it go on; actions the sets give no result return 1.
class CShortcutRoot {
public:
    virtual ~CShortcutRoot() = default;

    int OnKeyPageUp(platform::ui::Window& view) const;
    int OnKeyPageDown(platform::ui::Window& view) const;
    int OnKeyLeft(platform::ui::Window& view) const;
    int OnKeyRight(platform::ui::Window& view) const;
    int OnKeyHome(platform::ui::Window& view) const;
    int OnKeyEnd(platform::ui::Window& view) const;
    int OnKeyUp(platform::ui::Window& view) const;
    int OnKeyDown(platform::ui::Window& view) const;
    int OnKeyDelete(platform::ui::Window& view) const;
    int OnShowHScrollBar(platform::ui::Window& view) const;
    int OnShowVScrollBar(platform::ui::Window& view) const;
    void OnFileNew(CMainFrame& frame) const;
    void OnFileOpen(CMainFrame& frame) const;
};

class CShortcut21 : public CShortcutRoot {
public:
    int OnKeyF2(platform::ui::Window& view) const;
    int OnKeyInsert(platform::ui::Window& view) const;
    int OnKeyEscape(platform::ui::Window& view) const;
};

class CShortcut31 : public CShortcutRoot {
public:
    int OnKeyF8(platform::ui::Window& view) const;
    int OnKeyInsert(platform::ui::Window& view) const;
};

// One key of a view in both sets: the action of each set (null: the set does
// nothing) and whether the key is then consumed.
enum class KeyUse { PassOn, ConsumedWhenZero, Consumed };
struct ShortcutBinding {
    uint32_t key;
    int (CShortcut21::*set21)(platform::ui::Window&) const;
    KeyUse use21;
    int (CShortcut31::*set31)(platform::ui::Window&) const;
    KeyUse use31;
};

// What happened to a key given to the sets.
enum class ShortcutOutcome { NotBound, PassedOn, Consumed };

// The chart's keys in both sets.
const ShortcutBinding* ChartShortcutBinding(uint32_t key);
// Runs `binding` for `version` (2 or 3; any other version binds nothing).
ShortcutOutcome RunShortcutBinding(const ShortcutBinding* binding, int version, const CShortcut21& set21,
                                   const CShortcut31& set31, platform::ui::Window& view);
