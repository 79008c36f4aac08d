// The shipped information and full-page news pages in the running terminal
// against the demo's news: opened from "调入页面" as a user opens them, the
// information page lists the news model's first template and shows its
// newest article fetched from the news server; the full-page pane shows its
// layout and takes another one typed by its number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CompactNewsPane.h"
#include "NewsAppFixture.h"
#include "ShippedPageOpener.h"
#include "pages/PageViewType.h"
#include "common/controls/BitmapButton.h"
#include "feed/RecentTitleRing.h"
#include "news/FullPageNews.h"
#include "news/MyFullPage.h"
#include "news/NewsArticleDownload.h"
#include "news/NewsCategoryDlg.h"
#include "news/NewsContent.h"
#include "news/NewsTitleRules.h"
#include "news/NewsView33.h"
#include "news/NewsWebShow.h"
#include "news/SetNewsType33.h"
#include "PageMenuPick.h"
#include "SplitterDrag.h"
#include "pages/NewsView4.h"
#include "pages/TalvoSplitter.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// The news app with the shipped full-page layouts in the install folder.
class NewsPagesApp : public NewsViewApp {
protected:
    void SetUp() override {
        NewsViewApp::SetUp();
        std::filesystem::copy(ShippedInstallFolder() / "fullpage", install.Path() / "fullpage",
                              std::filesystem::copy_options::recursive);
    }
    CNewsContent* ArticleViewBeside(CNewsView33& list) {
        for (Window* child : list.Parent()->Children())
            if (auto* content = dynamic_cast<CNewsContent*>(child)) return content;
        return nullptr;
    }
    // The demo's live title `n` of the first category as `title`, its article
    // on the news server when `served`, sent and taken by the frame; false
    // when the frame took no notice of it.
    bool SendLiveTitleBeforeThePage(int n, const std::string& title, bool served, DemoNewsItem& item) {
        if (!peers->Agent().WaitForLogins(1, 10000)) return false;
        item = DemoLiveNews(n, clock);
        item.category = 'A';
        item.title = title;
        if (served) ServeDemoArticle(news, item);
        SendLiveTitle(item);
        return ProcessEventsUntil([&] { return frame->Document()->NewsAppendCount() > 0; }, 10000);
    }
    // The news view split through its menu, the new blank pane made a
    // compact list of the first category through its "新增资讯"; null when
    // a step failed.
    CNewsView4* MakeCompactList() {
        if (!StartOnTheNewsView()) return nullptr;
        return AddCompactNewsPane(frame->PageBook(), [](CSetNewsType33& dialog) {
            dialog.m_wndAvailable.SetCurSel(0);
            ClickButton(dialog, CSetNewsType33::IDC_ADD);
        });
    }
};

