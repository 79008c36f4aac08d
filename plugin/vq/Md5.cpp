/*
 * Runs a byte range through CMD5 and spells the digest in hex, high half of each byte first. The
 * text form only measures its input, so both share one path.
 */
#include "plugin/vq/Md5.h"

#include <cstring>

#include "common/MD5.h"

namespace vq {

std::string Md5HexOf(const void* data, size_t length) {
    CMD5 md5;
    md5.AddData(static_cast<const unsigned char*>(data), static_cast<int>(length));
    MessageDigestBytes digest{};
    md5.FinalDigest(digest);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xF]);
    }
    return hex;
}

// Null counts as empty text, because strlen must not be given null.
std::string Md5Hex(const char* text) { return Md5HexOf(text, text ? std::strlen(text) : 0); }

}  // namespace vq
