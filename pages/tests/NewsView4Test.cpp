// The compact news list of a page pane: its entries, the category and
// keyword filters of the pane's first template, the seven-day window, and
// the live titles joining it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"
#include "pages/NewsView4.h"
#include "pages/Tree.h"
#include "testing/NewsFeedPackets.h"

namespace {

// Builds a stored title from plain text. The record starts as zeros and each copy is capped at its
// field's size, so short values are zero-padded and a full one has no terminator. The text goes
// through StoredTitleForm with its final zero included.
NEWS_TITLE Title(const char* id, const char* time, char big, char sub, const std::string& text) {
    NEWS_TITLE title{};
    title.category = big;
    title.classKey = sub;
    std::memcpy(title.id, id, std::min(std::strlen(id), sizeof title.id));
    std::memcpy(title.time, time, std::min(std::strlen(time), sizeof title.time));
    const std::string stored = StoredTitleForm(text + '\0');
    std::memcpy(title.title, stored.data(), std::min(stored.size(), sizeof title.title));
    return title;
}

// The id of the n-th title of 5 March 2024, a minute apart from 09:00.
std::string IdOf(int n) {
    // The result has 17 characters: for 5 it is 20240305090500005. The ids therefore sort in the
    // order of their numbers.
    char id[32];
    std::snprintf(id, sizeof id, "2024030509%02d00%03d", n, n);
    return id;
}

// The time repeats the id's first 14 digits with 000 for the milliseconds, so id and time agree.
NEWS_TITLE Numbered(int n, char big, char sub, const std::string& text) {
    const std::string id = IdOf(n);
    return Title(id.c_str(), (id.substr(0, 14) + "000").c_str(), big, sub, text);
}

// Each pair is a sub-category's letter and whether it is selected. The letters serve as names too.
tagBigNewsCategory Big(char id, int selected, std::vector<std::pair<char, int>> subs) {
    tagBigNewsCategory big{id, selected, std::string(1, id), {}};
    for (auto [sub, on] : subs) big.m_aSub.push_back({sub, on, std::string(1, sub)});
    return big;
}

std::vector<std::string> Texts(const CNewsView4& view) {
    std::vector<std::string> texts;
    for (const std::string& entry : view.Entries()) {
        const std::string_view text = CNewsView4::DisplayText(entry);
        texts.emplace_back(text.substr(text.find(' ', 9) + 1));  // after "MM月DD日 hh:mm "
    }
    return texts;
}

// A view bound to a node whose categories let through just one combination: A with sub-category B.
// Sub-category A of A is not selected, and B is not selected as a whole. A first template of kind
// 0 leaves the filtering to these categories.
class CompactNewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        node.m_BigNewsCategory = {Big('A', 1, {{'A', 0}, {'B', 1}}), Big('B', 0, {{'A', 1}})};
        node.m_NewsTemplate = {tag_news_template{0, "", "要闻", {}}};
        view.BindPane(PaneBinding(node, node));
    }
    // Both title stores outlive the view and are shared between tests, so they are emptied here.
    void TearDown() override {
        HistoryTitleStore().StoreTitles(nullptr, 0);
        RealTimeTitleStore().Reset();
    }
    void StoreHistory(const std::vector<NEWS_TITLE>& titles) {
        HistoryTitleStore().StoreTitles(titles.data(), static_cast<int>(titles.size()));
    }
    CTree node;
    CNewsView4 view;
};

}  // namespace

// The id fills 17 characters, so "A1" is followed by 15 blanks, and the two category letters come
// next. Date and time are taken from the time field down to the minute, and the escaped characters
// in the title are turned back.
TEST(CompactNews, AnEntryIsTheIdTheLettersAndTheDatedTitle) {
    struct Case {
        const char* id;
        const char* time;
        std::string title;
        std::string entry;
    };
    const Case cases[] = {
        {"20240305093000001", "20240305093012345", "央行降准", "20240305093000001AB03月05日 09:30 央行降准"},
        {"A1", "20241231235900000", "a &gt; b &amp;&lt;c&gt; &quot;q&quot;",
         "A1               AB12月31日 23:59 a > b &<c> \"q\""},
    };
    for (const Case& c : cases) EXPECT_EQ(CompactNewsEntry(Title(c.id, c.time, 'A', 'B', c.title)), c.entry) << c.title;
}

