/*
 * Converts text between code pages through iconv and handles GBK bytes without splitting
 * double-byte characters. The named conversions go through ConvertCodePage, which takes a
 * converter from a per-thread store, grows its output as needed and marks unreadable input. The
 * UTF-16 functions add the step between 16-bit units and little-endian bytes. GbkToUpperInPlace
 * and GbkPrefix walk from the start of the text, since a byte's role depends on the bytes before
 * it.
 */
#include "platform/Text.h"

#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>

namespace platform {

namespace {

// NOTE: opening a converter costs more than converting a name with it, so
// each thread keeps the ones it has opened (a handful of code-page pairs).
class Converters {
public:
    ~Converters() {
        for (const Kept& kept : kept_) iconv_close(kept.cd);
    }
    // The thread's converter from `from` to `to`, reset; -1 when there is none.
    iconv_t Get(const char* from, const char* to) {
        for (const Kept& kept : kept_)
            if (kept.from == from && kept.to == to) {
                // An earlier conversion may have stopped in a shift state; the null call puts the
                // descriptor back to its initial one.
                iconv(kept.cd, nullptr, nullptr, nullptr, nullptr);
                return kept.cd;
            }
        iconv_t cd = iconv_open(to, from);
        // A failed open is not kept, so the next request for that pair tries again.
        if (cd != reinterpret_cast<iconv_t>(-1)) kept_.push_back(Kept{from, to, cd});
        return cd;
    }

private:
    struct Kept {
        std::string from, to;
        iconv_t cd;
    };
    std::vector<Kept> kept_;
};

}  // namespace

std::string ConvertCodePage(std::string_view bytes, const char* from, const char* to) {
    thread_local Converters converters;
    iconv_t cd = converters.Get(from, to);
    // Without a converter the bytes come back unchanged, still in the `from` code page.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
    std::string out;
    out.resize(bytes.size() * 4 + 8);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // A UTF-16LE mark takes two bytes (3F 00), so that the units after it stay aligned.
    const bool wide = std::string_view(to).find("16") != std::string_view::npos;
    const std::string mark = wide ? std::string("?\0", 2) : std::string("?");
    while (inLeft > 0) {
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            // Growing may move the buffer, so the count of bytes written is taken first and the
            // output pointer rebuilt from it.
            size_t used = out.size() - outLeft;
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // EILSEQ or EINVAL: replace one byte and go on.
        ++in;
        --inLeft;
        if (outLeft < mark.size()) {
            size_t used = out.size() - outLeft;
            out.resize(out.size() * 2 + 8);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        }
        for (char c : mark) *outPtr++ = c;
        outLeft -= mark.size();
    }
    // Null input flushes what the converter still holds, such as a closing shift sequence; only
    // then is the output cut to its length.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.resize(out.size() - outLeft);
    return out;
}

std::string GbkToUtf8(std::string_view gbk) { return ConvertCodePage(gbk, "GB18030", "UTF-8"); }
std::string Utf8ToGbk(std::string_view utf8) { return ConvertCodePage(utf8, "UTF-8", "GB18030"); }
std::string Big5ToUtf8(std::string_view big5) { return ConvertCodePage(big5, "BIG5", "UTF-8"); }

std::u16string GbkToUtf16(std::string_view gbk) {
    std::string bytes = ConvertCodePage(gbk, "GB18030", "UTF-16LE");
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    // Low byte first whatever the host's byte order; a surrogate pair passes as its two units.
    for (char16_t c : utf16) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return ConvertCodePage(bytes, "UTF-16LE", "GB18030");
}

std::string GbkToUpper(std::string_view gbk) {
    std::string out(gbk);
    GbkToUpperInPlace(out.data());
    return out;
}

void GbkToUpperInPlace(char* text) {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (IsGbkLeadByte(*p)) {
            // A lead byte right before the terminator has no trail byte; stepping over two bytes
            // would run past the end.
            if (p[1] == 0) break;
            ++p;
            continue;
        }
        if (*p >= 'a' && *p <= 'z') *p = static_cast<unsigned char>(*p - 'a' + 'A');
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::string_view GbkPrefix(std::string_view gbk, size_t maxBytes) {
    size_t end = 0;
    while (end < gbk.size()) {
        // With 'A' followed by one double-byte character and maxBytes 2, the first step gives 1,
        // the next would give 3, so one byte is returned. A lead byte at the very end counts as
        // one byte.
        const size_t step = IsGbkLeadByte(static_cast<unsigned char>(gbk[end])) && end + 1 < gbk.size() ? 2 : 1;
        if (end + step > maxBytes) break;
        end += step;
    }
    return gbk.substr(0, end);
}

}  // namespace platform
