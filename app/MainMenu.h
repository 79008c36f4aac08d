#pragma once
// The main frame's menu (menu 952): 行情 and 资讯 are filled by the page
// frames from menu.ini; 关联交易 and 帮助 carry fixed items; 页面 the page
// settings: cycling, the colour schemes, the colour and font dialogs; 查看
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

platform::ui::Menu MainMenu();
