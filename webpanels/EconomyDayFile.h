#pragma once
// The economic calendar's day files ECONOMY\<yyyymmdd>.<ext>, one per day
// and section: 80-byte blocks in the stored text form, joined into one text
// of "|"- and CR-ended fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kEconomySections = 5;
// Of a day file only this many bytes are shown.
inline constexpr int kDayFileShownBytes = 9999;

struct EconomySection {
    const char* extension;
    uint32_t captionString;
    uint32_t command;
    uint32_t upBitmap;
    uint32_t downBitmap;
    int buttonX;
};

// Section 1..5; null for any other number.
const EconomySection* SectionOf(int section);
// The section's extension; empty for any other number.
std::string GetSectionExt(int section);
// "ECONOMY\<date>.<ext>" under the install folder, for the program's paths.
std::string DayFileName(const std::string& date, int section);

// The text of a day file's bytes: each 80-byte block read back from its
// stored form, zero bytes turned into blanks. Only the first 9,999 bytes.
std::string DayTextOf(std::string_view fileBytes);
// The text of the day file, or nothing when it does not open or the date
// is not 8 digits.
std::optional<std::string> ReadDayText(const std::string& date, int section);
// The day file's path under the install folder, for 8 digits and a known
// section only.
std::optional<std::string> DayFilePath(const std::string& date, int section);

// Reads fields from the start of a day text.
class EconomyFieldReader {
public:
    explicit EconomyFieldReader(std::string_view text) : m_text(text) {}
    // Kinds 1 and 2 end at "|", kinds 0 and 3 at CR. Without a separator the
    // field is empty and the position stays; more than 80 characters before
    // it give " " and move 80 on.
    std::string ReadField(int kind);
    size_t Position() const { return m_pos; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// One row: section 1 gives the previous value, the forecast and the text;
// the other sections the text alone. A section-1 row whose first field came
// back as " " is empty and leaves its other fields unread.
struct EconomyRow {
    std::string previous;
    std::string forecast;
    std::string text;
};
EconomyRow ReadEconomyRow(EconomyFieldReader& reader, int section);
