// The information page: the compact title list beside the article view, the
// list's category buttons and keyword search, the article view's texts, and
// the fixed grid of a pane of the page's type.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pages/PageViewType.h"
#include "market/NewsTitleStore.h"
#include "feed/RecentTitleRing.h"
#include "news/InformPage.h"
#include "news/NewsContent.h"
#include "news/NewsView33.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/LookFaults.h"
#include "platform/Text.h"
#include "platform/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/TestSupport.h"
#include "testing/NewsFeedPackets.h"
#include "testing/NewsFilePeer.h"

using namespace platform::ui;

namespace {

// The id of the n-th title of 5 March 2024, a minute apart from 09:00.
std::string IdOf(int n) {
    char id[32];
    // The result has 17 digits: date, hour 09, n as the minute, 00 seconds and n again as the
    // milliseconds. IdOf(5) is "20240305090500005". Keep n below 60 for a real time of day. A
    // larger n still sorts later until it needs three digits and widens the minute field.
    std::snprintf(id, sizeof id, "2024030509%02d00%03d", n, n);
    return id;
}

NEWS_TITLE Numbered(int n, char big, const std::string& text) {
    NEWS_TITLE title{};
    title.category = big;
    // Category() below selects the sub-category 'A', so a title must carry this key to belong to
    // the page's categories.
    title.classKey = 'A';
    const std::string id = IdOf(n);
    // The copy takes the whole size of the field, so title.id must not be longer than the 17
    // digits and their terminating zero.
    std::memcpy(title.id, id.data(), sizeof title.id);
    // The time field takes the leading digits of the id, so a title's time and its id agree by
    // construction.
    std::memcpy(title.time, id.data(), std::min(id.size(), sizeof title.time));
    const std::string stored = StoredTitleForm(text + '\0');
    // The smaller of the two sizes bounds the copy on both sides. A long title is cut at the
    // field's end, and after a short one the zeros from title{} remain.
    std::memcpy(title.title, stored.data(), std::min(stored.size(), sizeof title.title));
    return title;
}

tag_news_template Category(const char* name, char big) {
    tag_news_template news;
    news.m_strName = name;
    // Both the big category and its single sub-category are marked selected with 1. The big letter
    // is what separates the two test categories, since they share the sub-category 'A'.
    news.m_aBig = {tagBigNewsCategory{big, 1, name, {tagNewsCategory{'A', 1, "sub"}}}};
    return news;
}

// A page of the list beside the article view over five stored titles in
// two categories, each with its article kept in NEWS\.
class InformPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        platform::CreateFolders("NEWS");
        const std::vector<NEWS_TITLE> titles = {Numbered(1, 'A', "黄金早盘走高"), Numbered(2, 'B', "原油库存下降"),
                                                Numbered(3, 'A', "央行公开市场操作"), Numbered(4, 'B', "原油期货收涨"),
                                                Numbered(5, 'A', "黄金午后回落")};
        // Titles and article files go in before the page is made, because the page lists its first
        // category and shows the newest article while it is being created.
        HistoryTitleStore().StoreTitles(titles.data(), static_cast<int>(titles.size()));
        for (int n = 1; n <= 5; ++n)
            platform::WriteWholeFile("NEWS\\" + IdOf(n) + ".N",
                                     StoredArticleFile("第" + std::to_string(n) + "条", {"正文第一段。", "正文第二段。"}));
        root.m_nPageViewType = PageViewType::Information;
        // 'A' covers titles 1, 3 and 5, and 'B' covers 2 and 4. The position here is also the
        // index of the category button, so 0 is 黄金 and 1 is 原油.
        root.m_NewsTemplate = {Category("黄金", 'A'), Category("原油", 'B')};
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 1200, 600}, WS_POPUP));
        ASSERT_NE(CreateInformWnd(root, nullptr, &host, Rect{0, 0, 1200, 600}), nullptr);
        list = dynamic_cast<CNewsView33*>(root.m_pView);
        ASSERT_NE(list, nullptr);
        // The article view is found as a sibling of the list: both are children of the same
        // splitter, and the node keeps only the list in m_pView.
        for (Window* child : list->Parent()->Children())
            if (auto* view = dynamic_cast<CNewsContent*>(child)) content = view;
        ASSERT_NE(content, nullptr);
    }
    void TearDown() override {
        // The windows are destroyed before the stores are emptied, so no live page is left over a
        // cleared list. `list` and `content` must not be used after this.
        host.Destroy();
        // The stores are reached through global functions and outlive the fixture, so titles left
        // here would show up in the next test.
        HistoryTitleStore().StoreTitles(nullptr, 0);
        RealTimeTitleStore().Reset();
    }
    std::vector<std::string> ListedIds() const {
        std::vector<std::string> ids;
        // An entry begins with its title's 17-digit id, and the rest of the entry is left out of
        // the comparison.
        for (const std::string& entry : list->Entries()) ids.push_back(entry.substr(0, 17));
        return ids;
    }
    // x = 300 lies to the right of the button panel, where a click picks a row, while x = 100 is
    // still on the panel. The 10 added to the row's top puts the point inside the row and off its
    // edge.
    void ClickRow(int row) { list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(300, list->RowTop(row) + 10)); }

    platform::ScopedInstallFolder install;
    CTree root;
    Window host;
    CNewsView33* list = nullptr;
    CNewsContent* content = nullptr;
};

