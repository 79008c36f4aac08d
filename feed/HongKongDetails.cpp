/*
 * Turns packed depth records into rows of two sorted tables per instrument and keeps a few single
 * values beside them. OnDepthRecord decodes the text, picks the table and the action from the
 * data-info, and then either cuts the table or splits the text into words, finds or adds the row
 * named by the first word and stores the others in it. The details are keyed by the instrument's
 * address, so an instrument must stay where it is while they are in use. Readers get copies made
 * under the lock.
 */
#include "feed/HongKongDetails.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "feed/ConverterUtilities.h"
#include "feed/FeedConverter.h"

namespace {

constexpr int kKeySize = 15;

// A row's field as address and size, so that fields of 15 and 20 bytes are filled by the same
// code. It is valid only while the row does not move.
struct FieldPlace {
    char* at;
    size_t size;
};

// Words separated by single blanks; an empty word stands for a double blank.
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    // The words are views into the text, which has to outlive them. "K  7" gives "K", "" and "7",
    // and an empty text still gives one empty word, so words[0] can be read without a check.
    std::vector<std::string_view> words;
    for (size_t start = 0;;) {
        const size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string_view::npos ? blank : blank - start));
        if (blank == std::string_view::npos) return words;
        start = blank + 1;
    }
}

void PutWord(const FieldPlace& field, std::string_view word) {
    // Zeroing first keeps the tail of a longer old word from showing behind a shorter new one. A
    // word as long as the field leaves no NUL behind it, and a longer one is cut.
    std::memset(field.at, 0, field.size);
    std::memcpy(field.at, word.data(), std::min(word.size(), field.size));
}

// The order of this list is the order of the words in the record: words 1 to 7, then the array for
// words 8 to 14.
std::vector<FieldPlace> LayoutOneFields(HK_DEPTH_ROW& row) {
    std::vector<FieldPlace> fields = {{row.word1, 15}, {row.word2, 20}, {row.word3, 20}, {row.word4, 15},
                                      {row.word5, 15}, {row.word6, 15}, {row.word7, 15}};
    for (auto& word : row.words8to14) fields.push_back({word, 15});
    return fields;
}

// Pair 1 goes to the first fields of columns A and B, each later pair to the
// next fields of columns C and D.
std::vector<std::pair<FieldPlace, FieldPlace>> LayoutTwoPairs(HK_DEPTH_ROW& row) {
    std::vector<std::pair<FieldPlace, FieldPlace>> pairs = {{{row.columnA[0], 15}, {row.columnB[0], 15}}};
    for (int i = 0; i < 4; ++i) pairs.push_back({{row.columnC[i], 15}, {row.columnD[i], 15}});
    return pairs;
}

// words[0] is the row's key, so word i belongs to field i - 1. An empty word leaves its field as
// an earlier record set it, and words past the fourteenth are ignored.
void StoreLayoutOne(HK_DEPTH_ROW& row, const std::vector<std::string_view>& words) {
    const std::vector<FieldPlace> fields = LayoutOneFields(row);
    for (size_t i = 1; i < words.size() && i - 1 < fields.size(); ++i)
        if (!words[i].empty()) PutWord(fields[i - 1], words[i]);
}

void StoreLayoutTwo(HK_DEPTH_ROW& row, const std::vector<std::string_view>& words) {
    const auto pairs = LayoutTwoPairs(row);
    // NOTE: pairs beyond the row's room are not kept.
    for (size_t pair = 0; 1 + 2 * pair < words.size() && pair < pairs.size(); ++pair) {
        const std::string_view first = words[1 + 2 * pair];
        const std::string_view second = 2 + 2 * pair < words.size() ? words[2 + 2 * pair] : std::string_view{};
        // A pair counts only with its second word: "K 1 2 3" stores 1 and 2 and skips 3, and the
        // fields of the skipped pair keep their old contents.
        if (second.empty()) continue;
        PutWord(pairs[pair].first, first);
        PutWord(pairs[pair].second, second);
    }
}

}  // namespace

// Finds the row by binary search or inserts a zeroed one in its place, which keeps the table
// sorted by the 15 padded key bytes. The key must be no longer than 15 bytes, which the caller
// checks. The reference holds only until the table next changes.
HK_DEPTH_ROW& CHongKongDetails::RowOf(std::vector<HK_DEPTH_ROW>& table, const std::string& key) {
    char padded[kKeySize] = {};
    std::memcpy(padded, key.data(), key.size());
    auto at = std::lower_bound(table.begin(), table.end(), padded, [](const HK_DEPTH_ROW& row, const char* wanted) {
        return std::memcmp(row.key, wanted, kKeySize) < 0;
    });
    if (at != table.end() && std::memcmp(at->key, padded, kKeySize) == 0) return *at;
    HK_DEPTH_ROW row{};
    std::memcpy(row.key, padded, kKeySize);
    return *table.insert(at, row);
}

