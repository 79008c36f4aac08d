// The shipped information and full-page news pages in the running terminal
// against the demo's news: opened from "调入页面" as a user opens them, the
// information page lists the news model's first template and shows its
// newest article fetched from the news server; the full-page pane shows its
// layout and takes another one typed by its number.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "NewsAppFixture.h"
#include "ShippedPageOpener.h"
#include "chart/PageViewType.h"
#include "common/controls/BitmapButton.h"
#include "news/FullPageNews.h"
#include "news/MyFullPage.h"
#include "news/NewsCategoryDlg.h"
#include "news/NewsContent.h"
#include "news/NewsTitleRules.h"
#include "news/NewsView33.h"
#include "news/NewsWebShow.h"
#include "news/SetNewsType33.h"
#include "PageMenuPick.h"
#include "pages/NewsView4.h"
#include "pages/TalvoSplitter.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Printing.h"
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
    ASSERT_TRUE(StartOnTheNewsView());
    CPageBook& book = frame->PageBook();
    ASSERT_TRUE(PickFromPageMenu(*book.ShownFrame(), *newsView, {"窗口操作", "横向拆分"}));
    CTalvoSplitter* placed = book.ShownFrame()->SplitterOf(SearchActive(book.ShownRoot())->Parent());
    ASSERT_NE(placed, nullptr);
    TypeIntoWindow(*placed, "", VK_RETURN);
    // The leaf of the split without a view type of its own yet.
    const std::function<CTree*(CTree*)> blankLeaf = [&](CTree* node) -> CTree* {
        if (!node) return nullptr;
        if (node->IsLeaf()) return node->m_nPageViewType == PageViewType::Blank ? node : nullptr;
        if (CTree* found = blankLeaf(node->m_pFirstChild.get())) return found;
        return blankLeaf(node->m_pSecondChild.get());
    };
    CTree* blank = blankLeaf(book.ShownRoot());
    ASSERT_NE(blank, nullptr) << "the split made a blank pane";
    Window* blankView = book.ShownFrame()->ViewOf(blank);
    ASSERT_NE(blankView, nullptr);
    {
        ScopedModalAnswer answer([](Window& window) {
            auto* dialog = dynamic_cast<CSetNewsType33*>(&window);
            if (!dialog) return IDCANCEL;
            dialog->m_wndAvailable.SetCurSel(0);
            dialog->SendMessage(WM_COMMAND, MakeWParam(CSetNewsType33::IDC_ADD, 0), 0);
            return IDOK;
        });
        ASSERT_TRUE(PickFromPageMenu(*book.ShownFrame(), *blankView, {"新增资讯"}));
    }
    CTree* pane = SearchActive(book.ShownRoot());
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->m_nPageViewType, PageViewType::CompactNews);
    auto* list = dynamic_cast<CNewsView4*>(book.ShownFrame()->ViewOf(pane));
    ASSERT_NE(list, nullptr) << "the pane is the compact list";
    ASSERT_GE(list->Entries().size(), 2u);

    const auto click = [&](int y) {
        list->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(40, y));
        list->SendMessage(WM_LBUTTONUP, 0, MakeLParam(40, y));
        ProcessPendingEvents();
    };
    const size_t windows = WebPageWindows().size();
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
    window->Destroy();

    // The selected row again opens it again.
    click(CNewsView4::kRowHeight + 2);
    ASSERT_EQ(WebPageWindows().size(), windows + 1);
    EXPECT_EQ(WebPageWindows().back()->NewsLine(), second);
    WebPageWindows().back()->Destroy();
}

}  // namespace
