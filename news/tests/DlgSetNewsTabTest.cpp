// The news settings' import of a .ntpt text: what the export wrote comes
// back, and the counts a file declares never take more than its text holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "news/DlgSetNewsTab.h"
#include "pages/NewsSettingsText.h"

namespace {

// One template of each kind: kind 0 carries a big category with a selected and an unselected
// sub-category, kind 1 carries only text. The big category and its first sub-category share the
// letter 'A', so the levels must be kept apart.
std::vector<tag_news_template> TwoTemplates() {
    tag_news_template categories;
    categories.m_nKind = 0;
    categories.m_strName = "财经要闻";
    tagBigNewsCategory big;
    big.m_cId = 'A';
    big.m_nSelected = 1;
    big.m_strName = "财经要闻";
    big.m_aSub = {{'A', 1, "分类别一"}, {'B', 0, "分类别二"}};
    categories.m_aBig = {big};
    tag_news_template keywords;
    keywords.m_nKind = 1;
    keywords.m_strName = "黄金关注";
    keywords.m_strText = "黄金/白银/";
    return {categories, keywords};
}

TEST(DlgSetNewsTab, AnExportedTextImportsAsTheSameTemplates) {
    CTree node;
    const std::vector<tag_news_template> templates = TwoTemplates();
    // The whole vectors are compared, so the order of the templates counts as well as their
    // content.
    EXPECT_EQ(CDlgSetNewsTab::ImportedTemplates(NewsSettingsText(node, templates)), templates);
}

TEST(DlgSetNewsTab, AnImportTakesNoMoreThanItsTextHolds) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a count far past the text", "40|/0/0/999999|1+k/+n+0|/"},
        {"a big-category count past the text", "40|/0/0/1|0++n+888888|a+65+1+0|/"},
        {"no header", "garbage"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::vector<tag_news_template> read = CDlgSetNewsTab::ImportedTemplates(c.text);
        // The bound is one template for each byte of text: the first case, 25 bytes long, may give
        // 25 at most, whatever number it declares. For the empty text the bound is 0, so nothing
        // may come back.
        EXPECT_LE(read.size(), c.text.size()) << c.name;
        for (const tag_news_template& each : read) EXPECT_LE(each.m_aBig.size(), c.text.size()) << c.name;
    }
}

}  // namespace
