/*
 * Builds an instrument's parts in order and stops at the first allocation that fails; parts
 * already built stay, so a repeated call allocates only what is missing.
 */
#include "market/AllCodeInfo.h"

#include <cstring>
#include <new>

bool tagALL_CODE_INFO::Init() {
    if (!m_pSnapshot) m_pSnapshot.reset(new (std::nothrow) tagQUOTE_SNAPSHOT);
    if (!m_pSnapshot) return false;
    std::memset(m_pSnapshot.get(), 0, sizeof(tagQUOTE_SNAPSHOT));
    // Still null on a first call, because the cell texts are built further down.
    if (m_pStock) m_pStock->KeepFollowedSnapshot();
    m_PublishedSnapshot.Store(*m_pSnapshot);
    if (!m_pDetail) {
        m_pDetail.reset(new (std::nothrow) tagCODE_DETAIL_INFO);
        if (!m_pDetail) return false;
        std::memset(m_pDetail.get(), 0, sizeof(tagCODE_DETAIL_INFO));
        m_pDetail->commodityType = -1;
    }
    if (!m_pStock) m_pStock.reset(new (std::nothrow) CStock);
    if (!m_pStock) return false;
    if (!m_TickRing.IsAllocated() && !m_TickRing.Alloc()) return false;
    return true;
}
