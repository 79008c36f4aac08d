/*
 * Looks up strings and bitmap paths by number in two tables read from text files. Each look-up
 * locks the one shared Tables object, lets LoadIfNeeded read both files if needed, then searches
 * its map.
 */
#include "platform/ui/Resources.h"

#include <charconv>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform::ui {

namespace {

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A single backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// A missing file gives an empty table, which still counts as loaded and is not tried again at each
// look-up.
std::map<uint32_t, std::string> ReadTable(std::string_view fileName) {
    std::map<uint32_t, std::string> table;
    std::optional<std::string> bytes = ReadWholeFile(fileName);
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
        // The number must fill everything before the tab: "12a", an empty id or one too big for 32
        // bits skips the line.
        if (error != std::errc() || stop != line.data() + tab) continue;
        // A repeated id keeps its last line.
        table[id] = Unescape(line.substr(tab + 1));
    }
    return table;
}

struct Tables {
    std::mutex mutex;
    std::string folder;
    bool loaded = false;
    std::map<uint32_t, std::string> strings;
    std::map<uint32_t, std::string> bitmaps;

    // The caller must hold the mutex, since this replaces both maps.
    void LoadIfNeeded() {
        const std::string& current = InstallFolder();
        if (loaded && folder == current) return;
        folder = current;
        strings = ReadTable("strings.txt");
        bitmaps = ReadTable("bitmaps.txt");
        loaded = true;
    }
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

}  // namespace

std::string LoadResourceString(uint32_t id) {
    Tables& tables = TheTables();
    std::lock_guard lock(tables.mutex);
    tables.LoadIfNeeded();
    auto it = tables.strings.find(id);
    return it == tables.strings.end() ? std::string() : it->second;
}

bool HasResourceString(uint32_t id) {
    Tables& tables = TheTables();
    std::lock_guard lock(tables.mutex);
    tables.LoadIfNeeded();
    return tables.strings.count(id) != 0;
}

std::optional<Bitmap> LoadResourceBitmap(uint32_t id) {
    std::string path;
    {
        // The lock covers the table alone; the path is copied out so that the bitmap file is read
        // without holding up other look-ups.
        Tables& tables = TheTables();
        std::lock_guard lock(tables.mutex);
        tables.LoadIfNeeded();
        auto it = tables.bitmaps.find(id);
        if (it == tables.bitmaps.end()) return std::nullopt;
        path = it->second;
    }
    return Bitmap::LoadFile(path);
}

void ReloadResources() {
    Tables& tables = TheTables();
    std::lock_guard lock(tables.mutex);
    // Nothing is read here; the next look-up does it.
    tables.loaded = false;
}

}  // namespace platform::ui