TEST_F(NewsPagesApp, TheInformationPageListsItsFirstTemplateAndShowsThePickedArticleFetchedFromTheServer) {
    StartApp();
    auto* list = dynamic_cast<CNewsView33*>(OpenShippedPageView(*frame, "INFO"));
    ASSERT_NE(list, nullptr) << "the page's list beside its article view";
    CNewsContent* content = ArticleViewBeside(*list);
    ASSERT_NE(content, nullptr);
    CTree* root = frame->PageBook().ShownRoot();
    ASSERT_FALSE(root->m_NewsTemplate.empty()) << "the news model's templates";
    EXPECT_EQ(root->m_NewsTemplate.front().m_strName, "推荐关注") << "the page's own first category page";
    ASSERT_GE(list->Entries().size(), 2u);
    for (const std::string& entry : list->Entries()) EXPECT_TRUE(entry[17] == 'A' || entry[17] == 'G') << entry;
    // The panel's buttons wear their pictures; its title picture stands above them on the black panel.
    for (uint32_t id = CNewsView33::kFirstCategoryButton; id <= CNewsView33::kSearchButton; ++id) {
        auto* button = dynamic_cast<CBitmapButton*>(list->FindChild(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->HasBitmaps()) << id;
    }
    EXPECT_NE(RenderClientArea(*list).GetPixel(31 + 10, 12 + 10), Rgb(0, 0, 0)) << "the panel's title picture";

    // The newest title's article is fetched and shown beside the list.
    const std::string newest = list->Entries().front().substr(0, 17);
    ASSERT_TRUE(ProcessEventsUntil([&] { return content->Id() == newest; }, 10000)) << TodaysLog();
    EXPECT_TRUE(platform::FileExists(ArticleLocalPath(newest + ".N"))) << "kept in NEWS\\";
    EXPECT_FALSE(content->Title().empty());
    EXPECT_FALSE(content->Body().empty());

    // A click on the second row shows its article.
    const std::string second = list->Entries()[1].substr(0, 17);
    list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(300, list->RowTop(1) + 10));
    ASSERT_TRUE(ProcessEventsUntil([&] { return content->Id() == second; }, 10000));
    EXPECT_EQ(content->DateText(), NewsDateBoxText(second));

    // A live title of the list's category joins it once.
    ASSERT_TRUE(peers->Agent().WaitForLogins(1, 10000));
    DemoNewsItem live = DemoLiveNews(0, clock);
    live.category = 'A';
    live.title = "测试快讯：资讯页面的新标题";
    SendLiveTitle(live);
    ASSERT_TRUE(ProcessEventsUntil([&] { return list->Entries().front().compare(0, 17, live.id) == 0; }, 10000));
    EXPECT_EQ(std::count_if(list->Entries().begin(), list->Entries().end(),
                            [&](const std::string& entry) { return entry.compare(0, 17, live.id) == 0; }),
              1);
    EXPECT_EQ(list->SelectedRow(), 2) << "the picked title keeps its mark";
}

TEST_F(NewsPagesApp, TheInformationPageListsALiveTitleThatCameBeforeItFirstAndShowsTheStoredOnePickedAfterIt) {
    StartApp();
    // A live title that came before the page opened is listed with the stored ones.
    DemoNewsItem earlier;
    ASSERT_TRUE(SendLiveTitleBeforeThePage(5, "测试快讯：开页之前的标题", true, earlier)) << TodaysLog();
    auto* list = dynamic_cast<CNewsView33*>(OpenShippedPageView(*frame, "INFO"));
    ASSERT_NE(list, nullptr) << "the page's list beside its article view";
    CNewsContent* content = ArticleViewBeside(*list);
    ASSERT_NE(content, nullptr);
    ASSERT_GE(list->Entries().size(), 2u);
    ASSERT_EQ(list->Entries().front().compare(0, 17, earlier.id), 0) << "the live title, newest, first";
    ASSERT_TRUE(ProcessEventsUntil([&] { return content->Id() == earlier.id; }, 10000)) << TodaysLog();
    EXPECT_NE(content->Title().find("开页之前的标题"), std::string::npos) << content->Title();

    // The feed repeats the title: the list keeps it once and its mark stays on it.
    ASSERT_TRUE(RepeatLiveTitle(earlier));
    EXPECT_EQ(EntriesWithId(list->Entries(), earlier.id), 1);
    EXPECT_EQ(list->SelectedRow(), 0) << "the shown title keeps its mark";

    // A click on the second row, a stored title, shows its article.
    const std::string second = list->Entries()[1].substr(0, 17);
    list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(300, list->RowTop(1) + 10));
    EXPECT_EQ(list->SelectedRow(), 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return content->Id() == second; }, 10000)) << TodaysLog();
    EXPECT_EQ(content->DateText(), NewsDateBoxText(second));
    EXPECT_TRUE(platform::FileExists(ArticleLocalPath(second + ".N"))) << "kept in NEWS\\";
}

