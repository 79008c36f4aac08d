#pragma once
// The program's small text helpers. Text is GBK bytes throughout.
#include <functional>
#include <string>
#include <string_view>

class CQX_TOOL {
public:
    virtual ~CQX_TOOL() = default;

    // The quote store sits above this layer, so it registers how a code's
    // short name is found; without a registered lookup every name is empty.
    using CodeNameLookup = std::function<std::string(std::string_view code)>;
    static void SetCodeNameLookup(CodeNameLookup lookup);
    static bool HasCodeNameLookup();

    // A null pointer gives an empty text.
    static std::string MakeString(const char* text);
    static std::string FormatText(const char* text);

    // The instrument's short name, empty when the code is unknown.
    static std::string GetCodeName(std::string_view code);

    // Converts zero-terminated Big5 text in place to simplified GBK, keeping
    // its length (unconvertible bytes become blanks), and returns a copy.
    static std::string Big5ToGbk(char* text);

    // 1 when the bytes are complete UTF-8 sequences with at least one
    // non-ASCII character, else 0.
    static int IsUTF8Buffer(const unsigned char* bytes, int length);
    // False for a missing, unreadable or empty file.
    static bool IsFileUTF8(std::string_view path);

    // The "Z"-prefixed alternative of a typed six-digit code: the prefix and
    // the code's last four characters, the code itself when it does not start
    // with 0 to 3, or empty when its first two digits have no prefix.
    static std::string MapCodePrefix(std::string_view code);
};
