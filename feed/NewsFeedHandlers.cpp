/*
 * Handles three kinds of news records. OnNewsInfo keeps a news number and an id; OnNewsTitle takes
 * a title only if its number matches, decodes it, checks its category and class, stores it with
 * the kept id and then raises the flags that other code reads. The kept number is cleared once
 * used, so a title with a nonzero number needs an info record before it. OnCategoryChange uses
 * none of this state, but it edits the tables that the title check consults.
 */
#include "feed/NewsFeedHandlers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "feed/ConverterUtilities.h"
#include "feed/FeedDateTime.h"
#include "feed/FeedFlags.h"
#include "feed/FeedTitleChain.h"
#include "feed/NewsCategoryTables.h"
#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"

namespace {

constexpr int kNumberAt = 3;
constexpr int kInfoLengthAt = 14;
constexpr int kInfoTextAt = 16;
constexpr int kPartAt = 5;
constexpr int kCategoryAt = 7;
constexpr int kClassAt = 8;
constexpr int kTitleLengthAt = 10;
constexpr int kTitleAt = 12;
constexpr uint16_t kLastPart = 1000;

constexpr int kChangeTargetAt = 5;
constexpr int kChangeMarkerAt = 15;
constexpr int kChangePiecesAt[] = {25, 35, 45, 65};
constexpr int kChangePieceLength = 9;
constexpr int kChangeTextLength = 14;

// Each nibble stands for one character: 10 is '0', while 0 and 11 are both blank. The byte 0x1A
// therefore reads "10".
char InfoCharacter(int nibble) {
    static constexpr char kCharacters[16] = {' ', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', '0', ' ', '+', '-', '*', 'S'};
    return kCharacters[nibble & 0x0F];
}

// Four digits of year, five pairs and three digits of milliseconds make 17 characters.
std::string ServerTimeText() {
    const FEED_DATE_TIME time = TheFeedClock().ServerTime();
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second, time.milliseconds);
    return text;
}

const char* TextAt(const FEED_RECORD& record, int at) { return reinterpret_cast<const char*>(record.bytes + at); }

}  // namespace

void CNewsFeedHandlers::Reset() {
    m_newsNumber = 0;
    std::memset(m_newsId, 0, sizeof m_newsId);
}

void CNewsFeedHandlers::ForgetNews() {
    Reset();
    g_nTitlePending = 0;
}

int CNewsFeedHandlers::OnNewsInfo(const FEED_RECORD& record) {
    // The record's own length is held to the text limit and to the bytes left in the record, so
    // the loop cannot read past its end.
    const int length = std::min<int>({record.Word(kInfoLengthAt), kMaxInfoBytes, FEED_RECORD::kSize - kInfoTextAt});
    std::string text;
    for (int i = 0; i < length; ++i) {
        const uint8_t byte = record.bytes[kInfoTextAt + i];
        text.push_back(InfoCharacter(byte >> 4));
        text.push_back(InfoCharacter(byte & 0x0F));
    }
    // The closing blank guarantees that the search for the end of the first word succeeds.
    if (text.empty() || text.back() != ' ') text.push_back(' ');
    // OnNewsTitle narrows its number the same way, so values above 32767 still compare equal.
    m_newsNumber = static_cast<int16_t>(record.Word(kNumberAt));
    std::memset(m_newsId, 0, sizeof m_newsId);
    // A long first word carries two leading characters before its id.
    const size_t blank = text.find(' ');
    // The 17 bytes copied end at index 18, which exists because the blank is at 18 or later. A
    // word shorter than 17 gives no id and sets the number to 0.
    if (blank >= kIdLength + 1)
        std::memcpy(m_newsId, text.data() + 2, kIdLength);
    else if (blank == kIdLength)
        std::memcpy(m_newsId, text.data(), kIdLength);
    else
        m_newsNumber = 0;
    return -1;
}

int CNewsFeedHandlers::OnNewsTitle(const FEED_RECORD& record) {
    const auto number = static_cast<int16_t>(record.Word(kNumberAt));
    if (g_nTitlePending != 0 && number != g_nNewsCodeNumber) g_nTitlePending = 0;
    if (record.Word(kPartAt) >= kLastPart) {
        g_nTitlePending = 0;
        return -1;
    }
    if (number != m_newsNumber) {
        ForgetNews();
        return -1;
    }
    const int length = std::min<int>(record.Word(kTitleLengthAt), kTitleLength);
    uint8_t title[kTitleLength] = {};
    std::memcpy(title, record.bytes + kTitleAt, length);
    // Runs on a copy, for each part with the matching number, including those the next line drops.
    // The record keeps the bytes as received, which the log below uses.
    UndoFeedTitleChain(title, length);
    if (record.Word(kPartAt) != 0) return -1;

    // The record holds offsets from 'A', so 2 means category 'C'.
    const char category = static_cast<char>('A' + record.bytes[kCategoryAt]);
    const char classKey = static_cast<char>('A' + record.bytes[kClassAt]);
    CNewsCategoryTables& types = ConverterNewsTypes();
    if (!types.IsCategoryOn(category) || !types.HasClass(classKey)) return -1;

    NEWS_TITLE entry{};
    entry.category = category;
    entry.classKey = classKey;
    std::memcpy(entry.id, m_newsId, sizeof entry.id);
    std::memcpy(entry.time, ServerTimeText().data(), sizeof entry.time);
    std::memcpy(entry.title, title, sizeof entry.title);

    const std::string received(TextAt(record, kTitleAt), strnlen(TextAt(record, kTitleAt), length));
    WriteNewsLog("ID:" + std::string(m_newsId, strnlen(m_newsId, kIdLength)) + ",TITLE:" + received, kRealTimeNewsLog);

    // The title must be in the store before the flags are raised, or a reader that sees them could
    // look too early.
    RealTimeTitleStore().Add(entry, HistoryTitleStore().Capacity());
    g_bNewsArrived = true;
    g_nTitlePending = 1;
    m_newsNumber = 0;
    return -1;
}

int CNewsFeedHandlers::OnCategoryChange(const FEED_RECORD& record) {
    if (std::memcmp(record.bytes + kChangeTargetAt, "********", 8) != 0 || record.bytes[kChangeMarkerAt] != 'N')
        return -1;
    std::string joined;
    // Each piece ends at its first NUL or after 9 bytes, so short pieces close up without gaps.
    for (const int at : kChangePiecesAt) joined.append(TextAt(record, at), strnlen(TextAt(record, at), kChangePieceLength));
    char text[kChangeTextLength + 1] = {};
    std::memcpy(text, joined.data(), std::min<size_t>(joined.size(), kChangeTextLength));
    UpperTrimText(text, kChangeTextLength);

    // The text is operation, table, key, ten characters of name and a flag digit: "A1BSPORT", five
    // blanks and "1" adds key 'B' to table '1' with name "SPORT" and flag 1.
    NewsCategoryChange change;
    change.operation = text[0];
    change.table = text[1];
    change.key = text[2];
    change.name = TrimRight({text + 3, strnlen(text + 3, 10)});
    change.flag = text[13] >= '0' && text[13] <= '9' ? static_cast<uint8_t>(text[13] - '0') : 0;
    // Apply itself turns down unknown operations and tables.
    ConverterNewsTypes().Apply(change);
    return -1;
}
