#pragma once
// Small plain functions the feed decoder and the converter share: number
// slots, digit groups, texts, packed digit codes, dates and the category
// table. Failures are results; nothing is thrown or logged.
#include <cstdint>
#include <string>
#include <string_view>

// The byte rotated left (direction 0) or right (direction 1) by `count`
// bits; a count outside 1 to 7 or another direction leaves it unchanged.
uint8_t RotateByte(uint8_t value, int direction, int count);
// RotateByte over `length` bytes from `source` into `destination`.
void RotateBytes(const uint8_t* source, uint8_t* destination, int length, int direction, int count);

// NOTE: inline: the converter reads every number field of every record
// through them.
namespace slot_text {
// n characters of a slot as a number: digits, the first may be a sign.
inline bool Digits(const char* text, int n, int64_t* value) {
    int64_t result = 0;
    bool negative = false;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (i == 0 && n > 1 && (c == '-' || c == '+')) {
            negative = c == '-';
            continue;
        }
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    *value = negative ? -result : result;
    return true;
}
}  // namespace slot_text

// A number slot of a length digit n ('1' to '9') and n characters: digits,
// the first of them may be a sign. 1 with the value, -1 when the slot is not
// one.
inline int ParseSlotInt(const char* slot, int64_t* value) {
    if (slot == nullptr || slot[0] < '1' || slot[0] > '9') return -1;
    const int n = slot[0] - '0';
    // NOTE: a slot shorter than its length digit says ends in a zero, which
    // Digits refuses as it would any other character that is not a digit.
    return slot_text::Digits(slot + 1, n, value) ? 1 : -1;
}

// A number slot whose first character is a length digit '1' to '6', or a
// magnitude '7', '8' or '9' before six digits that are then multiplied by
// 100, 10,000 or 1,000,000. 1 with the value, -1 when the slot is not one.
inline int ParseSlotScaled(const char* slot, int64_t* value) {
    if (slot == nullptr || slot[0] < '1' || slot[0] > '9') return -1;
    const int lead = slot[0] - '0';
    const int digits = lead <= 6 ? lead : 6;
    int64_t number;
    if (!slot_text::Digits(slot + 1, digits, &number)) return -1;
    static constexpr int64_t kScale[] = {100, 10000, 1000000};
    *value = lead <= 6 ? number : number * kScale[lead - 7];
    return 1;
}
// The decimal value of `length` characters at `position`, which advances by
// `length`; reading stops at the first character that is not a digit.
int ParseDigits(std::string_view text, int16_t* position, int length);

// Removes leading blanks and tabs, turns tabs into blanks, upper-cases ASCII
// letters (stepping over GBK characters) and ends the text at its first zero
// or carriage return, within `length` bytes.
void UpperTrimText(char* text, int length);

constexpr int kMaxSplitFields = 20;
constexpr int kMaxSplitFieldLength = 19;
struct ConverterFields {
    char field[kMaxSplitFields][kMaxSplitFieldLength + 1] = {};
    int count = 0;
};
// Splits at blanks, tabs and commas (empty pieces are skipped). The number
// of fields, or 0 when a field is too long or there are more than 20.
int SplitFields(std::string_view text, ConverterFields* fields);

// The packed texts of the Hong Kong records: two characters per byte, high
// nibble first; a zero nibble ends the text at the end of its byte.
std::string DecodePackedDigits(const uint8_t* bytes, int length);
std::string DecodePackedSigns(const uint8_t* bytes, int length);
// One nibble of the sign code; a zero nibble is a blank.
char NibbleSign(int nibble);

// A name from the wire that becomes a file or folder name: letters, digits,
// '_', '-' and '.', never "..". Anything else could leave its folder.
bool IsPlainFileName(std::string_view name);

// An eight-digit date text YYYYMMDD: the year above 1800 and a calendar date.
bool IsValidDate(std::string_view text, int* year, int* month, int* day);

// The category table: entries of kCategoryEntrySize bytes kept sorted by
// their first `keyLength` characters, compared without regard to case.
constexpr int kCategoryEntrySize = 36;
// Operation '0' deletes the entry of the key, '1' and '2' insert or replace
// it. True when the table changed. An insert into a full table changes nothing.
bool UpdateCategoryTable(uint8_t* table, int capacity, const uint8_t* entry, int keyLength, int* count,
                         char operation);

// The main window the converter reports to, an opaque handle of the upper layer.
void SetConverMainWnd(void* mainWindow);
void* GetConverMainWnd();
// Frees a text or array that a converter getter returned.
void ConverFree(void* block);
