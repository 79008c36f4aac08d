/*
 * Walks GBK text one character at a time and looks each two-byte code up in a table of full-width
 * forms, writing one ASCII byte on a match and the original pair otherwise. The table is built on
 * the first call and shared by later ones.
 */
#include "common/HalfWidth.h"

#include <cstdint>
#include <unordered_map>

#include "platform/Text.h"

namespace {
uint16_t PairKey(unsigned char lead, unsigned char trail) { return static_cast<uint16_t>(lead << 8 | trail); }

// GBK code of each full-width form -> its ASCII character, built from the
// code page itself so the table cannot drift from it.
const std::unordered_map<uint16_t, char>& HalfWidthForms() {
    static const std::unordered_map<uint16_t, char> forms = [] {
        std::unordered_map<uint16_t, char> table;
        auto add = [&table](char16_t wide, char ascii) {
            const std::string gbk = platform::Utf16ToGbk(std::u16string(1, wide));
            // A character that does not convert to exactly two bytes gets no entry.
            if (gbk.size() == 2)
                table[PairKey(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1]))] = ascii;
        };
        // The two ranges run in parallel: 0xFF21 gives 0x20 + 0x21 = 0x41, "A".
        for (char16_t wide = 0xFF01; wide <= 0xFF5E; ++wide) add(wide, static_cast<char>(wide - 0xFF01 + 0x21));
        add(0x3000, ' ');
        return table;
    }();
    return forms;
}
}  // namespace

std::string ToHalfWidth(std::string_view gbk) {
    const auto& forms = HalfWidthForms();
    std::string result;
    result.reserve(gbk.size());
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        // A lead byte that ends the text has no trail byte to read, so it is copied alone.
        if (!platform::IsGbkLeadByte(lead) || i + 1 >= gbk.size()) {
            result.push_back(gbk[i]);
            continue;
        }
        const auto trail = static_cast<unsigned char>(gbk[i + 1]);
        auto form = forms.find(PairKey(lead, trail));
        if (form != forms.end()) {
            result.push_back(form->second);
        } else {
            result.push_back(gbk[i]);
            result.push_back(gbk[i + 1]);
        }
        // Steps over the trail byte, which could otherwise be taken for a character of its own.
        ++i;
    }
    return result;
}
