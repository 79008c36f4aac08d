#pragma once
// MD5 as lower-case hex, and the bounded formatter the request time uses.
#include <cstddef>
#include <cstdio>
#include <string>

namespace vq {

// The digest of the bytes up to the first NUL: 32 lower-case hex digits.
std::string Md5Hex(const char* text);
// The digest of exactly these bytes.
std::string Md5HexOf(const void* data, size_t length);

constexpr size_t kBoundedBufferSize = 100;

// sprintf into a 100-byte buffer: always terminated, never past its end.
// The characters written, or -1 when the text does not fit or fails.
template <class... Args>
int FormatBounded(char (&buffer)[kBoundedBufferSize], const char* format, Args... args) {
    int n = std::snprintf(buffer, kBoundedBufferSize, format, args...);
    if (n < 0 || static_cast<size_t>(n) >= kBoundedBufferSize) return -1;
    return n;
}

}  // namespace vq
