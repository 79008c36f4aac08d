#pragma once
// The converter's handlers of the news records: news info ('e'), which names
// the next title, news title ('h'), which goes into the recent-title ring,
// and category change ('c'), which edits the category tables and NEWS.DAT.
// Data thread only, apart from the two values the news code shares.
#include <atomic>
#include <cstdint>

#include "feed/FeedRecord.h"

// Set when a title has gone into the ring; the news code reads and clears it.
inline std::atomic<int16_t> g_nTitlePending{0};
// The news number the news code keeps; a title of another number clears the
// pending flag.
inline std::atomic<int16_t> g_nNewsCodeNumber{0};

class CNewsFeedHandlers {
public:
    static constexpr int kMaxInfoBytes = 49;  // the info text holds 100 characters
    static constexpr int kIdLength = 17;
    static constexpr int kTitleLength = 80;

    // The state at the converter's start: no news number, no id.
    void Reset();

    // Each returns -1: nothing for the data thread to post but the new-title flag.
    int OnNewsInfo(const FEED_RECORD& record);
    int OnNewsTitle(const FEED_RECORD& record);
    int OnCategoryChange(const FEED_RECORD& record);

    int16_t NewsNumber() const { return m_newsNumber; }
    const char* NewsId() const { return m_newsId; }

private:
    void ForgetNews();

    int16_t m_newsNumber = 0;
    char m_newsId[80] = {};
};
