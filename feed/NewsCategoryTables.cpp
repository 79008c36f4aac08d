/*
 * Keeps the category and class tables in memory and applies changes both to them and to a category
 * file. Load fills local arrays through LoadNewsTypes and then replaces both tables under the lock
 * that the lookups and copies also take. Apply checks a change, rewrites the file through
 * UpdateNewsCategoryFile and then edits the table in memory, all under one lock. Load does not
 * read the category file, so a reload replaces whatever changes the tables in memory had taken.
 */
#include "feed/NewsCategoryTables.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/TextTrim.h"
#include "feed/ConverterUtilities.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

constexpr char kNewsTypeFile[] = "newstype.dat";
// One less than the name array, so that a NUL always follows the name.
constexpr size_t kMaxNameBytes = 31;
constexpr size_t kChangeNameLength = 10;
constexpr size_t kCategoryFileEntryLength = 13;
constexpr int kCategoryFileKeyLength = 2;  // table and key

constexpr const char* kClassNames[kNewsClassCount] = {
    "分类别一",   "分类别二",   "分类别三",   "分类别四",   "分类别五",   "分类别六",   "分类别七",
    "分类别八",   "分类别九",   "分类别十",   "分类别十一", "分类别十二", "分类别十三", "分类别十四",
    "分类别十五", "分类别十六", "分类别十七", "分类别十八", "分类别十九", "分类别二十", "分类别二一",
    "分类别二二", "分类别二三", "分类别二四", "分类别二五", "分类别二六",
};

// The views point into the caller's text, which must outlive them. A final line without a newline
// still counts, and a newline at the very end adds no empty line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// At most `limit` bytes, not cutting a double-byte character in two.
std::string_view CutGbk(std::string_view text, size_t limit) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t width = platform::IsGbkLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
        // With a limit of 10, nine single bytes followed by a double-byte character are cut at 9.
        if (at + width > limit) break;
        at += width;
    }
    // A lead byte at the very end of the text counts as two and moves the position one past the
    // end, hence the minimum.
    return text.substr(0, std::min(at, text.size()));
}

NEWS_TYPE_ENTRY Entry(char key, std::string_view name, uint8_t flag) {
    NEWS_TYPE_ENTRY entry{};
    entry.key = key;
    const std::string_view cut = CutGbk(name, kMaxNameBytes);
    std::memcpy(entry.name, cut.data(), cut.size());
    entry.flag = flag;
    return entry;
}

// Brings a held name to the form a change carries, at most 10 bytes without trailing blanks.
// Without the cut, a longer name read by LoadNewsTypes could not equal the name in a change.
std::string NameOf(const NEWS_TYPE_ENTRY& entry) {
    std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    return std::string(TrimRight(CutGbk(name, kChangeNameLength)));
}

// The 13 characters of a category-file entry.
std::string CategoryFileEntry(const NewsCategoryChange& change) {
    // Table '1', key 'B', name "ABC" and flag 1 give "1BABC", seven blanks and "1": 2 + 10 + 1
    // characters.
    std::string entry{change.table, change.key};
    std::string name = change.name.substr(0, kChangeNameLength);
    name.resize(kChangeNameLength, ' ');
    entry += name;
    entry.push_back(static_cast<char>('0' + change.flag % 10));
    return entry;
}

}  // namespace

bool LoadNewsTypes(NEWS_TYPE_ENTRY* categories, int* categoryCount, NEWS_TYPE_ENTRY* classes, int* classCount) {
    *categoryCount = 0;
    *classCount = 0;
    const auto text = platform::ReadWholeFile(platform::InstallPath(kNewsTypeFile).string());
    if (!text) return false;
    for (const std::string_view raw : Lines(*text)) {
        const std::string_view line = Trim(raw);
        // In "[A|Sport]" the key is 'A', the '|' is skipped and the name is "Sport". Without a
        // closing bracket the name runs to the end of the line.
        if (line.size() <= 3 || line[0] != '[') continue;
        if (*categoryCount == kNewsTypeTableRows) break;
        const std::string_view rest = line.substr(3);
        categories[(*categoryCount)++] = Entry(line[1], rest.substr(0, rest.find(']')), 1);
    }
    // The caller's class array needs room for all kNewsClassCount rows, since no size is passed
    // in.
    for (int i = 0; i < kNewsClassCount; ++i) classes[i] = Entry(static_cast<char>('A' + i), kClassNames[i], 0);
    *classCount = kNewsClassCount;
    return true;
}

