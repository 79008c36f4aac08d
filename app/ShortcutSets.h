#pragma once
// The two keyboard shortcut sets ("2.0" and "3.0"). A view's key becomes an
// action of the set the frame has chosen; the action looks at the view's
// class, first match wins, and runs that class's own operation. The sets
// hold no state: switching the frame's version takes effect at the next key.
// NOTE: a chart's keys are the chart's own table (chart/ChartInput.h), read
// with the frame's version; the sets here hold no chart key.

#include "chart/ShortcutAction.h"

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
    int OnKeyEscape(platform::ui::Window& view) const;
    int OnKeyF10(platform::ui::Window& view) const;
};

class CShortcut31 : public CShortcutRoot {
public:
    int OnKeyInsert(platform::ui::Window& view) const;
};

// The action a view's key asked for, run on the object of set `set` (2 or
// 3; another value runs nothing): its pass-on result, 1 when the set has no
// such action.
int RunShortcutAction(const CShortcut21& set21, const CShortcut31& set31, int set, ShortcutAction action,
                      platform::ui::Window& view);
