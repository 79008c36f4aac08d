/*
 * Keeps news titles in a vector behind one mutex, which storing and copying both take, so a reader
 * gets a list from before or after a replacement, not a mix. The title count, not the vector's
 * size, marks the valid records, because a shorter list leaves old records behind it. Both counts
 * stay within the capacity.
 */
#include "market/NewsTitleStore.h"

#include <algorithm>

CNewsTitleStore::CNewsTitleStore(uint16_t capacity)
    : m_capacity(capacity ? capacity : kDefaultNewsTitleCapacity) {}

void CNewsTitleStore::SetCapacity(uint16_t capacity) {
    std::lock_guard lock(m_lock);
    m_capacity = capacity ? capacity : kDefaultNewsTitleCapacity;
    if (m_titles.size() > m_capacity) m_titles.resize(m_capacity);
    m_titleCount = std::min(m_titleCount, m_capacity);
    m_filledCount = std::min(m_filledCount, m_capacity);
}

uint16_t CNewsTitleStore::Capacity() const {
    std::lock_guard lock(m_lock);
    return m_capacity;
}

void CNewsTitleStore::StoreTitles(const NEWS_TITLE* records, int count) {
    std::lock_guard lock(m_lock);
    // A null array or a negative count stores nothing and sets the title count to 0.
    const int stored = records ? std::clamp(count, 0, static_cast<int>(m_capacity)) : 0;
    if (static_cast<int>(m_titles.size()) < stored) m_titles.resize(stored);
    std::copy(records, records + stored, m_titles.begin());
    m_titleCount = static_cast<uint16_t>(stored);
}

std::vector<NEWS_TITLE> CNewsTitleStore::CopyTitles(int first, int count) const {
    std::lock_guard lock(m_lock);
    // With 10 titles stored, first 8 and count 5 give end 10, so two titles come back.
    const int end = std::min(static_cast<int>(m_titleCount), first + std::max(count, 0));
    if (first < 0 || first >= end) return {};
    return std::vector<NEWS_TITLE>(m_titles.begin() + first, m_titles.begin() + end);
}

uint16_t CNewsTitleStore::TitleCount() const {
    std::lock_guard lock(m_lock);
    return m_titleCount;
}

uint16_t CNewsTitleStore::FilledCount() const {
    std::lock_guard lock(m_lock);
    return m_filledCount;
}

void CNewsTitleStore::SetFilledCount(uint16_t count) {
    std::lock_guard lock(m_lock);
    m_filledCount = std::min(count, m_capacity);
}

CNewsTitleStore& HistoryTitleStore() {
    static CNewsTitleStore store;
    return store;
}
