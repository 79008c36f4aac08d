#pragma once
// The main frame's menu (menu 952): 行情 and 资讯 are filled by the page
// frames from menu.ini; 关联交易 and 帮助 carry fixed items; 页面 the page
// settings: cycling, the colour schemes, the colour and font dialogs, the
// active pane's column titles and printing;
// 系统设置 the communication, account, shortcut-set and exit items; 查看
// the bar toggles; 系统工具 the program switches.
#include <cstdint>

#include "platform/ui/Menu.h"

inline constexpr uint32_t kMainMenuId = 952;
inline constexpr uint32_t ID_SET_ORDER_PROGRAM = 33756;
inline constexpr uint32_t ID_RUN_ORDER_PROGRAM = 33757;
inline constexpr uint32_t ID_HOTKEY_HELP = 33776;
inline constexpr uint32_t ID_AUTO_CYCLE_ITEM = 32871;
inline constexpr uint32_t ID_COLOR_SETTINGS_ITEM = 32864;
inline constexpr uint32_t ID_FONT_SETTINGS_ITEM = 32841;
// The active pane's column titles ("抬头设置"), for the view that has them.
inline constexpr uint32_t ID_TITLE_SETTINGS_ITEM = 32837;
inline constexpr uint32_t ID_PRINT_ITEM = 57607;
inline constexpr uint32_t ID_PRINT_PREVIEW_ITEM = 57609;
inline constexpr uint32_t ID_PRINT_SETUP_ITEM = 57606;
inline constexpr uint32_t ID_DEFAULT_PRINT_ITEM = 33065;
// Never shown: replaced when a page frame builds its menus.
inline constexpr uint32_t ID_QUOTE_MENU_PLACEHOLDER = 13343;
inline constexpr uint32_t ID_NEWS_MENU_PLACEHOLDER = 17954;
inline constexpr uint32_t ID_APP_ABOUT_ITEM = 57664;
inline constexpr uint32_t ID_COMMUNICATION_ITEM = 32921;
inline constexpr uint32_t ID_COMMUNICATION_QUALITY_ITEM = 32910;
inline constexpr uint32_t ID_SERVER_INFO_ITEM = 33681;
inline constexpr uint32_t ID_CHANGE_PASSWORD_ITEM = 33104;
inline constexpr uint32_t ID_ACCOUNT_MANAGER_ITEM = 33690;
inline constexpr uint32_t ID_SHORTCUT_SET_20_ITEM = 33676;
inline constexpr uint32_t ID_SHORTCUT_SET_30_ITEM = 33677;
inline constexpr uint32_t ID_SCREEN_DAYS_ITEM = 33054;
inline constexpr uint32_t ID_ORDER_SETTINGS_ITEM = 33056;
inline constexpr uint32_t ID_APP_EXIT_ITEM = 57665;

// The "新闻" menu: each item opens the active pane as the news view on its
// word, the template named by it first. The words of the items marked by
// their text are read from the menu, item by item position.
// NOTE: the popup is found by its title, last on the bar: the bar's other
// popups keep the places they have.
struct NewsWordItem {
    uint32_t id;
    const char* text;
    bool wordIsItemText;
};
inline constexpr const char* kNewsWordMenu = "新闻";
inline constexpr NewsWordItem kNewsWordItems[] = {
    {33337, "全部新闻", false}, {33587, "金融财经", false}, {33588, "外汇市场", true},
    {33589, "全部期货", false}, {33590, "有色金属", false}, {33591, "港股动态", true},
    {33592, "原油能源", true},  {33593, "宏观经济", true},  {33594, "交易所公告", true},
};

platform::ui::Menu MainMenu();
