// The page's context menu chosen by the active pane's view type.
#include <gtest/gtest.h>

#include <algorithm>

#include "pages/PageViewType.h"
#include "pages/PageMenus.h"

using platform::ui::Menu;

namespace {

// Searches depth first and goes into each submenu, so an id counts as offered at whatever depth it
// sits. An empty menu gives false.
bool Offers(const Menu& menu, uint32_t id) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        if (menu.ItemId(i) == id) return true;
        if (const Menu* sub = menu.SubMenu(i); sub && Offers(*sub, id)) return true;
    }
    return false;
}

}  // namespace

// The first id pins which menu was chosen, and the offered id shows that its contents came along,
// possibly inside a popup.
TEST(PageMenus, EachViewTypeGetsItsMenuAndSomeNone) {
    struct Case {
        int type;
        uint32_t first;  // the first item's id; 0 for a popup
        uint32_t offered;
    };
    const Case cases[] = {
        {PageViewType::Blank, page_cmd::kHorsplit, page_cmd::kAddInfoView},  {PageViewType::QuoteList, 33670, page_cmd::kRemoveCode},
        {PageViewType::QuoteBoard, 33670, page_cmd::kAddCode},                    {PageViewType::News, 0, page_cmd::kFileClose},
        {PageViewType::Chart, 0, page_cmd::kRestoreDefaultPage},             {PageViewType::SupportResistance, 0, page_cmd::kSavePageAs},
        {PageViewType::RealTime, 33670, 33778},                                 {PageViewType::RealTimeVariant, 33670, 33779},
        {PageViewType::HistoryChart, 0, page_cmd::kWindowCopy},                     {PageViewType::TeletextForm, 32930, 33108},
        {PageViewType::TimeSharing, 33670, 33780},                                {PageViewType::TimeSharingVariant, 33670, 33719},
        {PageViewType::HongKongScreen, 32849, 32963},
    };
    for (const Case& c : cases) {
        const std::optional<Menu> menu = PageContextMenu(c.type);
        // The assertion has to come before the dereferences below, because PageContextMenu returns
        // an empty optional for some types.
        ASSERT_TRUE(menu.has_value()) << c.type;
        EXPECT_EQ(menu->ItemId(0), c.first) << c.type;
        EXPECT_TRUE(Offers(*menu, c.offered)) << c.type;
    }
    // 33778 is the id that the RealTime row above does offer, so this keeps the two similar menus
    // apart.
    EXPECT_FALSE(Offers(*PageContextMenu(PageViewType::TimeSharing), 33778)) << "the tick page's menu hides no average";
    EXPECT_EQ(PageContextMenu(PageViewType::HongKongScreen)->ItemId(1), 32941u) << "the Hong Kong screen's history screen";
    for (uint32_t chartCommand : {32887u, 33251u, 33090u})
        EXPECT_TRUE(Offers(*PageContextMenu(PageViewType::HistoryChart), chartCommand)) << "the full chart's menu offers " << chartCommand;
    // These types have no menu at all, so a caller must test the result before showing it.
    for (int type : {PageViewType::TQTimeSharingChart, PageViewType::TQDayChart, PageViewType::TQCodeList}) EXPECT_FALSE(PageContextMenu(type).has_value()) << type;
}

TEST(PageMenus, EveryChartMenuOffersTheDrawingToolsAndOnlyTheChartMenusDo) {
    struct Case {
        int type;
        bool offers;
    };
    // The first six rows are view types given as plain numbers; the last four must lack the popup.
    const Case cases[] = {{5, true}, {18, true}, {32, true}, {6, true}, {19, true}, {31, true},
                          {PageViewType::Blank, false}, {PageViewType::QuoteList, false}, {PageViewType::News, false}, {PageViewType::TeletextForm, false}};
    for (const Case& c : cases) {
        const std::optional<Menu> menu = PageContextMenu(c.type);
        ASSERT_TRUE(menu.has_value()) << c.type;
        bool popup = false;
        // Looks at the top level by title, unlike Offers, so the popup must be a direct item of
        // the menu. Its commands may sit deeper, since Offers searches below it.
        for (int i = 0; i < menu->ItemCount(); ++i)
            if (menu->ItemText(i) == "画线工具") {
                const Menu* tools = menu->SubMenu(i);
                ASSERT_NE(tools, nullptr) << c.type;
                popup = true;
                for (uint32_t id : {32899u, 32905u, 33042u, 32907u, 32909u})
                    EXPECT_TRUE(Offers(*tools, id)) << c.type << " offers " << id;
            }
        // Comparing the flag in both directions also covers the rows without the popup, where the
        // loop body finds no matching title and checks nothing.
        EXPECT_EQ(popup, c.offers) << c.type;
    }
}
