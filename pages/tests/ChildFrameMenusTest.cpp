// The page menus read from menu.ini, the user-page popup, and what their
// items open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/ChildFrame.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Menu.h"

using platform::ui::Menu;
using platform::ui::MenuItem;

namespace {

// "text=id" for an item, "text{...}" for a popup, "-" for a separator.
std::string Describe(const Menu& menu) {
    std::string text;
    // Popups are described by calling this again, and each entry ends with a semicolon at its own
    // level, so an empty popup reads "name{};". The separator test comes first, as a separator has
    // neither text nor id worth showing.
    for (int i = 0; i < menu.ItemCount(); ++i) {
        if (menu.IsSeparator(i))
            text += "-";
        else if (const Menu* popup = menu.SubMenu(i))
            text += menu.ItemText(i) + "{" + Describe(*popup) + "}";
        else
            text += menu.ItemText(i) + "=" + std::to_string(menu.ItemId(i));
        text += ";";
    }
    return text;
}

// Menu 952 as the frame's menu bar has it.
Menu PageBar() {
    // The items "&MENU1" and "&INFO" are the placeholders SetPageMenu looks for and replaces with
    // entries from menu.ini. The third menu has none, which lets a test check that it is left
    // alone.
    return Menu({MenuItem::Popup("行情", {MenuItem::Command(1, "&MENU1")}),
                 MenuItem::Popup("资讯", {MenuItem::Command(2, "&INFO")}),
                 MenuItem::Popup("帮助", {MenuItem::Command(33776, "热键帮助")})});
}

class PageMenuTest : public ::testing::Test {
protected:
    // ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the
    // test that called it. The file name is relative, so it relies on the install member being set
    // up before the test body runs.
    static void WriteMenuIni(const std::string& text) { ASSERT_TRUE(platform::WriteWholeFile("menu.ini", text)); }
    platform::ScopedInstallFolder install;
};

}  // namespace

// Checks that missing fields become empty text and a missing or non-numeric section becomes 0, as
// in "0,A,F,x". An entry without a comma yields nothing at all. The id stays 0 here because
// numbers are given when the menu is built.
TEST(PageMenuEntry, TheFieldsAreCutAtTheirCommas) {
    struct Case {
        const char* entry;
        const char* name;
        const char* file;
        int section;
    };
    const Case cases[] = {
        {"0,A,TPT\\A.TPT,3", "A", "TPT\\A.TPT", 3},
        {"0,A,TPT\\A.TPT", "A", "TPT\\A.TPT", 0},
        {"0,A", "A", "", 0},
        {"0,A,", "A", "", 0},
        {"2,外汇,,", "外汇", "", 0},
        {"0,A,F,x", "A", "F", 0},
        {"0,,F,1", "", "F", 1},
        {"no comma", "", "", 0},
    };
    for (const Case& c : cases) {
        const TPT_MENU_ITEM item = CChildFrame::GetQuoteInfo(c.entry);
        EXPECT_EQ(item.id, 0) << c.entry;
        EXPECT_EQ(item.name, c.name) << c.entry;
        EXPECT_EQ(item.file, c.file) << c.entry;
        EXPECT_EQ(item.section, c.section) << c.entry;
    }
}

