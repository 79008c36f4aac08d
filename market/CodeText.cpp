/*
 * Cuts, compares and checks short fixed-width texts. "WH" stands in for an all-blank code both in
 * TrimCode, which works in place, and in SeriesNamePart, which returns a copy.
 */
#include "market/CodeText.h"

#include <cstring>

#include "common/TextTrim.h"

void TrimCode(int shortForm, char* text) {
    if (!text) return;
    const int width = shortForm ? 4 : 6;
    // Runs from the last column back and stops at the first character that is not a blank, a NUL
    // included, so the field must be filled to its width.
    for (int i = width - 1; i >= 0; --i) {
        if (text[i] != ' ') return;
        text[i] = 0;
        if (i == 0) std::strcpy(text, "WH");
    }
}

std::string FieldText(const char* field, size_t maxLength) {
    if (!field) return {};
    size_t length = 0;
    while (length < maxLength && field[length]) ++length;
    return std::string(field, length);
}

std::string CodeKey(std::string_view code) { return std::string(CodeKeyView(code)); }

std::string SeriesNamePart(const char* field, size_t width) {
    const std::string text = FieldText(field, width);
    // An empty field stays empty; only one holding nothing but blanks goes on to become "WH".
    if (text.empty()) return text;
    const std::string_view kept = TrimRight(text);
    return kept.empty() ? std::string("WH") : std::string(kept);
}

bool IsSafeNamePart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

void CopyField(char* field, size_t size, std::string_view text) {
    std::memset(field, 0, size);
    // The copy leaves the last byte at the 0 set above: a field of 7 takes 6 characters of a
    // longer text. The size must be at least 1.
    std::memcpy(field, text.data(), text.size() < size ? text.size() : size - 1);
}
