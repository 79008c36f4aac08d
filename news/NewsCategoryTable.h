#pragma once
// The frame's news categories: 26 big categories 'A' to 'Z', each with up
// to 26 sub-categories and the colour their titles are drawn in. Names come
// from newsType.dat, colours from the user's newscolor.set, which is written
// back when the frame goes. One table for the whole run, used on the
// user-interface thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct tagBigNewsCategory;

#pragma pack(push, 1)
struct NEWS_TYPE_COLOR {
    char code[2];      // no terminator; the second is the title's sub-category letter
    char name[20];     // GBK, NUL-padded when shorter
    uint8_t useDefault;  // 1: the view's own colour
    uint32_t color;    // 0x00BBGGRR
};
struct NEWS_BIG_TYPE {
    int32_t count;  // entries in use
    char name[32];  // GBK, NUL-padded
    NEWS_TYPE_COLOR entries[26];
};
#pragma pack(pop)
static_assert(sizeof(NEWS_TYPE_COLOR) == 27 && offsetof(NEWS_TYPE_COLOR, color) == 23);
static_assert(sizeof(NEWS_BIG_TYPE) == 738);

inline constexpr int kNewsBigTypes = 26;
inline constexpr int kNewsSubTypes = 26;
inline constexpr uint32_t kNewsDefaultColor = 0xBDBABD;

using NewsBigTypeTable = std::array<NEWS_BIG_TYPE, kNewsBigTypes>;

// The run's table. Until the files are read every entry reports the
// view's own colour.
NewsBigTypeTable& NewsCategoryTable();

// Every count and name cleared, every entry code and name cleared, flag 1
// and the default colour.
void ResetNewsCategories(NewsBigTypeTable& table);
// Fills the names from newsType.dat's text (after a reset).
void ReadNewsTypeText(NewsBigTypeTable& table, std::string_view text);
// Takes the flags and colours of newscolor.set's bytes, as stored, for
// entries whose code and name the table holds; stops at a short block.
void ApplyNewsColorBytes(NewsBigTypeTable& table, std::string_view stored);
// newscolor.set's bytes, as stored, for the categories in use.
std::string NewsColorBytes(const NewsBigTypeTable& table);

// Reset, then newsType.dat and newscolor.set of the install folder; a
// missing newsType.dat leaves the reset table and newscolor.set unread.
void LoadNewsCategories(NewsBigTypeTable& table);
// Writes newscolor.set; false when it could not be written.
bool SaveNewsCategoryColors(const NewsBigTypeTable& table);

// A field's text up to its first NUL.
std::string NewsFieldText(const char* field, size_t size);

// The process's table's 26 big categories 'A' onward with their
// sub-categories, nothing selected.
void CopyNewsCategories(std::vector<tagBigNewsCategory>& categories);
