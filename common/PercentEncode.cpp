/*
 * Encodes byte by byte, so a two-byte character outside ASCII is judged as two separate bytes.
 */
#include "common/PercentEncode.h"

#include <cctype>

std::string PercentEncode(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // isalnum follows the C locale and may accept high bytes; the 0x80 test keeps those
        // encoded.
        if (std::isalnum(byte) && byte < 0x80) {
            text.push_back(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            text.push_back(c);
        } else {
            text.push_back('%');
            text.push_back(kDigits[byte >> 4]);
            text.push_back(kDigits[byte & 0xF]);
        }
    }
    return text;
}
