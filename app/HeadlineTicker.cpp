/*
 * Builds the marquee's headline lines from the stored history titles and the live ones, keeping
 * those whose category letter is chosen. A refresh walks the history from its highest position
 * down, may append live titles in stored order, and hands the whole list to the bar. A single new
 * title reaches the bar from the back of that shared list, so it has to be added before it can be
 * shown that way.
 */
#include "app/HeadlineTicker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/MarqueeStatus.h"
#include "feed/FeedDateTime.h"
#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"
#include "market/StoreLinks.h"
#include "market/TextScramble.h"

namespace {

constexpr size_t kTickerLineCount = 10;
constexpr size_t kTickerLineLimit = CRecentTitleRing::kSlots;
// History positions are read this many at a time, from the newest down.
constexpr int kReadBlock = 64;

std::string Field(const char* bytes, size_t size) {
    std::string text(bytes, size);
    // NOTE: an id shorter than its field is padded, so that the key the bar
    // never shows keeps its 19 characters.
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

}  // namespace

// UnscrambleText works in place, so it gets a copy and the caller's title stays as stored. The
// title may fill its field without a terminator, which is why strnlen bounds it at the end. A time
// whose characters 8 to 11 are 0935 gives the clock text 09:35 and a blank.
std::string CHeadlineTicker::TickerLine(const NEWS_TITLE& title) {
    char text[sizeof title.title];
    std::memcpy(text, title.title, sizeof text);
    UnscrambleText(text, static_cast<int>(sizeof text));
    char clock[16];
    // NOTE: a title shows its own time; only a title without one shows the feed's.
    if (std::all_of(title.time + 8, title.time + 12, [](char c) { return c >= '0' && c <= '9'; })) {
        std::snprintf(clock, sizeof clock, "%.2s:%.2s ", title.time + 8, title.time + 10);
    } else {
        const FEED_DATE_TIME time = TheFeedClock().ServerTime();
        std::snprintf(clock, sizeof clock, "%02d:%02d ", time.hour % 100, time.minute % 100);
    }
    return Field(title.id, sizeof title.id) + title.category + title.classKey + clock +
           std::string(text, strnlen(text, sizeof text));
}

bool CHeadlineTicker::PassesHeadlineFilter(const NEWS_TITLE& title) const {
    return m_NewsTypes.empty() || std::find(m_NewsTypes.begin(), m_NewsTypes.end(), title.category) != m_NewsTypes.end();
}

void CHeadlineTicker::RefreshTicker(int clear) {
    const CNewsTitleStore& history = HistoryTitleStore();
    const int written = history.TitleCount();
    const int filled = history.FilledCount();
    // With no titles written, the lines and the bar stay as they are, even when clearing was asked
    // for.
    if (written <= 0) return;
    if (clear == 1) m_TickerLines.clear();
    if (written < filled) {
        AddRecentTickerTitles(0, written);
        if (m_TickerLines.size() < kTickerLineCount) AddRecentTickerTitles(written, filled);
    } else {
        AddRecentTickerTitles(0, written);
        if (const int live = RealTimeTitleStore().Count(); live > 0) AddTickerTitles(0, live);
        if (clear == 1 && m_TickerLines.size() > kTickerLineCount)
            m_TickerLines.erase(m_TickerLines.begin(), m_TickerLines.end() - kTickerLineCount);
    }
    m_Marquee.SetHeadlines(m_TickerLines);
}

// Reads in blocks so that copying can stop once ten titles of this call have passed the filter.
// With from 0 and to 150 the blocks are 86 to 150, 22 to 86 and 0 to 22, each end exclusive.
void CHeadlineTicker::AddRecentTickerTitles(int from, int to) {
    size_t appended = 0;
    for (int end = to; end > from && appended < kTickerLineCount; end -= kReadBlock) {
        const int first = std::max(from, end - kReadBlock);
        const std::vector<NEWS_TITLE> titles = HistoryTitleStore().CopyTitles(first, end - first);
        for (auto title = titles.rbegin(); title != titles.rend() && appended < kTickerLineCount; ++title) {
            if (!PassesHeadlineFilter(*title)) continue;
            m_TickerLines.push_back(TickerLine(*title));
            ++appended;
        }
    }
}

int CHeadlineTicker::AddTickerTitles(int from, int to) {
    int appended = 0;
    for (const NEWS_TITLE& title : RealTimeTitleStore().CopyTitles(from, to - from)) {
        if (!PassesHeadlineFilter(title)) continue;
        m_TickerLines.push_back(TickerLine(title));
        appended = 1;
    }
    // NOTE: the lines are bounded like the live ring they come from; a long
    // run no longer grows them without end.
    if (m_TickerLines.size() > kTickerLineLimit)
        m_TickerLines.erase(m_TickerLines.begin(), m_TickerLines.end() - kTickerLineLimit);
    return appended;
}

bool CHeadlineTicker::IsNewestLine(const NEWS_TITLE& title) const {
    // The id must be padded just as TickerLine pads it; otherwise an id shorter than its field
    // would not match its own line.
    return !m_TickerLines.empty() && m_TickerLines.back().compare(0, sizeof title.id, Field(title.id, sizeof title.id)) == 0;
}

void CHeadlineTicker::ShowLatestNewsTitle() {
    if (!m_TickerLines.empty()) m_Marquee.AddHeadline(m_TickerLines.back(), false);
}

void CHeadlineTicker::SetHeadlineCategories(std::vector<char> letters) {
    m_NewsTypes = std::move(letters);
    RefreshTicker(1);
}