// The newest title is one whose article the news server does not have: the
// article view says so where the article would be and NEWS\ keeps nothing
// of it; a stored title picked then is shown, and the failed one picked
// again says so again in its place.
TEST_F(NewsPagesApp, TheInformationPageSaysSoWhereTheArticleWouldShowWhenItsDownloadFails) {
    StartApp();
    DemoNewsItem missing;
    ASSERT_TRUE(SendLiveTitleBeforeThePage(6, "测试快讯：资讯页面没有正文", false, missing)) << TodaysLog();
    auto* list = dynamic_cast<CNewsView33*>(OpenShippedPageView(*frame, "INFO"));
    ASSERT_NE(list, nullptr);
    CNewsContent* content = ArticleViewBeside(*list);
    ASSERT_NE(content, nullptr);
    ASSERT_GE(list->Entries().size(), 2u);
    ASSERT_EQ(list->Entries().front().compare(0, 17, missing.id), 0);
    const auto saysItFailed = [&] {
        if (content->Notice() != kArticleDownloadFailed || !content->Id().empty()) return false;
        const Bitmap shown = RenderClientArea(*content);
        int lit = 0;
        for (int y = 8; y < 27; ++y)
            for (int x = 0; x < shown.Width(); ++x) lit += shown.GetPixel(x, y) != Rgb(0, 0, 0) ? 1 : 0;
        return lit > 20;
    };
    ASSERT_TRUE(ProcessEventsUntil(saysItFailed, 10000)) << content->Notice() << TodaysLog();
    EXPECT_TRUE(content->Title().empty());
    EXPECT_FALSE(platform::FileExists(ArticleLocalPath(missing.id + ".N")));
    EXPECT_FALSE(platform::FileExists(ArticleLocalPath(missing.id + ".N.tmp")));

    const std::string second = list->Entries()[1].substr(0, 17);
    list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(300, list->RowTop(1) + 10));
    ASSERT_TRUE(ProcessEventsUntil([&] { return content->Id() == second; }, 10000)) << TodaysLog();
    EXPECT_TRUE(content->Notice().empty());

    const size_t asked = news.Requests().size();
    list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(300, list->RowTop(0) + 10));
    ASSERT_TRUE(ProcessEventsUntil([&] { return news.Requests().size() > asked && saysItFailed(); }, 10000))
        << "the article shown before is not left under the failed title";
    EXPECT_FALSE(platform::FileExists(ArticleLocalPath(missing.id + ".N")));
}

TEST_F(NewsPagesApp, CtrlFOnTheInformationPageRenamesAndRechoosesTheShownCategoryPage) {
    StartApp();
    auto* list = dynamic_cast<CNewsView33*>(OpenShippedPageView(*frame, "INFO"));
    ASSERT_NE(list, nullptr);
    std::string offered;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto* dialog = dynamic_cast<CNewsCategoryDlg*>(&window);
            if (!dialog) return IDCANCEL;
            offered = dialog->NameEdit().Text();
            dialog->NameEdit().SetText("财经精选");
            // The second category (期货市场) chosen as well.
            CMutiTreeCtrl& tree = dialog->Tree();
            tree.SetCheckState(tree.GetNextSiblingItem(tree.GetRootItem(0)), CMutiTreeCtrl::kChecked, true);
            return static_cast<int>(CNewsCategoryDlg::IDC_CONFIRM);
        });
        PressKeyWithControl(*frame, 'F');
        ProcessPendingEvents();
    }
    EXPECT_EQ(offered, "推荐关注") << "the shown page's name";
    CTree* root = frame->PageBook().ShownRoot();
    EXPECT_EQ(root->m_NewsTemplate.front().m_strName, "财经精选");
    bool futures = false;
    for (const std::string& entry : list->Entries()) {
        EXPECT_TRUE(entry[17] == 'A' || entry[17] == 'B' || entry[17] == 'G') << entry;
        futures = futures || entry[17] == 'B';
    }
    EXPECT_TRUE(futures) << "the added category's titles are listed";
}

