#pragma once
// The page frame's context menus, one by the view type of the page's active
// pane. Each popup gets a fresh copy, so the greying made for one popup
// never carries over to the next.
#include <optional>

#include "platform/ui/Menu.h"

// The menu for a pane of `viewType`; nullopt for the types without one.
std::optional<platform::ui::Menu> PageContextMenu(int viewType);

// The pane commands of the "窗口操作" popup (split, delete, restore, copy, paste).
platform::ui::Menu WindowOperationsMenu();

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
inline constexpr uint32_t kAddInfoView = 33764;
}  // namespace page_cmd