// Category A is listed twice with different selections, and one entry that allows the title is
// enough. The template's kind decides whether categories count at all: kind 1 ignores them, and an
// index without a template falls back to them. Without a node nothing is shown, even for the index
// of a word search.
TEST(CompactNews, TheCategoryFilterFollowsTheSelectedCategoriesUnlessTheTemplateSearchesWords) {
    CTree node;
    node.m_BigNewsCategory = {Big('A', 1, {{'A', 0}, {'B', 1}}), Big('B', 0, {{'A', 1}}), Big('A', 1, {{'A', 1}})};
    node.m_NewsTemplate = {tag_news_template{0, "", "cats", {}}, tag_news_template{1, "x/", "words", {}}};
    struct Case {
        const char* what;
        int templateIndex;
        char big, sub;
        bool shown;
    };
    const Case cases[] = {
        {"a selected sub-category", 0, 'A', 'B', true},
        {"an unselected one, selected again in a later entry", 0, 'A', 'A', true},
        {"a selected sub-category of an unselected category", 0, 'B', 'A', false},
        {"a letter not held", 0, 'C', 'A', false},
        {"a sub-category not held", 0, 'A', 'Z', false},
        {"a word search passes every category", 1, 'C', 'A', true},
        {"an index past the templates uses the categories", 5, 'C', 'A', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCompactNewsCategoryShown(&node, c.templateIndex, c.big, c.sub), c.shown) << c.what;
    EXPECT_FALSE(IsCompactNewsCategoryShown(nullptr, 1, 'A', 'B')) << "no node";
}

// The limit is the newest id's date and time less seven days, to the second. From 5 March 09:30:00
// it is 27 February 09:30:00, so 09:29:59 is dropped. From 1 March of a leap year it is 23
// February, and from 3 January it is 27 December. The counts include the newest entry.
TEST(CompactNews, TheWindowKeepsSevenDaysBeforeTheNewestTitlesTimeOfDay) {
    struct Case {
        const char* what;
        std::string head;
        std::vector<std::string> older;  // newest first
        size_t kept;
    };
    const Case cases[] = {
        {"seven days to the second is kept", "20240305093000001", {"20240227093000001", "20240227092959999"}, 2},
        {"leap February", "20240301120000000", {"20240223120000000", "20240223115959000", "20240101000000000"}, 2},
        {"across a year", "20240103000000000", {"20231227000000000", "20231226235959999"}, 2},
        {"a list of one", "20240305093000001", {}, 1},
    };
    for (const Case& c : cases) {
        // The newest entry must stand first, as the window is measured from it.
        std::deque<std::string> entries{c.head + "ABtext"};
        for (const std::string& id : c.older) entries.push_back(id + "ABtext");
        TrimToTimeWindow(entries);
        EXPECT_EQ(entries.size(), c.kept) << c.what;
    }
}

// Titles are stored oldest first and listed the other way round. The second fails on its
// sub-category and the third on its main category, which leaves the fourth and the first.
TEST_F(CompactNewsTest, TheHistoryIsListedNewestFirstThroughTheCategoriesAndALiveRepeatIsNotAddedTwice) {
    StoreHistory({Numbered(1, 'A', 'B', "一"), Numbered(2, 'A', 'A', "二"), Numbered(3, 'B', 'A', "三"),
                  Numbered(4, 'A', 'B', "四")});
    view.RefreshTitles();
    EXPECT_EQ(Texts(view), (std::vector<std::string>{"四", "一"}));

    RealTimeTitleStore().Add(Numbered(5, 'A', 'B', "五"), HistoryTitleStore().Capacity());
    // The two numbers mark the stretch of live titles to take in: from 0 up to but not including 1
    // is the one just added. The result tells whether a title passed the filter, not whether the
    // list grew, as the repeat below shows.
    EXPECT_EQ(view.BuildTitleList(0, 1), 1);
    RealTimeTitleStore().Add(Numbered(5, 'A', 'B', "五"), HistoryTitleStore().Capacity());
    EXPECT_EQ(view.BuildTitleList(1, 2), 1) << "it passed the filter";
    RealTimeTitleStore().Add(Numbered(6, 'A', 'A', "六"), HistoryTitleStore().Capacity());
    EXPECT_EQ(view.BuildTitleList(2, 3), 0);
    EXPECT_EQ(Texts(view), (std::vector<std::string>{"五", "四", "一"})) << "the repeat of the head is left out";
    view.ShiftSelection(1);
    EXPECT_EQ(view.SelectedRow(), 1) << "the selected title stays selected";
}

// Each word in the template text ends with a slash, and a title needs to contain only one of them.
// Kind 2 demands the categories as well as a word, kind 1 a word alone. The third title is in
// category C, which the node does not hold, so it turns up only under kind 1. Without words
// neither kind narrows the list further.
TEST_F(CompactNewsTest, KeywordTemplatesFilterOrSearchTheTitles) {
    StoreHistory({Numbered(1, 'A', 'B', "黄金上涨"), Numbered(2, 'A', 'B', "原油下跌"), Numbered(3, 'C', 'C', "黄金ETF"),
                  Numbered(4, 'A', 'B', "美元走强")});
    struct Case {
        const char* what;
        tag_news_template first;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"categories and a word", {2, "黄金/", "t", {}}, {"黄金上涨"}},
        {"categories and no word", {2, "", "t", {}}, {"美元走强", "原油下跌", "黄金上涨"}},
        {"a search of two words, every category", {1, "黄金/美元/", "t", {}}, {"美元走强", "黄金ETF", "黄金上涨"}},
        {"an empty search lists all", {1, "/", "t", {}}, {"美元走强", "黄金ETF", "原油下跌", "黄金上涨"}},
    };
    for (const Case& c : cases) {
        // Only the node is changed and the view is not bound again, so a refresh has to read the
        // template from the node each time.
        node.m_NewsTemplate = {c.first};
        view.RefreshTitles();
        EXPECT_EQ(Texts(view), c.listed) << c.what;
    }
}
