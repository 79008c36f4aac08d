// The news view in the running terminal against the demo's news: the "资讯"
// menu turns the active pane into it, the history titles and a live title
// of the feed reach it, and an article opened in place is fetched from the
// news server and kept in NEWS\.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "NewsAppFixture.h"
#include "PromptRecorder.h"
#include "account/LoginSettings.h"
#include "account/MyUserLogin.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "feed/FeedFlags.h"
#include "market/NewsTitleStore.h"
#include "news/CSetNewsTitleColor.h"
#include "news/DlgQXNewsSearch.h"
#include "news/DlgSetNewsTab.h"
#include "news/NewsCategoryTable.h"
#include "news/NewsCategoryDialogs.h"
#include "news/NewsKeywordDialogs.h"
#include "news/NewsTitleRules.h"
#include "common/controls/MyScrollBar1.h"
#include "news/NewsView.h"
#include "news/PageTurnText.h"
#include "news/tests/StateBoxLook.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ui/Messages.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HistoryServerPeer.h"
#include "testing/LoginPeers.h"
#include "testing/NewsFilePeer.h"
#include "testing/ProxyAuthPeer.h"
#include "testing/demo/DemoMarket.h"
#include "testing/demo/DemoNews.h"

using namespace platform::ui;

namespace {


// Follows titles on both ways into the view: the history loaded when it opens and the live feed. A
// title is known by its id, so the repeat sent later must change neither the list nor the ticker.
TEST_F(NewsViewApp, TheNewsMenuOpensTheViewOnTheHistoryTitlesAndALiveTitleJoinsItAndTheTickerOnce) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr) << "the active pane shows the news view";
    ASSERT_GE(view->TabStrip().GetItemCount(), 2);
    EXPECT_EQ(view->TabStrip().ItemText(0), "财经要闻") << "the model's first template";
    EXPECT_EQ(view->TabStrip().ItemText(view->TabStrip().GetItemCount() - 1), "s") << "the search tab ends the strip";
    ASSERT_FALSE(view->Titles().empty());
    // Characters 0 to 16 of an entry are its id, 17 is the big category and 18 the sub-category.
    // The first template lists "AA" titles.
    for (const std::string& entry : view->Titles()) EXPECT_EQ(entry.substr(17, 2), "AA") << entry;
    // Reading from the back, the entries must rise, which means that they fall from the front.
    // Since an entry begins with its id, comparing the strings compares the ids first.
    EXPECT_TRUE(std::is_sorted(view->Titles().rbegin(), view->Titles().rend())) << "newest first";

    // The live title travels over the feed's connection, so the login has to be through before it
    // is sent.
    ASSERT_TRUE(peers->Agent().WaitForLogins(1, 10000));
    DemoNewsItem live = DemoLiveNews(0, clock);
    live.category = 'A';
    live.title = "测试快讯：只来一次的标题";
    SendLiveTitle(live);
    // The title arrives through the event loop, so the test pumps events until the first row
    // carries its id, for at most 10 seconds. Reading front() is possible because the list was
    // found non-empty above.
    ASSERT_TRUE(ProcessEventsUntil([&] { return view->Titles().front().compare(0, 17, live.id) == 0; }, 10000))
        << TodaysLog();
    EXPECT_NE(view->Titles().front().find(live.title), std::string::npos);
    EXPECT_EQ(std::count_if(view->Titles().begin(), view->Titles().end(),
                            [&](const std::string& entry) { return entry.compare(0, 17, live.id) == 0; }),
              1);
    EXPECT_EQ(TickerLinesWith(live.title), 1) << "the headline ticker shows it once";

    // The feed sends the same title again: the view and the ticker still hold it once.
    ASSERT_TRUE(RepeatLiveTitle(live));
    EXPECT_EQ(EntriesWithId(view->Titles(), live.id), 1);
    EXPECT_EQ(TickerLinesWith(live.title), 1) << "the repeat is not a second headline";

    // A click on another tab lists its category.
    ClickTab(view->TabStrip(), 1, WM_LBUTTONDOWN);
    EXPECT_EQ(view->CurrentTab(), 1);
    for (const std::string& entry : view->Titles()) EXPECT_EQ(entry[17], 'B') << entry;
}

