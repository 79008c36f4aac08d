/*
 * Holds the start pages as a list in memory beside two groups of page files still to choose from,
 * and moves titles between them. The list is read from setup.ini before the groups are built,
 * because the groups leave out what the list names. Adding, removing and reordering touch memory
 * alone; setup.ini changes when SaveDefault or StoreCustom writes the list back.
 */
#include "pages/StartPageSet.h"

#include <algorithm>
#include <filesystem>

#include "common/controls/PromptMessage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"

// A folder that cannot be opened sets the error code and yields no entries, so the result is empty
// and nothing is thrown.
std::vector<std::string> PageFileTitles(const char* folder) {
    std::vector<std::string> titles;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ResolvePath(folder), error)) {
        const std::string name = entry.path().filename().string();
        // The length test keeps size() - 4 from wrapping on short names and skips a file called
        // just ".TPT", whose title would be empty.
        if (entry.is_regular_file() && name.size() > 4 && platform::GbkToUpper(name.substr(name.size() - 4)) == ".TPT")
            titles.push_back(name.substr(0, name.size() - 4));
    }
    // NOTE: the folder's order is the file system's; sorted, the groups read
    // the same on every machine.
    std::sort(titles.begin(), titles.end());
    return titles;
}

namespace {

constexpr const char* kGroupFolders[] = {"TPT\\DEFAULT_TPT", "TPT\\CUSTOM_TPT"};
constexpr size_t kSuffixLength = 6;  // ".TPT" and ".D" or ".C"

// Each item ends in a comma, the last one too: default page AB and user page CD give
// "AB.TPT.D,CD.TPT.C,", or "AB.TPT.D," with defaultsOnly.
std::string ListText(const std::vector<StartPageEntry>& list, bool defaultsOnly) {
    std::string text;
    for (const StartPageEntry& entry : list)
        if (!defaultsOnly || entry.value == 0) text += entry.text + ".TPT" + (entry.value == 0 ? ".D" : ".C") + ",";
    return text;
}

}  // namespace

// Appends to m_List, so callers clear it first. In "AB.TPT.D," the comma is at 8, dropping 6
// characters leaves "AB", and start becomes 9, the size, which ends the loop.
void CStartPageSet::ReadList(const char* key) {
    const std::string value = platform::ProfileGetString("setup.ini", "DEFAULT_TPT", key, "", 5120);
    size_t start = 0;
    while (start < value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        const std::string item = platform::GbkToUpper(value.substr(start, comma - start));
        start = comma + 1;
        if (item.size() <= kSuffixLength) continue;
        m_List.push_back({item.substr(0, item.size() - kSuffixLength), item.ends_with(".D") ? 0 : 1});
    }
}

void CStartPageSet::Load() {
    m_List.clear();
    ReadList("Custom");
    BuildGroups();
}

void CStartPageSet::BuildGroups() {
    for (size_t group = 0; group < m_Groups.size(); ++group) {
        m_Groups[group] = PageFileTitles(kGroupFolders[group]);
        // A page the list names (by prefix, case ignored) is not offered twice.
        std::erase_if(m_Groups[group], [&](const std::string& title) {
            // The entry must start with the title: entry "MAIN2" hides file MAIN, but entry "MAIN"
            // leaves MAIN2 on offer.
            const std::string upper = platform::GbkToUpper(title);
            return std::any_of(m_List.begin(), m_List.end(), [&](const StartPageEntry& entry) {
                return platform::GbkToUpper(entry.text).starts_with(upper);
            });
        });
    }
}

bool CStartPageSet::Add(int group, size_t leaf) {
    // A place that does not exist changes nothing and still returns true; false is kept for a full
    // list, which AddAll relies on to stop.
    if (group < 0 || group > 1 || leaf >= m_Groups[static_cast<size_t>(group)].size()) return true;
    if (m_List.size() >= kMostPages) {
        PromptMessage("最多只能设置十个启动页面!");
        return false;
    }
    std::vector<std::string>& leaves = m_Groups[static_cast<size_t>(group)];
    m_List.push_back({leaves[leaf], group});
    leaves.erase(leaves.begin() + static_cast<std::ptrdiff_t>(leaf));
    return true;
}

void CStartPageSet::AddAll() {
    for (int group = 0; group < 2; ++group)
        while (!m_Groups[static_cast<size_t>(group)].empty())
            if (!Add(group, 0)) return;
}

bool CStartPageSet::Remove(size_t index) {
    // Tested before the index, so a list of one or none gives the notice whatever index is passed.
    if (m_List.size() <= 1) {
        PromptMessage("最少要设置一个启动页面!");
        return false;
    }
    if (index >= m_List.size()) return true;
    const StartPageEntry entry = m_List[index];
    // The title goes to the group's end; sorted order returns with the next BuildGroups.
    m_Groups[entry.value == 1 ? 1 : 0].push_back(entry.text);
    m_List.erase(m_List.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void CStartPageSet::RemoveAllButFirst() {
    while (m_List.size() > 1) Remove(1);
}

size_t CStartPageSet::MoveUp(size_t index) {
    if (index == 0 || index >= m_List.size()) return index;
    std::swap(m_List[index], m_List[index - 1]);
    return index - 1;
}

size_t CStartPageSet::MoveDown(size_t index) {
    if (index + 1 >= m_List.size()) return index;
    std::swap(m_List[index], m_List[index + 1]);
    return index + 1;
}

bool CStartPageSet::Restore() {
    m_List.clear();
    if (platform::ProfileGetString("setup.ini", "DEFAULT_TPT", "Default", "", 5120).empty()) return false;
    ReadList("Default");
    BuildGroups();
    return true;
}

void CStartPageSet::SaveDefault() const {
    // A list of user pages alone writes an empty Default, for which Restore returns false.
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Default", ListText(m_List, true));
}

void CStartPageSet::StoreCustom() const {
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Custom", ListText(m_List, false));
}
