#include "pages/PageMenus.h"

#include "chart/ChartMessages.h"
#include "chart/IndicatorMenu.h"
#include "pages/PageViewType.h"

#include <string>
#include <vector>

using platform::ui::Menu;
using platform::ui::MenuItem;

namespace {

MenuItem Command(uint32_t id, const char* text) { return MenuItem::Command(id, text); }

MenuItem WebPages() {
    std::vector<MenuItem> pages;
    for (int n = 0; n < 10; ++n) pages.push_back(MenuItem::Command(33225 + n, "HTML0" + std::to_string(n)));
    return MenuItem::Popup("网页浏览", std::move(pages));
}

// The trend menus' styles, shown on the quote-trend page.
MenuItem ChartTypes() {
    return MenuItem::Popup("K线形态", {Command(ID_TREND_CANDLES, "蜡烛图"), Command(ID_TREND_BARS, "美国线"),
                                        Command(ID_TREND_TOWER, "宝塔线"), Command(ID_TREND_CLOSE_LINE, "收盘价线")});
}

// The full chart's styles, taken in place by every chart.
MenuItem ChartStyles() {
    return MenuItem::Popup("K线形态", {Command(ID_STYLE_CANDLES, "蜡烛图"), Command(ID_STYLE_BARS, "美国线"),
                                        Command(ID_STYLE_TOWER, "宝塔线"), Command(ID_STYLE_CLOSE_LINE, "收盘价线")});
}

// The screens a full chart's cell turns into.
MenuItem ChartScreens() {
    return MenuItem::Popup("视图类型", {Command(ID_QUOTE_LIST_SCREEN, "商品报价"),
                                        Command(ID_QUOTE_TREND_SCREEN, "报价走势画面"),
                                        Command(ID_TICK_TREND_SCREEN, "TIK走势画面"),
                                        Command(ID_INTRADAY_CHART, "分时图(全屏)"),
                                        Command(ID_TRADE_DETAIL_SCREEN, "明细成交画面"),
                                        Command(ID_TODAY_TREND_SCREEN, "进入当日走势"),
                                        Command(ID_HISTORY_LIST, "列表方式显示历史数据")});
}

std::vector<MenuItem> IndicatorItems() {
    std::vector<MenuItem> items;
    for (const IndicatorMenuEntry& entry : IndicatorMenuEntries()) items.push_back(Command(entry.command, entry.text));
    return items;
}

// The chart's indicators, each into the pane the right click chose.
MenuItem Indicators() { return MenuItem::Popup("技术指标", IndicatorItems()); }

// 955: a blank pane.
std::vector<MenuItem> BlankMenu() {
    return {Command(page_cmd::kHorsplit, "横向拆分"), Command(page_cmd::kVerlicalsplit, "竖向拆分"),
            Command(page_cmd::kOpertionDelete, "删除窗口"), Command(page_cmd::kAddCode, "新增商品"),
            Command(page_cmd::kAddInfoView, "新增资讯")};
}

// 954: quote lists and quote pages.
std::vector<MenuItem> QuoteMenu() {
    return {Command(33670, "分时走势"), ChartTypes(), Command(33719, "加入自选"), Command(33713, "闪电预警"),
            Command(page_cmd::kAddCode, "新增商品"), Command(page_cmd::kRemoveCode, "删除商品")};
}

std::vector<MenuItem> WindowOperations() {
    return {Command(page_cmd::kHorsplit, "横向拆分"), Command(page_cmd::kVerlicalsplit, "竖向拆分"),
            Command(page_cmd::kOpertionDelete, "删除窗口"), Command(page_cmd::kWindowRestore, "恢复"),
            Command(page_cmd::kWindowCopy, "拷贝信息"), Command(page_cmd::kWindowPaste, "粘贴信息")};
}

// 442: news panes and every type without a menu of its own.
std::vector<MenuItem> NewsMenu() {
    return {MenuItem::Popup("最近浏览", {Command(page_cmd::kSavePage, "保存页面"),
                                          Command(page_cmd::kSavePageAs, "页面另存")}),
            // The information views the page's pane turns into.
            MenuItem::Popup("资讯类型", {Command(32883, "新闻浏览画面"), Command(33186, "支持位阻力位画面"),
                                          Command(33187, "财经月历画面")}),
            // Back to the quote list: the pane's view takes it.
            MenuItem::Popup("报价类型", {Command(ID_QUOTE_LIST_SCREEN, "商品报价"), Command(ID_BACK_TO_LIST, "返    回")}),
            MenuItem::Popup("窗口操作", WindowOperations()),
            MenuItem::Popup("设  置", {Command(32921, "通讯"), Command(33199, "新闻设置")}),
            MenuItem::Popup("设置滚动条", {Command(33191, "显示水平滚动条"), Command(33192, "显示竖直滚动条")}),
            // The news pane's own: the view takes them, other panes pass them by.
            MenuItem::Popup("字体", {Command(33204, "放大字体"), Command(33205, "缩小字体")}),
            MenuItem::Popup("新闻标题", {Command(33209, "新闻标题显示"), Command(33222, "标题颜色")}),
            MenuItem::Popup("显示方式", {Command(33108, "自动翻屏")}),
            Command(33057, "新闻收藏"),
            WebPages(),
            Command(page_cmd::kCooperation, "联动分析"),
            Command(33109, "翻屏设置"),
            Command(page_cmd::kRestoreDefaultPage, "恢复默认页面"),
            Command(page_cmd::kFileClose, "关闭页面(&C)")};
}

// 438: the Hong Kong screen's three screens first; the frame greys the
// news items after them.
// NOTE: the frame disables positions 3 to 11 of this screen's menu, which
// leaves just these three: the catch-all news menu would have lost them.
std::vector<MenuItem> HongKongMenu() {
    std::vector<MenuItem> items{Command(ID_QUOTE_LIST_SCREEN, "商品报价画面"), Command(ID_HISTORY_SCREEN, "历史走势画面"),
                                Command(ID_TRADE_DETAIL_SCREEN, "明细成交画面")};
    for (MenuItem& item : NewsMenu()) items.push_back(std::move(item));
    return items;
}

// The chart's drawing tools; the active chart takes them.
MenuItem DrawingTools() {
    return MenuItem::Popup("画线工具", {Command(32899, "甘氏上升"), Command(32900, "甘氏下降"), Command(32901, "平行线"),
                                        Command(32902, "单切线"), Command(32903, "通道线"), Command(32904, "平行通道"),
                                        Command(32905, "黄金分割"), Command(32906, "箱体"), Command(33042, "报价(TIK)"),
                                        Command(32907, "删除"), Command(32909, "全部删除")});
}

// The screens a container's page turns into; the shown one is greyed.
MenuItem ContainerScreens() {
    return MenuItem::Popup("视图类型", {Command(ID_QUOTE_TREND_SCREEN, "报价走势画面"),
                                        Command(ID_TICK_TREND_SCREEN, "TIK走势画面"),
                                        Command(ID_TODAY_TREND_SCREEN, "进入当日走势"),
                                        Command(ID_TRADE_DETAIL_SCREEN, "明细成交画面"),
                                        Command(ID_HISTORY_SCREEN, "历史走势画面"),
                                        Command(ID_BACK_TO_LIST, "返    回")});
}

// 956: real-time charts; 957: tick and time-sharing pages.
std::vector<MenuItem> RealTimeMenu(uint32_t hideSubChart) {
    std::vector<MenuItem> items{Command(33670, "分时走势"), ChartTypes(), ContainerScreens()};
    if (hideSubChart == 33779) {
        items.push_back(Indicators());
        items.push_back(Command(32931, "指标参数"));
    }
    items.push_back(Command(33719, "加入自选"));
    items.push_back(DrawingTools());
    items.push_back(Command(ID_DOWNLOAD_ALL, "刷新数据"));
    items.push_back(Command(hideSubChart, "隐藏/显示副图"));
    if (hideSubChart == 33779) items.push_back(Command(33778, "隐藏/显示均线"));
    return items;
}

// The chart's cycles; the frame hands all but TIK on to the active chart.
MenuItem ChartCycles() {
    return MenuItem::Popup("分析周期", {Command(32913, "TIK"), Command(32914, "1分钟线"), Command(32944, "3分钟线"),
                                        Command(32945, "5分钟线"), Command(32946, "10分钟线"), Command(32947, "15分钟线"),
                                        Command(32915, "30分钟线"), Command(32948, "60分钟线"), Command(32949, "90分钟线"),
                                        Command(32950, "120分钟线"), Command(33062, "180分钟线"),
                                        Command(33661, "240分钟线"), Command(33061, "任意分钟线"), Command(32916, "日线"),
                                        Command(32917, "周线"), Command(32918, "月线"), Command(32920, "季度"),
                                        Command(32919, "年线")});
}

// The chart's pane and display settings.
MenuItem ChartSettings() {
    return MenuItem::Popup("画面操作", {Command(ID_INSERT_PANE, "增加图形"), Command(ID_REMOVE_PANE, "减少图形"),
                                        Command(ID_ZOOM_IN_PANES, "放大图形"), Command(ID_ZOOM_OUT_PANES, "缩小图形"),
                                        Command(ID_CROSSHAIR, "十字光标"), Command(ID_INDEX_OVERLAY, "指标叠加"),
                                        Command(ID_SHOW_GRID, "显示隐藏栅格"), Command(ID_DISPLAY_NUM, "屏幕天数"),
                                        Command(ID_PREV_CODE_ITEM, "上一商品"), Command(ID_NEXT_CODE, "下一商品"),
                                        Command(ID_ZOOM_WINDOW, "放大窗口")});
}

// 954 on a trade-detail page, with the screens its board and tick list
// switch to and the tick list's display modes.
std::vector<MenuItem> TradeDetailMenu() {
    std::vector<MenuItem> items = QuoteMenu();
    items.insert(items.begin() + 2,
                 MenuItem::Popup("视图类型", {Command(ID_QUOTE_TREND_SCREEN, "报价走势画面"),
                                              Command(ID_TICK_TREND_SCREEN, "TIK走势画面"),
                                              Command(ID_TODAY_TREND_SCREEN, "当日走势"),
                                              Command(ID_HISTORY_SCREEN, "历史走势画面"),
                                              Command(ID_BACK_TO_LIST, "返    回")}));
    items.insert(items.begin() + 3, MenuItem::Popup("显示方式", {Command(33101, "多页"), Command(33102, "单页")}));
    return items;
}

// 442 on an intraday chart, whose "报价类型" holds the screens it switches to.
std::vector<MenuItem> IntradayMenu() {
    std::vector<MenuItem> items = NewsMenu();
    for (MenuItem& item : items)
        if (item.text == "报价类型")
            item.items = {Command(32849, "商品报价画面"), Command(ID_TRADE_DETAIL_SCREEN, "明细成交画面"),
                          Command(ID_HISTORY_SCREEN, "历史走势画面"), Command(ID_BACK_TO_LIST, "返    回")};
    return items;
}

// 441: the full chart.
std::vector<MenuItem> ChartMenu() {
    return {ChartStyles(),
            Indicators(),
            ChartCycles(),
            ChartSettings(),
            MenuItem::Popup("窗口操作", WindowOperations()),
            MenuItem::Popup("最近浏览", {Command(page_cmd::kSavePage, "保存页面"),
                                          Command(page_cmd::kSavePageAs, "页面另存")}),
            ChartScreens(),
            DrawingTools(),
            Command(33713, "闪电预警"),
            Command(32887, "修改数据"),
            // The chart names these two by their overlay's state.
            Command(ID_ARROW_INDEX, "箭头指标添加"),
            Command(ID_PRO_INDEX, "PRO指标添加"),
            Command(ID_DOWNLOAD_HISTORY, "下载当前数据\tCtrl+I"),
            Command(ID_DOWNLOAD_ALL, "下载所有数据"),
            Command(ID_BACK_TO_LIST, "返    回"),
            WebPages(),
            Command(33251, "训练模式"),
            Command(page_cmd::kCooperation, "联动分析"),
            Command(page_cmd::kFileClose, "关闭页面(&C)")};
}

// 285: the basic-data page.
std::vector<MenuItem> BasicDataMenu() {
    return {Command(32930, "基本资料     F5"), Command(33108, "自动翻屏"), Command(33109, "设置翻屏时间间隔"),
            Command(32940, "返    回"), MenuItem::Popup("设    置", {Command(32921, "通讯")}), WebPages()};
}

// 442 on a web pane, with the pane's own way back to the quote list.
std::vector<MenuItem> WebPaneMenu() {
    std::vector<MenuItem> items = NewsMenu();
    items.insert(items.end() - 1, Command(ID_BACK_TO_LIST, "返    回"));
    return items;
}

struct ContextMenuEntry {
    int types[5];
    std::vector<MenuItem> (*items)();
};

const ContextMenuEntry kContextMenus[] = {
    {{PageViewType::Blank}, BlankMenu},
    {{PageViewType::QuoteList, PageViewType::MetalList, PageViewType::OilList, PageViewType::QuoteListVariant}, QuoteMenu},
    {{PageViewType::QuoteBoard}, TradeDetailMenu},
    {{PageViewType::Intraday}, IntradayMenu},
    {{PageViewType::RealTime, PageViewType::Tick, PageViewType::RealTimeVariant}, [] { return RealTimeMenu(33779); }},
    {{PageViewType::HistoryChart}, ChartMenu},
    {{PageViewType::TeletextForm}, BasicDataMenu},
    {{PageViewType::HongKongScreen}, HongKongMenu},
    {{PageViewType::TimeSharing, PageViewType::TimeSharingVariant}, [] { return RealTimeMenu(33780); }},
    {{PageViewType::WebPage}, WebPaneMenu},
};
constexpr int kWithoutMenu[] = {PageViewType::TQTimeSharingChart, PageViewType::TQDayChart, PageViewType::TQCodeList};

}  // namespace

Menu WindowOperationsMenu() { return Menu(WindowOperations()); }

Menu IndicatorsMenu() { return Menu(IndicatorItems()); }

std::optional<Menu> PageContextMenu(int viewType) {
    for (int type : kWithoutMenu)
        if (type == viewType) return std::nullopt;
    for (const ContextMenuEntry& entry : kContextMenus)
        for (int type : entry.types)
            if (type != 0 && type == viewType) return Menu(entry.items());
    return Menu(NewsMenu());
}
