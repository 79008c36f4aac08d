#pragma once
// The main frame's own command ids, timers and sizes; the frame takes them
// as its own names (CMainFrame::ID_SECTION_1), the families' owners keep
// theirs.
#include <cstdint>

#include "app/CaptionButtons.h"

struct MainFrameIds {
    static constexpr uint32_t kPageCycleTimer = 5;
    static constexpr uint32_t kCodeFileScanTimer = 60;
    static constexpr uint32_t kWorkAreaTimer = 101;
    static constexpr uint32_t kMemoryTrimTimer = 102;
    static constexpr uint32_t kMemoryTrimPeriodMs = 60000;
    static constexpr uint32_t kToolBarId = 59392;
    static constexpr uint32_t kStatusBarId = 59393;
    static constexpr int kMinimumWidth = 980;
    static constexpr int kMinimumHeight = 680;
    // The shortcut sets and the frame's dialogs (MainFrameDialogs.cpp).
    static constexpr uint32_t ID_SHORTCUT_SET_20 = 33676;
    static constexpr uint32_t ID_SHORTCUT_SET_30 = 33677;
    static constexpr uint32_t ID_COMMUNICATION_QUALITY = 32910;
    static constexpr uint32_t ID_ACCOUNT_MANAGER = 33690;
    static constexpr uint32_t ID_ORDER_SETTINGS = 33056;
    static constexpr uint32_t ID_ORDER_PROGRAM_SETTINGS = 33756;
    static constexpr uint32_t ID_SERVER_INFO = 33681;
    static constexpr uint32_t ID_CUSTOM_TOOLBAR_NOTICE = 32877;
    // The caption's account commands: the user centre opens the
    // account-service web window, 36928 closes it.
    static constexpr uint32_t SC_USER_CENTRE = CCaptionButtons::ID_USER_CENTRE;
    static constexpr uint32_t SC_CLOSE_ACCOUNT_WEB = 36928;
    // The page sections' commands; the pages themselves are the page book's.
    static constexpr int kStartSection = 10;
    static constexpr uint32_t ID_SECTION_9 = 1447;
    static constexpr uint32_t ID_SECTION_1 = 1448;
    static constexpr uint32_t ID_SECTION_12 = 1449;
    static constexpr uint32_t ID_SECTION_5 = 1503;
    static constexpr uint32_t ID_SECTION_0 = 1510;
    static constexpr uint32_t ID_SECTION_10 = 1525;
    static constexpr uint32_t ID_LIVE_SECTION = 11003;
    // The time-sharing and the trend screen.
    static constexpr uint32_t ID_OPEN_TIME_CHART = 33770;
    static constexpr uint32_t ID_OPEN_TREND_CHART = 33771;
    static constexpr uint32_t ID_SET_START_TEMPLATE = 33210;
    static constexpr uint32_t ID_VIEW_STATUS_BAR = 59393;
    // Program switches and help (MainFrameHelp.cpp).
    static constexpr uint32_t ID_SAVE_CUSTOM_SWITCH = 33671;
    static constexpr uint32_t ID_COPY_DEFAULT_TO_CUSTOM = 33684;
    static constexpr uint32_t ID_AUTORUN_SWITCH = 33678;
    static constexpr uint32_t ID_MENUITEM_AUTORUN = 33223;
    static constexpr uint32_t ID_OPEN_LOG_FOLDER = 33673;
    static constexpr uint32_t ID_HELP_FINDER = 33181;
    static constexpr uint32_t ID_HOTKEY_HELP_ITEM = 33776;
    static constexpr uint32_t ID_ORDER_SYSTEM = 33119;
    static constexpr uint32_t ID_DEFAULT_PRINT = 33065;
    // External programs of runexe.ini (MainFramePrograms.cpp).
    static constexpr uint32_t ID_RUN_EXE = 33757;
    static constexpr uint32_t ID_RUN_OTHER_PROGRAM = 33120;
    static constexpr uint32_t ID_CONTACT_SERVICE = 33675;
    // "新闻滚动" of the page menus: the marquee's headline categories.
    static constexpr uint32_t ID_NEWS_SCROLL = 33664;
    static constexpr uint32_t ID_MANAGER_IN_TITLE = 33679;
    // The bars' drop-down buttons: a click on the button itself, which no
    // view took, is taken and does nothing.
    static constexpr uint32_t kEmptyHandlerCommands[] = {33595, 33597, 33608, 33612, 33613, 33614, 33655, 33687, 33049};
};
