#pragma once
// The pinyin initials of GB2312 text, as the code-list editor makes them;
// the code-book loader uses them for instruments whose line carries none.
#include <cstdint>
#include <string>
#include <string_view>

// Skips blanks from *position, then reads one character: a two-byte code
// (lead byte first) when the byte is above 0x80, else the byte. NUL reads as
// 0; callers stop by length.
uint16_t GetNextGBChar(const char* text, uint16_t* position);

// The upper-case letter whose GB2312 code range holds the code; 0 for none.
char PinyinRangeLetter(uint16_t code);

// The upper-case initial of a GB2312 character by its code range; a
// full-width capital gives its letter; another code gives its low byte as a
// one-character text, or nothing when that byte is 0x80 or above.
std::string GetPYIndex(uint16_t code);

// The initials of a whole name, at most maxLength characters.
std::string MakePinyinInitials(std::string_view name, size_t maxLength);
