/*
 * Turns newsType.dat into the two forms the dialogs need: a tree of big categories with unselected
 * sub-categories, and a flat map from code to name.
 */
#include "news/NewsTemplates.h"

#include <array>
#include <cstring>
#include <sstream>

#include "common/TextTrim.h"
#include "feed/NewsCategoryTables.h"
#include "news/NewsCategoryLists.h"
#include "platform/Files.h"

std::vector<tagBigNewsCategory> BuildFullCategoryList() {
    std::array<NEWS_TYPE_ENTRY, kNewsTypeTableRows> bigRows{};
    std::array<NEWS_TYPE_ENTRY, kNewsTypeTableRows> subRows{};
    int bigCount = 0;
    int subCount = 0;
    std::vector<tagBigNewsCategory> list;
    if (!LoadNewsTypes(bigRows.data(), &bigCount, subRows.data(), &subCount)) return list;
    for (int i = 0; i < bigCount; ++i) {
        tagBigNewsCategory big;
        big.m_cId = bigRows[static_cast<size_t>(i)].key;
        big.m_strName = NewsTypeName(bigRows[static_cast<size_t>(i)]);
        // The sub rows are not tied to one big category, so each big category gets its own full
        // copy of them; the 0 is the unselected mark.
        for (int k = 0; k < subCount; ++k)
            big.m_aSub.push_back({subRows[static_cast<size_t>(k)].key, 0, NewsTypeName(subRows[static_cast<size_t>(k)])});
        list.push_back(std::move(big));
    }
    return list;
}

std::map<std::string, std::string> NewsSubCategoryNames() {
    std::map<std::string, std::string> names;
    const std::optional<std::string> text = platform::ReadWholeFile("newsType.dat");
    if (!text) return names;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed(Trim(line, " \t\r\n"));
        if (trimmed.empty() || trimmed[0] == '[') continue;
        const size_t first = trimmed.find(',');
        const size_t second = first == std::string::npos ? std::string::npos : trimmed.find(',', first + 1);
        // Fewer than two commas means no complete name. In "Aa,Stocks," the commas are at 2 and 9,
        // so characters 3 to 8 become the name; a repeated code keeps its last name.
        if (second == std::string::npos) continue;
        names[trimmed.substr(0, first)] = trimmed.substr(first + 1, second - first - 1);
    }
    return names;
}
