/*
 * Paints a column header in layers: the face colour, the skin picture, then the columns in display
 * order with their dividers, and a raised frame around them. OnPaint sends Paint through an
 * off-screen bitmap when m_bDoubleBuffer is set. Paint hands each column to DrawItem, which takes
 * space for the image from the left and for the bitmap from the right, and puts the title in what
 * remains. OnMessage keeps the image size and system colours that this painting uses up to date.
 */
#include "common/controls/XHeaderCtrl.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {

// Highlight above and left, shadow below and right.
void Draw3dRect(DeviceContext& dc, const Rect& r, ColorRef topLeft, ColorRef bottomRight) {
    // The highlight lines stop one pixel short, so the shadow owns the top right and bottom left
    // corners. For a rectangle 100 wide from 0, the top line covers x 0 to 98 and the shadow x 99.
    dc.FillSolidRect(Rect{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    dc.FillSolidRect(Rect{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    dc.FillSolidRect(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    dc.FillSolidRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

uint32_t ColumnAlignment(uint32_t format) {
    switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

}  // namespace

CXHeaderCtrl::CXHeaderCtrl() { ReadSystemColors(); }

CXHeaderCtrl::~CXHeaderCtrl() = default;

void CXHeaderCtrl::ReadSystemColors() {
    m_rgbHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_rgb3DShadow = GetSysColor(COLOR_BTNSHADOW);
    m_rgbFace = GetSysColor(COLOR_BTNFACE);
}

// Returning true reports the background as done; Paint fills the clip area itself, and a separate
// erase would flicker.
bool CXHeaderCtrl::OnEraseBackground(DeviceContext&) { return true; }

void CXHeaderCtrl::OnLButtonDblClk(uint32_t flags, Point point) {
    SendMessage(WM_LBUTTONDOWN, flags, MakeLParam(point.x, point.y));
}

LResult CXHeaderCtrl::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    switch (number) {
    case WM_SYSCOLORCHANGE: {
        const LResult result = HeaderCtrl::OnMessage(number, wParam, lParam);
        // The three colours are stored copies and would go stale without this new read.
        ReadSystemColors();
        return result;
    }
    case HDM_LAYOUT:
        // The area is widened by a border on both sides before the base class lays the header out
        // in it.
        if (auto* layout = reinterpret_cast<HeaderLayout*>(lParam); layout && m_bStaticBorder)
            layout->area.right += 2 * BorderSize().width;
        break;
    case HDM_SETIMAGELIST: {
        const auto* images = reinterpret_cast<const std::vector<Bitmap>*>(lParam);
        // The first image's size stands for the whole list. A null or empty list leaves the
        // previous size in place.
        if (images && !images->empty()) m_sizeImage = images->front().Extent();
        break;
    }
    default: break;
    }
    return HeaderCtrl::OnMessage(number, wParam, lParam);
}

void CXHeaderCtrl::OnPaint(DeviceContext& dc) {
    if (!m_bDoubleBuffer) {
        Paint(dc);
        return;
    }
    const Rect client = ClientRect();
    const Rect clip = dc.GetClipBox();
    Bitmap buffer(client.Width(), client.Height());
    {
        // The inner block ends this context before the bitmap is copied to the screen.
        DeviceContext memory(buffer);
        // The buffer is as large as the client area and gets the same clip, so Paint works in the
        // same coordinates with or without it.
        memory.SelectClipRect(clip);
        Paint(memory);
    }
    dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), buffer, clip.left, clip.top, SRCCOPY);
}

void CXHeaderCtrl::Paint(DeviceContext& dc) {
    const Rect clip = dc.GetClipBox();
    if (clip.IsEmpty()) return;
    dc.FillSolidRect(clip, m_rgbFace);
    // Loaded at every paint, so a new skin file shows at once.
    const std::optional<Bitmap> skin = Bitmap::LoadFile(kSkinPicture);
    // Without the picture the header stays a plain face: no titles, dividers or frame.
    if (!skin) return;
    dc.StretchBlt(clip, *skin, Rect{0, 0, skin->Width(), skin->Height()}, SRCCOPY);

    DrawStateSaver saved(dc);
    dc.SelectFont(GetFont());
    dc.SetTextColor(Rgb(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    const Pen shadow{PS_SOLID, 1, m_rgb3DShadow};
    const Pen highlight{PS_SOLID, 1, m_rgbHighlight};

    const int count = GetItemCount();
    int total = 0;
    for (int order = 0; order < count; ++order) {
        // The loop runs over positions on screen, while items are stored by index, and the two
        // differ once columns are reordered. The divider test below uses the position, so the
        // column shown last gets none.
        const int index = OrderToIndex(order);
        const std::optional<HeaderItem> item = GetItem(index);
        if (!item) continue;
        const Rect rect = GetItemRect(index);
        if (item->format & HDF_OWNERDRAW) {
            DrawItemInfo info;
            info.itemID = index;
            info.itemAction = ODA_DRAWENTIRE;
            info.rcItem = rect;
            DrawItem(dc, info);
        } else {
            DrawItem(dc, Rect{rect.left + m_nSpace, rect.top, rect.right - m_nSpace, rect.bottom}, *item);
        }
        if (order < count - 1 && m_bDividerLines) {
            // The groove is a shadow line on the column's last pixel and a highlight on the next
            // column's first: for a right edge of 80, x 79 and x 80.
            dc.SelectPen(shadow);
            dc.MoveTo(rect.right - 1, rect.top + 2);
            dc.LineTo(rect.right - 1, rect.bottom - 2);
            dc.SelectPen(highlight);
            dc.MoveTo(rect.right, rect.top + 2);
            dc.LineTo(rect.right, rect.bottom - 2);
        }
        total += item->width;
    }
    if (total > 0) {
        // The frame ends with the columns, not with the control: widths of 80 and 60 give a frame
        // 140 wide, even in a wider header.
        Rect frame = ClientRect();
        frame.right = frame.left + total;
        Draw3dRect(dc, frame, m_rgbHighlight, m_rgb3DShadow);
    }
}

void CXHeaderCtrl::DrawItem(DeviceContext&, const DrawItemInfo&) {}

void CXHeaderCtrl::DrawItem(DeviceContext& dc, Rect rect, const HeaderItem& item) {
    const Bitmap* bitmap = (item.format & HDF_BITMAP) && item.bitmap ? &*item.bitmap : nullptr;
    // The rectangle is a local copy that shrinks as parts are placed. A 13-pixel check box with a
    // spacing of 6 moves the left edge from 6 to 25.
    if (const int width = DrawImage(dc, rect, item, false); width > 0) rect.left += width + m_nSpace;
    // A bitmap wider than the remaining space is left out whole, and the title then keeps that
    // space.
    if (bitmap && rect.Width() >= bitmap->Width() && rect.Width() > 0) {
        const int top = rect.top + (rect.Height() - bitmap->Height()) / 2;
        dc.BitBlt(rect.right - bitmap->Width(), top, bitmap->Width(), bitmap->Height(), *bitmap, 0, 0, SRCCOPY);
        rect.right -= bitmap->Width() + m_nSpace;
    }
    // Taking off the bitmap and its spacing can leave a negative width, which ends here before any
    // text is drawn.
    if (rect.Width() <= 0 || item.text.empty() || !(item.format & HDF_STRING)) return;
    const uint32_t align = m_nFormat != -1 ? static_cast<uint32_t>(m_nFormat) : ColumnAlignment(item.format);
    dc.SetTextColor(m_rgbText);
    dc.DrawText(item.text, rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align);
}

int CXHeaderCtrl::DrawImage(DeviceContext& dc, const Rect& rect, const HeaderItem& item, bool right) {
    // Image number 0 means no image; the returned 0 keeps DrawItem from moving the title.
    if (item.image == 0 || rect.Width() <= 0) return 0;
    const int centre = rect.top + rect.Height() / 2;
    const std::vector<Bitmap>* images = GetImageList();
    if (!images) {
        DrawCheckBox(dc, Rect::FromSize(rect.left, centre - kCheckBoxSize / 2, kCheckBoxSize, kCheckBoxSize),
                     item.image == kCheckedImage);
        return kCheckBoxSize;
    }
    // NOTE: the images carry no mask, so the context's background colour
    // the list is given for the call changes nothing in them.
    if (item.image > 0 && item.image < static_cast<int>(images->size())) {
        const Bitmap& image = (*images)[static_cast<size_t>(item.image)];
        const int x = right ? rect.right - m_sizeImage.width : rect.left;
        const int y = centre - (m_sizeImage.height + 1) / 2;
        // Cuts the image to the column, so that it cannot run into the next one.
        const int width = std::min(image.Width(), rect.Width());
        dc.BitBlt(x, y, width, image.Height(), image, 0, 0, SRCCOPY);
    }
    return m_sizeImage.width;
}

void CXHeaderCtrl::DrawCheckBox(DeviceContext& dc, const Rect& box, bool checked) {
    dc.FillSolidRect(box, GetSysColor(COLOR_WINDOW));
    dc.FrameRect(box, Brush::Solid(kCheckFrame));
    if (!checked) return;
    // Seven strokes of three pixels: four falling from the right, then three
    // rising, a tick.
    struct Stroke {
        int dx, dy;
    };
    // Offsets from the box's corner. LineTo leaves out its end point, so adding 3 gives exactly
    // three pixels: {5, 7} covers y 7 to 9, the lowest part of the tick. All strokes stay within 3
    // to 9, clear of the frame.
    constexpr Stroke kStrokes[] = {{9, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}};
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, kCheckMark});
    for (const Stroke& stroke : kStrokes) {
        dc.MoveTo(box.left + stroke.dx, box.top + stroke.dy);
        dc.LineTo(box.left + stroke.dx, box.top + stroke.dy + 3);
    }
}
