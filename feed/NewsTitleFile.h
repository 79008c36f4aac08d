#pragma once
// NEWS\TITLE.DAT, the title file: a 32-byte header and the titles in arrival
// order. The converter's start-up loads it into the news title store, and
// the news and history code call InitNewsTitleFile again after they have
// appended titles to it.
#include <cstddef>
#include <cstdint>

#include "market/NewsTitle.h"

#pragma pack(push, 1)
struct NEWS_TITLE_FILE_HEADER {
    uint16_t version;  // kNewsTitleFileVersion
    uint8_t zero1[6];
    uint16_t titleCount;
    uint16_t capacity;  // of the news title store; 0 means 25,000
    uint16_t marks[3];  // 0xFFFF in a new file
    uint8_t zero2[14];
};
#pragma pack(pop)
static_assert(sizeof(NEWS_TITLE_FILE_HEADER) == kNewsTitleFileHeaderSize);
static_assert(offsetof(NEWS_TITLE_FILE_HEADER, titleCount) == 8 && offsetof(NEWS_TITLE_FILE_HEADER, capacity) == 10);
static_assert(offsetof(NEWS_TITLE_FILE_HEADER, marks) == 12 && offsetof(NEWS_TITLE_FILE_HEADER, zero2) == 18);

constexpr char kNewsTitleFile[] = "NEWS\\TITLE.DAT";

// The store capacity the title file asks for: 25,000 when the file is
// missing, too short or asks for 0.
uint16_t NewsTitleFileCapacity();

// Reads the titles the file holds beyond those the news title store already
// has into the store (a title file of another version, or none, is created
// anew and empty). False when the file cannot be created or ends inside a
// title; the whole titles before that are still taken.
bool InitNewsTitleFile();
