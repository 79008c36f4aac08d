#pragma once
// Rows of text in the system colours, each with an optional small picture
// from the owner's image list before it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/ListBox.h"

class CIconListBox : public platform::ui::ListBox {
public:
    static constexpr int kItemHeight = 16;
    static constexpr int kImageWidth = 16;

    // The owner's images; null for none. Not owned.
    void SetImageList(const std::vector<platform::ui::Bitmap>* images) { m_pImages = images; }
    // The new index, or the list's negative result.
    int AddItem(std::string_view gbk, int image);
    int InsertString(int index, std::string_view gbk);
    int InsertItem(int index, std::string_view gbk, int image);
    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item) override;
    int MeasureItem(int) override { return kItemHeight; }

private:
    const std::vector<platform::ui::Bitmap>* m_pImages = nullptr;
};
