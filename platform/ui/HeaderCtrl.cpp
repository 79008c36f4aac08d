/*
 * Keeps a row of titled columns, lays them out and turns mouse input into notifications. The items
 * stay in index order in one vector, while a second holds the display order as a permutation of
 * their indexes. No position is stored: painting, hit testing and the divider search each sum the
 * widths in display order through GetItemRect. A press records either a divider or an item, moves
 * then size the divider's item, and the release clears both records before it notifies.
 */
#include "platform/ui/HeaderCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/SystemColors.h"

namespace platform::ui {

namespace {
// How near a divider a press must be to size the item left of it.
constexpr int kDividerReach = 3;
constexpr int kDefaultHeight = 20;
// Indexed by the justify bits of an item's format; the fourth entry keeps the mask's value 3
// inside the table and draws it left.
constexpr uint32_t kAlignFormat[] = {DT_LEFT, DT_RIGHT, DT_CENTER, DT_LEFT};
}  // namespace

int HeaderCtrl::InsertItem(int index, const HeaderItem& item) {
    const int at = std::clamp(index, 0, GetItemCount());
    items_.insert(items_.begin() + at, item);
    items_[static_cast<size_t>(at)].width = std::max(0, item.width);
    // Indexes from the insertion point on move up so that order_ stays a permutation: inserting at
    // 1 into {2, 0, 1} gives {3, 0, 2}, and the new item then shows last.
    for (int& each : order_)
        if (each >= at) ++each;
    order_.push_back(at);
    Invalidate();
    return at;
}

bool HeaderCtrl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return false;
    items_.erase(items_.begin() + index);
    order_.erase(std::find(order_.begin(), order_.end(), index));
    // Closes the gap the index left: deleting 1 from {2, 0, 1} leaves {2, 0}, which becomes {1,
    // 0}.
    for (int& each : order_)
        if (each > index) --each;
    Invalidate();
    return true;
}

int HeaderCtrl::GetItemCount() const { return static_cast<int>(items_.size()); }

std::optional<HeaderItem> HeaderCtrl::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return std::nullopt;
    return items_[static_cast<size_t>(index)];
}

bool HeaderCtrl::SetItem(int index, const HeaderItem& item) {
    if (index < 0 || index >= GetItemCount()) return false;
    items_[static_cast<size_t>(index)] = item;
    items_[static_cast<size_t>(index)].width = std::max(0, item.width);
    Invalidate();
    return true;
}

int HeaderCtrl::OrderToIndex(int order) const {
    return order >= 0 && order < GetItemCount() ? order_[static_cast<size_t>(order)] : -1;
}

bool HeaderCtrl::SetOrderArray(const std::vector<int>& order) {
    if (order.size() != items_.size()) return false;
    // A valid order sorts to 0, 1, 2 and so on, which rules out duplicates and strangers at once:
    // {0, 2, 2} has a 2 at place 1 and is refused, the old order standing.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < GetItemCount(); ++i)
        if (sorted[static_cast<size_t>(i)] != i) return false;
    order_ = order;
    Invalidate();
    return true;
}

Rect HeaderCtrl::GetItemRect(int index) const {
    const int height = ClientRect().Height();
    int left = 0;
    // With widths 50 and 30 and the order {1, 0}, item 0 spans 30 to 80. An index not in the order
    // falls through to the empty rectangle.
    for (int index_at : order_) {
        const int width = items_[static_cast<size_t>(index_at)].width;
        if (index_at == index) return Rect{left, 0, left + width, height};
        left += width;
    }
    return Rect{};
}

int HeaderCtrl::HitTest(Point point) const {
    if (point.y < 0 || point.y >= ClientRect().Height()) return -1;
    for (int index : order_) {
        const Rect rect = GetItemRect(index);
        // The right edge is excluded, so a shared edge belongs to the item on its right and a
        // zero-width item is never hit.
        if (point.x >= rect.left && point.x < rect.right) return index;
    }
    return -1;
}

int HeaderCtrl::DividerAt(int x) const {
    // The last divider within reach wins, so a zero-width item can be widened.
    int found = -1;
    for (int index : order_)
        if (std::abs(GetItemRect(index).right - x) <= kDividerReach) found = index;
    return found;
}

