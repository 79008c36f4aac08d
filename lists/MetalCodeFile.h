#pragma once
// The metals and oil grids' code files (MetalCode.txt, OilCode.txt in the
// install folder): one entry per line, "kind,code,label," where only the
// fields a comma ends count; kind "0" is a heading row. Read, never written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MetalEntry {
    bool label = false;  // a heading row, not an instrument
    std::string code;
    std::string text;  // the heading of a label row
};

// The entry's fields; nullopt when a needed field has no comma after it.
std::optional<MetalEntry> ParseMetalEntry(std::string_view entry);
// The entries of a code file: ';' lines are comments; an empty line ends
// the file when `emptyLineEnds`, else it is skipped.
std::vector<std::string> ReadMetalCodeLines(std::string_view bytes, bool emptyLineEnds);