TEST_F(NewsPagesApp, TheFullPagePaneShowsItsLayoutTakesATypedNumberAndPrints) {
    StartApp();
    auto* page = dynamic_cast<CFullPageNews*>(OpenShippedPageView(*frame, "FPAGE"));
    ASSERT_NE(page, nullptr);
    RenderClientArea(*page);
    EXPECT_EQ(page->LayoutName(), "0780");
    EXPECT_TRUE(page->IsShowingLayout());
    ASSERT_FALSE(page->Lines().empty());

    // A typed digit opens the chooser with it; "786" there names 0786.
    std::string offered;
    {
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* chooser = dynamic_cast<CMyFullPage*>(&window)) {
                offered = chooser->NameEdit().Text();
                chooser->NameEdit().SetText("786");
            }
            return IDOK;
        });
        page->SendMessage(WM_CHAR, '7', 0);
        ProcessPendingEvents();
    }
    EXPECT_EQ(offered, "7");
    EXPECT_EQ(page->LayoutName(), "0786");
    CTree* node = SearchActive(frame->PageBook().ShownRoot());
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->m_szCode, "0786") << "the page keeps the choice";
    RenderClientArea(*page);
    ASSERT_FALSE(page->Lines().empty());
    EXPECT_NE(page->Lines().front().find("恒生指数期权"), std::string::npos);

    const std::string pdf = platform::InstallPath("fullpage.pdf").string();
    SetPrintAnswerForTests([&pdf](const PrintRequest&) -> std::optional<PrintChoice> { return PrintChoice{pdf, false}; });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "打印(&P)...\tCtrl+P"));
    ProcessPendingEvents();
    SetPrintAnswerForTests(nullptr);
    EXPECT_EQ(platform::ReadWholeFile(pdf).value_or("").rfind("%PDF", 0), 0u) << "the layout went to the printer";

    // F10 gives the pane the whole page.
    page->SendMessage(WM_KEYDOWN, VK_F10, 0);
    ProcessPendingEvents();
    EXPECT_NE(frame->PageBook().ShownRoot()->m_nZoom, 0);
}

TEST_F(NewsPagesApp, TheNewsMenusWordsOpenTheActivePaneAsTheNewsViewWithTheirTemplateFirst) {
    StartApp();
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "新闻", "外汇市场"));
    ProcessPendingEvents();
    CTree* active = SearchActive(frame->PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    auto* view = dynamic_cast<CNewsView*>(frame->PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(view, nullptr) << "the active pane is the news view";
    ASSERT_GE(view->TabStrip().GetItemCount(), 2);
    EXPECT_EQ(view->TabStrip().ItemText(0), "外汇市场") << "the word's template first";
    EXPECT_EQ(view->TabStrip().ItemText(2), "财经要闻") << "the first one took its place";
    for (const std::string& entry : view->Titles()) EXPECT_EQ(entry[17], 'C') << entry;

    // A word no template names opens the model's order.
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "新闻", "全部新闻"));
    ProcessPendingEvents();
    view = dynamic_cast<CNewsView*>(frame->PageBook().ShownFrame()->ViewOf(SearchActive(frame->PageBook().ShownRoot())));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TabStrip().ItemText(0), "财经要闻");
}

