#pragma once
// The messages and timers a chart view answers, with the numbers its senders use.
#include <cstdint>

#include "feed/FeedResults.h"
#include "platform/ui/Messages.h"

// The chart's code changed. wParam kChangeCodeBorrowed: lParam points at a
// code text the sender keeps. Otherwise the code comes as the message's
// payload (a char array) when posted, or sent, as a text pointer in lParam
// that the sender keeps.
inline constexpr uint32_t WM_CHANGE_CODE = 0x423;
inline constexpr platform::ui::WParam kChangeCodeBorrowed = static_cast<platform::ui::WParam>(-11);
// A live update of the chart's code; lParam is the feed's update kind
// (FeedUpdateKind: of them kUpdateNewPrice, kUpdateDayPrices and
// kUpdateTotalVolume change bars). The
// code comes as the payload when posted, or, sent, as a text pointer in
// wParam that the sender keeps.
inline constexpr uint32_t WM_QUOTE_UPDATE = 0x1400;

// The page frame's data tip: wParam the chart view, lParam the bar under the
// pointer, -1 for none, -2 to hide the tip and forget the view.
inline constexpr uint32_t WM_CHART_CURSOR = 0x44F;
inline constexpr platform::ui::LParam kChartCursorNone = -1;
inline constexpr platform::ui::LParam kChartCursorHide = -2;
// A shortcut letter the main frame passes on: wParam 0, lParam's low byte the letter.
inline constexpr uint32_t WM_SHORTCUT_KEY = 0x44E;
// An indicator for the chart's current pane: wParam 0, lParam the indicator id.
inline constexpr uint32_t WM_SELECT_INDEX = 0x44D;
// The commands the chart's keys stand for: previous and next code, the
// zoomed window, the refresh of the chart's series.
inline constexpr uint32_t ID_PREV_CODE = 32937;
inline constexpr uint32_t ID_NEXT_CODE = 33008;
inline constexpr uint32_t ID_ZOOM_WINDOW = 32866;
inline constexpr uint32_t ID_DOWNLOAD_HISTORY = 33114;  // "下载当前数据"
inline constexpr uint32_t ID_DOWNLOAD_ALL = 33672;      // "下载所有数据", "刷新数据"
// "设置滚动条": the chart's scroll bar shown or hidden.
inline constexpr uint32_t ID_TOGGLE_SCROLL_BAR = 33191;

// The page turn's timer on a pane's view: each tick shows the next code.
inline constexpr uint32_t kPageTurnTimerId = 1001;

// The text tool's caret blinks at this pace.
inline constexpr uint32_t kCaretTimerId = 274;
inline constexpr uint32_t kCaretBlinkMs = 530;

// Repaints the title strip once, 1.5 s after the first merged update.
inline constexpr uint32_t kFirstQuoteTimer = 273;
inline constexpr uint32_t kFirstQuoteTimerMs = 1500;

// "指标叠加": an indicator drawn over the price bars.
inline constexpr uint32_t ID_INDEX_OVERLAY = 33040;

// The screens of a composite page: "明细成交画面" and "历史走势画面".
inline constexpr uint32_t ID_TRADE_DETAIL_SCREEN = 32963;
inline constexpr uint32_t ID_HISTORY_SCREEN = 32941;
// "返    回": a chart inside a composite page hands its page back to a
// quote list through WM_OPEN_QUOTE_LIST (wParam 1 quote list, 2 metal
// list, 3 oil list) posted to its container.
inline constexpr uint32_t ID_BACK_TO_LIST = 32940;
inline constexpr uint32_t WM_OPEN_QUOTE_LIST = 0x1529;
// From the frame's commands 33770 and 33771 to a quote grid: the full-page
// time-sharing or trend screen of the application's current instrument.
inline constexpr uint32_t WM_OPEN_TIME_CHART = 1246;
inline constexpr uint32_t WM_OPEN_TREND_CHART = 1257;

// Command ids of the chart's cycle buttons and menu entries.
inline constexpr uint32_t ID_QUICK_ALERT = 33713;  // "闪电预警"
inline constexpr uint32_t ID_CYCLE_TIK = 32913;
inline constexpr uint32_t ID_CYCLE_MIN5 = 33951;
inline constexpr uint32_t ID_CYCLE_MIN15 = 33952;
inline constexpr uint32_t ID_CYCLE_MIN30 = 32926;
inline constexpr uint32_t ID_CYCLE_MIN60 = 33953;
inline constexpr uint32_t ID_CYCLE_MIN180 = 33063;
inline constexpr uint32_t ID_CYCLE_MIN240 = 33662;
inline constexpr uint32_t ID_CYCLE_DAY = 32921;
inline constexpr uint32_t ID_CYCLE_WEEK = 32922;
inline constexpr uint32_t ID_CYCLE_MONTH = 32923;
inline constexpr uint32_t ID_CYCLE_QUARTER = 32924;
inline constexpr uint32_t ID_CYCLE_YEAR = 32925;
// The main frame's period commands, which it hands to the active chart.
inline constexpr uint32_t ID_FRAME_CYCLE_MIN1 = 32914;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN3 = 32944;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN5 = 32945;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN10 = 32946;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN15 = 32947;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN30 = 32915;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN60 = 32948;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN90 = 32949;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN120 = 32950;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN180 = 33062;
inline constexpr uint32_t ID_FRAME_CYCLE_MIN240 = 33661;
inline constexpr uint32_t ID_FRAME_CYCLE_DAY = 32916;
inline constexpr uint32_t ID_FRAME_CYCLE_WEEK = 32917;
inline constexpr uint32_t ID_FRAME_CYCLE_MONTH = 32918;
inline constexpr uint32_t ID_FRAME_CYCLE_QUARTER = 32920;
inline constexpr uint32_t ID_FRAME_CYCLE_YEAR = 32919;
// "任意分钟线": the any-minutes dialog.
inline constexpr uint32_t ID_FRAME_CYCLE_ANY_MINUTES = 33061;

