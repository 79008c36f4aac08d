// An article opened in place in the running terminal, as the news server
// sends it: the demo's articles read as the format, and what a lying server
// sends in their place is refused with a word to the user, never stored or
// shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "NewsAppFixture.h"
#include "PromptRecorder.h"
#include "news/NewsTitleRules.h"
#include "news/NewsView.h"
#include "platform/Files.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/NewsFilePeer.h"

using namespace platform::ui;

namespace {

// A person's click on the title row, then Enter.
void OpenInPlaceAsPerson(CNewsView& view, int row) {
    const int y = view.ListTop() + (row - view.TopRow()) * view.RowHeight() + view.RowHeight() / 2;
    ClickAsPerson(view, {40, y});
    TypeIntoWindow(view, "", VK_RETURN);
}

TEST_F(NewsViewApp, TheDemosArticleShowsInPlaceAsTextLinesWithoutControlCharacters) {
    ASSERT_TRUE(StartOnTheNewsView());
    newsView->Move(Rect{0, 0, 600, 400});
    PromptRecorder prompts;
    OpenInPlaceAsPerson(*newsView, 0);
    ASSERT_TRUE(newsView->IsArticleMode());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !newsView->ArticleLines().empty() || !newsView->IsArticleMode(); }, 10000))
        << TodaysLog();
    ASSERT_TRUE(newsView->IsArticleMode()) << "the demo's article was taken: " << TodaysLog();
    EXPECT_TRUE(prompts.texts.empty());
    std::string shown;
    for (const std::string& line : newsView->ArticleLines()) {
        shown += line;
        // A paragraph's line end closes its last line; no line holds one inside.
        for (size_t i = 0; i + 1 < line.size(); ++i)
            EXPECT_GE(static_cast<unsigned char>(line[i]), 32u) << "in \"" << line << '"';
    }
    std::string title(NewsDisplayText(newsView->Titles().front()).substr(5));
    title.erase(0, title.find_first_not_of(' '));
    EXPECT_EQ(shown.find(title), shown.find_first_not_of(' ')) << "the title leads the text: " << shown;
}

TEST_F(NewsViewApp, AnArticleALyingServerSendsIsRefusedAndTheUserIsToldOnce) {
    struct Case {
        const char* what;
        std::string body;
        const char* logged;
    } cases[] = {
        {"an article of 20 MB", OversizedArticleFile(20u << 20), "CNewsView::DownloadNewsCont新闻超过长度上限："},
        {"bytes that are no article", GarbageArticleFile(8000), "CNewsView::DownloadNewsCont新闻不是新闻文件的格式："},
    };
    ASSERT_TRUE(StartOnTheNewsView());
    newsView->Move(Rect{0, 0, 600, 400});
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        const std::string id = newsView->Titles()[row].substr(0, kNewsIdLength);
        news.Serve("NEWS/" + id + ".N", c.body);
        PromptRecorder prompts;
        OpenInPlaceAsPerson(*newsView, static_cast<int>(row));
        ASSERT_EQ(newsView->CurrentEntry().substr(0, kNewsIdLength), id) << c.what;
        ASSERT_TRUE(ProcessEventsUntil([&] { return !newsView->IsArticleMode() || !newsView->ArticleLines().empty(); }, 20000))
            << c.what;
        EXPECT_FALSE(newsView->IsArticleMode()) << c.what << ": the pane goes back to the list";
        EXPECT_TRUE(newsView->ArticleLines().empty()) << c.what << ": nothing of it shows";
        EXPECT_FALSE(platform::FileExists(ArticleLocalPath(id + ".N"))) << c.what;
        EXPECT_FALSE(platform::FileExists(ArticleLocalPath(id + ".N.tmp"))) << c.what;
        EXPECT_NE(TodaysLog().find(c.logged + news.Entry() + "NEWS/" + id + ".N"), std::string::npos) << c.what;
        EXPECT_EQ(prompts.texts, (std::vector<std::string>{"资讯下载失败"})) << c.what;
    }
}

}  // namespace
