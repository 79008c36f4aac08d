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

std::map<uint32_t, std::string> ReadTable() {
    std::map<uint32_t, std::string> table;
    std::optional<std::string> bytes = ReadWholeFile("strings.txt");
    if (!bytes) return table;
    std::string_view rest(*bytes);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        uint32_t id = 0;
        auto [stop, error] = std::from_chars(line.data(), line.data() + tab, id);
        if (error != std::errc() || stop != line.data() + tab) continue;
        table[id] = Unescape(line.substr(tab + 1));
    }
    return table;
}

struct Table {
    std::mutex mutex;
    std::string folder;
    bool loaded = false;
    std::map<uint32_t, std::string> strings;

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
    return it == table.Strings().end() ? std::string() : it->second;
}

bool HasResourceString(uint32_t id) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    return table.Strings().count(id) != 0;
}

void ReloadStringTable() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.loaded = false;
}

}  // namespace platform::ui