// A pane split off the news view becomes a compact news list through its
// menu's "新增资讯"; a click on a title opens its article window, every time.
TEST_F(NewsPagesApp, ACompactListsClickOpensTheArticleWindowOfTheClickedTitle) {
    CNewsView4* list = MakeCompactList();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->Entries().size(), 2u);

    const auto click = [&](int y) {
        list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(40, y));
        list->SendMessage(WM_LBUTTONUP, 0, MakeLParam(40, y));
        ProcessPendingEvents();
    };
    const size_t windows = WebPageWindows().size();
    const bool sideBar = frame->SideBar().IsShown();
    const std::string second = list->Entries()[1];
    click(CNewsView4::kRowHeight + CNewsView4::kRowHeight / 2);
    EXPECT_EQ(list->SelectedRow(), 1);
    ASSERT_EQ(WebPageWindows().size(), windows + 1) << "the click opened the article window";
    CNewsWebShow* window = WebPageWindows().back();
    EXPECT_EQ(window->NewsLine(), second);
    const std::vector<DemoNewsItem> items = DemoHistoryNews(clock);
    const auto served = std::find_if(items.begin(), items.end(),
                                     [&](const DemoNewsItem& item) { return second.compare(0, 17, item.id) == 0; });
    ASSERT_NE(served, items.end());
    const std::string paragraph = served->paragraphs.front().substr(0, 12);
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->PageText().find(paragraph) != std::string::npos; }, 10000))
        << "the page shows the clicked title's article: " << window->PageText() << TodaysLog();
    EXPECT_TRUE(platform::FileExists(ArticleLocalPath(second.substr(0, 17) + ".N"))) << "kept in NEWS\\";

    // Its caption: white on the skin's blue title band.
    const Bitmap shown = RenderClientArea(*window);
    const ColorRef band = shown.GetPixel(2, 2);
    EXPECT_GT(BlueOf(band), 150) << std::hex << band;
    EXPECT_GT(BlueOf(band), RedOf(band) + 80) << std::hex << band;
    int white = 0;
    for (int y = 8; y < 29; ++y)
        for (int x = 5; x < shown.Width() / 2; ++x) {
            const ColorRef pixel = shown.GetPixel(x, y);
            white += RedOf(pixel) > 220 && GreenOf(pixel) > 220 && BlueOf(pixel) > 220 ? 1 : 0;
        }
    EXPECT_GT(white, 20) << "the caption's letters";

    // The window takes the keys: Escape, where the focus is, closes it.
    Window* focused = Window::FocusedWindow();
    ASSERT_NE(focused, nullptr) << "a window has the focus";
    Window* inside = focused;
    while (inside && inside != window) inside = inside->Parent();
    EXPECT_EQ(inside, window) << "the article window has the focus";
    EXPECT_TRUE(window->IsForegroundWindow());
    TypeIntoWindow(*focused, "", VK_ESCAPE);
    ProcessPendingEvents();
    EXPECT_EQ(WebPageWindows().size(), windows) << "Escape closed it";
    EXPECT_EQ(frame->SideBar().IsShown(), sideBar) << "the frame took no key";

    // The selected row again opens it again.
    click(CNewsView4::kRowHeight + 2);
    ASSERT_EQ(WebPageWindows().size(), windows + 1);
    EXPECT_EQ(WebPageWindows().back()->NewsLine(), second);
    WebPageWindows().back()->Destroy();
}

