#include <cstring>

#include "market/ManageHistoryData.h"
#include "market/StockCellFormat.h"

void CManageHistoryData::InitStock_QX(tagALL_CODE_INFO* info, int commodityType) {
    if (!info || !info->m_pSnapshot || !info->m_pStock) return;
    // Handed over under the snapshot lock: when two threads write one
    // instrument, the block ends with the snapshot written last.
    platform::SectionLock lock(m_snapshotLock);
    StoreCellSourceLocked(*info, commodityType);
}

void CManageHistoryData::StoreCellSourceLocked(tagALL_CODE_INFO& info, int commodityType) {
    if (!info.m_pSnapshot || !info.m_pStock) return;
    STOCK_CELL_SOURCE source;
    source.commodityType = commodityType;
    source.snapshot = *info.m_pSnapshot;
    if (info.m_pDetail) {
        source.spotHolding = info.m_pDetail->options.spotHolding;
        std::memcpy(source.previousSettlement, info.m_pDetail->options.previousSettlement,
                    sizeof source.previousSettlement);
    }
    info.m_pStock->StoreSource(source);
}
