/*
 * Turns a date and section number into a day file's path, and the file's bytes into rows of text.
 * DayFilePath checks both inputs before a path is built. ReadDayText goes on to read the file and
 * convert it, while a caller that already holds the bytes can use DayTextOf directly.
 * EconomyFieldReader then moves one cursor forward through the text, so ReadEconomyRow must ask
 * for fields in their stored order.
 */
#include "webpanels/EconomyDayFile.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "webpanels/ScrambledBlocks.h"

namespace {

// Position decides the section number: section 3 is entry 2, EVE. Reordering would attach the
// wrong file, caption and command.
constexpr EconomySection kSections[kEconomySections] = {
    {"DEX", 61542, 61453, 383, 388, 101}, {"DYN", 61543, 61454, 384, 389, 162}, {"EVE", 61544, 61449, 385, 390, 223},
    {"FRS", 61545, 61455, 386, 391, 284}, {"ELE", 61546, 61456, 387, 392, 345},
};
constexpr size_t kBufferSize = 10000;
constexpr size_t kLongestField = 80;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

const EconomySection* SectionOf(int section) {
    if (section < 1 || section > kEconomySections) return nullptr;
    return &kSections[section - 1];
}

std::string GetSectionExt(int section) {
    const EconomySection* entry = SectionOf(section);
    return entry ? entry->extension : "";
}

std::string DayFileName(const std::string& date, int section) {
    return "ECONOMY\\" + date + "." + GetSectionExt(section);
}

std::string DayTextOf(std::string_view fileBytes) {
    // NOTE: 9,999 bytes make 125 blocks, which the 10,000-byte area holds.
    return UnscrambleBlocks(fileBytes.substr(0, std::min<size_t>(fileBytes.size(), kDayFileShownBytes)), kBufferSize);
}

std::optional<std::string> DayFilePath(const std::string& date, int section) {
    // NOTE: the date becomes part of a path: only 8 digits name a day file.
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Without this test an unknown section would give a name ending in a bare dot, as
    // GetSectionExt returns an empty extension.
    if (!SectionOf(section)) return std::nullopt;
    return platform::InstallPath(DayFileName(date, section)).string();
}

std::optional<std::string> ReadDayText(const std::string& date, int section) {
    const std::optional<std::string> path = DayFilePath(date, section);
    const std::optional<std::string> bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
    if (!bytes) return std::nullopt;
    return DayTextOf(*bytes);
}

std::string EconomyFieldReader::ReadField(int kind) {
    const char separator = kind == 1 || kind == 2 ? '|' : '\r';
    const size_t end = m_text.find(separator, m_pos);
    if (end == std::string_view::npos) return "";
    // Exactly 80 characters still pass. With the separator 200 away, two reads skip 80 each and
    // the third returns the last 40.
    if (end - m_pos > kLongestField) {
        m_pos += kLongestField;
        // A lone blank is unmistakable as the overlong mark, because trimming below turns an
        // all-blank field into an empty one.
        return " ";
    }
    std::string_view field = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    while (!field.empty() && IsWhite(field.back())) field.remove_suffix(1);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    return std::string(field);
}

EconomyRow ReadEconomyRow(EconomyFieldReader& reader, int section) {
    EconomyRow row;
    if (section != 1) {
        row.text = reader.ReadField(0);
        return row;
    }
    row.previous = reader.ReadField(1);
    if (row.previous == " ") return {};
    row.forecast = reader.ReadField(2);
    row.text = reader.ReadField(3);
    return row;
}