TEST_F(InformPageTest, TheFirstCategoryIsListedAndItsNewestArticleShownBeside) {
    // Only the titles of the first category appear, newest first, so row 0 is title 5, row 1 is
    // title 3 and row 2 is title 1.
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{IdOf(5), IdOf(3), IdOf(1)}));
    EXPECT_EQ(list->ButtonSelection(), 0);
    EXPECT_EQ(content->Id(), IdOf(5));
    EXPECT_EQ(content->Title(), "第5条");
    EXPECT_NE(content->Body().find("正文第一段。"), std::string::npos);
    EXPECT_EQ(content->DateText(), "03月05日 09:05");
    // SetUp gave the node two templates, and creating the page appends the search's one after
    // them, which leaves the category indexes 0 and 1 as they were.
    ASSERT_EQ(root.m_NewsTemplate.size(), 3u) << "the keyword search's template is added";
    EXPECT_EQ(root.m_NewsTemplate[2].m_nKind, 1);
    EXPECT_EQ(root.m_NewsTemplate[2].m_strName, CNewsView33::kSearchName);
}

TEST_F(InformPageTest, AClickOnARowShowsItsArticleAndTheSelectedRowOrOneBelowTheListDoesNothing) {
    ClickRow(1);
    EXPECT_EQ(list->SelectedRow(), 1);
    EXPECT_EQ(content->Id(), IdOf(3));
    // The article view changed by hand: a click that changes nothing sends nothing.
    content->ShowNews(IdOf(1));
    // Row 1 is title 3 while the view now shows title 1. Had this click been passed on, the view
    // would go back to title 3, so the unchanged id proves that nothing was sent.
    ClickRow(1);
    EXPECT_EQ(content->Id(), IdOf(1)) << "the selected row again";
    ClickRow(7);
    EXPECT_EQ(list->SelectedRow(), 1) << "below the last entry";
    EXPECT_EQ(content->Id(), IdOf(1));
    // Clicks on the button panel pick no row.
    list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(100, list->RowTop(2) + 10));
    EXPECT_EQ(list->SelectedRow(), 1);
}

