#pragma once
// The levels file's text: four resistance levels, then four support levels,
// each three CR-ended lines (price, description, a line not shown).
#include <array>
#include <string>
#include <string_view>

struct SupportLevel {
    std::string price;
    std::string description;
};
using SupportLevelTable = std::array<SupportLevel, 8>;  // 0..3 resistance, 4..7 support

// One line from `parse` up to the next CR, trailing white space removed; a
// price keeps only its last 10 characters, leading white space removed.
// Without a CR, or with 100 or more characters before it, the line is empty
// and `parse` stays, so every later line is empty too.
std::string ReadLevelLine(std::string_view text, size_t& parse, bool price);
SupportLevelTable ReadSupportLevels(std::string_view text);
// The levels file as stored: the 8-byte stamp, then at most 2,000 bytes of
// scrambled blocks.
SupportLevelTable ParseLevelsFile(std::string_view stored);
