// The demo's articles as the article window and the in-place view read them.
#include <gtest/gtest.h>

#include <string>

#include "news/NewsArticlePage.h"
#include "news/NewsTitleRules.h"
#include "testing/demo/DemoNews.h"

namespace {

// Writes each demo history article as a file, has the article rules judge it, then builds a page
// from its lines with a template that holds only title and text. Blanks and line breaks around the
// title don't count.
std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(" \r\n"));
    text.erase(text.find_last_not_of(" \r\n") + 1);
    return text;
}

TEST(DemoNews, EveryArticleWindowShowsTheTitleAloneAsItsTitleAndTheParagraphsAsItsBody) {
    for (const DemoNewsItem& item : DemoHistoryNews(DemoClock{"20261215", 10 * 60, 0})) {
        SCOPED_TRACE(item.id);
        const std::string file = DemoArticleFile(item);
        EXPECT_EQ(CheckArticleFile(file), ArticleVerdict::Sound);
        const NewsArticlePage page = BuildArticlePage(ArticleLines(file), "~~TITLE~~|~~TEXT~~", "202612151000", "");
        // The title must match whole, so stray text beside it fails, while the body need only
        // contain each paragraph.
        EXPECT_EQ(Trimmed(page.title), item.title);
        for (const std::string& paragraph : item.paragraphs) EXPECT_NE(page.body.find(paragraph), std::string::npos);
    }
}

}  // namespace