// The compact list's skinned bar stands at its right edge below the top and
// scrolls the titles by its arrows, its track and its thumb; the wheel
// scrolls them too and the thumb follows; a click then opens the title
// shown in the row clicked.
TEST_F(NewsPagesApp, ACompactListScrollsByItsSkinnedBarAndTheWheel) {
    CNewsView4* list = MakeCompactList();
    ASSERT_NE(list, nullptr);
    // Live titles of its category join the stored ones, one by one.
    ASSERT_TRUE(peers->Agent().WaitForLogins(1, 10000));
    for (int n = 0; n < 8; ++n) {
        DemoNewsItem live = DemoLiveNews(n, clock);
        live.category = 'A';
        SendLiveTitle(live);
        ASSERT_TRUE(ProcessEventsUntil([&] { return list->Entries().front().compare(0, 17, live.id) == 0; }, 10000))
            << TodaysLog();
    }
    const int count = static_cast<int>(list->Entries().size());
    ASSERT_GE(count, 8);
    // The split's bar dragged so that the list shows three rows.
    CTree* pane = list->Node();
    CTalvoSplitter* split = frame->PageBook().ShownFrame()->SplitterOf(pane->Parent());
    ASSERT_NE(split, nullptr);
    const std::vector<int> sizes = split->PaneSizes();
    constexpr int kShown = 3 * CNewsView4::kRowHeight + 10;
    const bool listFirst = pane->Parent()->m_pFirstChild.get() == pane;
    DragBar(*split, listFirst ? kShown - sizes.at(0) : sizes.at(1) - kShown);
    const Rect client = list->ClientRect();
    ASSERT_NEAR(client.Height(), kShown, 6);

    CMyScrollBar1& bar = list->VerticalBar();
    ASSERT_TRUE(bar.IsVisible());
    const Point corner = list->ScreenToClient({bar.WindowRect().left, bar.WindowRect().top});
    EXPECT_EQ(corner.x, client.right - 10) << "at the right edge";
    EXPECT_EQ(corner.y, CNewsView4::kBarTop);
    EXPECT_EQ(bar.WindowRect().Height(), client.bottom - CNewsView4::kBarTop);
    EXPECT_EQ(bar.GetScrollInfo().maximum, 109) << "more titles than rows";
    EXPECT_EQ(bar.GetScrollInfo().position, 0);
    const Bitmap shown = RenderClientArea(*list);
    const Bitmap skin = RenderClientArea(bar);
    int painted = 0;
    for (int y = 0; y < skin.Height(); ++y)
        painted += shown.GetPixel(corner.x + 5, corner.y + y) == skin.GetPixel(5, y) ? 1 : 0;
    EXPECT_EQ(painted, skin.Height()) << "the bar's skin shows over the rows";
    EXPECT_NE(skin.GetPixel(5, 5), skin.GetPixel(5, skin.Height() / 2)) << "arrow and track differ";

    const auto press = [&](int along) {
        const Point at{corner.x + 5, corner.y + along};
        SendPointer(*list, WM_LBUTTONDOWN, at);
        SendPointer(*list, WM_LBUTTONUP, at);
    };
    const int length = bar.WindowRect().Height();
    const int last = count - 3 - 1;
    press(length - 3);
    EXPECT_EQ(list->FirstRow(), 1) << "the lower arrow";
    const int afterArrow = bar.GetScrollInfo().position;
    EXPECT_GT(afterArrow, 0);
    const CMyScrollBar1::Layout layout = bar.ComputeLayout(true);
    press(layout.thumbStart + layout.thumbLength + 2);
    EXPECT_EQ(list->FirstRow(), 1 + list->ClientRect().Height() / CNewsView4::kRowHeight) << "the track below the thumb";
    EXPECT_GT(bar.GetScrollInfo().position, afterArrow);
    press(2);
    EXPECT_EQ(list->FirstRow(), list->ClientRect().Height() / CNewsView4::kRowHeight) << "the upper arrow";
    // The thumb dragged to the bottom.
    const CMyScrollBar1::Layout now = bar.ComputeLayout(true);
    DragPointer(*list, {corner.x + 5, corner.y + now.thumbStart + now.thumbLength / 2}, {corner.x + 5, client.bottom + 40});
    ProcessPendingEvents();
    EXPECT_EQ(list->FirstRow(), last) << "the last titles";
    EXPECT_EQ(bar.GetScrollInfo().position, 100);

    list->SendMessage(WM_MOUSEWHEEL, MakeWParam(0, 120), 0);
    EXPECT_EQ(list->FirstRow(), last - 1) << "the wheel turned away from the user";
    EXPECT_LT(bar.GetScrollInfo().position, 100);

    // The top row shown is the one a click there opens.
    const size_t windows = WebPageWindows().size();
    SendPointer(*list, WM_LBUTTONDOWN, {40, CNewsView4::kRowHeight / 2});
    SendPointer(*list, WM_LBUTTONUP, {40, CNewsView4::kRowHeight / 2});
    ProcessPendingEvents();
    ASSERT_EQ(WebPageWindows().size(), windows + 1);
    EXPECT_EQ(WebPageWindows().back()->NewsLine(), list->Entries()[static_cast<size_t>(last - 1)]);
    WebPageWindows().back()->Destroy();
}

}  // namespace
