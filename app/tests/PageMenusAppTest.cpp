// The page menus of the running terminal: the menu bar shows the shown page's
// "行情" tree and "资讯" list read from the shipped menu.ini, and its user-page
// popup follows the recent pages, newest first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "MenuBarPick.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/LinkPageLists.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/Tree.h"
#include "pages/WindowTabCtrl.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestSupport.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

const Menu* PopupNamed(const Menu* menu, const std::string& text) {
    if (!menu) return nullptr;
    for (int i = 0; i < menu->ItemCount(); ++i)
        if (menu->ItemText(i) == text) return menu->SubMenu(i);
    return nullptr;
}

uint32_t IdOf(const Menu* menu, const std::string& text) {
    if (!menu) return 0;
    for (int i = 0; i < menu->ItemCount(); ++i)
        if (menu->ItemText(i) == text && !menu->SubMenu(i)) return menu->ItemId(i);
    return 0;
}

std::vector<std::string> Texts(const Menu* menu) {
    std::vector<std::string> texts;
    for (int i = 0; menu && i < menu->ItemCount(); ++i) texts.push_back(menu->ItemText(i));
    return texts;
}

// The user-page popup of the menu bar as it stands.
const Menu* UserPages(CMainFrame& frame) {
    return PopupNamed(PopupNamed(&frame.MenuBarWindow().GetMenu(), "行情"), "用户页面");
}

// Chooses the menu bar's item that sends the command, as a click on it does.
void Choose(CMainFrame& frame, uint32_t id) {
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PickMenuBarItemOf(frame, id)) << "no item sends " << id;
    NoteActivity();
    ProcessPendingEvents();
}

}  // namespace

TEST_F(DevaAppTest, TheMarketMenuOpensAPageInItsSectionAndTheUserPagesReopenRecentPagesNewestFirst) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    NoteActivity();
    ProcessPendingEvents();
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    ASSERT_EQ(frame.PageBook().ShownPageName(), "MAIN.TPT") << "the start page";

    // The bar shows the shown page's menus as menu.ini makes them.
    const Menu& bar = frame.MenuBarWindow().GetMenu();
    const Menu* markets = PopupNamed(&bar, "行情");
    ASSERT_NE(markets, nullptr);
    EXPECT_EQ(Texts(markets), (std::vector<std::string>{"默认页面", "用户页面", "自定义页面"}));
    EXPECT_EQ(Texts(PopupNamed(markets, "默认页面")), (std::vector<std::string>{"综合行情", "多图分析", "分笔走势"}));
    EXPECT_EQ(IdOf(PopupNamed(markets, "默认页面"), "综合行情"), page_menu::kFirstQuoteItem);
    const Menu* news = PopupNamed(&bar, "资讯");
    EXPECT_EQ(IdOf(news, "财经日历"), page_menu::kFirstNewsItem);
    EXPECT_TRUE(Texts(PopupNamed(markets, "用户页面")).empty()) << "no page was chosen yet";

    // Tabs chosen by a person enter the recent pages.
    ASSERT_EQ(frame.PageBook().ShowWind(1), 1);
    ASSERT_EQ(frame.PageBook().ShowWind(0), 1);
    NoteActivity();
    ProcessPendingEvents();
    EXPECT_EQ(Texts(UserPages(frame)), (std::vector<std::string>{"MAIN", "CHARTS"})) << "newest first";
    EXPECT_EQ(Texts(PopupNamed(&frame.PageBook().ShownFrame()->PageMenu(), "行情")->SubMenu(1)), Texts(UserPages(frame)))
        << "the bar shows the shown page's menu";

    // A page of another section, chosen from the tree, opens in its section.
    Choose(frame, IdOf(PopupNamed(PopupNamed(&frame.MenuBarWindow().GetMenu(), "行情"), "自定义页面"), "我的页面"));
    EXPECT_EQ(frame.PageBook().ShownPageName(), "MINE.TPT");
    EXPECT_EQ(frame.PageBook().Section(), 4);
    ASSERT_EQ(frame.PageTabs().Tabs().GetItemCount(), 1);
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    EXPECT_EQ(Texts(UserPages(frame)), (std::vector<std::string>{"MAIN", "CHARTS"}));

    // The older recent page, chosen from the user pages, opens in a tab of
    // its own beside the user page, with its views bound.
    Choose(frame, IdOf(UserPages(frame), "CHARTS"));
    EXPECT_EQ(frame.PageBook().ShownPageName(), "CHARTS.TPT");
    ASSERT_EQ(frame.PageTabs().Tabs().GetItemCount(), 2);
    EXPECT_EQ(frame.PageTabs().Tabs().GetCurSel(), 1);
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    EXPECT_EQ(frame.PageBook().ShownFrame()->ChartViews().size(), 4u) << "the multi-chart page";
    // Chosen again while it is shown, nothing changes.
    Choose(frame, IdOf(UserPages(frame), "CHARTS"));
    EXPECT_EQ(frame.PageTabs().Tabs().GetItemCount(), 2);
    // The newest one, from the first place.
    Choose(frame, UserPages(frame) ? UserPages(frame)->ItemId(0) : 0);
    EXPECT_EQ(frame.PageBook().ShownPageName(), "MAIN.TPT");
    EXPECT_EQ(frame.PageTabs().Tabs().GetItemCount(), 3);
    EXPECT_EQ(Texts(UserPages(frame)), (std::vector<std::string>{"MAIN", "CHARTS"}))
        << "pages listed already keep their places";
    EXPECT_EQ(app.ExitInstance(), 0);
}
