/*
 * Works out what a mouse point, a zoom or page step, a wheel turn or a key means for the chart,
 * from plain numbers and lists. Nothing here keeps state: the visible window goes in and the new
 * one comes back, with flags for a repaint and for older history. BarIndexAt and CrossX share one
 * pitch, bar width plus gap, and go opposite ways between pixels and bars. Keys are looked up in
 * one table with a column for each shortcut set, and WheelKey turns a wheel notch into a key of
 * that table.
 */
#include "chart/ChartInput.h"

#include <algorithm>

#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

int BarIndexAt(const Rect& pane, Point point, float width, int gap, int firstBar, int barsOnScreen) {
    if (pane.IsEmpty() || !pane.Contains(point)) return -1;
    const float pitch = width + static_cast<float>(gap);
    // NOTE: a pitch of nothing places no bar anywhere.
    if (!(pitch > 0.0f)) return -1;
    // A bar owns its width and the gap to its right: with width 6 and gap 2, a point 17 pixels in
    // gives 17 / 8 = 2.1, the third visible bar.
    float k = static_cast<float>(point.x - pane.left) / pitch;
    if (width < 2.0f) k += 0.5f;
    const int index = static_cast<int>(k);
    // The pane can be wider than its bars, so a point past the last visible one is refused here.
    if (index < 0 || index >= barsOnScreen) return -1;
    return firstBar + index;
}

int CrossX(int bar, int firstBar, float width, int gap, int paneLeft) {
    const float pitch = width + static_cast<float>(gap);
    // The half width is cut to whole pixels before it is added: with width 5, gap 1 and the pane
    // at 100, two bars in gives 2 * 6 + 100 + 2 = 114.
    return static_cast<int>(static_cast<float>(bar - firstBar) * pitch + static_cast<float>(paneLeft) +
                            static_cast<float>(static_cast<int>(width * 0.5f)));
}

PaneHit HitTestPanes(const std::vector<PANE>& panes, Point point) {
    PaneHit hit;
    for (size_t i = 0; i < panes.size(); ++i) {
        const PANE_RECT& r = panes[i].m_rcAlloc;
        // The first pane's top divides nothing, hence i > 0. A point can lie on a border and
        // inside a pane at once, so the two results are found independently and the first match of
        // each stands.
        if (i > 0 && point.y >= r.top - 1 && point.y <= r.top + 1 && hit.border < 0) hit.border = static_cast<int>(i);
        if (hit.pane < 0 && Rect{r.left, r.top, r.right, r.bottom}.Contains(point)) hit.pane = static_cast<int>(i);
    }
    return hit;
}

int ClampBorderDrag(int y, int upperTop, int lowerBottom) {
    // NOTE: panes too small for both margins keep the border in the middle.
    if (lowerBottom - upperTop < 40) return (upperTop + lowerBottom) / 2;
    // The check above also keeps the low bound from passing the high one, which std::clamp does
    // not allow. Panes spanning 100 to 300 hold y within 120 to 280.
    return std::clamp(y, upperTop + 20, lowerBottom - 20);
}

CountZoom ZoomInByCount(int count, int request, int first) {
    CountZoom zoom{request, first, false, false};
    if (request < 1) {
        zoom.first = first + request - 1;
        zoom.request = 1;
    } else {
        // Bars leave on the left while the right edge stays: 120 bars from 380 of 500 become 80
        // from 420.
        zoom.request = std::max(request - kCountZoomStep, 1);
        // The comparison is unsigned: a series shorter than a step always moves.
        if (static_cast<uint32_t>(first) < static_cast<uint32_t>(count - kCountZoomStep)) zoom.first = first + kCountZoomStep;
        // A start no greater than the old request jumps to the newest bars: 100 bars from 50 of
        // 200 first give 60 from 90, then 60 from 140.
        if (zoom.first <= request) zoom.first = count - zoom.request;
    }
    if (zoom.request <= 10 || zoom.first < 0) {
        zoom.request += 10;
        return zoom;
    }
    zoom.repaint = true;
    return zoom;
}

CountZoom ZoomOutByCount(int count, int request, int first, int barAreaWidth) {
    CountZoom zoom{request + kCountZoomStep, std::max(first - kCountZoomStep, 0), true, false};
    // At most one bar per pixel; a width of 0 or less sets no limit. The cap to the series comes
    // after it, so the request never ends above a non-empty series' count.
    if (barAreaWidth > 0 && zoom.request > barAreaWidth) zoom.request = barAreaWidth;
    if (zoom.request > count) zoom.request = count;
    // NOTE: an empty series keeps one bar requested, so the next zoom in has a window to narrow.
    zoom.request = std::max(zoom.request, 1);
    // Uses the final request, so it must follow the caps: 80 bars from 70 of 150 become 120 from
    // 30, and a start below 40 also asks for older history.
    if (zoom.first <= request) zoom.first = std::max(count - zoom.request, 0);
    zoom.olderHistory = zoom.first < kCountZoomStep;
    return zoom;
}

WidthZoom ZoomInByWidth(float width, int gap, int paneWidth) {
    // Undoes the last step of ZoomOutByWidth, which closes the gap once the width is down to 1:
    // outwards 3, 1, then gap 0; inwards gap 1, then 3.
    if (gap == 0) return {width, 1, true};
    if (static_cast<float>(paneWidth) > width + 2.0f) return {width + 2.0f, gap, true};
    return {width, gap, false};
}

