/*
 * Stores titles in a block of slots allocated once and overwritten in place. The fill count and
 * the highest count move apart: beginning again lowers only the first, so titles of the previous
 * round stay readable until overwritten or until Reset hides them.
 */
#include "feed/RecentTitleRing.h"

#include <algorithm>

CRecentTitleRing::CRecentTitleRing() : m_slots(kSlots) {}

void CRecentTitleRing::Reset() {
    std::lock_guard lock(m_lock);
    m_count = 0;
    m_highest = 0;
}

bool CRecentTitleRing::Add(const NEWS_TITLE& title, uint16_t storeCapacity) {
    std::lock_guard lock(m_lock);
    if (m_count < kSlots) {
        m_slots[m_count++] = title;
        m_highest = std::max(m_highest, m_count);
        return false;
    }
    m_count = 1;
    m_slots[0] = title;
    m_viewTitleCount = storeCapacity;
    return true;
}

uint16_t CRecentTitleRing::Count() const {
    std::lock_guard lock(m_lock);
    return m_count;
}

uint16_t CRecentTitleRing::HighestCount() const {
    std::lock_guard lock(m_lock);
    return m_highest;
}

uint16_t CRecentTitleRing::ViewTitleCount() const {
    std::lock_guard lock(m_lock);
    return m_viewTitleCount;
}

std::vector<NEWS_TITLE> CRecentTitleRing::CopyTitles(int first, int count) const {
    std::lock_guard lock(m_lock);
    // Bounded by the highest count: just after the ring began again, first 0 and count 50 give the
    // one new title and 49 older ones.
    const int end = std::min<int>(m_highest, first + std::max(count, 0));
    if (first < 0 || first >= end) return {};
    return std::vector<NEWS_TITLE>(m_slots.begin() + first, m_slots.begin() + end);
}

CRecentTitleRing& RealTimeTitleStore() {
    static CRecentTitleRing ring;
    return ring;
}
