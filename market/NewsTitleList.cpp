/*
 * Keeps news titles in display order beside a sorted index of their ids, both guarded by one lock
 * and changed together. A batch either replaces the list or is merged in at a position, where the
 * category filter and the id index drop unwanted and repeated titles. The newest titles can then
 * be copied to a title store and the title file, with the file work done outside the lock.
 */
#include "market/NewsTitleList.h"

#include <algorithm>
#include <cstring>

#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "market/CodeText.h"
#include "market/TextScramble.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// Taken while a list's own lock is held, so code holding this one must not go on to lock a list.
std::mutex g_filterLock;
std::string g_categoryFilter;

// The id as a text: its 17 bytes, up to a NUL.
std::string IdText(const NEWS_TITLE& record) { return FieldText(record.id, sizeof record.id); }
// Ids are compared without their trailing blanks, so a padded id and a bare one count as the same
// news.
std::string IdKey(const NEWS_TITLE& record) { return std::string(TrimRight(IdText(record))); }

bool PassesCategoryFilter(const NEWS_TITLE& record, const std::string& filter) {
    // The two letters are neighbours in the packed record, so two bytes from `category` take in
    // `classKey` as well. An empty filter lets all titles through.
    return filter.empty() || filter.find(std::string(&record.category, 2)) != std::string::npos;
}

// Low byte first, whatever the machine's own order: 25000 is 0x61A8 and is written as A8 61.
void PutInt16(std::string& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

}  // namespace

void SetNewsCategoryFilter(std::string filter) {
    std::lock_guard lock(g_filterLock);
    g_categoryFilter = std::move(filter);
}

std::string NewsCategoryFilter() {
    std::lock_guard lock(g_filterLock);
    return g_categoryFilter;
}

// Refused arguments leave the old list in place. The filter is not applied, and a repeated id
// keeps its title but enters the index once, so the index can be shorter than the list.
int CNewsTitleList::SetNewsTitles(const NEWS_TITLE* records, int count) {
    if (!records || count < 1) return 0;
    std::lock_guard lock(m_lock);
    m_titles.clear();
    m_ids.clear();
    for (int i = 0; i < count; ++i) {
        m_titles.push_back(std::make_unique<NEWS_TITLE>(records[i]));
        AddNewsIdUnlocked(IdText(records[i]));
    }
    return 1;
}

int CNewsTitleList::RequestNewsOnTimer(const NEWS_TITLE* records, int count, int position) {
    // Bad arguments are refused before the log line: they log nothing.
    if (!records || count < 1 || position < 0) return 0;
    std::lock_guard lock(m_lock);
    const int sizeAtStart = static_cast<int>(m_titles.size());
    if (position > sizeAtStart) return 0;
    WriteNewsLog("定时请求新闻", kHistoryNewsLog);
    const bool wasEmpty = sizeAtStart == 0;
    // Read once, so the whole batch is judged by the same filter even if it is changed meanwhile.
    const std::string filter = NewsCategoryFilter();

    int inserted = 0;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<NEWS_TITLE>(records[i]);
        // A record without an id ends the batch; later ones are not looked at.
        if (IdText(*record).empty()) break;
        if (!PassesCategoryFilter(*record, filter)) continue;
        if (RepeatsNeighbour(*record, i, count, position, wasEmpty)) continue;
        if (FindNewsIdUnlocked(IdText(*record), nullptr) >= 0) continue;

        // Logging and indexing come before the insert, which moves the record away and leaves the
        // pointer null.
        LogRefreshedTitle(*record);
        AddNewsIdUnlocked(IdText(*record));
        // Counting only accepted titles keeps the batch in order without gaps: at position 3, with
        // the second of three skipped, the others land at 3 and 4.
        if (!wasEmpty && position < sizeAtStart)
            m_titles.insert(m_titles.begin() + position + inserted, std::move(record));
        else
            m_titles.push_back(std::move(record));
        ++inserted;
    }
    return inserted;
}

// The first title of a batch against the title before the insert position,
// the last against the title after the batch.
bool CNewsTitleList::RepeatsNeighbour(const NEWS_TITLE& record, int index, int count, int position,
                                      bool wasEmpty) const {
    const int size = static_cast<int>(m_titles.size());
    const std::string key = IdKey(record);
    if (index == 0 && position >= 1 && position <= size && IdKey(*m_titles[position - 1]) == key) return true;
    // By now earlier records are in the list. At position 2 with two already inserted, index 2
    // looks at entry 4, the title that stood at 2 before.
    if (index == count - 1 && !wasEmpty && position + index + 1 <= size && IdKey(*m_titles[position + index]) == key)
        return true;
    return false;
}

