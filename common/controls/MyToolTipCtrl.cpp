/*
 * Splits a tip text into two lines, paints each in its own band and then fits the window to the
 * text. OnPaint hands the text to PaintTip, and the width it returns decides whether the window is
 * widened.
 */
#include "common/controls/MyToolTipCtrl.h"

#include <algorithm>

#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

std::pair<std::string, std::string> CMyToolTipCtrl::SplitLines(std::string_view text) {
    const size_t cr = text.find('\r');
    if (cr == std::string_view::npos) return {std::string(text), std::string()};
    // Clamped because substr throws past the end: "ab\r" gives min(3, 4) = 3 and an empty second
    // line.
    const size_t second = std::min(text.size(), cr + 2);
    return {std::string(text.substr(0, cr)), std::string(text.substr(second))};
}

int CMyToolTipCtrl::PaintTip(DeviceContext& dc, std::string_view text, const Rect& client) {
    const auto [first, second] = SplitLines(text);
    const int wanted = (second.empty() ? 0 : dc.GetTextExtent(second).width) + 2;
    Rect area = client;
    // Only the local area grows; with a client 60 wide and a second line of 80, 82 is returned and
    // OnPaint widens the window to it.
    if (area.Width() < wanted) area.right = area.left + wanted;
    const int middle = area.top + client.Height() / 2;
    const Rect upper{area.left, area.top, area.right, middle};
    const Rect lower{area.left, middle, area.right, area.bottom};
    dc.FillSolidRect(upper, kUpperBand);
    dc.FillSolidRect(lower, kLowerBand);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(first, upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText(second, lower, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(previousMode);
    dc.FrameRect(client, Brush::Solid(Rgb(0, 0, 0)));
    return area.Width();
}

void CMyToolTipCtrl::OnPaint(DeviceContext& dc) {
    dc.SelectFont(GetFont());
    const int width = PaintTip(dc, Text(), ClientRect());
    // The tip widens to its second line, as its maximum width is set to it.
    if (width > ClientRect().Width()) {
        const Rect outer = WindowRect();
        Move(Rect::FromSize(outer.left, outer.top, width, outer.Height()));
    }
}
