/*
 * Turns a column-title set into the bytes of a .tit file and back. Encoding writes the kind as one
 * raw byte and then the joined lines. Decoding checks that byte before it splits the rest, so
 * lines are returned only for the expected kind. The titles read are not compared with the set's
 * table here, so a caller may get titles the table lacks.
 */
#include "lists/TitleSetFile.h"

#include "market/QuoteFieldTitles.h"

std::vector<std::string> TitleSetTable(uint8_t type) {
    switch (type) {
    case TITLE_SET_QUOTE_LIST: return TitleTexts(QuoteFieldTitle);
    case TITLE_SET_TICK_LIST: return TitleTexts(TickDetailTitle);
    case TITLE_SET_QUOTE_BOARD: return TitleTexts(DepthBoardTitle);
    default: return {};
    }
}

std::vector<std::string> TextFileLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // With no line feed left, `end` is npos and substr takes the whole rest; the break below
        // then ends the loop. "A\r\n\r\nB" gives "A", "" and "B", while "A\r\n" gives just "A".
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string JoinTextFileLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string EncodeTitleFile(uint8_t type, const std::vector<std::string>& titles) {
    return std::string(1, static_cast<char>(type)) + JoinTextFileLines(titles);
}

TitleFileContent DecodeTitleFile(std::string_view bytes, uint8_t expectedType) {
    if (bytes.empty()) return {TitleFileError::Damaged, {}};
    const auto type = static_cast<uint8_t>(bytes[0]);
    // The range test comes first, so byte 3 is BadFormat for any expected kind, and WrongType
    // means a known kind that belongs to another view.
    if (type >= kTitleSetTypeCount) return {TitleFileError::BadFormat, {}};
    if (type != expectedType) return {TitleFileError::WrongType, {}};
    return {TitleFileError::None, TextFileLines(bytes.substr(1))};
}

const char* TitleFileMessage(TitleFileError error) {
    switch (error) {
    case TitleFileError::Damaged: return "抬头文件损坏!";
    case TitleFileError::BadFormat: return "抬头格式不对!";
    case TitleFileError::WrongType: return "抬头文件类型和当前页面不符!";
    case TitleFileError::None: break;
    }
    return "";
}
