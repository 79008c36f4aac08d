/*
 * Checks the text form of a node's news settings, written by NewsSettingsText and read back by
 * ResumeNewsInfo, and the template file that holds that text. The reader takes a position by
 * reference and moves it past what it consumed, so the text can stand in the middle of a longer
 * one. The tests go from a node to text and into a fresh node, then compare the two. Damaged texts
 * are checked only for staying within bounds. SaveNewsCategory has to refuse names that contain a
 * separator.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <optional>
#include <string>
#include <vector>

#include "pages/ChildFrame.h"
#include "pages/NewsSettingsText.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

// After the leading number come the code, its parameter, the decimals and the template count. The
// number 11 equals the characters from the first bar to the end, and with its own two digits that
// gives the final position of 13.
TEST(NewsSettingsText, ANodeWithoutTemplatesWritesItsCodeValuesAndAnEmptyList) {
    CTree node;
    std::strcpy(node.m_szCode, "AU");
    node.m_nCodeParam = 3;
    node.m_nDecimal = 2;
    EXPECT_EQ(NewsSettingsText(node, {}), "11|AU/3/2/0|/");
    CTree read;
    // Two templates are put in beforehand to show that reading replaces the list and does not add
    // to it.
    read.m_NewsTemplate.resize(2);
    size_t position = 0;
    EXPECT_TRUE(ResumeNewsInfo(read, "11|AU/3/2/0|/", position));
    EXPECT_EQ(position, 13u);
    EXPECT_STREQ(read.m_szCode, "AU");
    EXPECT_EQ(read.m_nDecimal, 2);
    EXPECT_TRUE(read.m_NewsTemplate.empty());
}

// A category is written as its trimmed name, its letter as a number, its selected flag and, for a
// main category, the count of its sub-categories: "财经+65+1+2". The letter 0xB0 lies outside ASCII
// and must come back as the same char even where char is signed.
TEST(NewsSettingsText, TemplatesAndCategoriesReadBackAndThePositionLandsAfterTheText) {
    CTree node;
    tag_news_template news{2, "金/银", "贵金属", {{'A', 1, "  财经 ", {{'B', 1, " 宏观"}, {static_cast<char>(0xB0), 0, "x"}}}}};
    const std::string text = NewsSettingsText(node, {news});
    EXPECT_NE(text.find("财经+65+1+2|宏观+66+1+"), std::string::npos);
    // Text on both sides proves that reading starts at the position given and stops exactly before
    // what follows.
    const std::string around = "xx" + text + "NEXT/";
    CTree read;
    size_t position = 2;
    ASSERT_TRUE(ResumeNewsInfo(read, around, position));
    EXPECT_EQ(around.substr(position), "NEXT/");
    ASSERT_EQ(read.m_NewsTemplate.size(), 1u);
    const tag_news_template& back = read.m_NewsTemplate[0];
    EXPECT_EQ(back.m_nKind, 2);
    EXPECT_EQ(back.m_strText, "金/银");
    EXPECT_EQ(back.m_strName, "贵金属");
    ASSERT_EQ(back.m_aBig.size(), 1u);
    EXPECT_EQ(back.m_aBig[0].m_strName, "财经");
    EXPECT_EQ(back.m_aBig[0].m_cId, 'A');
    ASSERT_EQ(back.m_aBig[0].m_aSub.size(), 2u);
    EXPECT_EQ(back.m_aBig[0].m_aSub[1].m_cId, static_cast<char>(0xB0));
}

// The return value is left unchecked, since a damaged text may or may not be accepted. What counts
// is that the position never passes the end and that a stated count such as 9999 does not size the
// template list.
TEST(NewsSettingsText, ACutOrOverstatedTextStaysWithinItsBounds) {
    const char* texts[] = {"", "5", "99|AU/1/2/9999|", "40|AU/1/2/1|1+t+n+5000|a+65+1+", "3|A"};
    for (const char* text : texts) {
        CTree node;
        size_t position = 0;
        ResumeNewsInfo(node, text, position);
        EXPECT_LE(position, std::strlen(text)) << text;
        EXPECT_LE(node.m_NewsTemplate.size(), std::strlen(text)) << text;
    }
}

// Separators are refused by field: the slash in the template text "金/银" is accepted, while a slash
// in the code is not. A refused save returns 0 and must leave no file behind.
TEST(NewsTemplateFile, AnExportReadsBackAsWrittenAndATextWithASeparatorIsRefused) {
    platform::ScopedInstallFolder install;
    const tag_news_template news{2, "金/银", "贵金属", {{'A', 1, " 财经 ", {{'B', 1, "宏观"}}}}};
    // Changes one field in a copy of the good template, so each refusal has a single cause.
    auto with = [&](auto change) {
        tag_news_template changed = news;
        change(changed);
        return std::vector<tag_news_template>{changed};
    };
    struct Case {
        const char* what;
        std::string code;
        std::vector<tag_news_template> templates;
        std::string path;
        int result;
    };
    const Case cases[] = {
        {"a template with categories", "AU", {news}, "gold.ntpt", 1},
        {"no templates", "AU", {}, "none.ntpt", 1},
        {"no path", "AU", {news}, "", 0},
        {"no such folder", "AU", {news}, "nowhere\\gold.ntpt", 0},
        {"a slash in the code", "A/U", {news}, "code.ntpt", 0},
        {"a plus in the text", "AU", with([](auto& t) { t.m_strText = "a+b"; }), "text.ntpt", 0},
        {"a bar in the name", "AU", with([](auto& t) { t.m_strName = "a|b"; }), "name.ntpt", 0},
        {"a bar in a category", "AU", with([](auto& t) { t.m_aBig[0].m_strName = "x|"; }), "big.ntpt", 0},
        {"a plus in a sub-category", "AU", with([](auto& t) { t.m_aBig[0].m_aSub[0].m_strName = "+"; }), "sub.ntpt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTree node;
        std::strncpy(node.m_szCode, c.code.c_str(), sizeof node.m_szCode - 1);
        node.m_nCodeParam = 7;
        node.m_nDecimal = 3;
        ASSERT_EQ(CChildFrame::SaveNewsCategory(node, c.templates, c.path), c.result);
        const std::optional<std::string> file = c.path.empty() ? std::nullopt : platform::ReadWholeFile(c.path);
        if (c.result == 0) {
            EXPECT_FALSE(file.has_value()) << "nothing written";
            continue;
        }
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(*file, NewsSettingsText(node, c.templates)) << "the text alone, nothing after it";
        CTree read;
        size_t position = 0;
        ASSERT_TRUE(ResumeNewsInfo(read, *file, position));
        EXPECT_EQ(position, file->size());
        EXPECT_STREQ(read.m_szCode, "AU");
        EXPECT_EQ(read.m_nCodeParam, 7);
        EXPECT_EQ(read.m_nDecimal, 3);
        // The category was saved as " 财经 " with blanks around it, so the expected copy gets the
        // trimmed name before the comparison. Every category in the accepted cases must carry this
        // name.
        std::vector<tag_news_template> expected = c.templates;
        for (tag_news_template& each : expected)
            for (tagBigNewsCategory& big : each.m_aBig) big.m_strName = "财经";
        EXPECT_EQ(read.m_NewsTemplate, expected) << "categories come back trimmed";
    }
}
