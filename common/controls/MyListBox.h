#pragma once
// White rows of text; the selected row framed in teal. The rows' records
// belong to the dialog; the list reads their text only.
#include <cstdint>
#include <string>

#include "platform/ui/ListBox.h"

struct MY_LIST_ITEM {
    int32_t value = 0;
    std::string text;
};

class CMyListBox : public platform::ui::ListBox {
public:
    static constexpr int kItemHeight = 20;
    static constexpr platform::ui::ColorRef kSelectedFrame = platform::ui::Rgb(0, 144, 155);
    static constexpr platform::ui::ColorRef kTextColor = platform::ui::Rgb(1, 1, 1);

    int AddItem(MY_LIST_ITEM* item);
    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item) override;
    int MeasureItem(int) override { return kItemHeight; }
    static int CompareItem(const MY_LIST_ITEM*, const MY_LIST_ITEM*) { return 0; }
};
