/*
 * Moves category rows between two list boxes, with each row's item data holding the address of its
 * table entry. The entries are not copied, so the table must outlive the rows.
 */
#include "news/NewsCategoryLists.h"

#include <cstring>

using platform::ui::ListBox;

// The length is bounded because a name may fill its field without a closing NUL.
std::string NewsTypeName(const NEWS_TYPE_ENTRY& row) { return std::string(row.name, strnlen(row.name, sizeof row.name)); }

const NEWS_TYPE_ENTRY* CategoryRowAt(const ListBox& list, int index) {
    if (index < 0 || index >= list.GetCount()) return nullptr;
    return reinterpret_cast<const NEWS_TYPE_ENTRY*>(list.GetItemData(index));
}

int InsertCategoryRow(ListBox& list, int index, const NEWS_TYPE_ENTRY& row) {
    const int at = index < 0 ? list.AddString(NewsTypeName(row)) : list.InsertString(index, NewsTypeName(row));
    if (at >= 0) list.SetItemData(at, reinterpret_cast<uintptr_t>(&row));
    return at;
}

const NEWS_TYPE_ENTRY* MoveSelectedCategoryRow(ListBox& from, ListBox& to, int index) {
    const int selected = from.GetCurSel();
    const NEWS_TYPE_ENTRY* row = CategoryRowAt(from, selected);
    if (!row) return nullptr;
    // The row is inserted before the old one is deleted, so a failed insert is not noticed here.
    InsertCategoryRow(to, index, *row);
    from.DeleteString(selected);
    return row;
}

// `from` and `to` must differ, or the appended rows would keep the loop running.
void MoveAllCategoryRows(ListBox& from, ListBox& to, const std::function<void(const NEWS_TYPE_ENTRY& row)>& moved) {
    for (int i = 0; i < from.GetCount(); ++i) {
        const NEWS_TYPE_ENTRY* row = CategoryRowAt(from, i);
        if (!row) continue;
        InsertCategoryRow(to, -1, *row);
        if (moved) moved(*row);
    }
    from.ResetContent();
}