// One article goes through the whole path: opened in the pane, kept as a file, shown in its own
// window, then saved as text. A title without an article then takes the first two ways and must
// leave no file behind. The steps build on each other, as the window and the saving work on the
// article fetched first.
TEST_F(NewsViewApp, AnArticleOpenedInPlaceIsFetchedShownAndKeptAndAFailedOneLeavesNothing) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Titles().empty());
    const std::string id = view->Titles().front().substr(0, 17);
    const std::string path = ArticleLocalPath(id + ".N");
    // The file must be absent now, otherwise finding it later would not prove that this opening
    // fetched it.
    ASSERT_FALSE(platform::FileExists(path));

    OpenInPlace(*view, 0);
    EXPECT_EQ(view->CurrentEntry().substr(0, 17), id);
    EXPECT_TRUE(view->IsArticleMode());
    // Article mode starts at once while the text comes later from the server, hence the wait for
    // the first lines.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->ArticleLines().empty(); }, 10000)) << TodaysLog();
    EXPECT_TRUE(platform::FileExists(path)) << "the article is kept in NEWS";
    // The pane breaks the text into lines of its own width. Joined again, a phrase that was split
    // over two lines is still found.
    std::string shown;
    for (const std::string& line : view->ArticleLines()) shown += line;
    EXPECT_NE(shown.find("分析人士指出"), std::string::npos) << "its second paragraph";
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(view->IsArticleMode());

    // A double-click opens the article window on the kept file.
    const size_t windows = WebPageWindows().size();
    // The middle of the first row: with the list starting at 40 and rows of 20 this is 50. The
    // same height serves the right click and the second double-click below, since both are meant
    // for the first row.
    const int y = view->ListTop() + view->RowHeight() / 2;
    // The window system reports a double-click as a button press followed by the double-click
    // message, so the press is sent first.
    view->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(40, y));
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MakeLParam(40, y));
    ASSERT_EQ(WebPageWindows().size(), windows + 1);
    CNewsWebShow* window = WebPageWindows().back();
    EXPECT_EQ(window->NewsLine().substr(0, 17), id);
    EXPECT_NE(window->ArticleTitle().find("全球市场早盘综述"), std::string::npos) << window->ArticleTitle();
    EXPECT_NE(window->PageText().find("分析人士指出"), std::string::npos) << "the page shows the article";
    EXPECT_TRUE(platform::FileExists("NEWS\\Local.HTML"));
    window->Destroy();

    // "新闻收藏" of the pane's menu saves it as text under the name the user gives.
    const std::string saved = platform::InstallPath("saved.txt").string();
    std::string proposed;
    std::filesystem::path opened;
    // The hook notes the file instead of starting an editor, and returns true so that the program
    // takes the opening as done.
    SetShellOpenForTests([&opened](const std::filesystem::path& file) {
        opened = file;
        return true;
    });
    {
        // This answer ends with its block, while the popup and shell hooks stay set until they are
        // given nullptr, which is done by hand after the events have run.
        ScopedFileDialogAnswer file([&](const FileDialogRequest& request) -> std::optional<std::string> {
            proposed = request.fileName;
            return saved;
        });
        SetPopupAnswerForTests([](const Menu& menu) { return FindCommand(menu, "新闻收藏"); });
        view->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(40, y));
        ProcessPendingEvents();
        SetPopupAnswerForTests(nullptr);
    }
    SetShellOpenForTests(nullptr);
    EXPECT_EQ(proposed, "演示新闻：全球市场早盘综述");
    // A file that cannot be read becomes an empty text, so its absence shows up as a failed check
    // on the contents.
    const std::string text = platform::ReadWholeFile(saved).value_or("");
    // rfind with position 0 matches at the very start or not at all, so the notice must be the
    // first line of the file.
    EXPECT_EQ(text.rfind("本新闻由Tenvar提供,仅供参考,不得转让,传播!!!\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("分析人士指出"), std::string::npos);
    EXPECT_EQ(opened, std::filesystem::path(saved)) << "the saved text opens in the user's editor";

    // A title whose article the server does not have.
    ASSERT_TRUE(peers->Agent().WaitForLogins(1, 10000));
    DemoNewsItem missing = DemoLiveNews(1, clock);
    missing.category = 'A';
    missing.title = "测试快讯：没有正文";
    SendLiveTitle(missing);
    ASSERT_TRUE(ProcessEventsUntil([&] { return view->Titles().front().compare(0, 17, missing.id) == 0; }, 10000));
    // Set up right before the opening, so what it records belongs to the download that fails.
    PromptRecorder prompts;
    OpenInPlace(*view, 0);
    // The pane enters article mode when the article is asked for and leaves it once the failure is
    // known, so the end of that mode marks the moment to look at files, log and prompts.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->IsArticleMode(); }, 10000)) << "the pane goes back to the list";
    EXPECT_FALSE(platform::FileExists(ArticleLocalPath(missing.id + ".N")));
    // Neither the finished file nor one under the temporary name may stay. A leftover .N file
    // would look like a kept article the next time the title is opened.
    EXPECT_FALSE(platform::FileExists(ArticleLocalPath(missing.id + ".N.tmp")));
    // The line joins the status and the full address asked for: the server's entry, the NEWS
    // folder, then the id with its .N ending.
    EXPECT_NE(TodaysLog().find("CNewsView::DownloadNewsCont下载新闻失败：404," + news.Entry() + "NEWS/" + missing.id + ".N"),
              std::string::npos)
        << "the log says so";
    // Equality with a one-element list also fails if the user is told twice.
    EXPECT_EQ(prompts.texts, (std::vector<std::string>{"资讯下载失败"})) << "and so is the user";

    // Its article window says so where the article would show.
    const size_t shownWindows = WebPageWindows().size();
    // The title without an article came in last and so stands in the first row, which is where y
    // points.
    view->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(40, y));
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MakeLParam(40, y));
    ASSERT_EQ(WebPageWindows().size(), shownWindows + 1);
    CNewsWebShow* failed = WebPageWindows().back();
    EXPECT_EQ(failed->NewsLine().substr(0, 17), missing.id);
    EXPECT_TRUE(ProcessEventsUntil([&] { return failed->PageText().find("资讯下载失败") != std::string::npos; }, 10000))
        << failed->PageText();
    EXPECT_FALSE(platform::FileExists(ArticleLocalPath(missing.id + ".N")));
    failed->Destroy();
}