void HeaderCtrl::SetImageList(const std::vector<Bitmap>* images) {
    SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LParam>(images));
}

Rect HeaderCtrl::Layout(Rect& area) {
    HeaderLayout layout{area, Rect{}};
    SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LParam>(&layout));
    area = layout.area;
    return layout.placement;
}

LResult HeaderCtrl::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    switch (number) {
    case HDM_SETIMAGELIST: images_ = reinterpret_cast<const std::vector<Bitmap>*>(lParam); return 0;
    case HDM_LAYOUT: {
        auto* layout = reinterpret_cast<HeaderLayout*>(lParam);
        if (!layout) return 0;
        // NOTE: the header is as high as its font needs, with room around it.
        const int fontHeight = std::abs(GetFont().height);
        // The sign of the font's height is dropped: 12 and -12 both give 20.
        const int height = fontHeight > 0 ? fontHeight + 8 : kDefaultHeight;
        layout->placement = Rect{layout->area.left, layout->area.top, layout->area.right, layout->area.top + height};
        // The area's top stops at its bottom, though the placement keeps its full height: an area
        // from 0 to 15 ends up empty at 15 while the header reaches 20.
        layout->area.top = std::min(layout->area.bottom, layout->area.top + height);
        return 1;
    }
    default: return Control::OnMessage(number, wParam, lParam);
    }
}

void HeaderCtrl::NotifyItem(uint32_t code, int item) {
    // Stored before the notification goes out, so the handler can ask NotifiedItem which item it
    // concerns.
    notified_ = item;
    Notify(Handle(), code);
}

void HeaderCtrl::OnLButtonDown(uint32_t, Point point) {
    // A divider goes before the item under it, so at most one of the two records is set. The
    // capture keeps moves and the release coming when the pointer leaves the header.
    sizing_ = DividerAt(point.x);
    pressed_ = sizing_ < 0 ? HitTest(point) : -1;
    if (sizing_ >= 0 || pressed_ >= 0) SetCapture();
}

void HeaderCtrl::OnMouseMove(uint32_t, Point point) {
    if (sizing_ < 0) {
        SetCursor(DividerAt(point.x) >= 0 ? CursorShape::SizeWE : CursorShape::Arrow);
        return;
    }
    HeaderItem& item = items_[static_cast<size_t>(sizing_)];
    // The item's left edge does not depend on its own width, so the width follows the pointer:
    // left 50 and pointer 120 give 70, and a pointer left of 50 gives 0.
    item.width = std::max(0, point.x - GetItemRect(sizing_).left);
    Invalidate();
}

void HeaderCtrl::OnLButtonUp(uint32_t, Point point) {
    // Both records are cleared before anything is notified, so a handler finds no press in
    // progress.
    const int sized = std::exchange(sizing_, -1);
    const int pressed = std::exchange(pressed_, -1);
    if (CaptureWindow() == this) ReleaseCapture();
    // A sizing ends wherever the button is released; a click counts only when the release is over
    // the item that was pressed.
    if (sized >= 0) {
        NotifyItem(HDN_ENDTRACK, sized);
    } else if (pressed >= 0 && HitTest(point) == pressed) {
        NotifyItem(HDN_ITEMCLICK, pressed);
    }
}

void HeaderCtrl::OnLButtonDblClk(uint32_t, Point point) {
    if (const int item = HitTest(point); item >= 0) NotifyItem(HDN_ITEMDBLCLICK, item);
}

void HeaderCtrl::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.SelectFont(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int index : order_) {
        const HeaderItem& item = items_[static_cast<size_t>(index)];
        const Rect rect = GetItemRect(index);
        const uint32_t align = kAlignFormat[item.format & HDF_JUSTIFYMASK];
        dc.DrawText(item.text, rect.Inflate(-4, 0), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align);
        // The divider line takes the last pixel column inside the item, so the next item does not
        // paint over it.
        dc.FillSolidRect(Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, Rgb(160, 160, 160));
    }
}

}  // namespace platform::ui
