#include "platform/ui/StringTable.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace platform::ui {

namespace {

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
            out += text[++i] == 'n' ? '\n' : '\t';
            continue;
        }
        out += text[i];
    }
    return out;
}

struct Table {
    std::string folder;  // the install folder it was read from
    std::map<uint32_t, std::string> texts;
};

}  // namespace

std::string LoadResourceString(uint32_t id) {
    static std::mutex mutex;
    static Table table;
    std::lock_guard lock(mutex);
    // Read again when the install folder changed (tests make their own).
    if (table.folder != InstallFolder()) {
        table.folder = InstallFolder();
        table.texts.clear();
        for (const auto& [key, value] : ProfileGetSectionPairs("RES\\STRINGS.INI", "STRINGTABLE"))
            table.texts[static_cast<uint32_t>(std::strtoul(key.c_str(), nullptr, 10))] = Unescape(value);
    }
    auto found = table.texts.find(id);
    return found == table.texts.end() ? std::string() : found->second;
}

}  // namespace platform::ui
