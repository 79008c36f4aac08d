/*
 * Decodes and checks the small pieces of feed data: rotated bytes, digit groups, packed nibbles,
 * names, dates and the sorted category table. The functions work on the caller's buffers and
 * report bad input through their results. Apart from the main window handle they keep no state
 * between calls.
 */
#include "feed/ConverterUtilities.h"

#include <atomic>
#include <cstring>

#include "platform/Text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

uint8_t RotateByte(uint8_t value, int direction, int count) {
    // A count of 0 or 8 has nothing to rotate, and the limit keeps both shifts below within 1 to
    // 7.
    if (count < 1 || count > 7) return value;
    if (direction == 0) return static_cast<uint8_t>((value << count) | (value >> (8 - count)));
    if (direction == 1) return static_cast<uint8_t>((value >> count) | (value << (8 - count)));
    return value;
}

void RotateBytes(const uint8_t* source, uint8_t* destination, int length, int direction, int count) {
    // NOTE: one left rotation for the whole run, so that the loop has no branch.
    int left = 0;
    // A right rotation by n equals a left one by 8 - n: right by 3 becomes left by 5. Left stays 0
    // for arguments that RotateByte would ignore, and the bytes are then just copied.
    if (count >= 1 && count <= 7 && (direction == 0 || direction == 1)) left = direction == 0 ? count : 8 - count;
    if (left == 0) {
        // memmove, because source and destination may be the same buffer or overlap.
        if (length > 0) std::memmove(destination, source, static_cast<size_t>(length));
        return;
    }
    for (int i = 0; i < length; ++i)
        destination[i] = static_cast<uint8_t>((source[i] << left) | (source[i] >> (8 - left)));
}

// Text "12x4" with length 4 gives 12, and the position still moves on by 4, so the fields after a
// bad one keep their places. The end of the text stops the reading in the same way.
int ParseDigits(std::string_view text, int16_t* position, int length) {
    int value = 0;
    for (int i = 0; i < length; ++i) {
        const size_t at = static_cast<size_t>(*position) + i;
        if (at >= text.size() || !IsDigit(text[at])) break;
        value = value * 10 + (text[at] - '0');
    }
    *position = static_cast<int16_t>(*position + length);
    return value;
}