WidthZoom ZoomOutByWidth(float width, int gap) {
    if (width - 2.0f >= 1.0f) return {width - 2.0f, gap, true};
    if (width == 1.0f && gap != 0) return {width, 0, true};
    return {width, gap, false};
}

int PageUpFirst(int first, int shown) {
    if (first <= 0) return first;
    return std::max(first - shown, 0);
}

int PageDownFirst(int first, int shown, int count) {
    const int last = count - 1;
    if (last < first + shown) return first;
    // The last page is pulled back to end on the newest bar: with 100 bars and 30 shown, the start
    // goes 30, 60, 70 and then stays.
    return last < first + 2 * shown ? count - shown : first + shown;
}

std::string SteppedListCode(const std::vector<std::string>& list, const std::string& code, int step) {
    if (list.empty()) return {};
    std::string padded = code;
    if (padded.size() < 6) padded.resize(6, ' ');
    const auto found = std::find(list.begin(), list.end(), padded);
    if (found == list.end()) return step < 0 ? list.back() : list.front();
    // Only the sign of step counts, and a code listed twice steps from its first place.
    if (step < 0) return found == list.begin() ? list.back() : *(found - 1);
    return found + 1 == list.end() ? list.front() : *(found + 1);
}

uint32_t WheelKey(int delta) {
    // Only a single whole notch counts; a merged turn of 240 gives no key.
    if (delta == -120) return VK_DOWN;
    if (delta == 120) return VK_UP;
    return 0;
}

namespace {

// A key's action in set 2 and in set 3.
struct KeyRow {
    uint32_t key;
    bool ctrl;
    ChartKey set2;
    ChartKey set3;
};

// The virtual-key codes of letters are their capital ASCII codes.
constexpr uint32_t kKeyD = 'D', kKeyY = 'Y', kKeyI = 'I', kKeyQ = 'Q';

// Default in one column leaves the key to the window in that set alone: F2 toggles the titles in
// set 2 and is not taken in set 3.
constexpr KeyRow kKeyRows[] = {
    {VK_RETURN, false, ChartKey::TradeDetail, ChartKey::ClickThenIntraday},
    {VK_ESCAPE, false, ChartKey::Back, ChartKey::Back},
    {VK_PRIOR, false, ChartKey::PrevCode, ChartKey::PrevCode},
    {VK_NEXT, false, ChartKey::NextCode, ChartKey::NextCode},
    {VK_HOME, false, ChartKey::First, ChartKey::First},
    {VK_END, false, ChartKey::Last, ChartKey::Last},
    {VK_LEFT, false, ChartKey::CursorLeft, ChartKey::CursorLeft},
    {VK_RIGHT, false, ChartKey::CursorRight, ChartKey::CursorRight},
    {VK_UP, false, ChartKey::ZoomIn, ChartKey::ZoomIn},
    {VK_ADD, false, ChartKey::ZoomIn, ChartKey::ZoomIn},
    {VK_DOWN, false, ChartKey::ZoomOut, ChartKey::ZoomOut},
    {VK_SUBTRACT, false, ChartKey::ZoomOut, ChartKey::ZoomOut},
    {VK_INSERT, false, ChartKey::InsertPane, ChartKey::InsertPane},
    {VK_DELETE, false, ChartKey::RemovePane, ChartKey::RemovePane},
    {kKeyD, true, ChartKey::AutoRange, ChartKey::AutoRange},
    {kKeyY, true, ChartKey::UserRange, ChartKey::UserRange},
    {kKeyI, true, ChartKey::Download, ChartKey::Download},
    {kKeyQ, true, ChartKey::SnapHigh, ChartKey::SnapHigh},
    {VK_F2, false, ChartKey::ToggleTitles, ChartKey::Default},
    {VK_F3, false, ChartKey::ToggleCrosshair, ChartKey::ToggleCrosshair},
    {VK_F4, false, ChartKey::Dropped, ChartKey::Dropped},
    {VK_F5, false, ChartKey::TradeDetail, ChartKey::Intraday},
    {VK_F6, false, ChartKey::CursorUpOrNextIndex, ChartKey::Dropped},
    {VK_F7, false, ChartKey::CycleTitleMode, ChartKey::Default},
    {VK_F8, false, ChartKey::ToggleGrid, ChartKey::NextCycle},
    {VK_F9, false, ChartKey::EditDisplayNum, ChartKey::Default},
    {VK_F10, false, ChartKey::ToggleZoomWindow, ChartKey::Default},
    {VK_OEM_COMMA, false, ChartKey::Default, ChartKey::ToggleGrid},
    {VK_OEM_PERIOD, false, ChartKey::Default, ChartKey::CycleTitleMode},
};

}  // namespace

ChartKey ChartKeyOf(uint32_t key, bool ctrl, int set) {
    if (set != 2 && set != 3) return ChartKey::Default;
    // The letters count with Ctrl only; the other keys the same either way.
    for (const KeyRow& row : kKeyRows) {
        if (row.key != key) continue;
        if (row.ctrl && !ctrl) continue;
        return set == 2 ? row.set2 : row.set3;
    }
    return ChartKey::Default;
}
