/*
 * Gives rows a record kept in a map under the record's own address; the row carries that key as
 * its item data. Writes go through SetRecordFields, which makes a missing record, and reads
 * through Record. Rows supplied by a source go without a record until one of their fields is set.
 * Refills reuse records: the first rows take over the old ones in place, and the others return
 * through DeleteItem to a spare pool that SpareRecord draws on.
 */
#include "common/controls/ListBoxST.h"

#include <algorithm>
#include <string>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

// The most deleted rows' entries kept for refills: more than the wizard shows.
constexpr size_t kMostSpareRecords = 8192;

}  // namespace

CListBoxST::~CListBoxST() = default;

int CListBoxST::InsertString(int index, std::string_view gbk, int image) {
    const int inserted = ListBox::InsertString(index, gbk);
    if (inserted < 0) return inserted;
    STRUCT_LBDATA values;
    values.nImage = image;
    // The image must be in the mask even when it is -1, because a record made for an ordinary row
    // starts with image 0.
    SetRecordFields(inserted, kMaskItemData | kMaskDataPtr | kMaskImage | kMaskFlags, values);
    return inserted;
}

void CListBoxST::ResetContent(RowSource source) {
    // The old rows' records leave through DeleteItem.
    ListBox::ResetContent(ListBoxRowSource{source.count, std::move(source.text)});
    // RowsFromSource is asked after the base refill, so that the answer is about the new rows.
    m_SourcePointer = RowsFromSource() ? std::move(source.pointer) : nullptr;
}

void* CListBoxST::SourcePointer(int index) const {
    return RowsFromSource() && m_SourcePointer ? m_SourcePointer(index) : nullptr;
}

void CListBoxST::OnSourceRowsKept() {
    // Rows that already have a record are skipped, as it may hold a pointer set since the refill.
    // The source's function is dropped only after the loop, which reads through it.
    for (int index = 0; index < GetCount(); ++index)
        if (!Record(index)) SetItemDataPtr(index, SourcePointer(index));
    m_SourcePointer = nullptr;
}

void CListBoxST::ResetContent(std::vector<ListBoxRow> rows) {
    std::vector<Records::node_type> made;
    made.reserve(rows.size());
    // NOTE: the first new rows take the first old rows' records as they
    // stand in the map, written afresh: no map entry leaves or comes for them.
    const size_t old = static_cast<size_t>(std::max(GetCount(), 0));
    // Counts the records taken over. With 5 old rows and 3 new ones, records 0 to 2 are rewritten
    // and DeleteItem later collects 3 and 4; with 5 old and 8 new, all five are rewritten and
    // three come from SpareRecord.
    m_KeptRows = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        auto* const pointer = reinterpret_cast<void*>(rows[k].data);
        // The kept rows must form an unbroken run from row 0, because DeleteItem knows them by
        // their count alone. After the first old row without a record, the rest use spare records.
        if (m_KeptRows == k && m_KeptRows < old) {
            const auto found = m_Records.find(GetItemData(static_cast<int>(m_KeptRows)));
            if (found != m_Records.end()) {
                *found->second = STRUCT_LBDATA{};
                found->second->pData = pointer;
                rows[k].data = found->first;
                ++m_KeptRows;
                continue;
            }
        }
        Records::node_type record = SpareRecord();
        record.mapped()->pData = pointer;
        rows[k].data = record.key();
        made.push_back(std::move(record));
    }
    // The other old rows' records leave first, through DeleteItem.
    ListBox::ResetContent(std::move(rows));
    // Cleared once the old rows are gone, or later deletions of the first rows would leave their
    // records in the map.
    m_KeptRows = 0;
    m_Records.reserve(m_Records.size() + made.size());
    for (auto& record : made) m_Records.insert(std::move(record));
}

