/*
 * Looks up texts by number in a table read from a file on first use and cached until the install
 * folder changes or a reload is asked for. One mutex guards the cache: the look-ups take it, then
 * go through Strings(), which reads the file again when needed. The fault check bypasses the cache
 * and reads the file itself, with the same line parser but stricter rules than loading has.
 */
#include "platform/ui/StringTable.h"

#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform::ui {

namespace {

// A backslash takes the next character with it: n and t become a line break and a tab, and any
// other character stands for itself, so two backslashes give one. A lone backslash at the end is
// kept.
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

constexpr char kTableFile[] = "strings.txt";

// Calls `take` with each line of the file (its line break cut off) and the
// line's number from 1; stops when `take` says false.
template <typename Take>
void ForEachLine(std::string_view rest, Take take) {
    // Ends when nothing is left, so a line break at the end of the file does not count as one more
    // empty line.
    for (int number = 1; !rest.empty(); ++number) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Files with CRLF line ends give the same lines as those with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!take(line, number)) return;
    }
}

// An "id<TAB>text" line; false for any other.
bool ParseLine(std::string_view line, uint32_t& id, std::string_view& text) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    auto [stop, error] = std::from_chars(line.data(), line.data() + tab, id);
    // The number must fill everything before the tab: "12a" and an empty id fail, as does a value
    // too large for 32 bits.
    if (error != std::errc() || stop != line.data() + tab) return false;
    text = line.substr(tab + 1);
    return true;
}

std::map<uint32_t, std::string> ReadTable() {
    std::map<uint32_t, std::string> table;
    std::optional<std::string> bytes = ReadWholeFile(kTableFile);
    // A file that cannot be read counts as an empty table, which Strings() caches like any other.
    if (!bytes) return table;
    ForEachLine(*bytes, [&table](std::string_view line, int) {
        uint32_t id = 0;
        std::string_view text;
        // Lines that do not parse are skipped, and a repeated id keeps its last text.
        if (ParseLine(line, id, text)) table[id] = Unescape(text);
        return true;
    });
    return table;
}

struct Table {
    std::mutex mutex;
    std::string folder;
    bool loaded = false;
    std::map<uint32_t, std::string> strings;

    // Call it with the mutex held. The reference points into the cache, which a later call may
    // replace, so it must not outlive the lock.
    const std::map<uint32_t, std::string>& Strings() {
        const std::string& current = InstallFolder();
        if (!loaded || folder != current) {
            folder = current;
            strings = ReadTable();
            loaded = true;
        }
        return strings;
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

std::string LoadResourceString(uint32_t id) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.Strings().find(id);
    // The text is copied out while the lock is still held, so the caller's string does not depend
    // on the cache.
    return it == table.Strings().end() ? std::string() : it->second;
}

bool HasResourceString(uint32_t id) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    return table.Strings().count(id) != 0;
}

std::string StringTableFault() {
    const std::optional<std::string> bytes = ReadWholeFile(kTableFile);
    if (!bytes) return std::string(kTableFile) + ": 文件不存在或读不了";
    std::string fault;
    int strings = 0;
    ForEachLine(*bytes, [&](std::string_view line, int number) {
        uint32_t id = 0;
        std::string_view text;
        if (line.empty()) return true;
        if (!ParseLine(line, id, text)) {
            fault = std::string(kTableFile) + ": 第" + std::to_string(number) + "行不是\"编号<TAB>文字\"";
            // Stops at the first bad line, so the fault names that line alone.
            return false;
        }
        ++strings;
        return true;
    });
    // Reached without a fault by a file that is empty or has only blank lines.
    if (fault.empty() && strings == 0) fault = std::string(kTableFile) + ": 没有一条文字";
    return fault;
}

void ReloadStringTable() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // Only marks the table as stale; the next look-up reads the file.
    table.loaded = false;
}

}  // namespace platform::ui
