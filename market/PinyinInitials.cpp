/*
 * Turns GB2312 text into initials by finding each two-byte code in a table of code ranges.
 * MakePinyinInitials drives the work: GetNextGBChar reads a code and advances the position,
 * GetPYIndex turns the code into at most one character, and the loop ends at the name's end or the
 * length limit.
 */
#include "market/PinyinInitials.h"

namespace {

struct InitialRange {
    char letter;
    uint16_t first;
    uint16_t last;
};

// Both bounds are inclusive and the ranges do not overlap, so the search order does not affect the
// result. I, U and V have no range.
constexpr InitialRange kRanges[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BC}, {'P', 0xC5BE, 0xC6D8}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD188}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};

constexpr uint16_t kFullWidthA = 0xA3C1;
constexpr uint16_t kFullWidthZ = 0xA3DA;

}  // namespace

uint16_t GetNextGBChar(const char* text, uint16_t* position) {
    while (text[*position] == ' ') ++*position;
    const auto lead = static_cast<unsigned char>(text[*position]);
    if (lead > 0x80) {
        // The byte after a lead byte is read unchecked, so the text needs a readable byte there.
        const auto trail = static_cast<unsigned char>(text[*position + 1]);
        *position += 2;
        return static_cast<uint16_t>(lead << 8 | trail);
    }
    *position += 1;
    return lead;
}

char PinyinRangeLetter(uint16_t code) {
    for (const auto& range : kRanges)
        if (code >= range.first && code <= range.last) return range.letter;
    return 0;
}

std::string GetPYIndex(uint16_t code) {
    if (const char letter = PinyinRangeLetter(code)) return std::string(1, letter);
    // 0xA3C3 lies two past 0xA3C1 and gives C.
    if (code >= kFullWidthA && code <= kFullWidthZ) return std::string(1, static_cast<char>('A' + (code - kFullWidthA)));
    const auto low = static_cast<unsigned char>(code & 0xFF);
    // A single byte passes through as it is, so 'a' (0x61) stays lower-case.
    if (low & 0x80) return {};
    return std::string(1, static_cast<char>(low));
}

std::string MakePinyinInitials(std::string_view name, size_t maxLength) {
    // A copy with two NULs behind it, so a lead byte at the end never reads past it.
    std::string text(name);
    text.append(2, '\0');
    std::string initials;
    uint16_t position = 0;
    while (position < name.size() && initials.size() < maxLength) {
        const uint16_t code = GetNextGBChar(text.c_str(), &position);
        // In "AB " the blank is skipped and the NUL behind it read, which moves the position to 4,
        // past the length 3. A lone lead byte at the end is dropped the same way.
        if (position > name.size() || code == 0) break;
        initials += GetPYIndex(code);
    }
    if (initials.size() > maxLength) initials.resize(maxLength);
    return initials;
}
