/*
 * Builds the whole main menu as a tree of popups, commands and separators. MainMenu lays out the
 * popups and takes the longer lists from the helper functions above it, which return their items
 * by value and keep no state. Nothing here acts on a choice: an item carries just its id and text,
 * so each id must match the one its handler tests, as 33758 to 33762 and 33766 do in
 * CMainFrame::RunWebPageCommand. Changing an id here alone cuts the item off from its action.
 */
#include "app/MainMenu.h"

#include <vector>

#include "app/LinkCommands.h"

using platform::ui::Menu;
using platform::ui::MenuItem;

namespace {

// The table's order is the order on the menu. The ids are neither consecutive nor sorted (33184
// stands before 33183), so a scheme has to be found by its id and not worked out from its
// position. A new scheme needs a row here and a handler that knows its id.
std::vector<MenuItem> SchemeItems() {
    struct Scheme {
        uint32_t id;
        const char* text;
    };
    static constexpr Scheme kSchemes[] = {{33184, "紫色之都"}, {33183, "黑色风暴"}, {33212, "红色地带"},
                                          {33213, "蓝色海洋"}, {33235, "海洋靛蓝"}, {33236, "海洋炫蓝"},
                                          {33654, "灰白地带"}, {33691, "素雅纯白(TV版)"}, {33714, "黑色风暴33"}};
    std::vector<MenuItem> items;
    for (const Scheme& scheme : kSchemes) items.push_back(MenuItem::Command(scheme.id, scheme.text));
    return items;
}

// The items carry no tick or other state from here, so showing which bars are visible is left to
// the code that uses the menu. Three of the bars sit one level deeper, in a popup of their own, so
// a search by id has to go into nested popups to find 33611, 33610 and 33662.
std::vector<MenuItem> ViewItems() {
    return {MenuItem::Command(59392, "系统工具栏"),
            MenuItem::Popup("工具栏", {MenuItem::Command(33611, "功能栏"), MenuItem::Command(33610, "分析栏"),
                                       MenuItem::Command(33662, "时间周期栏")}),
            MenuItem::Command(59393, "状态栏"),
            MenuItem::Command(32908, "边  栏"),
            MenuItem::Command(33125, "菜单栏"),
            MenuItem::Command(33124, "标题栏"),
            MenuItem::Command(32819, "绘图工具栏"),
            MenuItem::Command(33066, "报警窗口"),
            MenuItem::Command(32877, "自定义工具条")};
}

std::vector<MenuItem> SystemToolItems() {
    // The tab in an item's text parts the label from the shortcut shown beside it. That is display
    // text and binds no key, so a changed shortcut has to be changed here as well as where the key
    // is handled.
    return {MenuItem::Command(33223, "自动登录"),
            MenuItem::Command(33210, "启动页面设置"),
            MenuItem::Command(33673, "打开日志文件夹"),
            MenuItem::Command(33679, "我的客户经理"),
            MenuItem::Command(33119, "下单系统\tCtrl+R"),
            MenuItem::Command(33678, "开机自动运行"),
            MenuItem::Command(33671, "保存自定义页面"),
            MenuItem::Command(33684, "恢复默认启动页面"),
            MenuItem::Separator(),
            MenuItem::Command(33105, "通告"),
            MenuItem::Command(32869, "Logo显示"),
            MenuItem::Separator(),
            MenuItem::Command(33068, "连接/断开"),
            MenuItem::Command(33079, "自动连接")};
}

// The order programs, the fixed links and then one item per link entry of the settings.
std::vector<MenuItem> TradeLinkItems() {
    std::vector<MenuItem> items = {MenuItem::Command(ID_SET_ORDER_PROGRAM, "设置委托"),
                                   MenuItem::Command(ID_RUN_ORDER_PROGRAM, "启动下单"), MenuItem::Separator(),
                                   MenuItem::Command(33365, "网上交易"), MenuItem::Command(33336, "模拟交易"),
                                   MenuItem::Command(33334, "BBS")};
    // The links are fetched each time the menu is built, so an entry added to the settings later
    // shows up in a menu built after that.
    std::vector<MenuItem> links = LinkMenuItems();
    // The separator is added only when links follow, so the popup does not end in a bare line. The
    // fixed part has 6 items, its own separator included: two links make 6 + 1 + 2 = 9, and none
    // leaves 6.
    if (!links.empty()) items.push_back(MenuItem::Separator());
    // Moving out of links is fine because the local list is not read again.
    for (MenuItem& item : links) items.push_back(std::move(item));
    return items;
}

std::vector<MenuItem> NewsWordMenuItems() {
    std::vector<MenuItem> items;
    // One command per word, in the order of kNewsWordItems and with nothing between them. The
    // choice is read back by position, so a separator or an extra item put in here would shift the
    // words after it.
    for (const NewsWordItem& item : kNewsWordItems) items.push_back(MenuItem::Command(item.id, item.text));
    return items;
}

}  // namespace

