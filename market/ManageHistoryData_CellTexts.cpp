#include <cstring>

#include "market/ManageHistoryData.h"
#include "market/StockCellFormat.h"

void CManageHistoryData::InitStock_QX(tagALL_CODE_INFO* info, int commodityType) {
    if (!info || !info->m_pSnapshot || !info->m_pStock) return;
    STOCK_CELL_SOURCE source;
    source.commodityType = commodityType;
    {
        // Another thread may store a snapshot of the same instrument meanwhile.
        platform::SectionLock lock(m_snapshotLock);
        source.snapshot = *info->m_pSnapshot;
        if (info->m_pDetail) {
            source.spotHolding = info->m_pDetail->options.spotHolding;
            std::memcpy(source.previousSettlement, info->m_pDetail->options.previousSettlement,
                        sizeof source.previousSettlement);
        }
    }
    char previousArrow[3] = {};
    if ((source.snapshot.flag & 3) == 3) std::memcpy(previousArrow, info->m_pStock->CopyCells().arrow, 2);
    info->m_pStock->StoreCells(FormatStockCells(source, previousArrow));
}
