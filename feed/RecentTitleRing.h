#pragma once
// The ring of news titles that arrived in the feed: 200 slots, filled from
// the first on and begun again after the last. The data thread adds titles;
// the news views copy them on the user-interface thread after
// WM_NEWS_UPDATE, so every member takes the ring's lock.
#include <cstdint>
#include <mutex>
#include <vector>

#include "market/NewsTitle.h"

class CRecentTitleRing {
public:
    static constexpr int kSlots = 200;

    CRecentTitleRing();
    void Reset();

    // The title goes into the next slot; after the last slot the ring begins
    // again with this title in the first one, and the news views' title
    // count becomes `storeCapacity`. True when the ring began again.
    bool Add(const NEWS_TITLE& title, uint16_t storeCapacity);

    // Slots in use since the ring last began: 1 to 200, 0 when empty.
    uint16_t Count() const;
    uint16_t HighestCount() const;
    uint16_t ViewTitleCount() const;
    // The titles of slots [first, first + count) that hold one.
    std::vector<NEWS_TITLE> CopyTitles(int first, int count) const;

private:
    mutable std::mutex m_lock;
    std::vector<NEWS_TITLE> m_slots;
    uint16_t m_count = 0;
    uint16_t m_highest = 0;
    uint16_t m_viewTitleCount = 0;
};

// The converter's ring.
CRecentTitleRing& RealTimeTitleStore();
