#pragma once
// Column-title sets and their .tit files: byte 0 the set's kind, then the
// chosen titles, one a line (CR LF on disk).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TITLE_SET_TYPE : uint8_t {
    TITLE_SET_QUOTE_LIST = 0,
    TITLE_SET_TICK_LIST = 1,
    TITLE_SET_QUOTE_BOARD = 2,
};
inline constexpr int kTitleSetTypeCount = 3;

// The titles a set of `type` may choose, in table order; empty for an
// unknown type.
std::vector<std::string> TitleSetTable(uint8_t type);

// The bytes of a .tit file.
std::string EncodeTitleFile(uint8_t type, const std::vector<std::string>& titles);

enum class TitleFileError { None, Damaged, BadFormat, WrongType };
struct TitleFileContent {
    TitleFileError error = TitleFileError::None;
    std::vector<std::string> titles;
};
// The titles of a .tit file read for a set of `expectedType`; on an error
// no titles.
TitleFileContent DecodeTitleFile(std::string_view bytes, uint8_t expectedType);
// What the user is told for an error; empty for None.
const char* TitleFileMessage(TitleFileError error);

// The lines of a text read in text mode: each without its CR LF (or LF),
// empty lines kept, a last line without a line end counted.
std::vector<std::string> TextFileLines(std::string_view text);
// `lines`, each followed by CR LF.
std::string JoinTextFileLines(const std::vector<std::string>& lines);
