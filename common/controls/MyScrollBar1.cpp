/*
 * Draws a scroll bar from one bitmap and reports to an owner window with the standard scroll
 * messages. ComputeLayout turns the range, page and position into pixels for hit testing, painting
 * and dragging. Clicks and timers only send messages: m_Info.position changes when SetScrollPos or
 * SetScrollInfo is called, while a drag moves the thumb through m_Info.track. SetBitmap sets the
 * bar's thickness and moves the window, so it belongs after CreateBar; the bitmap is kept by
 * pointer and must outlive its use here.
 */
#include "common/controls/MyScrollBar1.h"

#include <algorithm>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ScrollCodes.h"

using namespace platform::ui;

namespace {

// The bitmap is nine cells wide and three looks high. Columns 0 to 3 are the vertical bar's first
// arrow, second arrow, thumb and track, and 4 to 7 the same for the horizontal bar. A bitmap 144
// wide gives cells of 16.
constexpr int kCells = 9;
constexpr int kLooks = 3;
constexpr int kNormal = 0;
constexpr int kHovered = 1;
constexpr int kPressed = 2;
constexpr int kHorizontalColumns = 4;  // the horizontal cells follow the vertical four
constexpr int kThumbCap = 3;
constexpr int kMinimumThumb = 6;

// The code goes in the low word and the position in the high word, cut to 16 bits: -1 arrives as
// 65535.
WParam ScrollWParam(int code, int position) {
    return static_cast<WParam>((static_cast<uint32_t>(position & 0xFFFF) << 16) | static_cast<uint32_t>(code & 0xFFFF));
}

}  // namespace

bool CMyScrollBar1::CreateBar(Window* parent, Window* owner, bool vertical, uint32_t id) {
    m_pOwner = owner;
    m_bVertical = vertical;
    // The bar starts one pixel square; SetBitmap later sets its thickness but keeps its length.
    if (!Create(parent, Rect{0, 0, 1, 1}, WS_CHILD, id)) return false;
    return true;
}