bool UpdateNewsCategoryFile(const NewsCategoryChange& change) {
    const std::string path = platform::InstallPath(kNewsCategoryFile).string();
    // A missing file reads as empty, so the first change starts a new one. The line views below
    // point into this string.
    const std::string text = platform::ReadWholeFile(path).value_or("");
    const std::vector<std::string_view> lines = Lines(text);
    // One row more than there are lines leaves room for an added entry.
    const int capacity = static_cast<int>(lines.size()) + 1;
    std::vector<uint8_t> table(static_cast<size_t>(capacity) * kCategoryEntrySize, 0);
    int count = 0;
    for (const std::string_view line : lines) {
        // Lines of another length are not copied, and so disappear from the file when it is
        // rewritten.
        if (line.size() != kCategoryFileEntryLength) continue;
        std::memcpy(table.data() + static_cast<size_t>(count++) * kCategoryEntrySize, line.data(), line.size());
    }
    uint8_t entry[kCategoryEntrySize] = {};
    const std::string changed = CategoryFileEntry(change);
    std::memcpy(entry, changed.data(), changed.size());
    // Add and change share one operation code; only a delete differs.
    const char operation = change.operation == 'D' ? '0' : '1';
    UpdateCategoryTable(table.data(), capacity, entry, kCategoryFileKeyLength, &count, operation);
    std::string written;
    for (int i = 0; i < count; ++i) {
        written.append(reinterpret_cast<const char*>(table.data()) + static_cast<size_t>(i) * kCategoryEntrySize,
                       kCategoryFileEntryLength);
        written += "\r\n";
    }
    return platform::WriteWholeFile(path, written);
}

bool CNewsCategoryTables::Load() {
    NEWS_TYPE_ENTRY categories[kNewsTypeTableRows];
    NEWS_TYPE_ENTRY classes[kNewsTypeTableRows];
    int categoryCount = 0, classCount = 0;
    // The file is read before the lock is taken, so lookups on other threads do not wait for the
    // disk. If it cannot be opened, both counts are 0 and the tables end up empty.
    const bool loaded = LoadNewsTypes(categories, &categoryCount, classes, &classCount);
    std::lock_guard lock(m_lock);
    m_categories.assign(categories, categories + categoryCount);
    m_classes.assign(classes, classes + std::min(classCount, kClassCapacity));
    return loaded;
}

// The first of several rows with the same key wins. Callers hold m_lock, and the index is valid
// only while they do.
std::optional<size_t> CNewsCategoryTables::FindKey(const std::vector<NEWS_TYPE_ENTRY>& table, char key) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].key == key) return i;
    return std::nullopt;
}

bool CNewsCategoryTables::IsCategoryOn(char key) const {
    std::lock_guard lock(m_lock);
    const auto at = FindKey(m_categories, key);
    return at && m_categories[*at].flag != 0;
}

bool CNewsCategoryTables::HasClass(char key) const {
    std::lock_guard lock(m_lock);
    return FindKey(m_classes, key).has_value();
}

// Returns a copy, which the caller can go through after the lock is released.
std::vector<NEWS_TYPE_ENTRY> CNewsCategoryTables::Categories() const {
    std::lock_guard lock(m_lock);
    return m_categories;
}

std::vector<NEWS_TYPE_ENTRY> CNewsCategoryTables::Classes() const {
    std::lock_guard lock(m_lock);
    return m_classes;
}

// The pointer leads to a guarded table, so it may be used only while m_lock is held.
std::vector<NEWS_TYPE_ENTRY>* CNewsCategoryTables::TableOf(char table) {
    if (table == '1') return &m_categories;
    if (table == '2') return &m_classes;
    return nullptr;
}

bool CNewsCategoryTables::Apply(const NewsCategoryChange& change) {
    if (change.operation != 'A' && change.operation != 'C' && change.operation != 'D') return false;
    std::lock_guard lock(m_lock);
    std::vector<NEWS_TYPE_ENTRY>* table = TableOf(change.table);
    if (table == nullptr) return false;
    const auto at = FindKey(*table, change.key);
    const bool remove = change.operation == 'D';
    if (remove && !at) return false;
    // A repeated add or change stops here, before the file is rewritten.
    if (!remove && at && (*table)[*at].flag == change.flag &&
        platform::EqualsIgnoreCase(NameOf((*table)[*at]), change.name))
        return false;

    // The lock stays held during the rewrite; otherwise two Apply calls could read the same old
    // file and one would lose the other's entry.
    UpdateNewsCategoryFile(change);
    if (remove) {
        table->erase(table->begin() + static_cast<std::ptrdiff_t>(*at));
        return true;
    }
    // An add of a key already held replaces its row, and a change of a missing key appends one, so
    // both operations take the same path.
    const NEWS_TYPE_ENTRY entry = Entry(change.key, CutGbk(change.name, kChangeNameLength), change.flag);
    if (at) {
        (*table)[*at] = entry;
        return true;
    }
    const size_t capacity = change.table == '1' ? kCategoryCapacity : kClassCapacity;
    if (table->size() < capacity) table->push_back(entry);
    return true;
}

CNewsCategoryTables& ConverterNewsTypes() {
    static CNewsCategoryTables tables;
    return tables;
}
