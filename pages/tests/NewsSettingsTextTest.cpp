#include <gtest/gtest.h>

#include <cstring>

#include "pages/NewsSettingsText.h"

TEST(NewsSettingsText, ANodeWithoutTemplatesWritesItsCodeValuesAndAnEmptyList) {
    CTree node;
    std::strcpy(node.m_szCode, "AU");
    node.m_nCodeParam = 3;
    node.m_nDecimal = 2;
    EXPECT_EQ(NewsSettingsText(node, {}), "11|AU/3/2/0|/");
    CTree read;
    read.m_NewsTemplate.resize(2);
    size_t position = 0;
    EXPECT_TRUE(ResumeNewsInfo(read, "11|AU/3/2/0|/", position));
    EXPECT_EQ(position, 13u);
    EXPECT_STREQ(read.m_szCode, "AU");
    EXPECT_EQ(read.m_nDecimal, 2);
    EXPECT_TRUE(read.m_NewsTemplate.empty());
}

TEST(NewsSettingsText, TemplatesAndCategoriesReadBackAndThePositionLandsAfterTheText) {
    CTree node;
    tag_news_template news{2, "金/银", "贵金属", {{'A', 1, "  财经 ", {{'B', 1, " 宏观"}, {static_cast<char>(0xB0), 0, "x"}}}}};
    const std::string text = NewsSettingsText(node, {news});
    EXPECT_NE(text.find("财经+65+1+2|宏观+66+1+"), std::string::npos);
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
