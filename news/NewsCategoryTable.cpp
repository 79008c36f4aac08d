/*
 * Keeps the process-wide table of news categories, with its names read from one file and its
 * colours from another. LoadNewsCategories resets the table, parses the names, then lays the
 * stored colours over the matching entries; that order matters because colours attach only to
 * entries already present. NewsColorBytes writes the binary form that ApplyNewsColorBytes reads,
 * so the two must change together. CopyNewsCategories turns the table into the unselected list
 * that the category dialogs work on.
 */
#include "news/NewsCategoryTable.h"

#include <algorithm>
#include <cstring>

#include "common/TextTrim.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

constexpr char kNewsTypeFile[] = "newsType.dat";
constexpr char kNewsColorFile[] = "newscolor.set";
constexpr size_t kShortestLine = 4;
constexpr size_t kKeyBytes = sizeof(NEWS_TYPE_COLOR{}.code) + sizeof(NEWS_TYPE_COLOR{}.name);

NewsBigTypeTable InitialTable() {
    NewsBigTypeTable table{};
    for (NEWS_BIG_TYPE& big : table)
        for (NEWS_TYPE_COLOR& entry : big.entries) entry.useDefault = 1;
    return table;
}

int BigIndex(char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1; }

// Clears the whole field before copying, so no bytes of a longer earlier text remain. A text may
// use all N bytes and leave no NUL, which is why NewsFieldText reads with a bound.
template <size_t N>
void CopyField(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    const std::string_view cut = platform::GbkPrefix(text, N);
    std::memcpy(field, cut.data(), cut.size());
}

// The code and name bytes as one NUL-terminated text, as the colour file
// matches its entries.
std::string KeyOf(const NEWS_TYPE_COLOR& entry) {
    // The extra zero byte ends the text even when both fields are full. The returned string stops
    // at the first NUL, so a code shorter than its field is compared without the name.
    char key[kKeyBytes + 1] = {};
    std::memcpy(key, entry.code, sizeof entry.code);
    std::memcpy(key + sizeof entry.code, entry.name, sizeof entry.name);
    return key;
}

// The file is written through a text-mode stream: every 0x0A is stored as
// 0x0D 0x0A. NOTE: a byte 0x1A is an ordinary byte here, so a count or a
// colour byte of 26 does not end the file early.
std::string Stored(std::string_view bytes) {
    std::string stored;
    for (const char c : bytes) {
        if (c == '\n') stored += '\r';
        stored += c;
    }
    return stored;
}

// Drops only a 0x0D that stands directly before a 0x0A, which exactly undoes Stored. The bytes 0D
// 0A are stored as 0D 0D 0A; reading keeps the first 0D, drops the second and gives 0D 0A again.
std::string Unstored(std::string_view stored) {
    std::string bytes;
    for (size_t i = 0; i < stored.size(); ++i)
        if (!(stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')) bytes += stored[i];
    return bytes;
}

// Expects at least four bytes, which ReadNewsTypeText ensures. "[A,Macro]" selects index 0 and the
// name "Macro"; the character at position 2 is not checked, and without a closing bracket the rest
// of the line is the name. Resetting the count makes a repeated header start its category afresh.
void ReadHeader(NewsBigTypeTable& table, std::string_view line, int& current) {
    // NOTE: a header whose letter has no category drops its lines up to the
    // next header, so nothing is written outside the table.
    current = BigIndex(line[1]);
    if (current < 0) return;
    NEWS_BIG_TYPE& big = table[static_cast<size_t>(current)];
    big.count = 0;
    const std::string_view rest = line.substr(3);
    CopyField(big.name, rest.substr(0, rest.find(']')));
}

// A line needs two commas to count, and whatever follows the second is ignored: "AB,Shares,1"
// gives the code "AB" and the name "Shares".
void ReadSubCategory(NewsBigTypeTable& table, std::string_view line, int current) {
    const size_t first = line.find(',');
    if (first == std::string_view::npos) return;
    const size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos || current < 0) return;
    NEWS_BIG_TYPE& big = table[static_cast<size_t>(current)];
    // NOTE: a 27th sub-category is dropped; a longer code keeps its first two bytes.
    if (big.count >= kNewsSubTypes) return;
    NEWS_TYPE_COLOR& entry = big.entries[big.count++];
    const std::string_view code = line.substr(0, std::min<size_t>(first, sizeof entry.code));
    std::memset(entry.code, 0, sizeof entry.code);
    std::memcpy(entry.code, code.data(), code.size());
    CopyField(entry.name, line.substr(first + 1, second - first - 1));
}

// Takes over only the colour and the default flag, for the first entry with the same key. A stored
// colour whose category no longer exists is dropped.
void ApplyColor(NEWS_BIG_TYPE& big, const NEWS_TYPE_COLOR& read) {
    const std::string key = KeyOf(read);
    for (int i = 0; i < big.count; ++i)
        if (KeyOf(big.entries[i]) == key) {
            big.entries[i].useDefault = read.useDefault;
            big.entries[i].color = read.color;
            return;
        }
}

}  // namespace

