#pragma once
// The 119-byte news title record: the same bytes in memory, in the title
// stores and in NEWS\TITLE.DAT.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct NEWS_TITLE {
    char category;   // big-category letter
    char classKey;   // sub-category letter
    char id[17];     // news id, NUL-terminated only when shorter
    char time[17];   // receipt time "%04d%02d%02d%02d%02d%02d%03d"
    char zero[3];
    char title[80];  // GBK, stored scrambled
};
#pragma pack(pop)
static_assert(sizeof(NEWS_TITLE) == 119);
static_assert(offsetof(NEWS_TITLE, id) == 2 && offsetof(NEWS_TITLE, time) == 19);
static_assert(offsetof(NEWS_TITLE, zero) == 36 && offsetof(NEWS_TITLE, title) == 39);

// NEWS\TITLE.DAT: a 32-byte header, then the titles.
constexpr size_t kNewsTitleFileHeaderSize = 32;
constexpr uint16_t kNewsTitleFileVersion = 1;
// A title store of capacity 0 holds this many titles.
constexpr uint16_t kDefaultNewsTitleCapacity = 25000;
