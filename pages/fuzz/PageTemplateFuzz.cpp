// libFuzzer target of the page template reader: any bytes are refused or
// read into a tree whose saved image reads back to the same image; the
// text form is refused or read without reading past its text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pages/PageTemplate.h"
#include "pages/TextTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    TptReadContext context;
    context.knownCode = [](std::string_view) { return true; };
    context.newsTypes = [] { return std::optional<std::string>("[A,a]\nAB,b,\n"); };
    // The text form is read, never written: it is refused or read whole.
    TextPageTail tail;
    (void)RestoreTextTemplate(image, context, &tail);
    for (const int version : {10, 11, 12}) {
        std::unique_ptr<CTree> root = RestorePageContent(image, version, context);
        if (!root) continue;
        std::optional<std::string> saved = SavePageTemplate(*root, {});
        if (!saved) continue;
        // A news template without a selected category settles on the second save.
        std::unique_ptr<CTree> again = RestorePageContent(*saved, 12, context);
        if (!again) std::abort();
        saved = SavePageTemplate(*again, {});
        std::unique_ptr<CTree> third = saved ? RestorePageContent(*saved, 12, context) : nullptr;
        if (!third || SavePageTemplate(*third, {}) != saved) std::abort();
    }
    return 0;
}
