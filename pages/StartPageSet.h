#pragma once
// The start lists of setup.ini [DEFAULT_TPT]: Custom, the user's, and
// Default, the one the user can return to. The pages move between the
// groups of existing page files and the list of start pages; at most ten
// start pages and never fewer than one once the list holds one.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The titles of a folder's page files (*.TPT, any case), sorted.
std::vector<std::string> PageFileTitles(const char* folder);

struct StartPageEntry {
    std::string text;  // the page name without ".TPT"
    int value = 0;     // 0 a default page, 1 a user page
    friend bool operator==(const StartPageEntry&, const StartPageEntry&) = default;
};

class CStartPageSet {
public:
    static constexpr size_t kMostPages = 10;

    // The list from Custom and the groups from the two folders.
    void Load();
    // Each group's page files, less those the list already names.
    void BuildGroups();
    // Moves leaf `leaf` of group `group` to the list; false (and the
    // notice shown) when the list is full.
    bool Add(int group, size_t leaf);
    // Every leaf in group order, until the list is full.
    void AddAll();
    // The list entry back into its group; false (and the notice shown)
    // when it is the last one.
    bool Remove(size_t index);
    // Every entry from the second on back into its group.
    void RemoveAllButFirst();
    // The entry's new place; the first does not move up, the last not down.
    size_t MoveUp(size_t index);
    size_t MoveDown(size_t index);
    // The list from Default; false when Default is empty (nothing changes
    // but the list, which is emptied).
    bool Restore();
    // Default = the default pages of the list; Custom = the whole list.
    void SaveDefault() const;
    void StoreCustom() const;

    std::vector<StartPageEntry> m_List;
    std::array<std::vector<std::string>, 2> m_Groups;  // file titles: default, user

private:
    void ReadList(const char* key);
};
