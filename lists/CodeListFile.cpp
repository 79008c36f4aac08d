/*
 * Turns a code list into lines of text under a marker line, and splits such text back into codes.
 */
#include "lists/CodeListFile.h"

#include "lists/TitleSetFile.h"

std::string EncodeCodeListFile(const std::vector<std::string>& codes) {
    std::vector<std::string> lines{kCodeListMarker};
    lines.insert(lines.end(), codes.begin(), codes.end());
    return JoinTextFileLines(lines);
}

CodeListFileContent DecodeCodeListFile(std::string_view bytes) {
    std::vector<std::string> lines = TextFileLines(bytes);
    CodeListFileContent content;
    // The step past the first line below needs at least one line.
    if (lines.empty()) return content;
    content.hasMarker = lines.front() == kCodeListMarker;
    content.codes.assign(lines.begin() + 1, lines.end());
    return content;
}
