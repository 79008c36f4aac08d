/*
 * Converts comma-terminated setup values into instrument pointers or category letters, and
 * instruments back into code texts. FindCodeInfo decides which codes survive, so the results hold
 * no null pointers.
 */
#include "app/TickerCodes.h"

#include <algorithm>

#include "market/AllCodeInfo.h"
#include "market/CodeText.h"
#include "market/GB_ControlData.h"

namespace {
const char* const kDefaultTickerCodes[] = {"000001", "ZZ9001", "000300"};
}

std::vector<tagALL_CODE_INFO*> KnownTickerCodes(const std::vector<std::string>& codes) {
    std::vector<tagALL_CODE_INFO*> known;
    for (const std::string& code : codes) {
        if (code.empty()) continue;
        // Unknown codes are dropped silently, while order and duplicates are kept.
        if (tagALL_CODE_INFO* info = FindCodeInfo(code)) known.push_back(info);
    }
    return known;
}

std::vector<tagALL_CODE_INFO*> TickerCodesFromList(std::string_view list) {
    return KnownTickerCodes(SplitCommaTerminated(list));
}

void TopUpTickerCodes(std::vector<tagALL_CODE_INFO*>& codes) {
    for (const char* code : kDefaultTickerCodes) {
        // The size is tested before each default: a list holding only "000300" gains "000001" and
        // "ZZ9001" and stops at three. A longer list comes back unchanged, since nothing is cut
        // here.
        if (static_cast<int>(codes.size()) >= kTickerPaneCount) return;
        tagALL_CODE_INFO* info = FindCodeInfo(code);
        if (!info || std::find(codes.begin(), codes.end(), info) != codes.end()) continue;
        codes.push_back(info);
    }
}

std::vector<std::string> TickerCodeTexts(const std::vector<tagALL_CODE_INFO*>& codes) {
    std::vector<std::string> texts;
    for (const tagALL_CODE_INFO* info : codes) texts.push_back(CodeKey(FieldText(info->m_szCode, sizeof info->m_szCode)));
    return texts;
}

std::vector<char> NewsTypeLettersFromList(std::string_view list) {
    std::vector<char> letters;
    for (const std::string& item : SplitCommaTerminated(list))
        if (!item.empty()) letters.push_back(item[0]);
    return letters;
}