void CMyScrollBar1::SetBitmap(const Bitmap* bitmap) {
    m_pBitmap = bitmap && !bitmap->IsNull() ? bitmap : nullptr;
    if (!m_pBitmap) return;
    m_nCell = std::max(1, m_pBitmap->Width() / kCells);
    Rect rect = WindowRect();
    if (Window* parent = Parent()) {
        // WindowRect is in screen coordinates, while Move places a child within its parent.
        const Point origin = parent->ScreenToClient({rect.left, rect.top});
        rect = Rect{origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
    }
    if (m_bVertical)
        rect.right = rect.left + m_nCell;
    else
        rect.bottom = rect.top + m_nCell;
    Move(rect);
    Invalidate(true);
}

void CMyScrollBar1::SetScrollInfo(int minimum, int maximum, int page, int position, bool redraw) {
    m_Info.minimum = minimum;
    m_Info.maximum = maximum;
    m_Info.page = page;
    m_Info.position = position;
    if (redraw) Invalidate(true);
}

void CMyScrollBar1::SetScrollPos(int position, bool redraw) {
    m_Info.position = position;
    if (redraw) Invalidate(true);
}

// Example: length 200 and cells of 16 leave 168 between the arrows. With minimum 0, maximum 99 and
// page 10, the thumb is 10 * 168 / 100 = 16 long. If Range() gives 90 and the position is 45, the
// offset is (168 - 16) * 45 / 90 = 76, so the thumb starts at 92.
CMyScrollBar1::Layout CMyScrollBar1::ComputeLayout(bool forHitTest) const {
    Layout layout;
    layout.length = Length();
    const int inner = std::max(0, layout.length - 2 * m_nCell);
    // When nothing is left between the arrows, they share the length by halves.
    layout.arrow = inner == 0 ? layout.length / 2 : m_nCell;
    const int span = m_Info.maximum - m_Info.minimum + 1;
    const int range = Range();
    // With a range of 0 the thumb gets a length for hit tests only, not for painting.
    if (inner > 5 && span != 0 && (forHitTest || range != 0))
        layout.thumbLength = std::max(kMinimumThumb, m_Info.page * inner / span);
    // A track of -1 means no drag is on; otherwise the thumb follows the mouse, not the owner's
    // position.
    const int track = m_Info.track == -1 ? m_Info.position : m_Info.track;
    const int offset = range != 0 ? (inner - layout.thumbLength) * track / range : (inner - layout.thumbLength) / 2;
    layout.thumbStart = layout.arrow + offset;
    return layout;
}

// The parts are tested in order along the bar, so each test needs only the far edge. A point past
// the end counts as the second arrow.
CMyScrollBar1::Part CMyScrollBar1::HitTest(int along) const {
    if (along < 0) return kNoPart;
    const Layout layout = ComputeLayout(true);
    if (along < layout.arrow) return kFirstArrow;
    if (along < layout.thumbStart) return kTrackBefore;
    if (along < layout.thumbStart + layout.thumbLength) return kThumb;
    if (along < layout.length - layout.arrow) return kTrackAfter;
    return kSecondArrow;
}

Rect CMyScrollBar1::PartRect(Part part) const {
    const Layout layout = ComputeLayout(false);
    int from = 0, to = 0;
    switch (part) {
    case kFirstArrow: to = layout.arrow; break;
    case kTrackBefore: from = layout.arrow, to = layout.thumbStart; break;
    case kThumb: from = layout.thumbStart, to = layout.thumbStart + layout.thumbLength; break;
    case kTrackAfter: from = layout.thumbStart + layout.thumbLength, to = layout.length - layout.arrow; break;
    case kSecondArrow: from = layout.length - layout.arrow, to = layout.length; break;
    case kNoPart: break;
    }
    // Where the thumb leaves no track, the part becomes empty instead of negative.
    to = std::max(from, to);
    return m_bVertical ? Rect{0, from, m_nCell, to} : Rect{from, 0, to, m_nCell};
}

void CMyScrollBar1::Notify(int code, int position) const {
    if (!m_pOwner || !m_pOwner->Exists()) return;
    const uint32_t message = m_bVertical ? WM_VSCROLL : WM_HSCROLL;
    // Sent, not posted, so the owner may already have set a new position when this returns.
    platform::ui::SendMessage(m_pOwner->Handle(), message, ScrollWParam(code, position), static_cast<LParam>(Handle().id));
}

int CMyScrollBar1::Length() const {
    const Rect client = ClientRect();
    return m_bVertical ? client.Height() : client.Width();
}

void CMyScrollBar1::OnLButtonDown(uint32_t, Point point) {
    m_LastPoint = point;
    // With the mouse captured, a release outside the bar still reaches OnLButtonUp.
    SetCapture();
    const Part part = HitTest(Along(point));
    if (part == kThumb) {
        m_bDragging = true;
        m_nDragOrigin = Along(point);
        // The track starts at the current position, so a release without movement reports that
        // position.
        m_Info.track = m_nDragStart = m_Info.position;
        return;
    }
    if (part == kNoPart) return;
    m_nClicked = part;
    // The part's value is itself the scroll code, so the numbering of the parts must match those
    // codes. This first step goes out at once; the timers send the later ones.
    Notify(part, 0);
    SetTimer(kDelayTimer, kDelayMs);
    m_bPaused = false;
    Invalidate(false);
}

void CMyScrollBar1::OnMouseMove(uint32_t, Point point) {
    m_LastPoint = point;
    if (m_bDragging) {
        const Layout layout = ComputeLayout(true);
        const int inner = std::max(0, layout.length - 2 * m_nCell);
        const int travel = inner - layout.thumbLength;
        const int moved = Along(point) - m_nDragOrigin;
        // Measured from where the drag began, not from the last move, so rounding does not add up.
        // With a travel of 152 and Range() at 90, moving 38 pixels adds 38 * 90 / 152 = 22.
        int track = m_nDragStart + (travel == 0 ? 0 : moved * Range() / travel);
        track = std::clamp(track, m_Info.minimum, std::max(m_Info.minimum, Range()));
        if (track == m_Info.track) return;
        m_Info.track = track;
        Invalidate(false);
        Notify(SB_THUMBTRACK, track);
        return;
    }
    if (m_nClicked != kNoPart) {
        const Rect held = PartRect(m_nClicked);
        const bool inside = held.left <= point.x && point.x < held.right && held.top <= point.y && point.y < held.bottom;
        // True just when the pointer has crossed the edge of the held part, which changes its
        // look.
        if (m_bPaused == inside) Invalidate(false);
        m_bPaused = !inside;
        return;
    }
    const Part part = HitTest(Along(point));
    if (part != m_nHovered) {
        m_nHovered = part;
        Invalidate(false);
    }
}

void CMyScrollBar1::OnLButtonUp(uint32_t, Point) {
    ReleaseCapture();
    if (m_bDragging) {
        m_bDragging = false;
        Notify(SB_THUMBPOSITION, m_Info.track);
        if (m_bVertical) Notify(SB_ENDSCROLL, m_Info.track);
        // Reset only after the owner has been told, so that it can set the final position before
        // the thumb goes back to following m_Info.position.
        m_Info.track = -1;
        Invalidate(false);
        return;
    }
    if (m_nClicked == kNoPart) return;
    // OnTimer swaps the delay timer for the repeat timer and sets m_bRepeating, which therefore
    // tells which one to stop.
    KillTimer(m_bRepeating ? kRepeatTimer : kDelayTimer);
    m_bRepeating = false;
    if (m_bVertical) Notify(SB_ENDSCROLL, -1);
    m_nClicked = kNoPart;
    Invalidate(false);
}

void CMyScrollBar1::OnLButtonDblClk(uint32_t, Point) {}

void CMyScrollBar1::OnTimer(uint32_t id) {
    if (id == kDelayTimer) {
        m_bRepeating = true;
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, kRepeatMs);
    } else if (id != kRepeatTimer) {
        return;
    }
    // With the pointer off the held part the timer runs on without sending, so the steps resume
    // when the pointer returns.
    if (!m_bPaused) RepeatStep();
}