TEST_F(InformPageTest, TheCategoryButtonsAndTheKeywordSearchChooseWhatIsListed) {
    const Rect button = list->CategoryButtonRect(1);
    const Point middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    // The button needs the press and the release at the same point, and the pending events are run
    // before the result is looked at.
    SendPointer(*list, WM_LBUTTONDOWN, middle);
    SendPointer(*list, WM_LBUTTONUP, middle);
    ProcessPendingEvents();
    EXPECT_EQ(list->ButtonSelection(), 1);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{IdOf(4), IdOf(2)}));
    EXPECT_EQ(content->Id(), IdOf(4));

    struct Case {
        const char* typed;
        std::vector<std::string> listed;
    } cases[] = {
        {"黄金", {IdOf(5), IdOf(1)}},
        {"", {IdOf(5), IdOf(4), IdOf(3), IdOf(2), IdOf(1)}},  // an empty box lists every title
        {"原油期货", {IdOf(4)}},
    };
    // The search covers both categories, whichever button was chosen before. "黄金" finds titles 5
    // and 1. "原油期货" finds only title 4, since title 2 has 原油 but not 期货.
    for (const Case& c : cases) {
        list->KeywordBox().SetText(c.typed);
        // The command message with the button's id does what pressing the search button would do,
        // without a need for its position.
        list->SendMessage(WM_COMMAND, CNewsView33::kSearchButton, 0);
        EXPECT_EQ(ListedIds(), c.listed) << c.typed;
        EXPECT_EQ(list->ButtonSelection(), -1) << "no category button stays chosen";
        // The template keeps the typed keyword closed by a slash, so "黄金" is stored as "黄金/" and
        // an empty box as "/".
        EXPECT_EQ(root.m_NewsTemplate[static_cast<size_t>(list->SearchTemplate())].m_strText, std::string(c.typed) + "/");
    }
    EXPECT_EQ(root.m_NewsTemplate.size(), 3u) << "the search reuses its template";
}

TEST_F(InformPageTest, AnArticleWithOnlyItsTitleLineShowsTheTitleAsItsBody) {
    platform::WriteWholeFile("NEWS\\" + IdOf(2) + ".N", StoredArticleFile("只有标题", {}));
    // Title 2 belongs to the category that is not listed now. ShowNews goes by the id alone and
    // returns 1 when the article is shown, 0 when the id is refused.
    ASSERT_EQ(content->ShowNews(IdOf(2)), 1);
    EXPECT_EQ(content->Title(), "只有标题");
    EXPECT_EQ(content->Body(), "只有标题\n");
    // An id that is not one is refused and the article stays.
    EXPECT_EQ(content->ShowNews("../../etc/passwd"), 0);
    EXPECT_EQ(content->Id(), IdOf(2));
    // The short article fits the pane: scrolling it does nothing.
    RenderClientArea(*content);
    // A height above zero shows that the article was really measured. Without this check, a view
    // that had laid out nothing would also stay at scroll position 0.
    ASSERT_GT(content->ContentHeight(), 0);
    content->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(content->ScrollY(), 0);
}