CListBoxST::Records::node_type CListBoxST::SpareRecord() {
    if (m_SpareRecords.empty()) {
        // A new record's key, its address, is in no entry yet.
        auto record = std::make_unique<STRUCT_LBDATA>();
        const auto key = reinterpret_cast<uintptr_t>(record.get());
        // A map node can only be made by inserting, so the new entry goes in and is taken straight
        // out again.
        return m_Records.extract(m_Records.emplace(key, std::move(record)).first);
    }
    Records::node_type record = std::move(m_SpareRecords.back());
    m_SpareRecords.pop_back();
    *record.mapped() = STRUCT_LBDATA{};
    return record;
}

// Finds the record by the row's item data, or makes one and puts its address there. Only the
// fields named in the mask are then copied, so SetItemFlags, for example, leaves the pointer and
// the image as they were.
int CListBoxST::SetRecordFields(int index, uint32_t mask, const STRUCT_LBDATA& values) {
    if (index < 0 || index >= GetCount()) return -1;
    auto found = m_Records.find(GetItemData(index));
    STRUCT_LBDATA* record = found == m_Records.end() ? nullptr : found->second.get();
    if (!record) {
        auto made = std::make_unique<STRUCT_LBDATA>();
        record = made.get();
        // A source's row starts from what it showed: the source's pointer, no image.
        if (RowsFromSource()) {
            record->pData = SourcePointer(index);
        } else {
            record->nImage = 0;
        }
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
    return record ? record->pData : SourcePointer(index);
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

void CListBoxST::DeleteItem(int index, uintptr_t itemData) {
    // A row whose record a refill's row has taken keeps it.
    if (index >= 0 && static_cast<size_t>(index) < m_KeptRows) return;
    // Extracting takes key and record out together without freeing them. An unknown key gives an
    // empty node, which is ignored; beyond the spare limit the node is freed on return.
    Records::node_type record = m_Records.extract(itemData);
    if (record && m_SpareRecords.size() < kMostSpareRecords) m_SpareRecords.push_back(std::move(record));
}

void CListBoxST::DrawItem(DeviceContext& dc, const DrawItemInfo& item) {
    // A source's row is drawn without a record; another row without one is skipped.
    if (!Record(item.itemID) && !(RowsFromSource() && item.itemID >= 0 && item.itemID < GetCount())) return;
    Font font;
    font.height = 20;
    font.weight = FW_NORMAL;
    font.face = "微软雅黑";
    DrawStateSaver saved(dc);
    dc.SelectFont(font);
    const std::string text = GetText(item.itemID);
    // The text block is centred in the row; a long text wraps onto more lines.
    Rect textRect = item.rcItem;
    dc.DrawText(text, textRect, DT_WORDBREAK | DT_LEFT | DT_CALCRECT);
    // The first DrawText only measures, because of DT_CALCRECT. A text 20 high in a row of 33
    // moves down by (33 - 20) / 2 = 6; one 60 high gets -13 and so overhangs the row above and
    // below.
    const int textHeight = textRect.bottom - textRect.top;
    const int rowHeight = item.rcItem.bottom - item.rcItem.top;
    textRect = Rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.top + textHeight}.Offset(
        0, (rowHeight - textHeight) / 2);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    dc.SetTextColor(selected ? kSelectedTextColor : kTextColor);
    dc.FillSolidRect(m_byRowSelect == 2 ? textRect : item.rcItem, kRowColor);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, textRect, DT_WORDBREAK | DT_LEFT);
    if (item.itemState & ODS_FOCUS) {
        // The focus rectangle: a dotted frame in the text colour.
        const Rect focus = m_byRowSelect == 2 ? textRect : item.rcItem;
        dc.FrameRect(focus, Brush::Solid(selected ? kSelectedTextColor : kTextColor));
    }
}

void CListBoxST::OnLButtonDblClk(uint32_t flags, Point point) {
    // A disabled row keeps its double click from the parent.
    const STRUCT_LBDATA* record = Record(ItemFromPoint(point));
    // A row without a record counts as enabled.
    if (record && (record->dwFlags & kFlagDisabled)) return;
    ListBox::OnLButtonDblClk(flags, point);
}