// Ids are handed out depth first from 13344 for quotes and 17441 for news, and only page items use
// one up. In the first case A gets 13344, the submenu's two pages 13345 and 13346, and B after it
// 13347; the entry of kind -1 takes none. A submenu's section is named by its path joined with
// "-". An empty name ends the section even when num promises more, so D is not read.
TEST_F(PageMenuTest, TheTreesAreBuiltFromMenuIniDepthFirst) {
    struct Case {
        const char* what;
        std::string ini;
        std::string quotes;  // the "行情" menu, user pages included
        std::string news;
    };
    const std::string news = "[资讯]\nnum=2\n1=0,日历\n2=0,量化\n";
    const std::string newsMenu = "日历=17441;量化=17442;";
    const Case cases[] = {
        {"pages, a submenu and an ignored entry",
         "[行情]\nnum=4\n1=0,A,TPT\\A.TPT,3\n2=2,外汇\n3=-1,X,TPT\\X.TPT\n4=0,B,TPT\\B.TPT\n"
         "[行情-外汇]\nnum=2\n1=0,美元,TPT\\USD.TPT\n2=1,更多\n[行情-外汇-更多]\nnum=1\n1=0,欧元,E\n" +
             news,
         "A=13344;用户页面{};外汇{美元=13345;更多{欧元=13346;};};B=13347;", newsMenu},
        {"an empty name ends the section", "[行情]\nnum=5\n1=0,A\n2=0,B\n3=0,\n4=0,D\n" + news,
         "A=13344;用户页面{};B=13345;", newsMenu},
        {"no menu.ini: the placeholders go, the menus stay empty", "", "-;用户页面{};", ""},
        {"a submenu whose section is missing is empty", "[行情]\nnum=1\n1=1,空\n",
         "空{};用户页面{};", ""},
        {"the news menu with a submenu", "[资讯]\nnum=2\n1=1,栏目\n2=0,日历\n[资讯-栏目]\nnum=1\n1=0,要闻\n",
         "-;用户页面{};", "栏目{要闻=17441;};日历=17442;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMenuIni(c.ini);
        CChildFrame frame;
        frame.SetPageMenu(PageBar());
        const Menu& bar = frame.PageMenu();
        ASSERT_EQ(bar.ItemCount(), 3);
        EXPECT_EQ(Describe(*bar.SubMenu(0)), c.quotes);
        EXPECT_EQ(Describe(*bar.SubMenu(1)), c.news);
        EXPECT_EQ(Describe(*bar.SubMenu(2)), "热键帮助=33776;") << "the other menus stay as they are";
    }
}

// The lists are flat: B sits at index 1 although its menu item is inside submenu S, and S itself
// has no entry. An empty file field keeps its place, so in "0,日历,,2" the 2 is still read as the
// section.
TEST_F(PageMenuTest, TheListsKeepEachPageItemWithItsId) {
    WriteMenuIni("[行情]\nnum=2\n1=0,A,TPT\\A.TPT,3\n2=1,S\n[行情-S]\nnum=1\n1=0,B,TPT\\B.TPT\n"
                 "[资讯]\nnum=1\n1=0,日历,,2\n");
    CChildFrame frame;
    frame.SetPageMenu(PageBar());
    ASSERT_EQ(frame.QuoteMenuItems().size(), 2u);
    const TPT_MENU_ITEM& b = frame.QuoteMenuItems()[1];
    EXPECT_EQ(b.id, 13345);
    EXPECT_EQ(b.name, "B");
    EXPECT_EQ(b.file, "TPT\\B.TPT");
    EXPECT_EQ(frame.QuoteMenuItems()[0].section, 3);
    ASSERT_EQ(frame.NewsMenuItems().size(), 1u);
    EXPECT_EQ(frame.NewsMenuItems()[0].id, 17441);
    EXPECT_EQ(frame.NewsMenuItems()[0].section, 2);
}

// The quote menu is filled first, and its missing placeholder stops the work before the news menu,
// while a missing news placeholder leaves the quotes filled; both cases return 0. Placeholders
// must match exactly: "MENU1" without its ampersand and "&info" in small letters are not found.
TEST_F(PageMenuTest, AMissingPlaceholderLeavesItsMenuAndTheNextUnfilled) {
    WriteMenuIni("[行情]\nnum=1\n1=0,A,TPT\\A.TPT\n[资讯]\nnum=1\n1=0,日历\n");
    struct Case {
        const char* what;
        Menu bar;
        int result;
        std::string quotes;
        std::string news;
    };
    const Case cases[] = {
        {"both there", PageBar(), 1, "A=13344;", "日历=17441;"},
        {"no &MENU1",
         Menu({MenuItem::Popup("行情", {MenuItem::Command(1, "MENU1")}),
               MenuItem::Popup("资讯", {MenuItem::Command(2, "&INFO")})}),
         0, "MENU1=1;", "&INFO=2;"},
        {"no &INFO",
         Menu({MenuItem::Popup("行情", {MenuItem::Command(1, "&MENU1")}),
               MenuItem::Popup("资讯", {MenuItem::Command(2, "&info")})}),
         0, "A=13344;", "&info=2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChildFrame frame;
        EXPECT_EQ(frame.SetPageMenu(c.bar), c.result);
        Menu filled = frame.PageMenu();
        // The user-page popup is taken out so that the expected texts list just what came from the
        // bar and menu.ini.
        filled.SubMenu(0)->RemoveItem(page_menu::kUserPagesPosition);
        EXPECT_EQ(Describe(*filled.SubMenu(0)), c.quotes);
        EXPECT_EQ(Describe(*filled.SubMenu(1)), c.news);
    }
    CChildFrame bare;
    EXPECT_EQ(bare.SetPageMenu(Menu()), 0) << "a bar without menus";
    EXPECT_EQ(bare.PageMenu().ItemCount(), 0);
}

TEST_F(PageMenuTest, ALongNameIsCutToThirtyOneBytesWithoutSplittingACharacter) {
    // 15 two-byte characters and one more: 32 bytes.
    const std::string name = "一二三四五六七八九十一二三四五六";
    WriteMenuIni("[行情]\nnum=1\n1=0," + name + ",TPT\\A.TPT\n");
    CChildFrame frame;
    frame.SetPageMenu(PageBar());
    // A plain cut at 31 bytes would keep half of the sixteenth character, so the menu text ends
    // after the fifteenth, at 30 bytes.
    EXPECT_EQ(frame.PageMenu().SubMenu(0)->ItemText(0), name.substr(0, 30));
    EXPECT_EQ(frame.QuoteMenuItems()[0].name, name) << "the entry keeps its whole name";
}

TEST_F(PageMenuTest, NewsItemsPastTheirRangeAreLeftOut) {
    // News ids run from 17441 to 17953, which is room for 513 items, so the last 7 of these 520
    // entries get no menu item. Index 512 therefore carries 17441 + 512 = 17953, and index 223
    // carries 17664, where the user pages' ids begin.
    std::string ini = "[资讯]\nnum=520\n";
    for (int key = 1; key <= 520; ++key) ini += std::to_string(key) + "=0,N" + std::to_string(key) + "\n";
    WriteMenuIni(ini);
    CChildFrame frame;
    frame.SetPageMenu(PageBar());
    const Menu& news = *frame.PageMenu().SubMenu(1);
    ASSERT_EQ(news.ItemCount(), 513);
    EXPECT_EQ(news.ItemId(512), page_menu::kLastNewsItem);
    // Entries 224 to 233 carry the user-page commands' ids, as the ids run.
    EXPECT_EQ(news.ItemId(223), page_menu::kFirstUserPage);
}

TEST_F(PageMenuTest, TheUserPagePopupListsTheNamesGivenUnderTheUserPageCommands) {
    WriteMenuIni("[行情]\nnum=2\n1=0,A,TPT\\A.TPT\n2=0,B,TPT\\B.TPT\n");
    CChildFrame frame;
    frame.SetPageMenu(PageBar());
    std::vector<std::string> names;
    // Two names more than the popup holds: P10 and P11 must be dropped without making the call
    // fail.
    for (int n = 0; n < 12; ++n) names.push_back("P" + std::to_string(n));
    ASSERT_TRUE(frame.SetUserPages(names));
    const Menu* userPages = frame.PageMenu().SubMenu(0)->SubMenu(page_menu::kUserPagesPosition);
    ASSERT_NE(userPages, nullptr);
    ASSERT_EQ(userPages->ItemCount(), page_menu::kUserPages) << "ten at most";
    for (int n = 0; n < page_menu::kUserPages; ++n) {
        EXPECT_EQ(userPages->ItemText(n), names[static_cast<size_t>(n)]);
        EXPECT_EQ(userPages->ItemId(n), page_menu::kFirstUserPage + static_cast<uint32_t>(n));
    }
    // A second call replaces the earlier names instead of adding to them, and numbering starts
    // again at 17664.
    ASSERT_TRUE(frame.SetUserPages({"Q"}));
    EXPECT_EQ(Describe(*frame.PageMenu().SubMenu(0)), "A=13344;用户页面{Q=17664;};B=13345;");
    CChildFrame bare;
    EXPECT_EQ(bare.SetPageMenu(Menu()), 0);
    EXPECT_FALSE(bare.SetUserPages(names)) << "no \"行情\" menu, no popup";
}

namespace {

// What a page menu item asked of the frame around the page.
struct Opened {
    std::vector<std::string> pages;  // "file|name|section"
    int newPages = 0;
    std::vector<uint32_t> sections;
};

// The links hold a reference to opened and a copy of shown, so opened must outlive each use of the
// frame they are given to. Tests declare it before the frame for that reason.
PageFrameLinks RecordingLinks(Opened& opened, const std::string& shown) {
    PageFrameLinks links;
    links.shownPageName = [shown] { return shown; };
    links.openSectionPage = [&opened](const std::string& file, const std::string& name, int section) {
        opened.pages.push_back(file + "|" + name + "|" + std::to_string(section));
    };
    links.openNewPage = [&opened] { ++opened.newPages; };
    links.runSectionRange = [&opened](uint32_t id) { opened.sections.push_back(id); };
    return links;
}

}  // namespace

// An item whose file is missing or not given opens a new page, unless one is already shown, which
// an empty shown name stands for. An item for the page already on screen does nothing. The name
// passed on comes from the file in capitals, not from the menu text: "A again" opens as "A", and
// b.tpt as "B". Ids outside the items built are ignored.
TEST_F(PageMenuTest, APageItemOpensItsTemplateInItsSectionOrANewPage) {
    platform::CreateFolders("TPT");
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\A.TPT", "x"));
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\b.tpt", "x"));
    WriteMenuIni("[行情]\nnum=5\n1=0,A,TPT\\A.TPT,3\n2=0,Gone,TPT\\GONE.TPT,1\n3=0,One comma\n"
                 "4=0,B,TPT\\b.tpt\n5=1,S\n[行情-S]\nnum=1\n1=0,A again,TPT\\A.TPT\n");
    // Ids follow the entries above: 13344 to 13347 are the four top-level pages, and 13348 is the
    // one inside S, so 13349 belongs to no item.
    struct Case {
        const char* what;
        uint32_t id;
        std::string shown;
        std::vector<std::string> pages;
        int newPages;
    };
    const Case cases[] = {
        {"a page of section 3", 13344, "MAIN.TPT", {"TPT\\A.TPT|A|3"}, 0},
        {"the shown page", 13344, "A.TPT", {}, 0},
        {"a missing file", 13345, "A.TPT", {}, 1},
        {"no file", 13346, "A.TPT", {}, 1},
        {"no file while a new page is shown", 13346, "", {}, 0},
        {"the name is the file's in capitals", 13347, "A.TPT", {"TPT\\b.tpt|B|0"}, 0},
        {"an item of a submenu", 13348, "B.TPT", {"TPT\\A.TPT|A|0"}, 0},
        {"an id of no item", 13349, "B.TPT", {}, 0},
        {"an id below the range", 13343, "B.TPT", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened;
        CChildFrame frame;
        frame.SetLinks(RecordingLinks(opened, c.shown));
        frame.SetPageMenu(PageBar());
        frame.OnMenuRange(c.id);
        EXPECT_EQ(opened.pages, c.pages);
        EXPECT_EQ(opened.newPages, c.newPages);
        EXPECT_TRUE(opened.sections.empty());
    }
}

TEST_F(PageMenuTest, EachFrameResolvesItsIdsByItsOwnMenus) {
    platform::CreateFolders("TPT");
    for (const char* file : {"TPT\\A.TPT", "TPT\\B.TPT"}) ASSERT_TRUE(platform::WriteWholeFile(file, "x"));
    Opened opened;
    WriteMenuIni("[行情]\nnum=1\n1=0,A,TPT\\A.TPT\n");
    CChildFrame first;
    first.SetLinks(RecordingLinks(opened, ""));
    first.SetPageMenu(PageBar());
    // menu.ini is read anew for every frame.
    WriteMenuIni("[行情]\nnum=1\n1=0,B,TPT\\B.TPT\n");
    CChildFrame second;
    second.SetLinks(RecordingLinks(opened, ""));
    second.SetPageMenu(PageBar());
    // The same id gives a different file in each frame, so the first frame must keep the entries
    // it read before menu.ini was rewritten.
    first.OnMenuRange(13344);
    second.OnMenuRange(13344);
    EXPECT_EQ(opened.pages, (std::vector<std::string>{"TPT\\A.TPT|A|0", "TPT\\B.TPT|B|0"}));
}

TEST_F(PageMenuTest, ANewsItemRunsTheSectionCommandOfItsId) {
    Opened opened;
    CChildFrame frame;
    frame.SetLinks(RecordingLinks(opened, ""));
    // No menu is set on this frame, so the id range alone decides. 17440 and 17954 lie just
    // outside it and are dropped, while both ends, 17441 and 17953, are run.
    for (uint32_t id : {17440u, 17441u, 17443u, 17953u, 17954u}) frame.OnNewsMenuRange(id);
    EXPECT_EQ(opened.sections, (std::vector<uint32_t>{17441, 17443, 17953}));
    EXPECT_TRUE(opened.pages.empty());
}
