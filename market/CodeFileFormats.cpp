/*
 * Parses the code book and the daylight table, and checks downloaded copies of these and of the
 * news categories. The two readers skip or stop at what they cannot use, while the checks return a
 * text naming the first problem and, for a bad line, its number. Each check has to walk its text
 * by the same line rules and limits as its reader, so a change to one side belongs in the other
 * too. Nothing is shared between calls; each works on the text passed in.
 */
#include "market/CodeFileFormats.h"

#include <cstdlib>

#include "common/TextLines.h"

namespace {

// Columns [first, first + count) of a line, shorter when the line is.
std::string Columns(std::string_view line, size_t first, size_t count) {
    // substr throws when the start lies past the end, hence the test; a count that runs over the
    // end is only shortened.
    return first < line.size() ? std::string(line.substr(first, count)) : std::string();
}

bool IsDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    // An empty text has no digit to fail on, so it is refused here.
    return !text.empty();
}

// "MMDD" with a month 1-12 and a day 1-31.
bool IsMonthDay(std::string_view text) {
    // The length is tested first because the lines below index four characters. The day is not
    // checked against its month: "0231" passes.
    if (text.size() != 4 || !IsDigits(text)) return false;
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    const int day = (text[2] - '0') * 10 + (text[3] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// No control byte but a tab: text, not binary.
bool IsTextLine(std::string_view line) {
    for (const char c : line) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the test below as
        // control bytes; the cast lets double-byte text through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t') return false;
        if (byte == 0x7F) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Indexes count from 0, the reported lines from 1.
std::string AtLine(size_t index) { return " (line " + std::to_string(index + 1) + ")"; }

}  // namespace

std::vector<CodeBookEntry> ReadCodeBookEntries(std::string_view text) {
    // Keeps at most 79999 bytes. A line cut here has lost its CR LF, so the loop below does not
    // return it as an entry.
    if (text.size() > kCodeBookBufferSize - 1) text = text.substr(0, kCodeBookBufferSize - 1);
    std::vector<CodeBookEntry> entries;
    size_t start = 0;
    // Only text that ends in CR LF counts as a line; whatever follows the last one is not read.
    for (size_t end = text.find("\r\n"); end != std::string_view::npos; end = text.find("\r\n", start)) {
        const std::string_view line = text.substr(start, end - start);
        start = end + 2;
        if (line.size() > kCodeBookLineLimit) break;
        if (line.empty() || line[0] == ';') continue;
        CodeBookEntry entry;
        entry.rawCode = Columns(line, 0, 4);
        entry.name = Columns(line, 5, 8);
        // The id takes three columns, the market number below all digits from the same column on:
        // "0015" gives id 1 and market 15. They agree when a non-digit follows the id.
        entry.id = std::atoi(Columns(line, 14, 3).c_str());
        entry.market = std::strtol(Columns(line, 14, std::string::npos).c_str(), nullptr, 10);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::map<char, std::string> ReadDaylightWindows(std::string_view text) {
    std::map<char, std::string> windows;
    for (const std::string& line : SplitLines(text)) {
        if (line.empty()) break;
        // The first comma must be the second character, so both "AB,..." and ",..." are skipped.
        if (line[0] == ';' || line.find(',') != 1) continue;
        // emplace does not overwrite, so the first window of a repeated letter wins.
        windows.emplace(line[0], line.substr(2));
    }
    return windows;
}

// Splits lines exactly as ReadCodeBookEntries does, but reports what that reader would cut off,
// stop at or take in unchecked.
std::string CodeBookProblem(std::string_view text) {
    if (text.size() > kCodeBookBufferSize - 1)
        return "larger than the " + std::to_string(kCodeBookBufferSize - 1) + " bytes the code book is read to";
    size_t start = 0, index = 0, entries = 0;
    for (size_t end = text.find("\r\n"); end != std::string_view::npos; end = text.find("\r\n", start), ++index) {
        const std::string_view line = text.substr(start, end - start);
        start = end + 2;
        // The reader stops at such a line, which would lose every exchange after it.
        if (line.size() > kCodeBookLineLimit) return "a line longer than " + std::to_string(kCodeBookLineLimit) + AtLine(index);
        if (line.empty() || line[0] == ';') continue;
        if (!IsTextLine(line)) return "a line that is not text" + AtLine(index);
        const std::string id = Columns(line, 14, 3);
        const int number = std::atoi(id.c_str());
        // The size test refuses a line that ends inside the id, such as "01"; "000" and "256" fail
        // the range, which is what the one-byte id field of the exchange records can hold above 0.
        if (id.size() != 3 || !IsDigits(id) || number < 1 || number > 255)
            return "no exchange id 001-255 in columns 15-17" + AtLine(index);
        // One of the two is enough: a blank code with a name passes.
        if (TrimBlanks(Columns(line, 0, 4)).empty() && TrimBlanks(Columns(line, 5, 8)).empty())
            return "an exchange with neither code nor name" + AtLine(index);
        ++entries;
    }
    // The reader would drop this rest without a word; blanks alone lose nothing and are allowed.
    if (start < text.size() && !TrimBlanks(text.substr(start)).empty()) return "a last line without its CR LF";
    return entries == 0 ? "no exchange" : "";
}

std::string DaylightTableProblem(std::string_view text) {
    if (text.size() > kDaylightTableLimit)
        return "larger than " + std::to_string(kDaylightTableLimit) + " bytes";
    size_t windows = 0, index = 0;
    const std::vector<std::string> lines = SplitLines(text);
    for (; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (line.empty()) break;
        if (line[0] == ';') {
            if (!IsTextLine(line)) return "a comment that is not text" + AtLine(index);
            continue;
        }
        // "A,0331-1027" has 11 characters: letter, comma, four digits, a dash at index 6 and four
        // digits. The size comes first, so the indexes and substr calls after it stay inside the
        // line.
        const bool sound = line.size() == 11 && line[0] >= 'A' && line[0] <= 'Z' && line[1] == ',' &&
                           IsMonthDay(line.substr(2, 4)) && line[6] == '-' && IsMonthDay(line.substr(7, 4));
        if (!sound) return "not a zone's window \"L,MMDD-MMDD\"" + AtLine(index);
        ++windows;
    }
    // Goes on from the empty line that ended the loop above. ReadDaylightWindows stops there, so a
    // window further down would be lost.
    for (; index < lines.size(); ++index)
        if (!TrimBlanks(lines[index]).empty()) return "lines after the empty line that ends the table" + AtLine(index);
    return windows == 0 ? "no zone's window" : "";
}

std::string NewsTypeProblem(std::string_view text) {
    if (text.size() > kNewsTypeFileLimit)
        return "larger than " + std::to_string(kNewsTypeFileLimit) + " bytes";
    size_t headers = 0;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = TrimBlanks(lines[index]);
        if (line.empty()) continue;
        if (!IsTextLine(line)) return "a line that is not text" + AtLine(index);
        if (line[0] == '[') {
            // The shortest header that passes is "[A ]": the bracket is searched from index 3, so
            // the name may be empty.
            const bool sound = line.size() >= 4 && line[1] >= 'A' && line[1] <= 'Z' && line[2] == ' ' &&
                               line.find(']', 3) != std::string_view::npos;
            if (!sound) return "not a category header \"[X name]\"" + AtLine(index);
            ++headers;
            continue;
        }
        const size_t first = line.find(',');
        const size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
        // The code is one or two characters long. A missing first comma is npos, which is greater
        // than 2 and fails as well; in "12,Metals," the commas are at 2 and 9.
        if (first == 0 || first > 2 || second == std::string_view::npos)
            return "not a sub-category \"code,name,\"" + AtLine(index);
    }
    return headers == 0 ? "no category" : "";
}
