#pragma once
// The keyboard wizard's match list: dark rows of word-wrapped text, the
// selected row's text red. Each row keeps a record of the list's own: the
// caller's item data and data pointer, its image, its format and flags.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/ListBox.h"

class CListBoxST : public platform::ui::ListBox {
public:
    static constexpr int kItemHeight = 33;
    static constexpr platform::ui::ColorRef kRowColor = platform::ui::Rgb(69, 69, 69);
    static constexpr platform::ui::ColorRef kSelectedTextColor = platform::ui::Rgb(255, 0, 0);
    static constexpr platform::ui::ColorRef kTextColor = platform::ui::Rgb(255, 255, 255);
    // Which fields a record write sets.
    static constexpr uint32_t kMaskItemData = 1;
    static constexpr uint32_t kMaskDataPtr = 2;
    static constexpr uint32_t kMaskImage = 4;
    static constexpr uint32_t kMaskFlags = 8;
    static constexpr uint32_t kFlagDisabled = 1;

    struct STRUCT_LBDATA {
        uintptr_t dwItemData = 0;
        void* pData = nullptr;
        int32_t nImage = -1;
        uint32_t dwFormat = 0;
        uint32_t dwFlags = 0;
    };

    ~CListBoxST() override;

    // The index, or the list's error unchanged.
    int InsertString(int index, std::string_view gbk, int image = -1);
    int AddString(std::string_view gbk, int image = -1) { return InsertString(-1, gbk, image); }
    // The rows replaced at once, each row's data its data pointer: each row
    // gets a record of its own (no image) with the pointer, as AddString and
    // SetItemDataPtr make, and carries the record's key as its item data.
    // NOTE: the rows are moved into the list whole, their texts uncopied.
    void ResetContent(std::vector<platform::ui::ListBoxRow> rows);
    // The rows replaced at once by a source's: a row's data pointer is the
    // source's until one of its record's fields is set, which gives the row
    // a record of its own that starts from the source's pointer.
    // NOTE: no record is made for a row drawn or read, so a refill costs
    // its count, not a record each.
    struct RowSource {
        int count = 0;
        std::function<std::string(int index)> text;
        std::function<void*(int index)> pointer;
    };
    void ResetContent(RowSource source);
    using ListBox::ResetContent;
    int SetItemDataPtr(int index, void* pointer);
    // -1 (as a pointer) on a list error; null when the row has no record.
    void* GetItemDataPtr(int index) const;
    int SetItemFlags(int index, uint32_t flags);
    // Null for a source's row that has no record of its own.
    const STRUCT_LBDATA* Record(int index) const;
    size_t RecordCount() const { return m_Records.size(); }
    // 0 full row, 1 full row without the image area, 2 the text only; above 2 is refused.
    bool SetRowSelect(uint8_t mode);

    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item) override;
    int MeasureItem(int) override { return kItemHeight; }
    void DeleteItem(int index, uintptr_t itemData) override;

protected:
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    // Each of the source's rows without a record gets one with its pointer.
    void OnSourceRowsKept() override;
    // Every row is kItemHeight high.
    bool MeasuresRowsAlike() const override { return true; }

private:
    // -1 when no record can be made; a field is written when its mask bit is set.
    int SetRecordFields(int index, uint32_t mask, const STRUCT_LBDATA& values);

    // The source's pointer of a row, where it has a source.
    void* SourcePointer(int index) const;

    uint8_t m_byRowSelect = 0;
    // The pointers of the rows while they are a source's.
    std::function<void*(int)> m_SourcePointer;
    using Records = std::unordered_map<uintptr_t, std::unique_ptr<STRUCT_LBDATA>>;
    // A deleted row's record with its map entry, for the next refill's rows.
    Records::node_type SpareRecord();

    // The records, found by the item data each row carries.
    Records m_Records;
    // NOTE: the entries of deleted rows are kept whole, record and key
    // together (a record's key is its address), so that a refill of the
    // wizard's list on every keystroke allocates nothing per row.
    std::vector<Records::node_type> m_SpareRecords;
    // While a refill replaces the rows: how many first old rows' records
    // its first rows took over.
    size_t m_KeptRows = 0;
};
