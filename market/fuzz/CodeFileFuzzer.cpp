// libFuzzer target over the code files' formats: the first byte picks the
// code book, the daylight table or the news categories, the rest is the
// file. A file that passes its check reads as that file: a code book gives
// exchanges whose ids the store keeps (1-255), a daylight table gives one
// window a zone line, and nothing is read past the bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "market/CodeFileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: {
        const auto entries = ReadCodeBookEntries(file);
        if (!CodeBookProblem(file).empty()) break;
        if (entries.empty()) std::abort();
        for (const CodeBookEntry& entry : entries)
            if (entry.id < 1 || entry.id > 255 || entry.rawCode.size() > 4 || entry.name.size() > 8) std::abort();
        break;
    }
    case 1: {
        const auto windows = ReadDaylightWindows(file);
        if (!DaylightTableProblem(file).empty()) break;
        if (windows.empty()) std::abort();
        for (const auto& [zone, window] : windows)
            if (zone < 'A' || zone > 'Z' || window.size() != 9 || window[4] != '-') std::abort();
        break;
    }
    default:
        if (NewsTypeProblem(file).empty() && file.find('[') == std::string::npos) std::abort();
        break;
    }
    return 0;
}
