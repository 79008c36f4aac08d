#include "common/controls/ListBoxST.h"

#include <string>

#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

CListBoxST::~CListBoxST() = default;

int CListBoxST::InsertString(int index, std::string_view gbk, int image) {
    const int inserted = ListBox::InsertString(index, gbk);
    if (inserted < 0) return inserted;
    STRUCT_LBDATA values;
    values.nImage = image;
    SetRecordFields(inserted, kMaskItemData | kMaskDataPtr | kMaskImage | kMaskFlags, values);
    return inserted;
}

void CListBoxST::ResetContent(std::vector<std::pair<std::string, void*>> rows) {
    std::vector<ListBoxRow> shown;
    shown.reserve(rows.size());
    std::vector<std::unique_ptr<STRUCT_LBDATA>> made;
    made.reserve(rows.size());
    for (auto& [text, pointer] : rows) {
        auto record = std::make_unique<STRUCT_LBDATA>();
        record->pData = pointer;
        shown.push_back(ListBoxRow{std::move(text), reinterpret_cast<uintptr_t>(record.get())});
        made.push_back(std::move(record));
    }
    // The old rows' records leave first, through DeleteItem.
    ListBox::ResetContent(std::move(shown));
    m_Records.reserve(m_Records.size() + made.size());
    for (auto& record : made) {
        const auto key = reinterpret_cast<uintptr_t>(record.get());
        m_Records.emplace(key, std::move(record));
    }
}

int CListBoxST::SetRecordFields(int index, uint32_t mask, const STRUCT_LBDATA& values) {
    if (index < 0 || index >= GetCount()) return -1;
    auto found = m_Records.find(GetItemData(index));
    STRUCT_LBDATA* record = found == m_Records.end() ? nullptr : found->second.get();
    if (!record) {
        auto made = std::make_unique<STRUCT_LBDATA>();
        record = made.get();
        record->nImage = 0;
        const auto key = reinterpret_cast<uintptr_t>(record);
        m_Records.emplace(key, std::move(made));
        ListBox::SetItemData(index, key);
    }
    if (mask & kMaskItemData) record->dwItemData = values.dwItemData;
    if (mask & kMaskDataPtr) record->pData = values.pData;
    if (mask & kMaskImage) record->nImage = values.nImage;
    if (mask & kMaskFlags) record->dwFlags = values.dwFlags;
    return 0;
}

const CListBoxST::STRUCT_LBDATA* CListBoxST::Record(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    auto found = m_Records.find(GetItemData(index));
    return found == m_Records.end() ? nullptr : found->second.get();
}

int CListBoxST::SetItemDataPtr(int index, void* pointer) {
    STRUCT_LBDATA values;
    values.pData = pointer;
    return SetRecordFields(index, kMaskDataPtr, values);
}

void* CListBoxST::GetItemDataPtr(int index) const {
    if (index < 0 || index >= GetCount()) return reinterpret_cast<void*>(static_cast<intptr_t>(LB_ERR));
    const STRUCT_LBDATA* record = Record(index);
    return record ? record->pData : nullptr;
}

int CListBoxST::SetItemFlags(int index, uint32_t flags) {
    STRUCT_LBDATA values;
    values.dwFlags = flags;
    return SetRecordFields(index, kMaskFlags, values);
}

bool CListBoxST::SetRowSelect(uint8_t mode) {
    if (mode > 2) return false;
    m_byRowSelect = mode;
    Invalidate();
    return true;
}

void CListBoxST::DeleteItem(int, uintptr_t itemData) { m_Records.erase(itemData); }

void CListBoxST::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    const STRUCT_LBDATA* record = Record(item.itemID);
    if (!record) return;
    Font font;
    font.height = 20;
    font.weight = FW_NORMAL;
    font.face = "微软雅黑";
    const Font previousFont = dc.SelectFont(font);
    const std::string text = GetText(item.itemID);
    // The text block is centred in the row; a long text wraps onto more lines.
    Rect textRect = item.rcItem;
    dc.DrawText(text, textRect, DT_WORDBREAK | DT_LEFT | DT_CALCRECT);
    const int textHeight = textRect.bottom - textRect.top;
    const int rowHeight = item.rcItem.bottom - item.rcItem.top;
    textRect = Rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.top + textHeight}.Offset(
        0, (rowHeight - textHeight) / 2);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    dc.SetTextColor(selected ? kSelectedTextColor : kTextColor);
    dc.FillSolidRect(m_byRowSelect == 2 ? textRect : item.rcItem, kRowColor);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, textRect, DT_WORDBREAK | DT_LEFT);
    if (item.itemState & ODS_FOCUS) {
        // The focus rectangle: a dotted frame in the text colour.
        const Rect focus = m_byRowSelect == 2 ? textRect : item.rcItem;
        dc.FrameRect(focus, Brush::Solid(selected ? kSelectedTextColor : kTextColor));
    }
    dc.SetBkMode(previousMode);
    dc.SelectFont(previousFont);
}

void CListBoxST::OnLButtonDblClk(uint32_t flags, Point point) {
    // A disabled row keeps its double click from the parent.
    const STRUCT_LBDATA* record = Record(ItemFromPoint(point));
    if (record && (record->dwFlags & kFlagDisabled)) return;
    ListBox::OnLButtonDblClk(flags, point);
}
