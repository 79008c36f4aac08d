#include "lists/MetalCodeFile.h"

#include "common/CommaList.h"

namespace {

// NOTE: a line is read up to 1,023 characters; the rest of a longer line is
// dropped rather than read as an entry of its own.
constexpr size_t kLineLimit = 1023;

}  // namespace

std::optional<MetalEntry> ParseMetalEntry(std::string_view entry) {
    const std::vector<std::string> fields = SplitCommaTerminated(entry);
    if (fields.empty()) return std::nullopt;
    MetalEntry parsed;
    parsed.label = fields[0] == "0";
    if (fields.size() > 1) parsed.code = fields[1];
    if (parsed.label) {
        if (fields.size() > 2) parsed.text = fields[2];
        return parsed;
    }
    if (fields.size() < 2) return std::nullopt;
    return parsed;
}

std::vector<std::string> ReadMetalCodeLines(std::string_view bytes, bool emptyLineEnds) {
    std::vector<std::string> entries;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            if (emptyLineEnds) break;
            continue;
        }
        if (line.front() == ';') continue;
        entries.emplace_back(line.substr(0, kLineLimit));
    }
    return entries;
}