// The "s" tab is a button in the shape of a tab: a click opens the search dialog, and a confirmed
// search is put in before it. Three runs cover a new search, a repeated one and a cancelled one,
// and the tab count may grow in the first alone.
TEST_F(NewsViewApp, TheSearchTabMakesASearchTabOfItsKeywordsAndARerunKeepsItsName) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    CNew_Tab& strip = view->TabStrip();
    const int tabs = strip.GetItemCount();
    const auto click = [&strip](int tab, uint32_t message) { ClickTab(strip, tab, message); };
    std::string caption;
    {
        // Called when the dialog is about to wait for its user. It fills the dialog in through its
        // own controls, and the returned IDOK stands for the button that ends it.
        ScopedModalAnswer answer([&caption](Window& window) {
            auto& dialog = dynamic_cast<CDlgQXNewsSearch&>(window);
            caption = dialog.Text();
            dialog.m_wndKeyword.SetText("黄金");
            ClickButton(dialog, CDlgQXNewsSearch::IDC_ADD_KEYWORD);
            return IDOK;
        });
        click(tabs - 1, WM_LBUTTONDOWN);
    }
    EXPECT_EQ(caption, "检索1");
    // The new tab takes the index "s" had. If there were 8 tabs, "检索1" is now tab 7 and "s" is tab
    // 8.
    ASSERT_EQ(strip.GetItemCount(), tabs + 1);
    EXPECT_EQ(strip.ItemText(tabs - 1), "检索1");
    EXPECT_EQ(strip.ItemText(tabs), "s");
    EXPECT_EQ(view->CurrentTab(), tabs - 1);
    ASSERT_FALSE(view->Titles().empty());
    for (const std::string& entry : view->Titles()) EXPECT_NE(entry.find("黄金"), std::string::npos) << entry;

    // A double-click on the search tab runs its search again under its name.
    {
        // The dialog is accepted as it opens, so the name seen in its caption is the one the tab
        // already had, and no second tab may appear.
        ScopedModalAnswer answer([&caption](Window& window) {
            caption = window.Text();
            return IDOK;
        });
        click(tabs - 1, WM_LBUTTONDBLCLK);
    }
    EXPECT_EQ(caption, "检索1");
    EXPECT_EQ(strip.GetItemCount(), tabs + 1);
    EXPECT_EQ(strip.ItemText(tabs - 1), "检索1");

    // Cancelled, a new search leaves the tabs as they were.
    {
        ScopedModalAnswer answer([](Window&) { return IDCANCEL; });
        // Since the first search moved it, "s" is now at index tabs and no longer at tabs - 1.
        click(tabs, WM_LBUTTONDOWN);
    }
    EXPECT_EQ(strip.GetItemCount(), tabs + 1);
    // The selection is checked as well, because the click on "s" must not leave that tab selected
    // when no search comes of it.
    EXPECT_EQ(strip.GetCurSel(), tabs - 1);
}

