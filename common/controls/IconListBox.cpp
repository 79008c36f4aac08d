/*
 * Draws list rows with an optional picture to the left of the text. Insertion through this class
 * goes through InsertItem, which keeps the picture's index as the row's item data; DrawItem looks
 * that index up in the image list. The item data is thus taken and cannot hold anything else.
 */
#include "common/controls/IconListBox.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {
// Equals what InsertItem stores for image -1, so such a row is recognised as having no picture.
constexpr uintptr_t kNoImage = static_cast<uintptr_t>(-1);
}

int CIconListBox::AddItem(std::string_view gbk, int image) { return InsertItem(-1, gbk, image); }

// Marks the row as having no picture; item data of 0 would select the first one.
int CIconListBox::InsertString(int index, std::string_view gbk) { return InsertItem(index, gbk, -1); }

int CIconListBox::InsertItem(int index, std::string_view gbk, int image) {
    const int inserted = ListBox::InsertString(index, gbk);
    if (inserted >= 0) SetItemData(inserted, static_cast<uintptr_t>(static_cast<intptr_t>(image)));
    return inserted;
}

void CIconListBox::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    if (item.itemID < 0) {
        if (item.itemAction & ODA_FOCUS) dc.FrameRect(item.rcItem, Brush::Solid(GetSysColor(COLOR_WINDOWTEXT)));
        return;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Once an image list is set the shift applies to rows without a picture too, which keeps the
    // texts in one column.
    const int imageShift = m_pImages ? kImageWidth : 0;
    const Rect fill{item.rcItem.left + imageShift, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    const Rect text{fill.left, fill.top + 2, fill.right, fill.bottom};
    if (selected && (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        dc.FillSolidRect(fill, GetSysColor(COLOR_HIGHLIGHT));
    else if (!selected && (item.itemAction & ODA_SELECT))
        dc.FillSolidRect(fill, GetSysColor(COLOR_WINDOW));
    if (item.itemAction & ODA_FOCUS) dc.FrameRect(item.rcItem, Brush::Solid(GetSysColor(COLOR_WINDOWTEXT)));
    // Selection wins over the disabled state, so a selected disabled row keeps the highlight text
    // colour.
    const ColorRef textColor = selected                                ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                               : (item.itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                                                                       : GetSysColor(COLOR_WINDOWTEXT);
    const ColorRef previousColor = dc.SetTextColor(textColor);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    if (m_pImages && item.itemData != kNoImage) {
        const auto image = static_cast<size_t>(item.itemData);
        // Also stops negative indexes other than -1: -2 becomes a huge unsigned number and fails
        // this test.
        if (image < m_pImages->size()) {
            const Bitmap& picture = (*m_pImages)[image];
            dc.BitBlt(item.rcItem.left, item.rcItem.top, picture.Width(), picture.Height(), picture, 0, 0, SRCCOPY);
        }
    }
    dc.DrawText(GetText(item.itemID), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // The colour and mode go back because the caller's device context is used directly.
    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
}
