/*
 * Small text helpers that keep no state except one process-wide name lookup, guarded by a mutex.
 * Big5 conversion overwrites the caller's buffer from a table of two-byte cells. The UTF-8 test
 * walks the bytes with a count of continuation bytes still due, and serves both a buffer and a
 * whole file. Code mapping joins a prefix found by the first two digits to the tail of the code.
 */
#include "common/QX_TOOL.h"

#include <cstdint>
#include <mutex>
#include <optional>

#include "common/Big5ToGbkTable.h"
#include "platform/Files.h"

namespace {
// Built on first use, like the lookup below, so registration works even during static
// initialisation.
std::mutex& LookupMutex() {
    static std::mutex mutex;
    return mutex;
}
CQX_TOOL::CodeNameLookup& RegisteredLookup() {
    static CQX_TOOL::CodeNameLookup lookup;
    return lookup;
}

bool IsBig5Lead(unsigned char byte) { return byte >= 0xA1 && byte <= 0xFC; }
bool IsBig5Trail(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE); }

// Each lead byte owns ten rows of sixteen cells, one row per high half of the trail: 4 to 7 give
// groups 0 to 3, 0xA to 0xF give 4 to 9. Lead 0xA4 with trail 0x41 gives row 3 * 10 + 0 = 30, cell
// 1. Both bytes must have passed the range checks above, or the index is meaningless.
const char* Big5Cell(unsigned char lead, unsigned char trail) {
    const int group = trail <= 0x7E ? (trail >> 4) - 4 : (trail >> 4) - 6;
    const size_t row = static_cast<size_t>(lead - 0xA1) * 10 + static_cast<size_t>(group);
    return &kBig5ToGbkTable[row][(trail & 0x0F) * 2];
}

// Continuation bytes that follow a UTF-8 lead byte; -1 for a byte that
// cannot start a sequence. The six-byte forms of the old definition pass.
int ContinuationCount(unsigned char lead) {
    // Has to come first: the next test would take these two for four-byte tails.
    if (lead >= 0xFC && lead <= 0xFD) return 5;
    if (lead >= 0xF8) return 4;  // 0xF8..0xFB, 0xFE, 0xFF
    if (lead >= 0xF0) return 3;
    if (lead >= 0xE0) return 2;
    if (lead >= 0xC0) return 1;
    return -1;
}

const char* CodePrefix(char first, char second) {
    struct Entry {
        char first;
        char second;
        const char* prefix;
    };
    // NOTE: 15 gives "ZS" and 16 "ZR", out of alphabetical order, and 39 "ZZ".
    static const Entry kPrefixes[] = {
        {'0', '0', "ZA"}, {'0', '3', "ZB"}, {'0', '7', "ZC"}, {'0', '8', "ZD"}, {'0', '9', "ZE"},
        {'1', '0', "ZF"}, {'1', '1', "ZG"}, {'1', '2', "ZH"}, {'1', '3', "ZI"}, {'1', '5', "ZS"},
        {'1', '6', "ZR"}, {'1', '7', "ZJ"}, {'1', '8', "ZK"}, {'2', '0', "ZL"}, {'2', '7', "ZM"},
        {'2', '8', "ZN"}, {'3', '0', "ZO"}, {'3', '7', "ZP"}, {'3', '8', "ZQ"}, {'3', '9', "ZZ"},
    };
    for (const Entry& entry : kPrefixes)
        if (entry.first == first && entry.second == second) return entry.prefix;
    return nullptr;
}
}  // namespace

void CQX_TOOL::SetCodeNameLookup(CodeNameLookup lookup) {
    std::lock_guard lock(LookupMutex());
    RegisteredLookup() = std::move(lookup);
}

bool CQX_TOOL::HasCodeNameLookup() {
    std::lock_guard lock(LookupMutex());
    return static_cast<bool>(RegisteredLookup());
}

std::string CQX_TOOL::MakeString(const char* text) { return text ? std::string(text) : std::string(); }

std::string CQX_TOOL::FormatText(const char* text) { return MakeString(text); }

std::string CQX_TOOL::GetCodeName(std::string_view code) {
    CodeNameLookup lookup;
    {
        std::lock_guard lock(LookupMutex());
        // Copied out so that the call runs without the lock; a lookup that itself used
        // SetCodeNameLookup would otherwise deadlock.
        lookup = RegisteredLookup();
    }
    return lookup ? lookup(code) : std::string();
}

std::string CQX_TOOL::Big5ToGbk(char* text) {
    if (text == nullptr) return std::string();
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    size_t i = 0;
    while (bytes[i] != 0) {
        const unsigned char byte = bytes[i];
        if (byte < 0x80) {
            ++i;
        } else if (IsBig5Lead(byte)) {
            const unsigned char trail = bytes[i + 1];
            // A lead at the very end has no partner. The terminator must stay in place, so the
            // lead becomes a blank and the walk ends.
            if (trail == 0) {
                bytes[i] = ' ';
                break;
            }
            if (IsBig5Trail(trail)) {
                const char* cell = Big5Cell(byte, trail);
                bytes[i] = static_cast<unsigned char>(cell[0]);
                bytes[i + 1] = static_cast<unsigned char>(cell[1]);
                i += 2;
            } else {
                ++i;  // The lead stays; the next byte is looked at on its own.
            }
        } else {
            bytes[i] = ' ';
            ++i;
        }
    }
    return std::string(text);
}

int CQX_TOOL::IsUTF8Buffer(const unsigned char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return 0;
    int pending = 0;
    bool allAscii = true;
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x80) allAscii = false;
        if (pending > 0) {
            // Inside a sequence only 0x80 to 0xBF may follow: E4 B8 41 sets pending to 2, then 1,
            // and fails at 41.
            if (byte < 0x80 || byte > 0xBF) return 0;
            --pending;
        } else if (byte >= 0x80) {
            pending = ContinuationCount(byte);
            if (pending < 0) return 0;
        }
    }
    // A count still above 0 means the buffer stops inside a character, so a block cut at a fixed
    // size can fail on good UTF-8.
    return pending == 0 && !allAscii ? 1 : 0;
}

bool CQX_TOOL::IsFileUTF8(std::string_view path) {
    std::optional<std::string> bytes = platform::ReadWholeFile(path);
    // The size limit keeps the cast to int below from overflowing.
    if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(INT32_MAX)) return false;
    return IsUTF8Buffer(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size())) == 1;
}

std::string CQX_TOOL::MapCodePrefix(std::string_view code) {
    if (code.empty() || code[0] < '0' || code[0] > '3') return std::string(code);
    const char* prefix = code.size() >= 2 ? CodePrefix(code[0], code[1]) : nullptr;
    if (prefix == nullptr) return std::string();
    // "000001" gives "ZA" and "0001", so "ZA0001"; a code shorter than four characters is appended
    // whole, "00" giving "ZA00".
    const size_t tail = code.size() < 4 ? code.size() : 4;
    return std::string(prefix) + std::string(code.substr(code.size() - tail));
}