// The templates make a round trip: a keyword tab is added and the list exported, one tab is
// deleted, and the import has to bring the exported list back. The copy taken in between is what
// the final comparison rests on.
TEST_F(NewsViewApp, TheSettingsAddAKeywordTabAndTheirExportThenImportGivesTheSameTemplates) {
    ASSERT_TRUE(StartOnTheNewsView());
    const size_t before = newsNode->m_NewsTemplate.size();
    const std::string exported = platform::InstallPath("mine.ntpt").string();
    std::vector<std::string> prompts;
    {
        ScopedFileDialogAnswer file([&](const FileDialogRequest& request) -> std::optional<std::string> {
            // EXPECT is used because the gtest ASSERT macros return without a value, which a
            // lambda that returns a result does not allow.
            EXPECT_TRUE(request.save);
            EXPECT_EQ(request.defaultSuffix, "ntpt");
            return exported;
        });
        // One answer serves the nested windows. The settings come first; their two buttons bring
        // up the keyword dialog and the export's message while the settings' own call is still
        // running, so the handler is entered again from within itself.
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* settings = dynamic_cast<CDlgSetNewsTab*>(&window)) {
                ClickButton(*settings, CDlgSetNewsTab::IDC_ADD_KEYWORD);
                ClickButton(*settings, CDlgSetNewsTab::IDC_EXPORT);
                // Left by its close box: what it changed still counts.
                return IDCANCEL;
            }
            if (auto* adder = dynamic_cast<CDlgAddNewsKey*>(&window)) {
                adder->m_wndName.SetText("黄金关注");
                adder->m_wndKeyword.SetText("黄金");
                ClickButton(*adder, CDlgAddNewsKey::IDC_ADD);
                return IDOK;
            }
            // Anything that is neither of the two dialogs ends up here, so the count of one below
            // also shows that no other window appeared.
            prompts.push_back(window.Text());
            return IDOK;
        });
        // A double-click on a category tab opens the news settings.
        ClickNewsTab(0, WM_LBUTTONDBLCLK);
    }
    ASSERT_EQ(newsNode->m_NewsTemplate.size(), before + 1);
    const tag_news_template& added = newsNode->m_NewsTemplate.back();
    EXPECT_EQ(added.m_nKind, 1);
    EXPECT_EQ(added.m_strName, "黄金关注");
    // The keywords are kept in one string with a slash after the keyword, so the single 黄金 becomes
    // "黄金/".
    EXPECT_EQ(added.m_strText, "黄金/");
    EXPECT_EQ(newsView->TabStrip().ItemText(static_cast<int>(before)), "黄金关注") << "the new tab stands before the search tab";
    EXPECT_EQ(prompts.size(), 1u) << "the export's message";
    ASSERT_TRUE(platform::FileExists(exported));
    // A copy by value, taken before the deletion. The reference named added points into the node's
    // own vector and must not be used once that vector changes.
    const std::vector<tag_news_template> saved = newsNode->m_NewsTemplate;

    // The keyword tab lists the titles that hold its keyword, of any category.
    ClickNewsTab(static_cast<int>(before), WM_LBUTTONDOWN);
    ASSERT_FALSE(newsView->Titles().empty());
    for (const std::string& entry : newsView->Titles()) EXPECT_NE(entry.find("黄金"), std::string::npos) << entry;

    // The first tab deleted by its right-click, then the exported file imported.
    ClickNewsTab(0, WM_LBUTTONDOWN);
    {
        // The right click asks before it deletes, and IDOK is the consent.
        ScopedModalAnswer yes([](Window&) { return IDOK; });
        ClickNewsTab(0, WM_RBUTTONDOWN);
    }
    ASSERT_EQ(newsNode->m_NewsTemplate.size(), saved.size() - 1);
    {
        ScopedFileDialogAnswer file([&](const FileDialogRequest& request) -> std::optional<std::string> {
            EXPECT_FALSE(request.save);
            return exported;
        });
        ScopedModalAnswer answer([](Window& window) {
            if (auto* settings = dynamic_cast<CDlgSetNewsTab*>(&window))
                ClickButton(*settings, CDlgSetNewsTab::IDC_IMPORT);
            return IDCANCEL;
        });
        ClickNewsTab(0, WM_LBUTTONDBLCLK);
    }
    // The import replaces the list and does not append to it. With 8 templates saved and 7 left
    // after the deletion, appending would give 15, whereas the saved 8 are expected, in their old
    // order.
    EXPECT_EQ(newsNode->m_NewsTemplate, saved) << "the import gives back the exported templates";
    // One more than the templates, for the "s" tab at the end.
    EXPECT_EQ(newsView->TabStrip().GetItemCount(), static_cast<int>(saved.size()) + 1);
}

TEST_F(NewsViewApp, ThePanesMenuSetsATitleColourThatIsKeptAndZoomsTheTitles) {
    ASSERT_TRUE(StartOnTheNewsView());
    // Chooses an item of the pane's menu by its text. The text is captured by value because the
    // hook keeps the lambda, and the hook is taken away after the pending events have run, so that
    // the choice is handled while it is still in place.
    const auto pick = [&](const std::string& text) {
        SetPopupAnswerForTests([text](const Menu& menu) { return FindCommand(menu, text); });
        newsView->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(40, newsView->ListTop() + 5));
        ProcessPendingEvents();
        SetPopupAnswerForTests(nullptr);
    };
    {
        ScopedModalAnswer answer([](Window& window) {
            // A cast to a reference throws if another window comes up, so a wrong dialog cannot
            // pass unnoticed.
            auto& dialog = dynamic_cast<CCSetNewsTitleColor&>(window);
            EXPECT_EQ(dialog.m_nBig, 0) << "the first big category with sub-categories";
            // This value has just its middle byte set, so it is green whether red or blue is
            // stored first.
            dialog.m_wndColor.m_Color = 0x00FF00;
            return IDOK;
        });
        pick("标题颜色");
    }
    const NEWS_TYPE_COLOR& entry = NewsCategoryTable()[0].entries[0];
    EXPECT_EQ(entry.color, 0x00FF00u);
    // The colour alone is not enough: the entry must also stop following the default.
    EXPECT_EQ(entry.useDefault, 0);
    // A fresh table is filled by the loader, so the colour found in it comes from storage and not
    // from the table in memory that was checked above.
    NewsBigTypeTable reread{};
    LoadNewsCategories(reread);
    EXPECT_EQ(reread[0].entries[0].color, 0x00FF00u) << "newscolor.set keeps it";

    const int height = newsNode->m_nFontHeight1;
    pick("放大字体");
    // Enlarging lowers the number by one, as with a font height of -12 that becomes -13, where the
    // larger absolute value is the larger type.
    EXPECT_EQ(newsNode->m_nFontHeight1, height - 1);
    pick("缩小字体");
    EXPECT_EQ(newsNode->m_nFontHeight1, height);
}

