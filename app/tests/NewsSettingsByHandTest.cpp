// The news settings as a person uses them: 新闻设置 picked from the news
// view's context menu by its texts, a category combination added with held
// clicks, its name typed key by key; the new tab shows only its category. A
// search started from the strip's last tab with a typed keyword; Ctrl+F10
// starts one only under the 3.0 keys.
#include <gtest/gtest.h>

#include <string>

#include "MenuBarPick.h"
#include "NewsSettingsByHand.h"
#include "app/MainFrame.h"
#include "news/DlgQXNewsSearch.h"
#include "news/DlgSetNewsTab.h"
#include "news/NewsCategoryDialogs.h"
#include "news/NewsView.h"
#include "pages/Tree.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

// Two dialogs are nested here. The context menu opens the settings, whose watch sets a second
// watch and clicks the button that opens the combination's dialog. Each inner modal loop has to
// end before the outer handler can go on, which is why both handlers close their dialog themselves
// if the click or key did not.
TEST_F(NewsSettingsByHand, ACategoryCombinationNamedAndTickedWithHeldClicksIsANewTabOfItsCategory) {
    const size_t before = newsNode->m_NewsTemplate.size();
    bool settingsShowed = false, adderEnded = false;
    const WindowWatch settings = WhenShown<CDlgSetNewsTab>([&](CDlgSetNewsTab& dialog) {
        settingsShowed = true;
        const WindowWatch adder = WhenShown<CDlgAddNewsType>([&](CDlgAddNewsType& add) {
            EXPECT_TRUE(ClickPlaceOfAsPerson(add, CDlgAddNewsType::IDC_NAME));
            TypeAsPerson("金银");
            EXPECT_TRUE(TickAsPerson(add.m_wndTree, "贵金属", "金银行情"));
            EXPECT_TRUE(ClickButtonAsPerson(add, IDOK));
            // Read before the fallback below, so that a dialog closed by EndDialog is not counted
            // as closed by the click.
            adderEnded = IsModalEnded(add);
            if (!adderEnded) add.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(ClickButtonAsPerson(dialog, CDlgSetNewsTab::IDC_ADD_CATEGORY));
        EXPECT_TRUE(adder.Acted()) << "分类组合 opened the combination's dialog";
        // Escape leaves the settings and the new template must still be there afterwards: the
        // combination counts from the OK of its own dialog.
        TypeAsPerson("", VK_ESCAPE);
        if (!IsModalEnded(dialog)) dialog.EndDialog(IDCANCEL);
    });
    const Rect list = newsView->ClientRect();
    ASSERT_TRUE(ChooseFromContextMenu(*newsView, Point{list.Width() / 2, list.Height() / 2}, {"设  置", "新闻设置"}));
    ProcessPendingEvents();
    EXPECT_TRUE(settingsShowed);
    EXPECT_TRUE(adderEnded) << "the held click on OK closed the combination's dialog";
    // The size is asserted before back() is read, so the name checked next belongs to the added
    // template and not to an older one.
    ASSERT_EQ(newsNode->m_NewsTemplate.size(), before + 1);
    EXPECT_EQ(newsNode->m_NewsTemplate.back().m_strName, "金银");
    // The templates' tabs, then the strip's own "s".
    const int tab = static_cast<int>(before);
    // Template i stands on tab i, so the old template count is the new tab's index: with 7
    // templates before, the new one is tab 7 and "s" moves to 8.
    EXPECT_EQ(newsView->TabStrip().ItemText(tab), "金银") << "the pane shows the new tab";
    const Rect place = newsView->TabStrip().ItemRect(tab);
    ASSERT_FALSE(place.IsEmpty());
    ClickAsPerson(newsView->TabStrip(), Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    ASSERT_FALSE(newsView->Titles().empty());
    // A title entry starts with a 17-character id, followed by the letters of the big category and
    // the sub-category. Characters 17 and 18 are therefore "DA" for 贵金属 and 金银行情.
    for (const std::string& entry : newsView->Titles()) EXPECT_EQ(entry.substr(17, 2), "DA") << entry;
}

TEST_F(NewsSettingsByHand, AKeywordTypedIntoTheSearchAndAddedWithHeldClicksIsASearchTabOfItsTitles) {
    CNew_Tab& strip = newsView->TabStrip();
    // The count before the search fixes the later indexes. With 8 tabs "s" is tab 7; after the
    // search there are 9, "检索1" has taken index 7 and "s" is tab 8.
    const int tabs = strip.GetItemCount();
    ASSERT_EQ(strip.ItemText(tabs - 1), "s");
    bool ended = false;
    // The watch is set before the click that opens the search, because the dialog runs its own
    // modal loop and the test gets no turn until it has ended.
    const WindowWatch watch = WhenShown<CDlgQXNewsSearch>([&](CDlgQXNewsSearch& search) {
        EXPECT_TRUE(ClickPlaceOfAsPerson(search, CDlgQXNewsSearch::IDC_KEYWORD));
        TypeAsPerson("黄金");
        EXPECT_TRUE(ClickButtonAsPerson(search, CDlgQXNewsSearch::IDC_ADD_KEYWORD));
        EXPECT_TRUE(ClickButtonAsPerson(search, IDOK));
        ended = IsModalEnded(search);
        if (!ended) search.EndDialog(IDCANCEL);
    });
    // The strip's own last tab starts a search.
    const Rect place = strip.ItemRect(tabs - 1);
    ASSERT_FALSE(place.IsEmpty());
    ClickAsPerson(strip, Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the search";
    ASSERT_EQ(strip.GetItemCount(), tabs + 1);
    EXPECT_EQ(strip.ItemText(tabs - 1), "检索1");
    EXPECT_EQ(newsView->CurrentTab(), tabs - 1);
    ASSERT_FALSE(newsView->Titles().empty());
    // A search tab goes by the title's text, so the entries are checked for the keyword and not
    // for category letters.
    for (const std::string& entry : newsView->Titles()) EXPECT_NE(entry.find("黄金"), std::string::npos) << entry;
}

// The same key goes to the same window twice, and between the two presses just the shortcut set is
// changed. The count going from 0 to 1 is therefore due to the 3.0 keys.
TEST_F(NewsSettingsByHand, CtrlF10OnTheNewsListOpensTheSearchUnderThe30KeysOnly) {
    int searches = 0;
    const WindowWatch watch = WhenShown<CDlgQXNewsSearch>([&](CDlgQXNewsSearch& search) {
        ++searches;
        TypeAsPerson("", VK_ESCAPE);
        // Without this fallback a dialog that ignored Escape would keep its modal loop running and
        // the test would never return.
        if (!IsModalEnded(search)) search.EndDialog(IDCANCEL);
    });
    const Rect list = newsView->ClientRect();
    // The list is clicked first, as a person does before using its keys, 4 pixels above its lower
    // edge.
    ClickAsPerson(*newsView, Point{list.Width() / 2, list.Height() - 4});
    ASSERT_EQ(frame->Dialogs().ShortcutVersion(), 2);
    PressKeyWithControl(*newsView, VK_F10);
    ProcessPendingEvents();
    EXPECT_EQ(searches, 0) << "the 2.0 keys have no Ctrl+F10";

    ASSERT_TRUE(PickMenuBarItemOf(*frame, CMainFrame::ID_SHORTCUT_SET_30));
    ASSERT_EQ(frame->Dialogs().ShortcutVersion(), 3);
    PressKeyWithControl(*newsView, VK_F10);
    ProcessPendingEvents();
    EXPECT_EQ(searches, 1) << "Ctrl+F10 opened the news search";
}
