#pragma once
// Code-page conversions. The program's text is GBK; it becomes Unicode only
// where it meets Qt or a UTF-8 peer.
#include <string>
#include <string_view>

namespace platform {

// Converts between any two iconv code pages. Invalid input sequences are
// replaced by '?' so that a damaged name never stops a conversion.
std::string ConvertCodePage(std::string_view bytes, const char* from, const char* to);

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::string Big5ToUtf8(std::string_view big5);

// True for a byte that begins a GBK double-byte character.
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Upper-cases ASCII letters only, stepping over GBK double-byte characters
// (their trail bytes may fall in 'a'..'z').
std::string GbkToUpper(std::string_view gbk);
void GbkToUpperInPlace(char* text);

// At most `maxBytes` bytes of the text, never ending inside a double-byte character.
std::string_view GbkPrefix(std::string_view gbk, size_t maxBytes);

// Case-insensitive ASCII comparison, used for ini names and paths.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