// The first half adds a combination and lists its titles; the second opens the same template in
// the editor and adds a category to it. Both go through the settings dialog, which is left with
// IDCANCEL, so the changes count without its OK.
TEST_F(NewsViewApp, TheSettingsAddACategoryCombinationAndEditItsCategories) {
    ASSERT_TRUE(StartOnTheNewsView());
    const size_t before = newsNode->m_NewsTemplate.size();
    {
        ScopedModalAnswer answer([](Window& window) {
            if (auto* settings = dynamic_cast<CDlgSetNewsTab*>(&window)) {
                // The click does not return until the combination's dialog has ended. That dialog
                // is answered by this same lambda, past the if.
                ClickButton(*settings, CDlgSetNewsTab::IDC_ADD_CATEGORY);
                return IDCANCEL;
            }
            auto& adder = dynamic_cast<CDlgAddNewsType&>(window);
            adder.m_wndName.SetText("金银");
            adder.m_wndTree.ClickStateIcon(SubItem(adder.m_wndTree, "贵金属", "金银行情"));
            return IDOK;
        });
        ClickNewsTab(0, WM_LBUTTONDBLCLK);
    }
    ASSERT_EQ(newsNode->m_NewsTemplate.size(), before + 1);
    // Writes the chosen categories as pairs of letters with a space after each. A sub-category
    // counts when its big category is flagged too. The order is that of the template's table, not
    // of the clicks.
    const auto selected = [](const tag_news_template& news) {
        std::string codes;
        for (const tagBigNewsCategory& big : news.m_aBig)
            for (const tagNewsCategory& sub : big.m_aSub)
                if (big.m_nSelected == 1 && sub.m_nSelected == 1) codes += std::string{big.m_cId, sub.m_cId} + " ";
        return codes;
    };
    EXPECT_EQ(newsNode->m_NewsTemplate.back().m_nKind, 0);
    EXPECT_EQ(newsNode->m_NewsTemplate.back().m_strName, "金银");
    EXPECT_EQ(selected(newsNode->m_NewsTemplate.back()), "DA ");
    ClickNewsTab(static_cast<int>(before), WM_LBUTTONDOWN);
    ASSERT_FALSE(newsView->Titles().empty());
    for (const std::string& entry : newsView->Titles()) EXPECT_EQ(entry.substr(17, 2), "DA") << entry;

    // Its categories edited: the currency news joins.
    {
        ScopedModalAnswer answer([](Window& window) {
            if (auto* settings = dynamic_cast<CDlgSetNewsTab*>(&window)) {
                const TreeItem item = SubItem(settings->m_wndTree, "分类组合", "金银");
                EXPECT_NE(item, nullptr);
                // The edit button works on the tree's selected row, so the template is selected
                // before the click.
                settings->m_wndTree.SelectItem(item);
                ClickButton(*settings, CDlgSetNewsTab::IDC_EDIT);
                return IDCANCEL;
            }
            auto& editor = dynamic_cast<CDlgModifyNewsType&>(window);
            const TreeItem gold = SubItem(editor.m_wndTree, "贵金属", "金银行情");
            // Looked at before anything is clicked, so it shows what the editor took over from the
            // template.
            EXPECT_EQ(editor.m_wndTree.GetStateImage(gold), CTreNewsType::kSubChosen) << "the template's choice";
            editor.m_wndTree.ClickStateIcon(SubItem(editor.m_wndTree, "外汇市场", "汇市行情"));
            return IDOK;
        });
        ClickNewsTab(0, WM_LBUTTONDBLCLK);
    }
    // The edited template keeps its place, hence the old index. 外汇市场 stands before 贵金属 in the
    // table, so "CA" comes first although it was ticked later.
    EXPECT_EQ(selected(newsNode->m_NewsTemplate[before]), "CA DA ");
}

