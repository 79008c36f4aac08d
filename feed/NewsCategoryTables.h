#pragma once
// The news categories: the category table read from newstype.dat and the
// 26 fixed classes 'A' to 'Z'. LoadNewsTypes fills any caller's tables; the
// converter keeps tables of its own that its title handler checks on the
// data thread and that the category changes of the feed edit, together with
// the category file NEWS.DAT. The user-interface thread reloads them, so the
// converter's tables sit behind a lock.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct NEWS_TYPE_ENTRY {
    char key;
    char name[32];  // NUL-terminated, at most 31 bytes
    uint8_t flag;   // 1 for a category that is on; 0 for the classes
};
#pragma pack(pop)
static_assert(sizeof(NEWS_TYPE_ENTRY) == 34 && offsetof(NEWS_TYPE_ENTRY, flag) == 33);

// Rows of the tables callers pass to LoadNewsTypes.
constexpr int kNewsTypeTableRows = 64;
constexpr int kNewsClassCount = 26;

// Reads <install>newstype.dat: one category per line "[" key, one character,
// name "]" (at most kNewsTypeTableRows), then the 26 classes. False, with
// both counts 0, when the file cannot be opened.
bool LoadNewsTypes(NEWS_TYPE_ENTRY* categories, int* categoryCount, NEWS_TYPE_ENTRY* classes, int* classCount);

// One change of a category-change record, upper-cased.
struct NewsCategoryChange {
    char operation;   // 'A' add, 'C' change, 'D' delete
    char table;       // '1' the category table, '2' the class table
    char key;
    std::string name;  // at most 10 characters, trailing blanks removed
    uint8_t flag;      // the flag digit's value, 0 for a non-digit
};

constexpr char kNewsCategoryFile[] = "NEWS.DAT";

class CNewsCategoryTables {
public:
    static constexpr int kCategoryCapacity = kNewsTypeTableRows;
    static constexpr int kClassCapacity = 40;

    // Both tables from newstype.dat; false when it cannot be opened.
    bool Load();
    // A category present and switched on.
    bool IsCategoryOn(char key) const;
    bool HasClass(char key) const;
    std::vector<NEWS_TYPE_ENTRY> Categories() const;
    std::vector<NEWS_TYPE_ENTRY> Classes() const;

    // Applies a change to NEWS.DAT and to the table in memory. A delete of a
    // missing key, and an add or change that matches the entry already held
    // (name without regard to case, and flag), change nothing; false then.
    bool Apply(const NewsCategoryChange& change);

private:
    std::vector<NEWS_TYPE_ENTRY>* TableOf(char table);
    static std::optional<size_t> FindKey(const std::vector<NEWS_TYPE_ENTRY>& table, char key);

    mutable std::mutex m_lock;
    std::vector<NEWS_TYPE_ENTRY> m_categories;
    std::vector<NEWS_TYPE_ENTRY> m_classes;
};

CNewsCategoryTables& ConverterNewsTypes();

// NEWS.DAT holds one 13-character entry a line (table, key, name of 10,
// flag digit), sorted by table and key. Applies one change; false when the
// file could not be written.
bool UpdateNewsCategoryFile(const NewsCategoryChange& change);