void CNewsTitleList::LogRefreshedTitle(const NEWS_TITLE& record) {
    // The stored title stays scrambled; the log shows a plain copy.
    char title[sizeof record.title];
    std::memcpy(title, record.title, sizeof title);
    UnscrambleText(title, sizeof title);
    WriteNewsLog("ID: " + IdText(record) + ",Title:" + title + "\r\n", kHistoryNewsLog);
}

// Returns 1 when all titles were written, 2 when only the newest fitted the capacity, and 0 when
// there are none or the file cannot be read or written. The store receives its titles before the
// file is tried, so it can be updated even when the result is 0.
int CNewsTitleList::WriteNewsTitleFile(CNewsTitleStore& titleStore) {
    std::vector<NEWS_TITLE> newest;
    int result = 1;
    const uint16_t capacity = titleStore.Capacity();
    {
        std::lock_guard lock(m_lock);
        if (m_titles.empty()) return 0;
        const size_t count = std::min(m_titles.size(), static_cast<size_t>(capacity));
        if (m_titles.size() > count) result = 2;
        // Takes the tail of the list: of 26000 titles with a capacity of 25000, copying starts at
        // 1000.
        for (size_t i = m_titles.size() - count; i < m_titles.size(); ++i) newest.push_back(*m_titles[i]);
    }
    const auto count = static_cast<uint16_t>(newest.size());
    titleStore.StoreTitles(newest.data(), count);

    // The file is made by the feed's start-up; this writer only rewrites it.
    const std::string path = platform::InstallPath("NEWS\\TITLE.DAT").string();
    auto file = platform::ReadWholeFile(path);
    if (!file) return 0;
    std::string bytes = std::move(*file);
    const size_t end = kNewsTitleFileHeaderSize + newest.size() * sizeof(NEWS_TITLE);
    // The file grows but never shrinks here: two titles need 32 + 2 * 119 = 270 bytes, and
    // whatever lies beyond stays. The count in the header tells how many titles are current.
    if (bytes.size() < end) bytes.resize(end, '\0');
    PutInt16(bytes, 0, kNewsTitleFileVersion);
    std::fill(bytes.begin() + 2, bytes.begin() + 8, '\0');
    PutInt16(bytes, 8, count);
    PutInt16(bytes, 10, capacity);
    // Bytes 12 to 19 belong to the file's maker and stay as they are.
    std::fill(bytes.begin() + 20, bytes.begin() + kNewsTitleFileHeaderSize, '\0');
    std::memcpy(bytes.data() + kNewsTitleFileHeaderSize, newest.data(), newest.size() * sizeof(NEWS_TITLE));
    if (!platform::WriteWholeFile(path, bytes)) return 0;
    if (count > 0) titleStore.SetFilledCount(count);
    return result;
}

void CNewsTitleList::ClearNewsTitles() {
    std::lock_guard lock(m_lock);
    m_titles.clear();
    m_ids.clear();
}

bool CNewsTitleList::AddNewsId(std::string_view id) {
    std::lock_guard lock(m_lock);
    return AddNewsIdUnlocked(id);
}

// The caller must hold `m_lock`. False means the id is blank or already present.
bool CNewsTitleList::AddNewsIdUnlocked(std::string_view id) {
    const std::string key(TrimRight(id));
    if (key.empty()) return false;
    int position = 0;
    if (FindNewsIdUnlocked(key, &position) >= 0) return false;
    // The failed search has set the place that keeps the index sorted, which the binary search
    // depends on: "200" goes to 1 between "100" and "300".
    m_ids.insert(m_ids.begin() + position, key);
    return true;
}

int CNewsTitleList::FindNewsId(std::string_view id, int* insertPosition) const {
    std::lock_guard lock(m_lock);
    return FindNewsIdUnlocked(id, insertPosition);
}

// Returns a place in the sorted ids, not in the title list. `insertPosition` is written only when
// the id is missing, and the order is that of texts, so "10" comes before "9".
int CNewsTitleList::FindNewsIdUnlocked(std::string_view id, int* insertPosition) const {
    const std::string key(TrimRight(id));
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), key);
    if (found != m_ids.end() && *found == key) return static_cast<int>(found - m_ids.begin());
    if (insertPosition) *insertPosition = static_cast<int>(found - m_ids.begin());
    return -1;
}

int CNewsTitleList::Count() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_titles.size());
}

NEWS_TITLE CNewsTitleList::TitleAt(int index) const {
    std::lock_guard lock(m_lock);
    // The list may have shrunk since the caller asked for Count, so an index out of range gives a
    // zeroed record.
    if (index < 0 || index >= static_cast<int>(m_titles.size())) return NEWS_TITLE{};
    return *m_titles[index];
}

std::vector<std::string> CNewsTitleList::Ids() const {
    std::lock_guard lock(m_lock);
    // A copy in sorted order, which need not match the order of the titles.
    return m_ids;
}