// Compares what the tree says with what it draws. For the rows in sight, the state image number
// decides how the box should look, and the drawn picture is then examined at the box's place.
TEST_F(NewsViewApp, TheCombinationEditorShowsChosenCategoriesTickedAndTheOthersEmpty) {
    ASSERT_TRUE(StartOnTheNewsView());
    // The first two lists guard the third: if no row had been in sight, wrong would be empty
    // without anything having been compared.
    std::vector<std::string> ticked, empty, wrong;
    {
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* settings = dynamic_cast<CDlgSetNewsTab*>(&window)) {
                const TreeItem item = SubItem(settings->m_wndTree, "分类组合", newsView->TabStrip().ItemText(0));
                EXPECT_NE(item, nullptr);
                settings->m_wndTree.SelectItem(item);
                ClickButton(*settings, CDlgSetNewsTab::IDC_EDIT);
                return IDCANCEL;
            }
            CTreNewsType& tree = dynamic_cast<CDlgModifyNewsType&>(window).m_wndTree;
            // The dialog is shown and its groups are opened before the picture is taken, so that
            // the sub-category rows have a place in it.
            window.Show(ShowCommand::Show);
            for (TreeItem big = tree.GetRootItem(0); big; big = tree.GetNextSiblingItem(big)) tree.Expand(big, true);
            ProcessPendingEvents();
            // One picture serves the whole loop. The rows must not be scrolled or folded after
            // this, or their rectangles would no longer fit it.
            const Bitmap shown = RenderClientArea(tree);
            const int height = tree.ClientRect().Height();
            // Every row in sight shows the box its state asks for.
            for (TreeItem big = tree.GetRootItem(0); big; big = tree.GetNextSiblingItem(big)) {
                std::vector<TreeItem> rows{big};
                for (int i = 0; i < tree.GetChildCount(big); ++i) rows.push_back(tree.GetChildItem(big, i));
                for (TreeItem row : rows) {
                    const Rect place = tree.GetItemRect(row);
                    // Rows out of sight have no height, and a row that hangs over the lower edge
                    // would have a box cut off in the picture. Both are left out.
                    if (place.Height() == 0 || place.bottom > height) continue;
                    const int state = tree.GetStateImage(row);
                    // Big categories and sub-categories have separate image numbers for chosen.
                    // Any other state is expected to show an empty box.
                    const bool chosen = state == CTreNewsType::kBigChosen || state == CTreNewsType::kSubChosen;
                    const Rect box = tree.GetStateIconRect(row);
                    // A row without a box is called "none", which matches neither expected look
                    // and so lands among the wrong ones.
                    const std::string look = box.Width() == 0 ? "none" : StateBoxLook(shown, tree, row, box);
                    (chosen ? ticked : empty).push_back(tree.GetItemText(row));
                    if (look != (chosen ? "ticked" : "empty"))
                        wrong.push_back(tree.GetItemText(row) + " " + std::to_string(state) + " " + look);
                }
            }
            // Leaves the editor without taking anything over, since the test is about its looks.
            return IDCANCEL;
        });
        ClickNewsTab(0, WM_LBUTTONDBLCLK);
    }
    EXPECT_FALSE(ticked.empty()) << "the first tab's categories are chosen";
    EXPECT_FALSE(empty.empty()) << "others are not";
    EXPECT_EQ(wrong, std::vector<std::string>{}) << "rows: text, state, look";
}

TEST_F(NewsViewApp, ThePageMenusPrintItemPrintsTheList) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Titles().empty());
    const std::string pdf = platform::InstallPath("news.pdf").string();
    // Stands in for the print dialog: the request is checked and the output goes to a file that
    // can be read back.
    SetPrintAnswerForTests([&pdf](const PrintRequest& request) -> std::optional<PrintChoice> {
        EXPECT_EQ(request.kind, PrintDialogKind::Print);
        return PrintChoice{pdf, false};
    });
    // The command is found by its whole text, including the tab character and the key. An id of 0
    // means that the menu has no such item.
    const uint32_t print = FindCommand(frame->MenuBarWindow().GetMenu(), "打印(&P)...\tCtrl+P");
    ASSERT_NE(print, 0u);
    CommandState state;
    state.id = print;
    // Sends the same question the menu bar asks about an item, and the active pane's answer comes
    // back in state.
    frame->RouteCommandUpdate(state);
    EXPECT_TRUE(state.enabled) << "offered while the news pane is active";
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "打印(&P)..."));
    SetPrintAnswerForTests(nullptr);
    const std::string bytes = platform::ReadWholeFile(pdf).value_or("");
    // A PDF file begins with these four characters, so a missing or empty file fails here too.
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u) << "the list went to the printer";
}

// Page turning needs several parts in turn: the menu item starts the timer, drawing the view leads
// to the article being fetched, and a later tick puts it into the buffers that are painted. The
// test walks through them in that order and waits for the file in between.
TEST_F(NewsViewApp, AutomaticPageTurnRollsTheNewestArticlesFetchedOnTheWorker) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Titles().empty());
    CTree* node = SearchActive(frame->PageBook().ShownRoot());
    SetPopupAnswerForTests([](const Menu& menu) { return FindCommand(menu, "自动翻屏"); });
    view->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(40, view->ListTop() + 5));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    ASSERT_TRUE(frame->PageBook().ShownFrame()->IsPageTurning(node));
    // A period of 0 would mean that no such timer runs on the view.
    EXPECT_NE(view->TimerPeriod(CChildFrame::kPageTurnTimer), 0u);
    const std::string newest = ArticleLocalPath(view->Titles().front().substr(0, 17) + ".N");
    view->Move(Rect{0, 0, 400, 300});
    RenderClientArea(*view);
    // The fetch runs beside the user interface, so the tick below is held back until the file
    // exists.
    ASSERT_TRUE(ProcessEventsUntil([&] { return platform::FileExists(newest); }, 10000)) << "fetched for the display";
    // The tick is sent by hand, which spares the test the timer's real period.
    view->SendMessage(WM_TIMER, CChildFrame::kPageTurnTimer, 0);
    const Bitmap picture = RenderClientArea(*view);
    EXPECT_GT(TheNewsArticleBuffers()[0].lineCount, 0) << "the newest article in the first buffer";
    // Looks for ink in the top 20 pixel rows. The view is 400 wide, so x = 399 is its last column,
    // and that pixel serves as the background colour of its row. One pixel between 10 and 199 that
    // differs from it is enough, and both loops stop there.
    bool text = false;
    for (int y = 0; y < 20 && !text; ++y)
        for (int x = 10; x < 200 && !text; ++x) text = picture.GetPixel(x, y) != picture.GetPixel(399, y);
    EXPECT_TRUE(text) << "the first line of the article shows";
}