// The pane commands: the parameter sheet and a new pane chosen by name.
inline constexpr uint32_t ID_INDEX_PARAM = 32931;
inline constexpr uint32_t ID_INSERT_PANE = 32932;

// The chart's own commands beyond cycles and indicators.
inline constexpr uint32_t ID_TRAIN_MODE = 33251;       // "训练模式"
inline constexpr uint32_t ID_STYLE_CANDLES = 33237;    // "蜡烛图"
inline constexpr uint32_t ID_STYLE_BARS = 33238;       // "美国线"
inline constexpr uint32_t ID_STYLE_TOWER = 33665;      // "宝塔线"
inline constexpr uint32_t ID_STYLE_CLOSE_LINE = 33666; // "收盘价线"
// The trend menus' styles: the same four, shown on the quote-trend page.
inline constexpr uint32_t ID_TREND_CANDLES = 33722;
inline constexpr uint32_t ID_TREND_BARS = 33723;
inline constexpr uint32_t ID_TREND_TOWER = 33724;
inline constexpr uint32_t ID_TREND_CLOSE_LINE = 33725;
inline constexpr uint32_t ID_REMOVE_PANE = 32933;      // "减少图形"
inline constexpr uint32_t ID_ZOOM_IN_PANES = 32934;    // "放大图形"
inline constexpr uint32_t ID_ZOOM_OUT_PANES = 32935;   // "缩小图形"
inline constexpr uint32_t ID_LARGER_FONT = 33204;      // "放大字体"
inline constexpr uint32_t ID_SMALLER_FONT = 33205;     // "缩小字体"
inline constexpr uint32_t ID_KEY_UP = 32939;
inline constexpr uint32_t ID_KEY_DOWN = 32938;
inline constexpr uint32_t ID_KEY_PAGE_DOWN = 32936;
inline constexpr uint32_t ID_CROSSHAIR = 33036;        // "十字光标"
inline constexpr uint32_t ID_KEY_F5 = 33037;
inline constexpr uint32_t ID_MODIFY_DATA = 32887;      // "修改数据"
inline constexpr uint32_t ID_HISTORY_LIST = 33090;     // "列表方式显示历史数据"
inline constexpr uint32_t ID_FILE_PRINT = 57607;       // "打印(&P)..."
inline constexpr uint32_t ID_FILE_PRINT_PREVIEW = 57609;  // "打印预览(&V)"
// The screens a plain chart's cell turns into.
inline constexpr uint32_t ID_INTRADAY_CHART = 33670;      // "分时图"
inline constexpr uint32_t ID_QUOTE_TREND_SCREEN = 32888;  // "报价走势画面"
inline constexpr uint32_t ID_TICK_TREND_SCREEN = 33663;   // "TIK走势画面"
inline constexpr uint32_t ID_TODAY_TREND_SCREEN = 32964;  // "进入当日走势"
inline constexpr uint32_t ID_QUOTE_LIST_SCREEN = 32849;   // "商品报价"
inline constexpr uint32_t ID_DISPLAY_NUM = 33053;         // "屏幕天数"
// The instruments of the cell's code list, and the cell zoomed or restored.
inline constexpr uint32_t ID_PREV_CODE_ITEM = 33007;      // "上一商品"
inline constexpr uint32_t ID_RESTORE_WINDOW = 32867;      // "恢复窗口"
inline constexpr uint32_t ID_MAX_BUTTON = 5055;           // the chart's "放大/还原" button
inline constexpr uint32_t ID_KEY_F10 = 33689;             // the frame's F10: the view maximised or restored
// The display switches of the chart's menus.
inline constexpr uint32_t ID_SHOW_GRID = 33050;           // "显示隐藏栅格"
inline constexpr uint32_t ID_PAN_CHART = 33659;           // "平移图表"
inline constexpr uint32_t ID_SET_ALERT = 33066;           // "价格预警"
inline constexpr uint32_t ID_ADD_TO_CUSTOM = 33719;       // "加入自选"
inline constexpr uint32_t ID_ARROW_INDEX = 33767;         // "箭头指标添加"/"箭头指标删除"
inline constexpr uint32_t ID_PRO_INDEX = 33768;           // "PRO指标添加"/"PRO指标删除"
inline constexpr uint32_t ID_SHOW_MA = 33778;             // "隐藏/显示均线"
inline constexpr uint32_t ID_SUB_PANES_REAL = 33779;      // "隐藏/显示副图" of the real-time charts
inline constexpr uint32_t ID_SUB_PANES_INTRADAY = 33780;  // "隐藏/显示副图" of the time-sharing pages
