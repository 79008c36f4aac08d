#pragma once
// The process-wide store of history news titles that the news views and the
// headline ticker read: a block of title records with its capacity and two
// title counts. The history worker copies whole lists in while the views copy
// titles out on the user-interface thread, so both go through its lock.
#include <cstdint>
#include <mutex>
#include <vector>

#include "market/NewsTitle.h"

class CNewsTitleStore {
public:
    explicit CNewsTitleStore(uint16_t capacity = kDefaultNewsTitleCapacity);
    CNewsTitleStore(const CNewsTitleStore&) = delete;
    CNewsTitleStore& operator=(const CNewsTitleStore&) = delete;

    // 0 gives the default capacity; titles beyond the new capacity are dropped.
    void SetCapacity(uint16_t capacity);
    uint16_t Capacity() const;

    // Copies at most the capacity of records into the first slots and makes
    // their number the title count.
    void StoreTitles(const NEWS_TITLE* records, int count);
    // Titles [first, first + count) of those stored; fewer at the end.
    std::vector<NEWS_TITLE> CopyTitles(int first, int count) const;

    uint16_t TitleCount() const;
    // The second count: how far the store has been filled.
    uint16_t FilledCount() const;
    void SetFilledCount(uint16_t count);

private:
    mutable std::mutex m_lock;
    uint16_t m_capacity;
    uint16_t m_titleCount = 0;
    uint16_t m_filledCount = 0;
    std::vector<NEWS_TITLE> m_titles;
};

// The one store of the process.
CNewsTitleStore& HistoryTitleStore();