// The top row is followed through the ways of scrolling in one chain, so each expected number
// depends on where the step before it ended.
TEST_F(NewsViewApp, TheListScrollsByItsBarItsKeysAndTheWheel) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    // All categories on one search tab, so the list is longer than the pane.
    {
        // Confirming the search with nothing filled in gives a tab without any restriction.
        ScopedModalAnswer answer([](Window&) { return IDOK; });
        ClickTab(view->TabStrip(), view->TabStrip().GetItemCount() - 1, WM_LBUTTONDOWN);
    }
    const int count = static_cast<int>(view->Titles().size());
    // With three rows in sight, ten titles leave enough room for the steps below.
    ASSERT_GE(count, 10);
    // Three rows above the horizontal bar.
    view->Move(Rect{0, 0, 500, view->ListTop() + 3 * view->RowHeight() + view->HorizontalBar().CellSize()});
    ProcessPendingEvents();
    ASSERT_TRUE(view->HorizontalBar().IsVisible());
    CMyScrollBar1& bar = view->VerticalBar();
    ASSERT_TRUE(bar.IsVisible());
    // Positions run from 0 to 100 and the page is 10. A scroll bar's last position is maximum -
    // page + 1, so the maximum has to be 100 + 10 - 1 = 109.
    EXPECT_EQ(bar.GetScrollInfo().maximum, 109) << "a list longer than the pane scrolls";
    EXPECT_EQ(bar.GetScrollInfo().position, 0);

    // The bar's lower arrow.
    const Rect arrow = bar.ClientRect();
    // Two pixels above the lower end is inside the arrow. The release follows the press, so that
    // the bar does not go on as if the button were held.
    bar.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(arrow.Width() / 2, arrow.bottom - 2));
    bar.SendMessage(WM_LBUTTONUP, 0, MakeLParam(arrow.Width() / 2, arrow.bottom - 2));
    EXPECT_EQ(view->TopRow(), 1);
    EXPECT_GT(bar.GetScrollInfo().position, 0);
    struct Step {
        uint32_t key;
        int top;
    } steps[] = {{VK_DOWN, 2}, {VK_UP, 1}, {VK_END, count - 3 - 1}, {VK_HOME, 0}, {VK_NEXT, 3}, {VK_PRIOR, 0}};
    // The steps go on from row 1, where the arrow left the list. With 30 titles the tops are 2, 1,
    // 26, 0, 3 and 0; a page is the three rows in sight.
    for (const Step& step : steps) {
        view->SendMessage(WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(view->TopRow(), step.top) << "key " << step.key;
    }
    // The wheel's turn is a signed number in the upper word, and -120 is one notch. The cast keeps
    // its bits, so it arrives as a negative value and moves the list down.
    view->SendMessage(WM_MOUSEWHEEL, MakeWParam(0, static_cast<uint16_t>(-120)), 0);
    EXPECT_EQ(view->TopRow(), 1) << "the wheel turned towards the user";
}

// The bar counts in hundredths of the width that does not fit, while the view shifts in pixels.
// The test checks the conversion between the two, the limit at the end, and that hiding the bar
// undoes the shift.
TEST_F(NewsViewApp, TheHorizontalBarScrollsLongTitlesAcrossAndItsKeyHidesIt) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    CTree* node = SearchActive(frame->PageBook().ShownRoot());
    ASSERT_EQ(node->m_bShowHScroll, 1) << "a pane's bars are on unless its page says otherwise";
    view->Move(Rect{0, 0, 160, 300});
    ProcessPendingEvents();
    RenderClientArea(*view);
    CMyScrollBar1& bar = view->HorizontalBar();
    ASSERT_TRUE(bar.IsVisible());
    // The part of the titles that does not fit, in pixels. It is what position 100 stands for.
    const int lacking = view->ContentWidth() - view->ListWidth();
    ASSERT_GT(lacking, 0) << "the titles are wider than the pane";
    EXPECT_EQ(bar.GetScrollInfo().maximum, 109);

    view->SendMessage(WM_HSCROLL, MakeWParam(SB_THUMBPOSITION, 50), 0);
    // With 240 pixels lacking, position 50 gives -(240 * 50 / 100) = -120. The offset is negative
    // because the contents move to the left.
    EXPECT_EQ(view->ScrollX(), -(lacking * 50 / 100)) << "half of what the pane lacks";
    view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(bar.GetScrollInfo().position, 60) << "a step is the bar's page";
    // The bar's left arrow.
    bar.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(2, bar.ClientRect().Height() / 2));
    bar.SendMessage(WM_LBUTTONUP, 0, MakeLParam(2, bar.ClientRect().Height() / 2));
    EXPECT_EQ(bar.GetScrollInfo().position, 50);
    // Eight steps of 10 from position 50 would lead to 130, so the bar has to stop at 100 on the
    // way.
    for (int i = 0; i < 8; ++i) view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(bar.GetScrollInfo().position, 100) << "no further than the end";
    EXPECT_EQ(view->ScrollX(), -lacking);

    // "[" switches the bar off; the node keeps it for the saved page.
    TypeIntoWindow(*view, "[");
    ProcessPendingEvents();
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(node->m_bShowHScroll, 0);
    // Without the bar the titles must return to the left edge, as a remaining shift would hide
    // their beginnings.
    EXPECT_EQ(view->ScrollX(), 0);
}

