/*
 * A ring of ticks in which m_nWrite is the next slot to fill and m_nCount grows until it reaches
 * the capacity. Put and Get hold the same lock, and each reader keeps its own cursor, so several
 * readers can follow one ring independently. SetCapacity must come before Alloc, which sizes the
 * block from it.
 */
#include "market/QXMiddleBuf.h"

#include <algorithm>
#include <new>

bool CQXMiddleBuf::Alloc() {
    // One slot exists even for capacity 0, so Put's write to index 0 stays inside the block.
    m_pTicks.reset(new (std::nothrow) TIK[m_nCapacity > 0 ? m_nCapacity : 1]());
    m_nWrite = 0;
    m_nCount = 0;
    return m_pTicks != nullptr;
}

void CQXMiddleBuf::Free() {
    // Alloc does not set this flag again, so a freed ring stays ended.
    m_bAlive = 0;
    m_pTicks.reset();
}

int CQXMiddleBuf::Put(const TIK* tick) {
    platform::SectionLock lock(m_cs);
    const int count = m_nCount;
    if (!m_bAlive || !m_pTicks || tick == nullptr || count < 0 || count > m_nCapacity) return 0;
    int write = m_nWrite;
    if (write >= m_nCapacity) write = 0;
    m_pTicks[write] = *tick;
    m_nWrite = write + 1 == m_nCapacity ? 0 : write + 1;
    if (count < m_nCapacity) m_nCount = count + 1;
    return 0;
}

int CQXMiddleBuf::Get(TIK* destination, int* cursor) {
    platform::SectionLock lock(m_cs);
    const int count = m_nCount;
    const int write = m_nWrite;
    if (!m_bAlive || !m_pTicks || destination == nullptr || cursor == nullptr) return 0;
    if (count <= 0 || count > m_nCapacity || *cursor == write) return 0;
    int copied = 0;
    auto copy = [&](int from, int to) {
        std::copy(m_pTicks.get() + from, m_pTicks.get() + to, destination + copied);
        copied += to - from;
    };
    // Before the ring is full its ticks lie in [0, write), so one copy is enough.
    if (count < m_nCapacity) {
        const int from = *cursor < 0 ? 0 : *cursor;
        if (from >= write) return 0;
        copy(from, write);
    } else {
        // A cursor from before the ring wrapped, or none, starts at the oldest tick.
        const int from = *cursor < 0 || *cursor >= m_nCapacity ? write : *cursor;
        if (from < write) {
            copy(from, write);
        } else {
            // With capacity 4, write 1 and cursor 3, this copies slot 3 and then slot 0: two
            // ticks, oldest first.
            copy(from, m_nCapacity);
            copy(0, write);
        }
    }
    *cursor = write;
    return copied;
}

void CQXMiddleBuf::Reset() {
    platform::SectionLock lock(m_cs);
    m_nWrite = 0;
    m_nCount = 0;
}

int CQXMiddleBuf::GetCount() const {
    if (!m_bAlive) return -1;
    return std::min<int>(m_nCount, m_nCapacity);
}
