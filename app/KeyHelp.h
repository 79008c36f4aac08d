#pragma once
// The key-help document: every key of the main window's accelerators and of
// the chart in either shortcut set with what it does, read from the tables
// the program runs, so the document cannot drift from the keys.
#include <string>
#include <vector>

struct KeyHelpLine {
    std::string key;     // GBK, e.g. "Ctrl+P"
    std::string action;  // GBK
};
struct KeyHelpSection {
    std::string title;  // GBK
    std::vector<KeyHelpLine> lines;
};

// The document's name in the install folder, as the help commands open it.
inline constexpr const char* kKeyHelpDocument = ".\\行情分析软件快捷键一览.pdf";

std::vector<KeyHelpSection> KeyHelpSections();
// The sections as a PDF at the program path; false when it could not be written.
bool WriteKeyHelpDocument(const std::string& programPath);
