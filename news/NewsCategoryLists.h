#pragma once
// The two lists of a news category chooser: each row carries its category
// entry (borrowed from the dialog's table), and rows move between the
// available and the chosen list.
#include <functional>
#include <string>

#include "feed/NewsCategoryTables.h"
#include "platform/ui/ListBox.h"

std::string NewsTypeName(const NEWS_TYPE_ENTRY& row);

// The entry of the list's row `index`; null when there is none.
const NEWS_TYPE_ENTRY* CategoryRowAt(const platform::ui::ListBox& list, int index);
// Puts the entry's row at `index` (-1 appends); the row's index, or -1.
int InsertCategoryRow(platform::ui::ListBox& list, int index, const NEWS_TYPE_ENTRY& row);
// The selected row of `from` goes to `to` at `index` (-1 appends); the
// entry moved, null without a selection.
const NEWS_TYPE_ENTRY* MoveSelectedCategoryRow(platform::ui::ListBox& from, platform::ui::ListBox& to, int index);
// Every row of `from` goes to the end of `to`, in order; `moved` hears of each.
void MoveAllCategoryRows(platform::ui::ListBox& from, platform::ui::ListBox& to,
                         const std::function<void(const NEWS_TYPE_ENTRY& row)>& moved = {});
