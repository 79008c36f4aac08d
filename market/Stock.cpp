#include "market/Stock.h"

CStock::CStock() {
    const int32_t baseTypes[4] = {0, 1, 6, 12};
    for (int i = 0; i < 4; ++i) m_DLState[i].m_nDataType = baseTypes[i];
}

std::optional<std::string> CStock::GetFieldText(int fieldId) const {
    if (fieldId < 0 || fieldId >= kQuoteFieldCount) return std::nullopt;
    std::lock_guard lock(m_lock);
    return std::string(m_cells.texts[fieldId]);
}

int16_t CStock::GetDecimals() const {
    std::lock_guard lock(m_lock);
    return m_cells.decimals;
}

STOCK_CELLS CStock::CopyCells() const {
    std::lock_guard lock(m_lock);
    return m_cells;
}

void CStock::StoreCells(const STOCK_CELLS& cells) {
    std::lock_guard lock(m_lock);
    m_cells = cells;
    for (auto& text : m_cells.texts) text[kCellTextSize - 1] = 0;
    m_cells.arrow[2] = 0;
}
