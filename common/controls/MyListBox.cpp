/*
 * Paints rows from the caller's records, to which each row's item data points, so a record must
 * outlive its row.
 */
#include "common/controls/MyListBox.h"

#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

int CMyListBox::AddItem(MY_LIST_ITEM* item) {
    // A null item still adds a row, with empty text, which DrawItem leaves unpainted.
    const int index = AddString(item ? item->text : std::string());
    if (index >= 0) SetItemData(index, reinterpret_cast<uintptr_t>(item));
    return index;
}

void CMyListBox::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    const auto* record = reinterpret_cast<const MY_LIST_ITEM*>(item.itemData);
    if (!record) return;
    const auto drawRow = [&] {
        dc.FillSolidRect(item.rcItem, Rgb(255, 255, 255));
        dc.SetBkColor(Rgb(255, 255, 255));
        dc.SetTextColor(kTextColor);
        dc.TextOut(item.rcItem.left + 2, item.rcItem.top + 2, record->text);
    };
    if (item.itemAction & ODA_DRAWENTIRE) drawRow();
    if (item.itemState & ODS_SELECTED) {
        if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
            drawRow();
            dc.FrameRect(item.rcItem, Brush::Solid(kSelectedFrame));
        }
        // A change of focus alone draws nothing on a selected row.
        return;
    }
    // The row is not selected here, so a selection change means it has just lost its frame.
    if (item.itemAction & ODA_SELECT) {
        drawRow();
        dc.FrameRect(item.rcItem, Brush::Solid(Rgb(255, 255, 255)));
    }
}
