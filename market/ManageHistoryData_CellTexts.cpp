#include <cstring>

#include "market/ManageHistoryData.h"
#include "market/StockCellFormat.h"

void CManageHistoryData::InitStock_QX(tagALL_CODE_INFO* info, int commodityType) {
    if (!info || !info->m_pSnapshot) return;
    // NOTE: published and handed over in one turn of the gate: when two
    // threads write one instrument, the block ends with the snapshot written
    // last.
    std::lock_guard lock(m_snapshotGate);
    PublishWithCellsLocked(*info, commodityType);
}

void CManageHistoryData::PublishSnapshotLocked(tagALL_CODE_INFO& info) {
    if (!info.m_pSnapshot) return;
    // The cell texts keep the snapshot they were made of.
    if (info.m_pStock) info.m_pStock->KeepFollowedSnapshot();
    info.m_PublishedSnapshot.Store(*info.m_pSnapshot);
}

void CManageHistoryData::PublishWithCellsLocked(tagALL_CODE_INFO& info, int commodityType) {
    if (!info.m_pSnapshot) return;
    info.m_PublishedSnapshot.Store(*info.m_pSnapshot);
    if (!info.m_pStock) return;
    const OPTION_BLOCK* options = info.m_pDetail ? &info.m_pDetail->options : nullptr;
    static_assert(sizeof options->previousSettlement == sizeof STOCK_CELL_SOURCE::previousSettlement);
    info.m_pStock->StoreSourceFollowing(info.m_PublishedSnapshot, *info.m_pSnapshot, commodityType,
                                        options ? options->spotHolding : 0,
                                        options ? options->previousSettlement : nullptr);
}
