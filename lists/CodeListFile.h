#pragma once
// Code-list files (.lst): a marker line, then one instrument code a line
// (CR LF on disk).
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kCodeListMarker = "/*/*/*/*/*/*/*/*/*/*/*/*/*/*";

std::string EncodeCodeListFile(const std::vector<std::string>& codes);

struct CodeListFileContent {
    bool hasMarker = false;
    // The lines after the first, as read: the first line is never a code.
    std::vector<std::string> codes;
};
CodeListFileContent DecodeCodeListFile(std::string_view bytes);
