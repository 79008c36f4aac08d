#pragma once
// A check list: each row a check picture and its text; the row with the
// focus framed in red. The rows' records belong to the dialog that fills it.
#include <cstdint>
#include <string>

#include "platform/ui/ListBox.h"

struct FREE_LIST_ITEM {
    std::string text;
    uint8_t checked = 0;
};

class CFreeList1 : public platform::ui::ListBox {
public:
    static constexpr int kItemHeight = 20;
    static constexpr int kCheckSize = 14;
    static constexpr platform::ui::ColorRef kFocusFrame = platform::ui::Rgb(255, 0, 0);

    // The row's record as item data; the list never frees it.
    int AddItem(FREE_LIST_ITEM* item);
    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item) override;
    int MeasureItem(int) override { return kItemHeight; }
    // Every pair compares as first before second.
    static int CompareItem(const FREE_LIST_ITEM*, const FREE_LIST_ITEM*) { return -1; }

private:
    static void DrawCell(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect, const FREE_LIST_ITEM& record);
};
