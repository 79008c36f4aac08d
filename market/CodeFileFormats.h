#pragma once
// The text formats of the files the login keeps up to date (the code book,
// the daylight-saving table, the news categories) as the program reads them,
// and the checks a downloaded copy passes before it replaces the kept one.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The loader reads a code book this far and no further.
inline constexpr size_t kCodeBookBufferSize = 80000;
inline constexpr size_t kCodeBookLineLimit = 100;
inline constexpr size_t kDaylightTableLimit = 64 * 1024;
inline constexpr size_t kNewsTypeFileLimit = 256 * 1024;

// One exchange line of the code book: code (columns 0-3), name (5-12),
// exchange id (14-16), and the number the line's allowed-market test reads
// from column 14 on.
struct CodeBookEntry {
    std::string rawCode;
    std::string name;
    int id = 0;
    long market = 0;
};

// The exchange lines as the store loads them: lines end at CR LF, the text
// is read to the loader's buffer, a line longer than the limit ends the
// reading, empty lines and ";" comments are skipped.
std::vector<CodeBookEntry> ReadCodeBookEntries(std::string_view text);

// The daylight windows ("MMDD-MMDD") by zone letter, as the store reads
// them: up to the first empty line, ";" comments and lines without their
// comma second skipped.
std::map<char, std::string> ReadDaylightWindows(std::string_view text);

// Why a downloaded file would not read as its format; empty when it does.
// NOTE: stricter than the readers, which skip what they cannot use: a file
// that passes loads whole, with at least one entry.
std::string CodeBookProblem(std::string_view text);
std::string DaylightTableProblem(std::string_view text);
// The news categories: "[X name]" headers (X a capital letter), at least
// one, and "code,name," lines.
std::string NewsTypeProblem(std::string_view text);
