/*
 * Paints a combo box and its drop list from bitmap files and flat colours. OnPaint builds the
 * closed face from both ends, the middle and the text, then has the list redrawn. OnPaintDropList
 * covers the list's whole area and either passes the items to DrawItem or writes their texts
 * itself, with DrawListBorders framing one item or the entire list. Focus changes only ask for a
 * new paint, which picks the colours.
 */
#include "common/controls/BitComboBox.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

CBitComboBox::CBitComboBox() {
    m_Font.face = "宋体";
    m_Font.height = -12;
    m_Font.weight = 300;
}

void CBitComboBox::OnPaint(DeviceContext& dc) {
    // Read from their files at every paint; a missing end leaves the face
    // unpainted or without its text.
    const std::optional<Bitmap> left = Bitmap::LoadFile(kLeftPicture);
    if (!left) return;
    const Rect client = ClientRect();
    dc.BitBlt(0, 0, left->Width(), left->Height(), *left, 0, 0, SRCCOPY);
    const std::optional<Bitmap> right = Bitmap::LoadFile(kRightPicture);
    if (!right) return;
    dc.BitBlt(client.right - right->Width(), 0, right->Width(), right->Height(), *right, 0, 0, SRCCOPY);
    const std::optional<Bitmap> center = Bitmap::LoadFile(kCenterPicture);
    if (!center) return;
    // Needs the widths of both ends, so it comes after them: in a client 120 wide with ends of 5
    // and 18, the middle covers x from 5 to 102.
    dc.StretchBlt(Rect{left->Width(), 0, client.right - right->Width(), center->Height()}, *center,
                  Rect{0, 0, center->Width(), center->Height()}, SRCCOPY);
    const bool focused = HasFocus();
    // Laid over the stretched middle, leaving 4 pixels of it at the top; filling it earlier would
    // let the picture cover the field.
    dc.FillSolidRect(Rect{left->Width(), 4, client.right - right->Width(), client.bottom - 4},
                     focused ? kFocusBack : kNormalBack);
    DrawStateSaver saved(dc);
    dc.SelectFont(m_Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(focused ? kFocusText : kNormalText);
    dc.DrawText(Text(), Rect{3, 4, client.right, client.bottom}, DT_LEFT | DT_SINGLELINE);
    RedrawDropList();
}

bool CBitComboBox::OnPaintDropList(DeviceContext& dc, const Rect& client, const std::vector<DrawItemInfo>& items) {
    // Either owner-draw style sends the items through DrawItem, which draws the frame piece by
    // piece.
    if (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        dc.FillSolidRect(client, kNormalBack);
        for (const DrawItemInfo& item : items) DrawItem(dc, item);
        return true;
    }
    // NOTE: the list the system would draw is replaced whole: the white
    // ground, the frame, and the texts lined up under the face's text.
    dc.FillSolidRect(client, kNormalBack);
    DrawListBorders(dc, client, true, true);
    const std::optional<Bitmap> left = Bitmap::LoadFile(kLeftPicture);
    // Moves both edges of a text's rectangle, so its width stays the same; without the picture the
    // texts start at the item's own edge.
    const int shift = left ? left->Width() : 0;
    DrawStateSaver saved(dc);
    dc.SelectFont(m_Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kNormalText);
    for (const DrawItemInfo& item : items) {
        const Rect& r = item.rcItem;
        dc.DrawText(GetLBText(item.itemID), Rect{r.left + shift, r.top, r.right + shift, r.bottom},
                    DT_LEFT | DT_SINGLELINE);
    }
    return true;
}

void CBitComboBox::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    if (item.itemID < 0) return;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    // Filled before the borders, which lie inside the same rectangle and would be painted over.
    dc.FillSolidRect(item.rcItem, focused ? kFocusBack : kNormalBack);
    // Sides go on each item, the top edge on the first and the bottom edge on the last, so stacked
    // items look like one frame. A single item is both first and last and gets all four.
    DrawListBorders(dc, item.rcItem, item.itemID == 0, item.itemID == GetCount() - 1);
    DrawStateSaver saved(dc);
    dc.SelectFont(m_Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(focused ? kFocusText : kNormalText);
    dc.DrawText(GetLBText(item.itemID), Rect{0, item.rcItem.top, item.rcItem.right, item.rcItem.bottom},
                DT_LEFT | DT_SINGLELINE);
}

// Each edge is its own picture, stretched along it; a missing one is skipped.
void CBitComboBox::DrawListBorders(DeviceContext& dc, const Rect& area, bool top, bool bottom) const {
    // The rectangle depends on the picture's own width or height, so placeOf is called only after
    // a successful load.
    const auto stretch = [&dc](const char* path, const auto& placeOf) {
        const std::optional<Bitmap> picture = Bitmap::LoadFile(path);
        if (picture)
            dc.StretchBlt(placeOf(*picture), *picture, Rect{0, 0, picture->Width(), picture->Height()}, SRCCOPY);
    };
    // The sides go first; the top and bottom pictures span the full width and cover the corners.
    stretch(kListLeftPicture,
            [&](const Bitmap& p) { return Rect{area.left, area.top, area.left + p.Width(), area.bottom}; });
    stretch(kListRightPicture,
            [&](const Bitmap& p) { return Rect{area.right - p.Width(), area.top, area.right, area.bottom}; });
    if (top)
        stretch(kListTopPicture,
                [&](const Bitmap& p) { return Rect{area.left, area.top, area.right, area.top + p.Height()}; });
    if (bottom)
        stretch(kListBottomPicture,
                [&](const Bitmap& p) { return Rect{area.left, area.bottom - p.Height(), area.right, area.bottom}; });
}

void CBitComboBox::OnSetFocus() {
    ComboBox::OnSetFocus();
    // The face's colours depend on HasFocus, so it must be painted again when the focus arrives or
    // leaves.
    Invalidate(false);
}

void CBitComboBox::OnKillFocus() {
    ComboBox::OnKillFocus();
    Invalidate(false);
}