int CHongKongDetails::OnDepthRecord(const FEED_RECORD& record, tagALL_CODE_INFO& instrument) {
    const uint8_t dataInfo = record.Presence();
    if (dataInfo < 20 || dataInfo > 25) return kDropped;
    const int packedLength = std::min<int>(record.bytes[FEED_RECORD::kSlotCountAt], FEED_RECORD::kSize - FEED_RECORD::kSlotsAt);
    const std::string text = DecodePackedDigits(record.bytes + FEED_RECORD::kSlotsAt, packedLength);
    if (text.empty()) return kDropped;

    struct Action {
        bool tableA;
        enum { LayoutOne, LayoutTwo, Cut } what;
        int kind;
    };
    static constexpr Action kActions[] = {
        {true, Action::LayoutOne, 27}, {true, Action::LayoutTwo, 29}, {false, Action::LayoutOne, 28},
        {false, Action::LayoutTwo, 30}, {true, Action::Cut, 25},       {false, Action::Cut, 26},
    };
    // The table is in data-info order, so 20 takes entry 0 and 25 takes entry 5; the range check
    // above keeps the index inside it.
    const Action& action = kActions[dataInfo - 20];

    std::lock_guard guard(m_Lock);
    Detail& detail = m_Details[&instrument];
    std::vector<HK_DEPTH_ROW>& table = action.tableA ? detail.tableA : detail.tableB;
    if (action.what == Action::Cut) {
        char* end = nullptr;
        const long from = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || from < 0) return kDropped;
        // The number is the first row index to go: "2" leaves rows 0 and 1, "0" empties the table,
        // and an index past the end changes nothing.
        if (static_cast<size_t>(from) < table.size()) table.erase(table.begin() + from, table.end());
    } else {
        const std::vector<std::string_view> words = SplitAtBlanks(text);
        if (words[0].empty() || words[0].size() > kKeySize) return kDropped;
        HK_DEPTH_ROW& row = RowOf(table, std::string(words[0]));
        if (action.what == Action::LayoutOne)
            StoreLayoutOne(row, words);
        else
            StoreLayoutTwo(row, words);
    }
    // Reached only when the record was applied, so a dropped one does not mark the instrument.
    detail.hongKongData = true;
    return action.kind;
}

// The value and the text stay; only the tables and the flag start over.
void CHongKongDetails::OnNewTradingDay(const tagALL_CODE_INFO& instrument) {
    std::lock_guard guard(m_Lock);
    const auto found = m_Details.find(&instrument);
    if (found == m_Details.end() || !found->second.hongKongData) return;
    found->second.tableA.clear();
    found->second.tableB.clear();
    found->second.hongKongData = false;
}

void CHongKongDetails::SetValue(const tagALL_CODE_INFO& instrument, int64_t value) {
    std::lock_guard guard(m_Lock);
    m_Details[&instrument].value = value;
}

std::string CHongKongDetails::SetText(const tagALL_CODE_INFO& instrument, const std::string& text) {
    std::lock_guard guard(m_Lock);
    std::string& stored = m_Details[&instrument].text;
    stored = text.substr(0, 32);
    return stored;
}

// Uses find instead of operator[], so a query adds no entry. An instrument without details gives
// 0, the same as a stored 0.
int64_t CHongKongDetails::Value(const tagALL_CODE_INFO& instrument) const {
    std::lock_guard guard(m_Lock);
    const auto found = m_Details.find(&instrument);
    return found == m_Details.end() ? 0 : found->second.value;
}

std::string CHongKongDetails::Text(const tagALL_CODE_INFO& instrument) const {
    std::lock_guard guard(m_Lock);
    const auto found = m_Details.find(&instrument);
    return found == m_Details.end() ? std::string() : found->second.text;
}

bool CHongKongDetails::HasHongKongData(const tagALL_CODE_INFO& instrument) const {
    std::lock_guard guard(m_Lock);
    const auto found = m_Details.find(&instrument);
    return found != m_Details.end() && found->second.hongKongData;
}

// Returns a copy, so the caller can go through the rows without the lock. Any letter other than
// 'A' selects table B.
std::vector<HK_DEPTH_ROW> CHongKongDetails::Rows(const tagALL_CODE_INFO& instrument, char table) const {
    std::lock_guard guard(m_Lock);
    const auto found = m_Details.find(&instrument);
    if (found == m_Details.end()) return {};
    return table == kTableA ? found->second.tableA : found->second.tableB;
}

void CHongKongDetails::Clear() {
    std::lock_guard guard(m_Lock);
    m_Details.clear();
}

CHongKongDetails& TheHongKongDetails() {
    static CHongKongDetails details;
    return details;
}