void CMyScrollBar1::RepeatStep() {
    switch (m_nClicked) {
    case kFirstArrow:
        if (m_Info.position == m_Info.minimum) KillTimer(kRepeatTimer);
        else Notify(kFirstArrow, 0);
        break;
    case kSecondArrow:
        // NOTE: the second arrow stops at the maximum itself, so a bar whose
        // page is larger than one keeps sending while held at its end.
        if (m_Info.position == m_Info.maximum) KillTimer(kRepeatTimer);
        else Notify(kSecondArrow, 0);
        break;
    case kTrackBefore:
    case kTrackAfter: {
        // Paging ends once the owner's updates have brought the thumb under the pointer.
        if (HitTest(Along(m_LastPoint)) == kThumb) KillTimer(kRepeatTimer);
        else Notify(m_nClicked, 0);
        break;
    }
    default: break;
    }
}

// The result is also the row of the bitmap to draw from. A held part loses its pressed look while
// the pointer is off it.
int CMyScrollBar1::LookOf(Part part) const {
    if (part == m_nClicked && !m_bPaused) return kPressed;
    if (part == kThumb && m_bDragging) return kPressed;
    return part == m_nHovered ? kHovered : kNormal;
}

void CMyScrollBar1::DrawCell(DeviceContext& dc, int column, int row, const Rect& target) const {
    if (target.IsEmpty()) return;
    const int rowHeight = m_pBitmap->Height() / kLooks;
    const Rect source{column * m_nCell, row * rowHeight, (column + 1) * m_nCell, (row + 1) * rowHeight};
    // A part of the cell's own size is copied unscaled; arrows shortened for lack of room are
    // stretched to fit.
    if (target.Width() == source.Width() && target.Height() == source.Height())
        dc.BitBlt(target.left, target.top, target.Width(), target.Height(), *m_pBitmap, source.left, source.top, SRCCOPY);
    else
        dc.StretchBlt(target, *m_pBitmap, source, SRCCOPY);
}

void CMyScrollBar1::DrawTrack(DeviceContext& dc, const Rect& target) const {
    const int column = m_bVertical ? 3 : 3 + kHorizontalColumns;
    const int rowHeight = m_pBitmap->Height() / kLooks;
    // The track is tiled from the top row alone, so it has no hovered or pressed look; the last
    // tiles are cut to the space left.
    for (int y = target.top; y < target.bottom; y += rowHeight)
        for (int x = target.left; x < target.right; x += m_nCell) {
            const int width = std::min(m_nCell, target.right - x);
            const int height = std::min(rowHeight, target.bottom - y);
            dc.BitBlt(x, y, width, height, *m_pBitmap, column * m_nCell, 0, SRCCOPY);
        }
}

// For a cell of 16 and a thumb of 30, the caps take 3 at each end, and the cell's middle 10 is
// laid at 3, 13 and 23, the last piece cut to 4.
void CMyScrollBar1::DrawThumb(DeviceContext& dc, const Rect& target, int row) const {
    if (target.IsEmpty()) return;
    const int column = (m_bVertical ? 2 : 2 + kHorizontalColumns) * m_nCell;
    const int top = row * (m_pBitmap->Height() / kLooks);
    const int length = m_bVertical ? target.Height() : target.Width();
    const int cap = std::min(kThumbCap, length / 2);
    const int middle = m_nCell - 2 * kThumbCap;
    // The end caps stay as drawn; the middle repeats the cell's middle.
    const auto piece = [&](int at, int size, int from) {
        if (m_bVertical)
            dc.BitBlt(target.left, target.top + at, m_nCell, size, *m_pBitmap, column, top + from, SRCCOPY);
        else
            dc.BitBlt(target.left + at, target.top, size, m_nCell, *m_pBitmap, column + from, top, SRCCOPY);
    };
    piece(0, cap, 0);
    // The test on middle keeps cells of six pixels or fewer from looping without advancing.
    for (int at = cap; at < length - cap && middle > 0; at += middle)
        piece(at, std::min(middle, length - cap - at), kThumbCap);
    piece(length - cap, cap, m_nCell - cap);
}

void CMyScrollBar1::OnPaint(DeviceContext& dc) {
    if (!m_pBitmap) return;
    const int first = m_bVertical ? 0 : kHorizontalColumns;
    DrawCell(dc, first, LookOf(kFirstArrow), PartRect(kFirstArrow));
    DrawCell(dc, first + 1, LookOf(kSecondArrow), PartRect(kSecondArrow));
    DrawTrack(dc, PartRect(kTrackBefore));
    DrawTrack(dc, PartRect(kTrackAfter));
    DrawThumb(dc, PartRect(kThumb), LookOf(kThumb));
}
