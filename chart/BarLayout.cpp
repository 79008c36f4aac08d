#include "chart/BarLayout.h"

#include <algorithm>

#include "chart/GridScale.h"
#include "chart/ChartKind.h"

namespace {

// The day is shown from the session's opening bar on.
int PlaceTimeSharingWindow(const BarLayoutInput& input, BarLayoutState& state) {
    state.firstBar = input.sessionOpenBar;
    int n = input.total;
    if (input.sessionOpenBar > 0) n = input.total - input.sessionOpenBar;
    return std::min(n, input.daySlots);
}

int PlaceWindow(const BarLayoutInput& input, BarLayoutState& state, int n) {
    const int total = input.total;
    int end = state.firstBar + state.barsOnScreen;
    if (end <= 0 || end > total) end = total;
    if (n >= total) {
        state.firstBar = 0;
        return total;
    }
    if (state.firstBar + n >= total) {
        state.firstBar = std::max(total - n, 0);
        return total - state.firstBar;
    }
    // The last shown bar stays where it was.
    state.firstBar = std::max(end - n, 0);
    return n;
}

float AvailableWidth(const BarLayoutInput& input, const BarLayoutState& state, int n) {
    const platform::ui::Rect& rc = input.rect;
    if (input.panMode == 1) {
        const int sides = input.chartKind == ChartKind::TQTimeSharing ? 2 : 1;
        float width = static_cast<float>(rc.right - sides * input.scaleWidth - input.barsRight - input.barsLeft - rc.left);
        if (state.firstBar + n == input.total) width -= static_cast<int>(width / 5);
        return width;
    }
    if (IsTimeSharingPage(input.chartKind))
        return static_cast<float>(rc.right - 2 * input.scaleWidth - input.barsRight - input.barsLeft - rc.left);
    if (IsTradePage(input.chartKind))
        return static_cast<float>(rc.right - input.barsLeft - rc.left) -
               5.0f * (static_cast<float>(state.barGap) + state.barWidth) - 2.0f * static_cast<float>(input.scaleWidth);
    return static_cast<float>(rc.right - input.scaleWidth - input.barsRight - input.barsLeft - rc.left);
}

}  // namespace

int CalcBarLayout(const BarLayoutInput& input, BarLayoutState& state) {
    const int requested = std::max(input.requested, 1);
    if (input.rect.IsEmpty()) return -1;
    const bool timeSharing = IsTimeSharingPage(input.chartKind);
    const int n = timeSharing ? PlaceTimeSharingWindow(input, state) : PlaceWindow(input, state, requested);
    const float available = AvailableWidth(input, state, n);
    state.barsOnScreen = n;
    // NOTE: a time-sharing code without slots (not in the code book) gets no
    // frame at all, with or without bars.
    if (timeSharing && input.daySlots <= 0) return -1;
    if (n <= 0) return 0;
    float width = 0.0f;
    if (timeSharing) {
        width = available / static_cast<float>(input.daySlots);
    } else {
        width = available / static_cast<float>(n >= 10 ? n : 10);
    }
    // NOTE: a rectangle narrower than its scale leaves no room at all; a
    // negative width would turn the bars around, so nothing fits then.
    if (width <= 0.0f) return -1;
    if (width < 2.0f) {
        state.barGap = 0;
        state.barWidth = width;
    } else if (static_cast<int>(width) % 2 == 0) {
        state.barWidth = width - 1.0f;
        state.barGap = 1;
    } else if (width <= 3.0f) {
        state.barGap = 2;
        state.barWidth = width;
    } else {
        state.barWidth = width - 2.0f;
        state.barGap = 2;
    }
    return static_cast<int>(state.barWidth);
}

int CalcBarsToFit(const BarLayoutInput& input, BarLayoutState& state) {
    const platform::ui::Rect& rc = input.rect;
    const float pitch = static_cast<float>(state.barGap) + state.barWidth;
    // NOTE: without a pitch no bar fits (instead of a division by zero).
    if (pitch <= 0.0f) return 0;
    const int width = rc.right - input.scaleWidth - input.barsRight - input.barsLeft - rc.left;
    const int n = std::max(static_cast<int>(static_cast<float>(width) / pitch), 0);
    if (n < input.total) {
        const int end = std::min(state.firstBar + state.barsOnScreen, input.total);
        state.firstBar = std::max(end - n, 0);
        return n;
    }
    state.firstBar = 0;
    return input.total;
}
