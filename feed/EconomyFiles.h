#pragma once
// Bulletins from the feed ('j'): lines of economy files
// ECONOMY\<date><extension> and of support/resistance tables
// S&R\<currency>.DAT. Each line is 80 bytes, the text blank-padded
// with a carriage return at byte 78, kept in the program's stored text form
// (UnscrambleText reads it back). A table begins with its 8 date digits and
// holds rows x columns lines, row by row. Data thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "feed/FeedRecord.h"

constexpr int kEconomyLineSize = 80;
constexpr int kSupportResistanceHeaderSize = 8;

// Sub-kind 5 or 6 writes an economy line (kind 81 to 86), 4 a table line
// (kind 80); each returns 0, or -1 when the record was dropped. Any other
// sub-kind sets kind 0 and returns -1.
int OnBulletin(const FEED_RECORD& record, int16_t* kind);

// One line in stored form: at most 78 characters of `text`, blanks to 80
// bytes, a carriage return at byte 78.
std::string StoredEconomyLine(std::string_view text);
// The program's stored text form of `length` bytes, in place: byte i after
// the first becomes stored byte i - 1 XOR the byte rotated left by two.
void ToStoredText(char* text, int length);
