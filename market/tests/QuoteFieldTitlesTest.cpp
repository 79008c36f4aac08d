/*
 * Holds the quote title tables to three rules: the exact-text search inverts the id table, blanks
 * inside a title count, and the titles are GBK bytes that come back unchanged from UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "market/QuoteFieldTitles.h"
#include "platform/Text.h"

TEST(QuoteFieldTitles, EveryTitleLeadsBackToItsOwnFieldId) {
    // Two ids sharing a title would both be given the same id by the search, so one of them would
    // fail here: the loop also shows that the titles are unique.
    for (int id = 0; id < kQuoteFieldCount; ++id) EXPECT_EQ(FindQuoteFieldId(QuoteFieldTitle[id]), id) << id;
}

TEST(QuoteFieldTitles, TitleSearchMatchesOnlyTheExactText) {
    struct Case {
        const char* title;
        int id;
    };
    const Case cases[] = {
        {"最新价", FIELD_LATEST},
        {"最新价 来源", FIELD_LATEST_SOURCE},
        {"买  入 来源", FIELD_BUY_SOURCE},
        {"买 入 来源", -1},  // one blank fewer than the table
        {"最新价 ", -1},
        {"", -1},
        {"昨日结算", FIELD_PREVIOUS_SETTLEMENT},
    };
    for (const Case& c : cases) EXPECT_EQ(FindQuoteFieldId(c.title), c.id) << platform::GbkToUtf8(c.title);
}

TEST(QuoteFieldTitles, BlanksInsideTitlesAreKeptAsWritten) {
    EXPECT_EQ(std::string(BoardQuoteTitle[0]), std::string("卖") + "    " + "盘");
    EXPECT_EQ(std::string(BoardQuoteTitle[1]), std::string("买") + "    " + "盘");
    // In GBK the ending takes 5 bytes, one blank and two characters of 2 bytes each, so a first
    // match at size minus 5 puts it at the very end of the title.
    for (int id = FIELD_LATEST_SOURCE; id <= FIELD_ASK_LOW_SOURCE; ++id)
        EXPECT_EQ(std::string(QuoteFieldTitle[id]).find(" 来源"), std::string(QuoteFieldTitle[id]).size() - 5) << id;
    EXPECT_EQ(std::string(QuoteFieldTitle[FIELD_SELL_SOURCE]), std::string("卖") + "  " + "出" + " " + "来源");
}

TEST(QuoteFieldTitles, EveryTitleIsGbkText) {
    // The generic parameter takes each table by reference with its own type, so the tables may
    // differ in length.
    auto check = [](const auto& table) {
        for (const char* title : table) {
            const std::string utf8 = platform::GbkToUtf8(title);
            EXPECT_FALSE(utf8.empty());
            EXPECT_EQ(utf8.find('?'), std::string::npos) << utf8;
            EXPECT_EQ(platform::Utf8ToGbk(utf8), title);
        }
    };
    check(QuoteFieldTitle);
    check(ForexListTitle);
    check(DepthBoardTitle);
    check(QuotePanelTitle);
    check(TickListTitle);
    check(BoardQuoteTitle);
    check(TickVolumeTitle);
    check(CompactPanelTitle);
    check(TickListTitle2);
    check(TickDetailTitle);
}
