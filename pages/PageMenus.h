#pragma once
// The page frame's context menus, one by the view type of the page's active
// pane. Each popup gets a fresh copy, so the greying made for one popup
// never carries over to the next.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Menu.h"

// The menu for a pane of `viewType`; nullopt for the types without one.
std::optional<platform::ui::Menu> PageContextMenu(int viewType);

// The pane commands of the "窗口操作" popup (split, delete, restore, copy, paste).
platform::ui::Menu WindowOperationsMenu();
// The chart's indicators (the "技术指标" popup), for the active chart's current pane.
platform::ui::Menu IndicatorsMenu();

// Command ids the page's menus offer.
namespace page_cmd {
inline constexpr uint32_t kHorsplit = 32800;
inline constexpr uint32_t kVerlicalsplit = 32801;
inline constexpr uint32_t kOpertionDelete = 32802;
inline constexpr uint32_t kAddCode = 32865;
inline constexpr uint32_t kWindowRestore = 32867;
inline constexpr uint32_t kWindowCopy = 32868;
inline constexpr uint32_t kWindowPaste = 32870;
inline constexpr uint32_t kFileClose = 32884;
inline constexpr uint32_t kSavePage = 32885;
inline constexpr uint32_t kSavePageAs = 32886;
inline constexpr uint32_t kCooperation = 32973;
inline constexpr uint32_t kRestoreDefaultPage = 33135;
inline constexpr uint32_t kLockPage = 33656;
inline constexpr uint32_t kNewsScroll = 33664;
inline constexpr uint32_t kExportTemplate = 33683;
inline constexpr uint32_t kRemoveCode = 33721;
inline constexpr uint32_t kAddToCustom = 33719;
// "K线形态": the four chart styles.
inline constexpr uint32_t kFirstChartStyle = 33722;
inline constexpr uint32_t kLastChartStyle = 33725;
inline constexpr uint32_t kAddInfoView = 33764;
}  // namespace page_cmd

// One entry of the page menus read from menu.ini: the command id it got,
// its text, the page template it opens and the page section (1-based, 0
// for none) the page belongs to.
struct TPT_MENU_ITEM {
    int32_t id = 0;
    std::string name;
    std::string file;
    int32_t section = 0;
};

// Command ids of the page menus.
namespace page_menu {
inline constexpr uint32_t kFirstQuoteItem = 13344;
inline constexpr uint32_t kLastQuoteItem = 17440;
inline constexpr uint32_t kFirstNewsItem = 17441;
inline constexpr uint32_t kLastNewsItem = 17953;
inline constexpr uint32_t kFirstUserPage = 17664;
inline constexpr int kUserPages = 10;
// The placeholders of the menu bar that the menu.ini trees replace.
inline constexpr const char* kQuoteMenu = "行情";
inline constexpr const char* kQuotePlaceholder = "&MENU1";
inline constexpr const char* kNewsMenu = "资讯";
inline constexpr const char* kNewsPlaceholder = "&INFO";
inline constexpr const char* kUserPagesMenu = "用户页面";
// The user-page popup's position in the "行情" menu: the user-page commands
// read their page names there.
inline constexpr int kUserPagesPosition = 1;
}  // namespace page_menu
