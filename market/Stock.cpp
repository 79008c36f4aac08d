#include "market/Stock.h"

#include <cstddef>
#include <cstring>

#include "market/QuoteFieldTitles.h"
#include "market/StockCellFormat.h"

CStock::CStock() {
    const int32_t baseTypes[4] = {0, 1, 6, 12};
    for (int i = 0; i < 4; ++i) m_DLState[i].m_nDataType = baseTypes[i];
}

std::optional<std::string> CStock::GetFieldText(int fieldId) const {
    if (fieldId < 0 || fieldId >= kQuoteFieldCount) return std::nullopt;
    std::lock_guard lock(m_lock);
    FormatIfStale();
    return std::string(m_cells.texts[fieldId]);
}

std::string CStock::GetFieldTextByTitle(std::string_view title) const {
    return GetFieldText(FindQuoteFieldId(title)).value_or("");
}

int16_t CStock::GetDecimals() const {
    return static_cast<int8_t>(m_published.Load().source.snapshot.decimals);
}

STOCK_CELLS CStock::CopyCells() const {
    std::lock_guard lock(m_lock);
    FormatIfStale();
    return m_cells;
}

void CStock::StoreSource(const STOCK_CELL_SOURCE& source) {
    StoreSource(source.snapshot, source.commodityType, source.spotHolding, source.previousSettlement);
}

void CStock::StoreSource(const tagQUOTE_SNAPSHOT& snapshot, int commodityType, int64_t spotHolding,
                         const char* previousSettlement) {
    PublishedSource& published = m_writing;
    STOCK_CELL_SOURCE& source = published.source;
    // NOTE: the snapshot goes from where it lies into the published words;
    // the kept block gives only what follows it.
    static_assert(offsetof(PublishedSource, source) == 0 && offsetof(STOCK_CELL_SOURCE, snapshot) == 0);
    source.commodityType = commodityType;
    source.spotHolding = spotHolding;
    if (previousSettlement)
        std::memcpy(source.previousSettlement, previousSettlement, sizeof source.previousSettlement);
    else
        std::memset(source.previousSettlement, 0, sizeof source.previousSettlement);
    // The arrow of flag bits 3 is the one the previous quote left, so it is
    // settled now, in write order, and never by a later read.
    WriteDirectionArrow(snapshot.flag, m_arrow);
    std::memcpy(published.arrow, m_arrow, sizeof m_arrow);
    m_published.StoreWithHead<sizeof(tagQUOTE_SNAPSHOT)>(&snapshot, published);
}

void CStock::FormatIfStale() const {
    const uint32_t sequence = m_published.Sequence();
    if (sequence == m_formattedSequence) return;
    PublishedSource published;
    // The copy may be newer than `sequence`; then the next read formats again.
    m_published.Load(published);
    m_cells = FormatStockCells(published.source, published.arrow);
    m_formattedSequence = sequence;
}
