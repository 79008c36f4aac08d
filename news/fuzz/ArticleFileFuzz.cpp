// libFuzzer target over article files as the news servers send them: the
// first byte picks the wrapping budget, the rest is the file. A file taken
// as sound is within the bound and has only text, tabs and line ends in its
// lines, and the wrapped lines give back the text they were cut from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "news/NewsTitleRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int budget = data[0] % 90 - 5;
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    const ArticleVerdict verdict = CheckArticleFile(file);
    if (file.size() > kMaxArticleBytes && verdict != ArticleVerdict::TooLarge) std::abort();
    const std::vector<std::string> lines = ArticleLines(file);
    if (lines.size() != file.size() / kArticleLineBytes) std::abort();
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() >= kArticleLineBytes) std::abort();
        if (verdict == ArticleVerdict::Sound)
            for (size_t at = i == 0 ? 8 : 0; at < lines[i].size(); ++at)
                if (const auto byte = static_cast<unsigned char>(lines[i][at]);
                    byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n')
                    std::abort();
        text += WithoutTrailingBlanks(lines[i]);
    }
    if (verdict == ArticleVerdict::Sound && lines.empty()) std::abort();
    std::string joined;
    for (const std::string& line : WrapNewsText(text, budget)) {
        if (line.empty()) std::abort();
        joined += line;
    }
    if (budget > 0 && joined != text) std::abort();
    return 0;
}