// Each call builds a new menu. The popups stand on the bar in the order listed, so code that picks
// one by position depends on that order. 33068 and 33079 appear both under 系统设置 and under 系统工具;
// the two places share an id, so a handler cannot tell which one was chosen. The ids from 33760 to
// 33762 must stay consecutive and in this order, because RunWebPageCommand subtracts 33760 to get
// the page index: 业务介绍 gives 0 and opens HTML00, 我的服务 gives 2 and opens HTML02.
Menu MainMenu() {
    return Menu({
        // The placeholders the page frames fill from menu.ini.
        MenuItem::Popup("行情", {MenuItem::Command(ID_QUOTE_MENU_PLACEHOLDER, "&MENU1")}),
        MenuItem::Popup("资讯", {MenuItem::Command(ID_NEWS_MENU_PLACEHOLDER, "&INFO"),
                                 // The active pane turned into the news view.
                                 MenuItem::Command(32883, "新闻资讯")}),
        MenuItem::Popup("关联交易", TradeLinkItems()),
        MenuItem::Popup("帮助", {MenuItem::Command(ID_HOTKEY_HELP, "热键帮助"),
                                 MenuItem::Command(ID_APP_ABOUT_ITEM, "关于本系统(&A)..."),
                                 MenuItem::Command(33181, "帮助主题"), MenuItem::Separator(),
                                 MenuItem::Command(33766, "使用说明"), MenuItem::Command(33773, "常见问题"),
                                 MenuItem::Command(33774, "反馈留言"), MenuItem::Command(33775, "关于我们"),
                                 MenuItem::Command(33675, "在线客服"), MenuItem::Separator(),
                                 MenuItem::Command(33760, "业务介绍"), MenuItem::Command(33761, "ＶＩＰ尊享"),
                                 MenuItem::Command(33762, "我的服务"), MenuItem::Command(33758, "北油所在线开户"),
                                 MenuItem::Command(33759, "北商所在线开户"),
                                 MenuItem::Popup("更多信息", {MenuItem::Command(33122, "衡川"),
                                                              MenuItem::Command(33179, "瑞岭")})}),
        // NOTE: the page settings and printing stand here until the frame's
        // own menus (128, 157, 438) carry them.
        MenuItem::Popup("页面", {MenuItem::Command(ID_AUTO_CYCLE_ITEM, "自动换页"),
                                 MenuItem::Popup("系统套色", SchemeItems()),
                                 MenuItem::Command(ID_COLOR_SETTINGS_ITEM, "颜色设置"),
                                 MenuItem::Command(ID_FONT_SETTINGS_ITEM, "字体设置"),
                                 MenuItem::Command(ID_TITLE_SETTINGS_ITEM, "抬头设置"), MenuItem::Separator(),
                                 MenuItem::Command(33656, "锁定页面"), MenuItem::Command(33683, "导出页面"),
                                 // The active pane's own page turn, greyed on the panes that do not turn.
                                 MenuItem::Command(33108, "自动翻屏"), MenuItem::Command(33109, "翻屏设置"),
                                 MenuItem::Separator(),
                                 MenuItem::Command(ID_PRINT_ITEM, "打印(&P)...\tCtrl+P"),
                                 MenuItem::Command(ID_PRINT_PREVIEW_ITEM, "打印预览(&V)"),
                                 MenuItem::Command(ID_PRINT_SETUP_ITEM, "打印设置(&R)..."),
                                 MenuItem::Command(ID_DEFAULT_PRINT_ITEM, "按屏幕颜色打印"), MenuItem::Separator(),
                                 // The active pane turned into a panel view.
                                 // NOTE: the frame's two screen commands are on no menu of
                                 // their own; they stand here with the screens' menu texts.
                                 MenuItem::Command(33770, "分时走势"), MenuItem::Command(33771, "报价走势画面"),
                                 MenuItem::Separator(),
                                 MenuItem::Command(33186, "支持位阻力位画面"),
                                 MenuItem::Command(33187, "财经月历画面")}),
        // NOTE: the system settings stand here until the frame's own menus
        // (128, 157, 438) carry them.
        MenuItem::Popup("系统设置",
                        {MenuItem::Command(ID_COMMUNICATION_ITEM, "通讯"),
                         MenuItem::Command(ID_COMMUNICATION_QUALITY_ITEM, "通讯品质"),
                         MenuItem::Command(ID_SERVER_INFO_ITEM, "服务器设置"),
                         MenuItem::Command(ID_CHANGE_PASSWORD_ITEM, "修改密码"),
                         MenuItem::Command(ID_ACCOUNT_MANAGER_ITEM, "我的客户经理"),
                         MenuItem::Popup("快捷键套系", {MenuItem::Command(ID_SHORTCUT_SET_20_ITEM, "2.0快捷键"),
                                                        MenuItem::Command(ID_SHORTCUT_SET_30_ITEM, "3.0快捷键")}),
                         MenuItem::Command(ID_SCREEN_DAYS_ITEM, "手动调整屏幕天数"),
                         MenuItem::Command(ID_ORDER_SETTINGS_ITEM, "下单配置"), MenuItem::Separator(),
                         MenuItem::Command(33068, "连接/断开"), MenuItem::Command(33079, "自动连接"),
                         MenuItem::Separator(), MenuItem::Command(ID_APP_EXIT_ITEM, "退出(&X)")}),
        // NOTE: the bar toggles and the program switches of the frame's other
        // menus stand in these two popups.
        MenuItem::Popup("查看", ViewItems()),
        MenuItem::Popup("系统工具", SystemToolItems()),
        // The news words, read back by their position when chosen.
        MenuItem::Popup(kNewsWordMenu, NewsWordMenuItems()),
    });
}
