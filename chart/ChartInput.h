#pragma once
// The rules of the chart's mouse, wheel and keys that need no window: which
// bar lies under a point, where the panes' borders and pane hits are, how
// the zoom steps change the visible window, and what each key does in
// either shortcut set.
#include <cstdint>
#include <string>
#include <vector>

#include "market/DrawViewInfo.h"
#include "platform/ui/Geometry.h"

// The bar under a point of the pane: -1 outside the pane or the visible
// bars. Narrow bars (below 2 pixels) go to the nearest bar.
int BarIndexAt(const platform::ui::Rect& pane, platform::ui::Point point, float width, int gap, int firstBar,
               int barsOnScreen);

// The crosshair's x for a bar: the bar's centre.
int CrossX(int bar, int firstBar, float width, int gap, int paneLeft);

// What a point hits in the pane list: the lower pane of a border within one
// pixel (-1 for none) and the pane that contains the point (-1 for none).
struct PaneHit {
    int border = -1;
    int pane = -1;
};
PaneHit HitTestPanes(const std::vector<PANE>& panes, platform::ui::Point point);

// A dragged border's y, kept 20 pixels inside the two panes it divides.
int ClampBorderDrag(int y, int upperTop, int lowerBottom);

// The visible window of a zoom by bar count: the bars requested and the
// first visible bar, whether the chart is repainted and whether older
// history is asked for.
struct CountZoom {
    int request = 0;
    int first = 0;
    bool repaint = false;
    bool olderHistory = false;
};
inline constexpr int kCountZoomStep = 40;
CountZoom ZoomInByCount(int count, int request, int first);
CountZoom ZoomOutByCount(int count, int request, int first, int barAreaWidth);

// A zoom by bar width: the width and gap after the step and whether it changed them.
struct WidthZoom {
    float width = 0;
    int gap = 0;
    bool repaint = false;
};
WidthZoom ZoomInByWidth(float width, int gap, int paneWidth);
WidthZoom ZoomOutByWidth(float width, int gap);

// The first visible bar after a scroll-bar page step.
int PageUpFirst(int first, int shown);
int PageDownFirst(int first, int shown, int count);

// The key a wheel turn stands for: Up for +120, Down for -120, else none (0).
uint32_t WheelKey(int delta);

// The code `step` (-1 or +1) from `code` in a pane's code list (codes
// blank-padded to six characters), round the ends; a code not in the list
// steps to the last (back) or first (on) entry; empty for an empty list.
std::string SteppedListCode(const std::vector<std::string>& list, const std::string& code, int step);

// What a key does in a chart.
enum class ChartKey {
    Default,  // the window's default handling
    Dropped,  // nothing at all
    TradeDetail,
    ClickThenIntraday,
    Intraday,
    Back,
    PrevCode,
    NextCode,
    First,
    Last,
    CursorLeft,
    CursorRight,
    ZoomIn,
    ZoomOut,
    InsertPane,
    RemovePane,
    AutoRange,
    UserRange,
    Download,
    SnapHigh,
    ToggleTitles,
    ToggleCrosshair,
    CursorUpOrNextIndex,
    CycleTitleMode,
    ToggleGrid,
    NextCycle,
    EditDisplayNum,
    ToggleZoomWindow,
};
// `set` is the chosen shortcut set (2 or 3; any other value takes no key).
ChartKey ChartKeyOf(uint32_t key, bool ctrl, int set);