// A page narrower than the list's 735 and a readable article: the list
// gives up width down to its search bar's end, the article lays its date,
// title and lines out within what it has, and a wider page gives the list
// its 735 back.
TEST_F(InformPageTest, ANarrowPageKeepsTheArticleReadableBesideTheList) {
    platform::WriteWholeFile("NEWS\\" + IdOf(5) + ".N",
                             StoredArticleFile("演示新闻：全球市场早盘综述", {"亚洲主要股指早盘涨跌互现，投资者关注今晚公布的经济数据。"}));
    // The view already showed article 5 with its old text, so it has to be shown again to take up
    // the rewritten file.
    ASSERT_EQ(content->ShowNews(IdOf(5)), 1);
    auto* page = dynamic_cast<Splitter*>(list->Parent());
    ASSERT_NE(page, nullptr);
    host.Show(ShowCommand::Show);
    // The bar between the panes takes 3. At 700 the list gets 700 - 3 - 100 = 597 and the article
    // its last 100. The widest case stands in the middle on purpose: the list has to regain its
    // full width after being squeezed, and then give way again.
    struct Case {
        int width, list;
    } cases[] = {{780, CNewsView33::kSearchButtonRight + 5}, {1200, CInformView::kLeftColumn}, {700, 700 - 3 - 100}};
    for (const Case& c : cases) {
        page->Move(Rect{0, 0, c.width, 600});
        ProcessPendingEvents();
        ASSERT_EQ(page->PaneSizes().size(), 2u);
        EXPECT_EQ(page->PaneSizes()[0], c.list) << c.width;
        EXPECT_EQ(page->PaneSizes()[1], c.width - c.list - 3) << c.width;
        platform::SetTextFitRecording(true);
        // Faults from earlier drawing are dropped and the view is drawn afresh, so what is
        // collected belongs to this width alone.
        platform::ClearLookFaults();
        content->Invalidate(true);
        RenderClientArea(*content);
        const std::vector<platform::LookFault> faults = platform::LookFaults();
        platform::SetTextFitRecording(false);
        // ADD_FAILURE does not end the test, so one run reports every text that does not fit, at
        // all three widths. The recorded text is GBK and is converted so that it can be read in
        // the output.
        for (const platform::LookFault& fault : faults)
            ADD_FAILURE() << c.width << ": \"" << platform::GbkToUtf8(fault.text) << "\" " << fault.detail;
    }
}

TEST(NewsContent, TheDateBoxShowsTheIdsMonthDayAndTime) {
    struct Case {
        const char* id;
        const char* text;
    } cases[] = {{"20240112093000123", "01月12日 09:30"}, {"20231231235959999", "12月31日 23:59"}};
    // Month, day, hour and minute are cut straight from digits 5 to 12 of the id. The seconds and
    // milliseconds are dropped without rounding: 23:59:59.999 stays "23:59" on the same day.
    for (const Case& c : cases) EXPECT_EQ(NewsDateBoxText(c.id), c.text) << c.id;
}

TEST(InformView, TheGridKeepsItsRowAndColumnAndOnlyTheRightColumnsWiden) {
    EnsureTestApplication();
    CTree node;
    Window host;
    ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 1400, 700}, WS_POPUP));
    // The grid is created smaller than the size it is laid out for, so the fixed row and column
    // cannot simply come from scaling the first rectangle.
    CInformView* grid = MakeInformView(node, node, &host, Rect{0, 0, 600, 400});
    ASSERT_NE(grid, nullptr);
    grid->BindPane(PaneBinding(node, node));
    host.Show(ShowCommand::Show);
    ProcessPendingEvents();
    ASSERT_NE(grid->Outer(), nullptr);
    EXPECT_EQ(grid->Outer()->PaneSizes().front(), CInformView::kTopRow) << "made small, laid out for 1366 x 649";
    for (int row = 0; row < 2; ++row) {
        ASSERT_NE(grid->Inner(row), nullptr);
        EXPECT_EQ(grid->Inner(row)->PaneSizes().front(), CInformView::kLeftColumn);
        EXPECT_FALSE(grid->Inner(row)->IsEnabled()) << "the grid takes no mouse";
    }
    grid->Move(Rect{0, 0, 1000, 600});
    ProcessPendingEvents();
    // The width is taken from the upper row only and compared with both rows below, so the two
    // right columns must also be equal to each other.
    const int right = grid->Inner(0)->PaneSizes().back();
    grid->Move(Rect{0, 0, 1300, 600});
    ProcessPendingEvents();
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(grid->Inner(row)->PaneSizes().front(), CInformView::kLeftColumn);
        // The grid grows from 1000 to 1300, and all 300 go to the right column because the left
        // one is fixed.
        EXPECT_EQ(grid->Inner(row)->PaneSizes().back(), right + 300);
    }
    EXPECT_EQ(grid->Outer()->PaneSizes().front(), CInformView::kTopRow);
    host.Destroy();
}

}  // namespace