void UpperTrimText(char* text, int length) {
    int end = 0;
    while (end < length && text[end] != '\0' && text[end] != '\r') ++end;
    int start = 0;
    while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
    const int kept = end - start;
    std::memmove(text, text + start, kept);
    // A text that fills all `length` bytes gets no terminator, so the caller must not rely on one.
    if (kept < length) text[kept] = '\0';
    for (int i = 0; i < kept; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The second byte of a GBK character can have the value of a lower-case letter;
        // upper-casing it would turn the character into another one. A lead byte at the very end
        // has no partner to step over.
        if (platform::IsGbkLeadByte(c) && i + 1 < kept) {
            ++i;
        } else if (c == '\t') {
            text[i] = ' ';
        } else if (c >= 'a' && c <= 'z') {
            text[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
}

int SplitFields(std::string_view text, ConverterFields* fields) {
    *fields = ConverterFields{};
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(" \t,", at);
        const size_t pieceEnd = end == std::string_view::npos ? text.size() : end;
        const size_t length = pieceEnd - at;
        if (length > 0) {
            // One oversized piece or a 21st field drops the whole result, never just the surplus.
            // At 19 characters the zeroed 20-byte field still ends in a terminator.
            if (length > static_cast<size_t>(kMaxSplitFieldLength) || fields->count == kMaxSplitFields) {
                *fields = ConverterFields{};
                return 0;
            }
            std::memcpy(fields->field[fields->count++], text.data() + at, length);
        }
        at = pieceEnd + 1;
    }
    return fields->count;
}

namespace {

// Shared walk of both packed codes: `character` gives the text of a nibble,
// false when the text ends empty.
template <typename NibbleText>
std::string DecodePacked(const uint8_t* bytes, int length, NibbleText character) {
    // The escape flag outlives a byte: as packed digits, 0x1F 0x20 gives '1', then the escape,
    // then 2 as 'Y', and the last zero nibble ends the text as "1Y".
    std::string text;
    bool escaped = false;
    for (int i = 0; i < length; ++i) {
        // A zero nibble gives no character; the text ends with its byte.
        bool ended = false;
        for (const int nibble : {bytes[i] >> 4, bytes[i] & 0x0F}) {
            // The other nibble of this byte is still decoded, so 0x05 gives "5" and then ends. A
            // zero right after an escape goes to `character` instead, which refuses it, and the
            // whole text comes back empty.
            if (nibble == 0 && !escaped) {
                ended = true;
                continue;
            }
            if (!character(nibble, &escaped, &text)) return {};
        }
        if (ended) break;
    }
    return text;
}

}  // namespace

std::string DecodePackedDigits(const uint8_t* bytes, int length) {
    static constexpr char kEscaped[] = {'P', 'Y', 'D', 'X', 'U', 'M'};
    return DecodePacked(bytes, length, [](int nibble, bool* escaped, std::string* text) {
        if (*escaped) {
            if (nibble < 1 || nibble > 6) return false;
            text->push_back(kEscaped[nibble - 1]);
            *escaped = false;
            return true;
        }
        switch (nibble) {
        case 10: text->push_back('0'); break;
        case 11: text->push_back(' '); break;
        case 12: text->push_back(':'); break;
        case 13: text->push_back('.'); break;
        case 14: text->push_back('K'); break;
        case 15: *escaped = true; break;
        default: text->push_back(static_cast<char>('0' + nibble)); break;
        }
        return true;
    });
}

char NibbleSign(int nibble) {
    static constexpr char kSigns[] = {' ', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', ' ', '+', '-', '*', 'S'};
    return kSigns[nibble & 0x0F];
}

std::string DecodePackedSigns(const uint8_t* bytes, int length) {
    return DecodePacked(bytes, length, [](int nibble, bool*, std::string* text) {
        text->push_back(NibbleSign(nibble));
        return true;
    });
}

bool IsPlainFileName(std::string_view name) {
    // The dot is allowed below for extensions, so ".." needs its own test.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

bool IsValidDate(std::string_view text, int* year, int* month, int* day) {
    // A longer text is accepted, and only its first 8 characters count. Without 8 digits the
    // outputs stay untouched; with them they are filled even when the date is then refused.
    if (text.size() < 8) return false;
    for (int i = 0; i < 8; ++i)
        if (!IsDigit(text[i])) return false;
    int16_t at = 0;
    *year = ParseDigits(text, &at, 4);
    *month = ParseDigits(text, &at, 2);
    *day = ParseDigits(text, &at, 2);
    // The month must be checked before it indexes kDays.
    if (*year <= 1800 || *month < 1 || *month > 12 || *day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year through the 400 rule and 1900 is not, so 20000229 passes and 19000229
    // fails.
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    const int last = *month == 2 && leap ? 29 : kDays[*month - 1];
    return *day <= last;
}

namespace {

// Compares all keyLength bytes, including those behind a zero, so keys must be padded alike. Bytes
// are unsigned, which places GBK characters after ASCII.
int CompareKeys(const uint8_t* a, const uint8_t* b, int keyLength) {
    for (int i = 0; i < keyLength; ++i) {
        int x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x -= 'a' - 'A';
        if (y >= 'a' && y <= 'z') y -= 'a' - 'A';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool UpdateCategoryTable(uint8_t* table, int capacity, const uint8_t* entry, int keyLength, int* count,
                         char operation) {
    if (keyLength < 1 || keyLength > kCategoryEntrySize || *count < 0 || *count > capacity) return false;
    auto at = [table](int index) { return table + static_cast<size_t>(index) * kCategoryEntrySize; };
    if (operation == '0') {
        for (int i = 0; i < *count; ++i) {
            if (CompareKeys(at(i), entry, keyLength) != 0) continue;
            // Closes the gap: deleting index 1 of 5 entries moves the 3 behind it.
            std::memmove(at(i), at(i + 1), static_cast<size_t>(*count - i - 1) * kCategoryEntrySize);
            --*count;
            return true;
        }
        return false;
    }
    if (operation != '1' && operation != '2') return false;
    int i = 0;
    while (i < *count && CompareKeys(at(i), entry, keyLength) < 0) ++i;
    // The scan stopped at the first key that is not smaller, which finds an equal key or the
    // insertion place only while the table is sorted. A match is overwritten whole for '1' as well
    // as '2', even in a full table.
    if (i < *count && CompareKeys(at(i), entry, keyLength) == 0) {
        std::memcpy(at(i), entry, kCategoryEntrySize);
        return true;
    }
    if (*count == capacity) return false;
    std::memmove(at(i + 1), at(i), static_cast<size_t>(*count - i) * kCategoryEntrySize);
    std::memcpy(at(i), entry, kCategoryEntrySize);
    ++*count;
    return true;
}

namespace {
std::atomic<void*> converterMainWindow{nullptr};
}

void SetConverMainWnd(void* mainWindow) { converterMainWindow = mainWindow; }
void* GetConverMainWnd() { return converterMainWindow; }
// The block must come from new char[]; null is allowed.
void ConverFree(void* block) { delete[] static_cast<char*>(block); }
