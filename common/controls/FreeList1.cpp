/*
 * Draws check list rows from records that the list only points to. AddItem stores the record's
 * address as the row's item data, and DrawItem turns it back into a record and passes it to
 * DrawCell. A record must therefore stay at its address as long as its row can be drawn.
 */
#include "common/controls/FreeList1.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

int CFreeList1::AddItem(FREE_LIST_ITEM* item) {
    // A null record still adds a row, with empty text; DrawItem then draws nothing for it.
    const int index = AddString(item ? item->text : std::string());
    if (index >= 0) SetItemData(index, reinterpret_cast<uintptr_t>(item));
    return index;
}

void CFreeList1::DrawCell(DeviceContext& dc, const Rect& rect, const FREE_LIST_ITEM& record) {
    const Rect inner = rect.Inflate(-1, -1);
    // Read from its file at every draw; a missing picture leaves the square empty.
    const std::optional<Bitmap> check =
        Bitmap::LoadFile(record.checked ? "IMAGE\\Sel_14x14.bmp" : "IMAGE\\Nosel_14x14.bmp");
    if (check) {
        // In a row 20 high the inner height is 18, so the picture starts (18 - 14) / 2 = 2 pixels
        // below the inner top.
        const int top = inner.top + (inner.Height() - kCheckSize) / 2;
        dc.StretchBlt(Rect::FromSize(inner.left + 2, top, kCheckSize, kCheckSize), *check,
                      Rect{0, 0, check->Width(), check->Height()}, SRCCOPY);
    }
    dc.TextOut(inner.left + 28, inner.top, record.text);
}

void CFreeList1::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    const auto* record = reinterpret_cast<const FREE_LIST_ITEM*>(item.itemData);
    // The item data is used as a pointer only when it is still what the list holds for that row.
    if (!record || item.itemID < 0 || GetItemData(item.itemID) != item.itemData) return;
    // Drawn at every call, so the white frame replaces the red one once the focus has left.
    dc.FrameRect(item.rcItem, Brush::Solid(item.itemState & ODS_FOCUS ? kFocusFrame : Rgb(255, 255, 255)));
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_FOCUS)) DrawCell(dc, item.rcItem, *record);
    if (item.itemState & ODS_SELECTED) {
        if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) DrawCell(dc, item.rcItem, *record);
        return;
    }
    if (item.itemAction & ODA_SELECT) DrawCell(dc, item.rcItem, *record);
}
