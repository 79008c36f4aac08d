#pragma once
// Small texts of instrument and exchange codes.
#include <string>
#include <string_view>

// Removes trailing blanks in place from a fixed code field of 4 characters
// (shortForm not 0) or 6 characters; an all-blank field becomes "WH".
void TrimCode(int shortForm, char* text);

// The field's text up to its NUL, at most maxLength bytes.
std::string FieldText(const char* field, size_t maxLength);
// At most the first 6 characters of a code, trailing blanks removed.
std::string CodeKey(std::string_view code);
// The same over a code's own bytes, without a copy.
// NOTE: inline and a plain loop: every code look-up of the feed runs it a dozen times.
inline std::string_view CodeKeyView(std::string_view code) {
    const size_t limit = code.size() < 6 ? code.size() : 6;
    size_t length = 0;
    while (length < limit && code[length] != '\0') ++length;
    while (length > 0 && code[length - 1] == ' ') --length;
    return code.substr(0, length);
}
// A series-file folder or file name part: trailing blanks removed, an
// all-blank text becomes "WH", an empty text stays empty.
std::string SeriesNamePart(const char* field, size_t width);
// False for a text that would leave its folder when used as a path part.
bool IsSafeNamePart(std::string_view part);
// Copies text into a fixed field of `size` bytes, cleared first, NUL-terminated.
void CopyField(char* field, size_t size, std::string_view text);
