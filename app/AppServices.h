#pragma once
// Small services of the application used all over the program: the
// user-action trail, a trimmed settings reader and a byte-to-hex converter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Appends the text to the trail of the last ten user actions and rewrites
// Log\pacelog.txt (ten 80-byte slots). 0 for an empty text, otherwise 1.
int WritePaceLog(std::string text);
// Tests start from an empty trail.
void ClearPaceTrailForTests();

inline constexpr int kPaceTrailEntries = 10;
inline constexpr int kPaceSlotBytes = 80;

// NOTE: the next two are services of the shell that no part of the program
// calls yet; they are kept, tested, for the code that needs them.

// The value trimmed on both sides; false and an empty text when the key is
// missing or empty.
bool ReadProfileText(std::string_view section, std::string_view key, std::string& value, std::string_view file);

// Two upper-case hexadecimal digits a byte and a terminating zero; the
// output holds room for 2 * length + 1 bytes.
void BytesToHex(const uint8_t* bytes, int length, char* output);