NewsBigTypeTable& NewsCategoryTable() {
    static NewsBigTypeTable table = InitialTable();
    return table;
}

void ResetNewsCategories(NewsBigTypeTable& table) {
    for (NEWS_BIG_TYPE& big : table) {
        big = NEWS_BIG_TYPE{};
        for (NEWS_TYPE_COLOR& entry : big.entries) {
            entry.useDefault = 1;
            entry.color = kNewsDefaultColor;
        }
    }
}

void ReadNewsTypeText(NewsBigTypeTable& table, std::string_view text) {
    int current = 0;  // lines ahead of the first header belong to 'A'
    size_t at = 0;
    while (at < text.size()) {
        // The last line needs no line end: a failed find is cut to the text's size, and the step
        // past it ends the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, end - at), kTrimLineBlanks);
        at = end + 1;
        if (line.size() < kShortestLine) continue;
        if (line[0] == '[')
            ReadHeader(table, line, current);
        else
            ReadSubCategory(table, line, current);
    }
}

// Each block is a letter, a four-byte count and that many raw entries. The line-end bytes must be
// removed first, because they would shift every offset behind them.
void ApplyNewsColorBytes(NewsBigTypeTable& table, std::string_view stored) {
    const std::string bytes = Unstored(stored);
    size_t at = 0;
    while (at + 1 + sizeof(int32_t) <= bytes.size()) {
        const int index = BigIndex(bytes[at]);
        int32_t count = 0;
        std::memcpy(&count, bytes.data() + at + 1, sizeof count);
        at += 1 + sizeof count;
        for (int32_t i = 0; i < count; ++i) {
            // A file cut off inside an entry ends the reading here, and the colours applied so far
            // stay.
            if (at + sizeof(NEWS_TYPE_COLOR) > bytes.size()) return;
            NEWS_TYPE_COLOR read;
            std::memcpy(&read, bytes.data() + at, sizeof read);
            at += sizeof read;
            // Entries under an unknown letter are still stepped over, so the next block is read
            // from its right position.
            if (index >= 0) ApplyColor(table[static_cast<size_t>(index)], read);
        }
    }
}

std::string NewsColorBytes(const NewsBigTypeTable& table) {
    std::string bytes;
    for (int i = 0; i < kNewsBigTypes; ++i) {
        const NEWS_BIG_TYPE& big = table[static_cast<size_t>(i)];
        if (big.count <= 0) continue;
        bytes += static_cast<char>('A' + i);
        // The count and the entries are written as they lie in memory. A change to the layout of
        // NEWS_TYPE_COLOR or to the width of the count makes existing colour files unreadable.
        bytes.append(reinterpret_cast<const char*>(&big.count), sizeof big.count);
        bytes.append(reinterpret_cast<const char*>(big.entries), sizeof(NEWS_TYPE_COLOR) * static_cast<size_t>(big.count));
    }
    return Stored(bytes);
}

void LoadNewsCategories(NewsBigTypeTable& table) {
    ResetNewsCategories(table);
    const std::optional<std::string> types = platform::ReadWholeFile(platform::InstallPath(kNewsTypeFile).string());
    // Without the category file the table stays reset and the colours are not read, as there would
    // be no entries to match.
    if (!types) return;
    ReadNewsTypeText(table, *types);
    if (const std::optional<std::string> colors =
            platform::ReadWholeFile(platform::InstallPath(kNewsColorFile).string()))
        ApplyNewsColorBytes(table, *colors);
}

bool SaveNewsCategoryColors(const NewsBigTypeTable& table) {
    return platform::WriteWholeFile(platform::InstallPath(kNewsColorFile).string(), NewsColorBytes(table));
}

std::string NewsFieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Replaces the whole list, so earlier selections are lost. Big categories without entries are
// included, which keeps position i equal to the letter 'A' + i.
void CopyNewsCategories(std::vector<tagBigNewsCategory>& categories) {
    const NewsBigTypeTable& table = NewsCategoryTable();
    categories.assign(kNewsBigTypes, tagBigNewsCategory{});
    for (int i = 0; i < kNewsBigTypes; ++i) {
        const NEWS_BIG_TYPE& big = table[static_cast<size_t>(i)];
        tagBigNewsCategory& to = categories[static_cast<size_t>(i)];
        to.m_cId = static_cast<char>('A' + i);
        to.m_strName = NewsFieldText(big.name, sizeof big.name);
        for (int j = 0; j < big.count; ++j) {
            const NEWS_TYPE_COLOR& entry = big.entries[j];
            // Only the second letter of the code is kept, since the big category holds the first:
            // the code "BC" under 'B' becomes 'C', and the dialogs join the two again to look up
            // the name.
            to.m_aSub.push_back({entry.code[1], 0, NewsFieldText(entry.name, sizeof entry.name)});
        }
    }
}