TEST_F(NewsViewApp, F10MaximisesTheNewsPaneAndTheWindowMenusRestoreGivesThePageBack) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    // F10 is tried on a split page, because a page with a single pane would look the same
    // maximised.
    ASSERT_FALSE(frame->PageBook().ShownRoot()->IsLeaf()) << "the start page is split";
    view->SendMessage(WM_KEYDOWN, VK_F10, 0);
    ProcessPendingEvents();
    EXPECT_NE(frame->PageBook().ShownRoot()->m_nZoom, 0);
    CTree* zoomed = SearchActive(frame->PageBook().ShownRoot());
    ASSERT_NE(zoomed, nullptr);
    // The page is laid out anew for the zoom, so the pane's node and view are looked up again and
    // the earlier view pointer is not used any more.
    auto* alone = dynamic_cast<CNewsView*>(frame->PageBook().ShownFrame()->ViewOf(zoomed));
    ASSERT_NE(alone, nullptr) << "the page shows the news pane alone";
    SetPopupAnswerForTests([](const Menu& menu) { return FindCommand(menu, "恢复"); });
    alone->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(40, alone->ListTop() + 5));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    // m_nZoom on the shown root tells the two layouts apart: not 0 while one pane fills the page,
    // 0 once it is restored.
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nZoom, 0);
    const std::string pace = platform::ReadWholeFile("Log\\pacelog.txt").value_or("");
    EXPECT_NE(pace.find("CNewsView放大窗口"), std::string::npos) << "the user-action log";
}

}  // namespace

// An article behind an HTTP proxy that wants a user: the proxy's 407 brings
// up "代理服务器-用户认证", each refusal asks again with the dialog empty,
// and the pair it took is kept in memory only, never logged or written.
TEST_F(NewsViewApp, AnArticleBehindAProxyThatWantsAUserAsksForItUntilItIsLetThrough) {
    StartApp();
    CNewsView* view = OpenNewsFromTheMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Titles().empty());
    const std::string id = view->Titles().front().substr(0, 17);
    CProxyAuthPeer proxy("proxyman", "pr0xy-s3cret");
    ASSERT_TRUE(proxy.Start());
    // The article is stored at the proxy under the path of the title's own id, with a text of its
    // own by which it is recognised below.
    proxy.Serve("/NEWS/" + id + ".N", StoredArticleFile("代理后的新闻", {"第一段", "经代理取得的正文"}));
    // Switches the program to the proxy's port and hands back the former settings, which the end
    // of the test needs.
    const LoginSettingsRecord saved = UseHttpProxy(proxy.Port());

    std::vector<std::vector<std::string>> shownAtStart;
    const std::vector<std::string> passwords{"wrong", "pr0xy-s3cret"};
    ScopedModalAnswer answer([&](Window& window) {
        auto* dialog = dynamic_cast<CMyUserLogin*>(&window);
        if (!dialog) return static_cast<int>(IDOK);
        // The fields are noted before they are filled in. Two empty pairs therefore show that the
        // refused entry was not offered again the second time.
        shownAtStart.push_back({dialog->ItemText(CMyUserLogin::kUserEdit), dialog->ItemText(CMyUserLogin::kPasswordEdit)});
        dialog->SetItemText(CMyUserLogin::kUserEdit, "proxyman");
        // The count of showings picks the password: 1 gives index 0, the wrong one, 2 gives index
        // 1, the right one, and further showings would stay at 1. The push above must come first,
        // since a size of 0 would make the index wrap around.
        dialog->SetItemText(CMyUserLogin::kPasswordEdit, passwords[std::min(shownAtStart.size(), passwords.size()) - 1]);
        return static_cast<int>(IDOK);
    });
    OpenInPlace(*view, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->ArticleLines().empty(); }, 10000)) << TodaysLog();
    std::string shown;
    for (const std::string& line : view->ArticleLines()) shown += line;
    EXPECT_NE(shown.find("经代理取得的正文"), std::string::npos) << "the article the proxy let through";
    EXPECT_EQ(shownAtStart, (std::vector<std::vector<std::string>>{{"", ""}, {"", ""}})) << "asked twice, empty each time";
    // Three requests are made in all: one without a user, one with the wrong password, and one
    // that passes.
    EXPECT_EQ(proxy.Refused(), 2) << "without a user, then with the wrong password";
    EXPECT_EQ(LastProxyCredentials().password, "pr0xy-s3cret");

    EXPECT_EQ(TodaysLog().find("pr0xy-s3cret"), std::string::npos) << "the log holds the password";
    // Goes through the whole install folder with its subfolders, so that settings, logs and kept
    // articles are searched alike.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(install.Path())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(platform::ReadWholeFile(entry.path().string()).value_or("").find("pr0xy-s3cret"), std::string::npos)
            << entry.path() << " holds the password";
    }
    // The settings and the proxy's user and password are globals that outlive the test, so both
    // are put back for the tests that run after it in the same process.
    LoginSettings = saved;
    g_ProxyCredentials = {};
}
