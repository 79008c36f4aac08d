#include "market/QXMiddleBuf.h"

#include <new>

bool CQXMiddleBuf::Alloc() {
    m_pTicks.reset(new (std::nothrow) TIK[m_nCapacity > 0 ? m_nCapacity : 1]());
    m_nWrite = 0;
    m_nCount = 0;
    return m_pTicks != nullptr;
}

void CQXMiddleBuf::Free() {
    m_bAlive = 0;
    m_pTicks.reset();
}
