// The chart's own commands beyond its cycles and indicators: training, the
// bar-price styles shared by every chart, the commands that hand a key to
// the chart's keyboard handling, and the states of their menu items.
#include <array>

#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DisplayNum.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "feed/FeedFlags.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/ui/VirtualKeys.h"

using platform::ui::CommandState;

namespace {

// Maps command ids to actions of the chart and sets the state of their menu items. Four tables
// hold the ids: handlers of the view, bar styles, trend styles and commands replayed as key
// presses. AddChartCommandSpans registers the ids of these tables, RunChartCommand searches the
// same tables, and UpdateChartCommand answers for the menu. Screen changes pass through
// CanSwitchCellTo and SwitchCellTo or through ReturnFromChart, and a successful one can replace
// the page this chart belongs to, so members must not be used afterwards. The bar style and the
// sub-pane and average switches are globals, while the arrow, PRO and pan switches are held by the
// chart.
template <class Value>
bool IsOneOf(Value value, std::initializer_list<Value> values) {
    for (Value each : values)
        if (each == value) return true;
    return false;
}

// A command that the chart's keyboard handling carries out.
struct KeyCommand {
    uint32_t id;
    uint32_t key;
    const char* trail;
    // Returns true when the item must be greyed; UpdateChartCommand negates it to get the enabled
    // state.
    bool (*disabled)(ChartKind kind, bool autoCycling);
};

bool NeverDisabled(ChartKind, bool) { return false; }
bool FontDisabled(ChartKind type, bool) { return IsOneOf(type, {ChartKind::TickTrend, ChartKind::TimeSharingDay, ChartKind::TQTimeSharing, ChartKind::TQDay}); }
bool CrosshairDisabled(ChartKind, bool autoCycling) { return autoCycling; }
bool DeletePaneTypeDisabled(ChartKind type, bool) { return IsOneOf(type, {ChartKind::TickTrend, ChartKind::TimeSharingDay, ChartKind::TQTimeSharing}); }

// Several ids share one key: zooming in, the larger font and the plain up command all send VK_UP.
// The key handling receives only the key, so these rows differ in their trail and in when they are
// disabled, not in what is sent.
constexpr KeyCommand kKeyCommands[] = {
    {ID_REMOVE_PANE, platform::ui::VK_DELETE, "CDrawGraphView减少图形", &DeletePaneTypeDisabled},
    {ID_ZOOM_IN_PANES, platform::ui::VK_UP, "CDrawGraphView放大图形", &NeverDisabled},
    {ID_ZOOM_OUT_PANES, platform::ui::VK_DOWN, "CDrawGraphView缩小图形", &NeverDisabled},
    {ID_LARGER_FONT, platform::ui::VK_UP, "CDrawGraphView放大图形", &FontDisabled},
    {ID_SMALLER_FONT, platform::ui::VK_DOWN, "CDrawGraphView缩小图形", &FontDisabled},
    {ID_KEY_UP, platform::ui::VK_UP, nullptr, &NeverDisabled},
    {ID_KEY_DOWN, platform::ui::VK_DOWN, nullptr, &NeverDisabled},
    {ID_KEY_PAGE_DOWN, platform::ui::VK_NEXT, nullptr, &NeverDisabled},
    {ID_CROSSHAIR, platform::ui::VK_F3, "十字光标", &CrosshairDisabled},
    {ID_KEY_F5, platform::ui::VK_F5, nullptr, &NeverDisabled},
};

// The four bar-price styles every chart paints with.
struct BarStyleCommand {
    uint32_t id;
    int style;
    const char* trail;
};
constexpr BarStyleCommand kBarStyleCommands[] = {
    {ID_STYLE_CANDLES, 0, "切换蜡烛图"},
    {ID_STYLE_BARS, 1, "切换美国线"},
    {ID_STYLE_TOWER, 2, "切换宝塔线"},
    {ID_STYLE_CLOSE_LINE, 3, "切换开收盘价"},
};

// The trend menus' styles: every chart takes the style and the cell goes on
// to its quote-trend page.
constexpr BarStyleCommand kTrendStyleCommands[] = {
    {ID_TREND_CANDLES, 0, nullptr},
    {ID_TREND_BARS, 1, nullptr},
    {ID_TREND_TOWER, 2, nullptr},
    {ID_TREND_CLOSE_LINE, 3, nullptr},
};

// The page view types of the chart containers (real-time, tick and
// time-sharing pages).
// The pane is `screen` itself: a screen's second family is none of the
// screens a chart switches to.
bool PaneIsScreen(const PaneChart& pane, ChartScreen screen) {
    if (pane.variant) return false;
    switch (screen) {
    case ChartScreen::QuoteTrend: return pane.kind == ChartKind::QuoteTrend;
    case ChartScreen::TickTrend: return pane.kind == ChartKind::TickTrend;
    case ChartScreen::TimeSharing: return pane.kind == ChartKind::TimeSharingDay;
    case ChartScreen::HistoryChart: return pane.kind == ChartKind::History;
    // Screens without a case, such as TradeDetail, TodayTrend and QuoteList, never count as the
    // one already shown, so CanSwitchCellTo goes on to its other rules for them.
    default: return false;
    }
}

// The arrow and PRO signals are offered on the 15-minute charts of this exchange.
constexpr uint8_t kSignalExchangeId = 159;

}  // namespace

// The style is stored globally before anything is redrawn, because the redraw has to find the new
// value. With the redrawChartViews service set, the repaint is left to it; without the service
// only this chart is recomposed.
void CDrawGraphView::SetBarStyle(int style) {
    g_nBarStyle = style;
    // Style 2 needs its tower data in place before the redraw below; it is loaded here for this
    // chart's view only.
    if (style == 2 && ViewInfo()) LoadTowerData(*ViewInfo(), false);
    if (TheChartServices().redrawChartViews)
        TheChartServices().redrawChartViews();
    else
        RedrawForBarStyle();
}

void CDrawGraphView::TakeDocumentEvent(DocumentEvent event, int /*count*/) {
    if (event == DocumentEvent::BarStyleChanged) {
        RedrawForBarStyle();
    } else if (event == DocumentEvent::NodesReloaded && Node()) {
        // The binding is renewed from the node before the repaint is requested, so that the next
        // paint does not work with the series bound earlier.
        BindPane(PaneBinding(*Node()));
        Invalidate(true);
    }
}

// A paint copies the finished composition, so the order matters: mark everything dirty, recompute
// the indicators, compose, and only then invalidate. Invalidating alone would show the old style
// again.
void CDrawGraphView::RedrawForBarStyle() {
    if (!IsBound()) return;
    MarkAllDirty();
    RecomputeIndicators(true);
    DrawBuffer();
    if (Exists()) Invalidate(false);
}

void CDrawGraphView::UpdateBarStyleCommand(CommandState& state, int style) const {
    // The first pane of the price averages decides; without one the styles
    // have nothing to show.
    bool pricePane = false;
    // With exactly one pane the chart's current indicator decides; with more, one INDICATOR_MA
    // pane at any position is enough. No pane list, or an empty one, leaves the styles disabled
    // and unchecked.
    if (m_pPanes && m_pPanes->size() == 1)
        pricePane = m_pCurIndexId && *m_pCurIndexId == INDICATOR_MA;
    else if (m_pPanes)
        for (const PANE& pane : *m_pPanes) pricePane = pricePane || pane.m_nIndexId == INDICATOR_MA;
    state.Enable(pricePane);
    state.SetCheck(pricePane && g_nBarStyle == style);
}

// The table has static storage, so the returned span stays valid after the call. Registration and
// dispatch both read it, which means a new row here is enough to make a handler reachable by its
// id.
std::span<const CDrawGraphView::ViewCommand> CDrawGraphView::ViewCommands() {
    static constexpr ViewCommand kViewCommands[] = {
        {ID_QUICK_ALERT, &CDrawGraphView::OnQuickAlert},
        {ID_TOGGLE_SCROLL_BAR, &CDrawGraphView::ToggleScrollBar},
        {ID_TRAIN_MODE, &CDrawGraphView::OnTrainMode},
        {ID_MODIFY_DATA, &CDrawGraphView::OnModifyData},
        {ID_HISTORY_LIST, &CDrawGraphView::OnHistoryList},
        {ID_FILE_PRINT, &CDrawGraphView::OnPrintCommand},
        {ID_FILE_PRINT_PREVIEW, &CDrawGraphView::OnFilePrintPreview},
        {ID_INTRADAY_CHART, &CDrawGraphView::OnIntradayChart},
        {ID_QUOTE_TREND_SCREEN, &CDrawGraphView::OnQuoteTrend},
        {ID_TICK_TREND_SCREEN, &CDrawGraphView::OnTikTrend},
        {ID_TRADE_DETAIL_SCREEN, &CDrawGraphView::OnTradeDetail},
        {ID_TODAY_TREND_SCREEN, &CDrawGraphView::OnTodayTrend},
        {ID_QUOTE_LIST_SCREEN, &CDrawGraphView::OnQuoteList},
        {ID_DISPLAY_NUM, &CDrawGraphView::OnDisplayNum},
        {ID_PREV_CODE, &CDrawGraphView::OnPrevCode},
        {ID_PREV_CODE_ITEM, &CDrawGraphView::OnPrevCode},
        {ID_NEXT_CODE, &CDrawGraphView::OnNextCode},
        {ID_ZOOM_WINDOW, &CDrawGraphView::OnZoomWindow},
        {ID_RESTORE_WINDOW, &CDrawGraphView::OnRestoreWindow},
        {ID_MAX_BUTTON, &CDrawGraphView::OnMaxRestoreButton},
        {ID_KEY_F10, &CDrawGraphView::OnKeyF10Command},
        {ID_ADD_TO_CUSTOM, &CDrawGraphView::OnAddToCustom},
        {ID_SET_ALERT, &CDrawGraphView::OnSetAlert},
        {ID_INDEX_OVERLAY, &CDrawGraphView::OnIndexOverlay},
        {ID_SHOW_GRID, &CDrawGraphView::OnShowGrid},
        {ID_SHOW_MA, &CDrawGraphView::OnShowMA},
        {ID_PAN_CHART, &CDrawGraphView::OnPanChart},
        {ID_ARROW_INDEX, &CDrawGraphView::OnArrowIndex},
        {ID_PRO_INDEX, &CDrawGraphView::OnProIndex},
        {ID_SUB_PANES_REAL, &CDrawGraphView::OnRealSubPanes},
        {ID_SUB_PANES_INTRADAY, &CDrawGraphView::OnIntradaySubPanes},
        {ID_DOWNLOAD_HISTORY, &CDrawGraphView::OnDownloadHistory},
        {ID_DOWNLOAD_ALL, &CDrawGraphView::OnDownloadAll},
        {ID_BACK_TO_LIST, &CDrawGraphView::OnBack},
    };
    return kViewCommands;
}

// These must be the tables RunChartCommand searches. A table added to one method and not the other
// gives ids that are registered but not run, or the reverse.
void CDrawGraphView::AddChartCommandSpans(platform::ui::CommandSpans& spans) {
    const auto idOf = [](const auto& row) { return row.id; };
    platform::ui::AddCommandRows(spans, ViewCommands(), idOf);
    platform::ui::AddCommandRows(spans, kBarStyleCommands, idOf);
    platform::ui::AddCommandRows(spans, kTrendStyleCommands, idOf);
    platform::ui::AddCommandRows(spans, kKeyCommands, idOf);
}

// The tables are searched in a fixed order and the first match wins, so an id repeated in a later
// table would not be reached there. The result is true once an id is found, even if its handler
// declined to act, and false for an unknown id.
bool CDrawGraphView::RunChartCommand(uint32_t id) {
    for (const ViewCommand& command : ViewCommands())
        if (command.id == id) {
            (this->*command.run)();
            // The handler may have rebuilt the page and given up this chart, so nothing but the
            // constant result follows the call.
            return true;
        }
    for (const BarStyleCommand& command : kBarStyleCommands)
        if (command.id == id) {
            WritePaceTrail(command.trail);
            SetBarStyle(command.style);
            return true;
        }
    for (const BarStyleCommand& command : kTrendStyleCommands)
        if (command.id == id) {
            // No trail is written here, as the rows carry none; OnTrendStyle leaves one through
            // SwitchCellTo if the page changes.
            OnTrendStyle(command.style);
            return true;
        }
    for (const KeyCommand& command : kKeyCommands)
        if (command.id == id) {
            WritePaceTrail(command.trail);
            // SendMessage returns only after the key has been handled. Without a window the key is
            // dropped, yet the command still counts as taken.
            if (Exists()) SendMessage(platform::ui::WM_KEYDOWN, command.key, 0);
            return true;
        }
    return false;
}

// Indicator commands are asked first, then the single ids, the screens and the tables. True means
// that the id was recognised, not that its item is enabled.
bool CDrawGraphView::UpdateChartCommand(CommandState& state) const {
    if (UpdateIndicatorCommand(state)) return true;
    if (state.id == ID_TRAIN_MODE) {
        state.Enable(!g_bTrainMode);
        return true;
    }
    if (state.id == ID_DISPLAY_NUM) {
        const ChartKind type = Kind();
        // The manual count is required here for the same reason as in EditDisplayNum: without it
        // the dialog would not open.
        state.Enable(type != ChartKind::TimeSharingDay && type != ChartKind::TQTimeSharing && g_bManualDisplayCount != 0);
        return true;
    }
    if (state.id == ID_MODIFY_DATA) {
        state.Enable(CanModifyData());
        return true;
    }
    if (state.id == ID_ZOOM_WINDOW) {
        state.Enable(CanZoomWindow());
        return true;
    }
    if (state.id == ID_SHOW_GRID) {
        const PaneChart pane = Pane();
        // Only the variant form of the time-sharing day loses the grid command; the plain form
        // keeps it.
        state.Enable(!(pane.kind == ChartKind::TimeSharingDay && pane.variant));
        return true;
    }
    if (state.id == ID_PAN_CHART) {
        state.Enable(!AutoCycling() && !IsOneOf(Kind(), {ChartKind::TickTrend, ChartKind::TimeSharingDay, ChartKind::TQTimeSharing}));
        state.SetCheck(m_nPanMode != 0);
        return true;
    }
    if (state.id == ID_SET_ALERT) {
        state.Enable(!AutoCycling());
        return true;
    }
    if (state.id == ID_DOWNLOAD_HISTORY) {
        state.Enable(g_bLoggedIn != 0 && g_bDataReady != 0);
        return true;
    }
    if (UpdateScreenCommand(state)) return true;
    if (state.id == ID_ARROW_INDEX) {
        UpdateSignalOverlayCommand(state, m_bArrowIndex, "箭头指标添加", "箭头指标删除");
        return true;
    }
    if (state.id == ID_PRO_INDEX) {
        UpdateSignalOverlayCommand(state, m_bProIndex, "PRO指标添加", "PRO指标删除");
        return true;
    }
    for (const BarStyleCommand& command : kBarStyleCommands)
        if (command.id == state.id) {
            UpdateBarStyleCommand(state, command.style);
            return true;
        }
    for (const KeyCommand& command : kKeyCommands)
        if (command.id == state.id) {
            bool enabled = !command.disabled(Kind(), AutoCycling());
            if (command.id == ID_REMOVE_PANE) {
                // The first pane cannot be removed: the current index must be above 0 and at least
                // two panes must exist. A missing current pane counts as -1 and so disables the
                // item.
                const int current = m_pCurPane ? *m_pCurPane : -1;
                enabled = enabled && current > 0 && m_pPanes && m_pPanes->size() > 1;
            }
            state.Enable(enabled);
            return true;
        }
    return false;
}

void CDrawGraphView::UpdateSignalOverlayCommand(CommandState& state, bool on, const char* added,
                                                const char* removed) const {
    // The text names what the next click will do, so an overlay that is on shows the removal text.
    // It is set before the lookup and is therefore right for unknown instruments too.
    state.SetText(on ? removed : added);
    // NOTE: an unknown instrument leaves the item as the menu has it.
    const tagALL_CODE_INFO* record = m_pCode ? FindCodeInfo(*m_pCode) : nullptr;
    if (!record || !m_pCycle) return;
    state.Enable(record->m_cExchangeId == kSignalExchangeId && *m_pCycle == DATATYPE_MIN15);
}

void CDrawGraphView::OnShowGrid() {
    WritePaceTrail("显示隐藏栅格");
    ToggleGrid();
}

void CDrawGraphView::OnShowMA() {
    // The switch is global and flips even when this chart is unbound; only the recomposition needs
    // a binding.
    g_bShowMA = g_bShowMA ? 0 : 1;
    if (!IsBound()) return;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::OnPanChart() {
    // The binding is tested before the flip, unlike in OnArrowIndex, because the mode is also
    // written to the view info. Both copies have to change together.
    if (!IsBound()) return;
    m_nPanMode = m_nPanMode ? 0 : 1;
    ViewInfo()->m_nView19 = m_nPanMode;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::OnArrowIndex() {
    // An unbound chart still keeps the flipped switch, although nothing is composed for it now.
    m_bArrowIndex = !m_bArrowIndex;
    if (!IsBound()) return;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::OnProIndex() {
    m_bProIndex = !m_bProIndex;
    if (!IsBound()) return;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::OnRealSubPanes() {
    g_bShowSubPanes = g_bShowSubPanes ? 0 : 1;
    ChangeRealView();
}

void CDrawGraphView::OnIntradaySubPanes() {
    g_bShowSubPanes = g_bShowSubPanes ? 0 : 1;
    // The view is changed before the binding is tested, so an unbound chart gets the change but
    // neither a composition nor the focus.
    ChangeIntradayView();
    if (!IsBound()) return;
    DrawBuffer();
    if (Exists()) SetFocus();
    RedrawNow();
}

void CDrawGraphView::OnHistoryList() {
    if (!IsBound() || Kind() != ChartKind::History || !FindCodeInfo(*m_pCode)) return;
    ChartServices& services = TheChartServices();
    if (!services.pageHost) return;
    // The callback captures this local pointer instead of the chart, so it does not reach the node
    // through a view whose page is being replaced.
    CChartNode* node = m_pTreeNode;
    // NOTE: the page is built anew and this chart goes with its old frame
    // (deleted once its handler has returned); nothing of it is touched after.
    services.pageHost->RebuildPage(*node->Root(), [node] { node->ShowInstead(ChartScreen::HistoryList); });
}

// An id alone does not tell which window sent it. A WM_COMMAND from a control carries the
// control's handle in lParam, so both id and handle must match one of this chart's buttons. It
// relies on the current message and thus gives an answer only while that command is being
// dispatched.
bool CDrawGraphView::FromOwnCycleButton(uint32_t id) const {
    const platform::ui::Message* message = CurrentMessage();
    if (!message || message->number != platform::ui::WM_COMMAND) return false;
    for (const CBitmapButton& button : m_btnCycles)
        if (button.Exists() && button.ControlId() == id &&
            static_cast<platform::ui::LParam>(button.Handle().id) == message->lParam)
            return true;
    return false;
}

bool CDrawGraphView::SaveScreenshot(const std::string& path) {
    if (!Exists()) return false;
    const platform::ui::Rect client = ClientRect();
    if (client.IsEmpty()) return false;
    platform::ui::Bitmap picture(client.Width(), client.Height());
    platform::ui::DeviceContext dc(picture);
    // OnDraw first completes a composition that is still owed, so the picture holds the current
    // chart together with its quote box and overlays.
    OnDraw(dc);
    // NOTE: the TEMP folder is made when missing; a picture that cannot be
    // written is skipped. The file is a 24-bit BMP whatever the screen's depth.
    const size_t slash = path.find_last_of("\\/");
    // For "TEMP\\a.bmp" the folder "TEMP" is created; a bare file name has no separator and needs
    // no folder.
    if (slash != std::string::npos) platform::CreateFolders(path.substr(0, slash));
    return picture.SaveFile(path);
}

bool CDrawGraphView::CanSwitchCellTo(ChartScreen screen) const {
    const PaneChart pane = Pane();
    const ChartKind type = pane.kind;
    // A variant pane passes this test even when its kind matches the screen, because PaneIsScreen
    // rejects variants.
    if (PaneIsScreen(pane, screen)) return false;
    // A history chart may go to any screen but its own, the quote list and trade detail included;
    // the kinds below are limited to the screens named for them.
    if (type == ChartKind::History) return true;
    // The TQ page's charts open the screen their double click names: the
    // time-sharing chart the intraday page, the day chart the quote trend.
    if (type == ChartKind::TQTimeSharing) return screen == ChartScreen::TimeSharing;
    if (type == ChartKind::TQDay) return screen == ChartScreen::QuoteTrend;
    // A container's chart takes its page to another container or to the
    // intraday chart; the trade detail and the list are the container's.
    return IsContainerChart(type) && IsOneOf(screen, {ChartScreen::QuoteTrend, ChartScreen::TodayTrend, ChartScreen::TickTrend, ChartScreen::TimeSharing});
}

bool CDrawGraphView::SwitchCellTo(ChartScreen screen, const char* trail) {
    // The trail is written before the checks, so a refused switch leaves one as well.
    WritePaceTrail(trail);
    ChartServices& services = TheChartServices();
    if (!IsBound() || !CanSwitchCellTo(screen) || !services.switchScreen) return false;
    // The chart leaves the download queue while it still exists, and only after the checks have
    // passed, so a refused switch keeps its place in the queue.
    RemoveFromDownLoadQueue();
    // NOTE: the switch builds the page anew and this chart goes with its old
    // frame; nothing of it is touched after.
    return services.switchScreen(*m_pTreeNode, screen);
}

void CDrawGraphView::OnIntradayChart() {
    // Testing first avoids saving a picture for a switch that would be refused.
    if (!IsBound() || !CanSwitchCellTo(ChartScreen::TimeSharing)) return;
    std::string path;
    // The picture is filed by code and cycle and registered only if it was written.
    // CopyCachedScreenshot can show it while a chart of the same code and cycle waits for its
    // bars. A failed save does not stop the switch.
    if (BuildScreenshotPath(path) && SaveScreenshot(path)) RegisterScreenshot();
    SwitchCellTo(ChartScreen::TimeSharing, nullptr);
}

void CDrawGraphView::OnQuoteTrend() { SwitchCellTo(ChartScreen::QuoteTrend, "切换报价走势画面"); }
void CDrawGraphView::OnTikTrend() { SwitchCellTo(ChartScreen::TickTrend, "切换TIK走势画面"); }
void CDrawGraphView::OnTradeDetail() {
    HideTipAndCrosshair();
    SwitchCellTo(ChartScreen::TradeDetail, "CDrawGraphView明细成交画面");
}
void CDrawGraphView::OnTodayTrend() { SwitchCellTo(ChartScreen::TodayTrend, nullptr); }
void CDrawGraphView::OnQuoteList() {
    if (!IsBound()) return;
    RemoveFromDownLoadQueue();
    HideTipAndCrosshair();
    // The page is pushed onto the history before OnBack leaves it; afterwards this chart may no
    // longer be there to ask.
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
    WritePaceTrail("切换到CMyStockView页面");
    OnBack();
}

void CDrawGraphView::OnTrendStyle(int style) {
    // The style is set first because the switch below may give up this chart.
    SetBarStyle(style);
    // NOTE: a chart already on its quote-trend page only repaints.
    if (CanSwitchCellTo(ChartScreen::QuoteTrend)) SwitchCellTo(ChartScreen::QuoteTrend, "切换报价走势画面");
}

void CDrawGraphView::OnBack() {
    ShowHiddenMenuBar();
    // Inside a container the list is the container's to open. The message is posted, not sent, so
    // this handler finishes before the container acts. List kinds 1 and 2 become 2 and 3, and
    // other values become 1.
    if (Window* container = CompositeContainer()) {
        const int listKind = m_pTreeNode ? m_pTreeNode->m_nListKind : 0;
        container->PostMessage(WM_OPEN_QUOTE_LIST, listKind == 1 ? 2 : listKind == 2 ? 3 : 1, 0);
        return;
    }
    if (!IsBound()) return;
    if (tagALL_CODE_INFO* record = FindCodeInfo(*m_pCode)) {
        // Recording into the tick ring is turned off before the ring is emptied and the chart is
        // left. The container path above returns earlier and leaves the ring alone.
        record->m_nTickRingOn = 0;
        record->m_TickRing.Reset();
    }
    ReturnFromChart();
}

// Works for a bound history chart only and returns false without touching the queue otherwise. It
// calls the switch service directly, so the rules and the trail of SwitchCellTo do not apply.
bool CDrawGraphView::ReturnFromChart() {
    ChartServices& services = TheChartServices();
    if (!IsBound() || Kind() != ChartKind::History || !services.switchScreen) return false;
    RemoveFromDownLoadQueue();
    // NOTE: the page is built anew with a quote list in this cell; this
    // chart goes with its old frame and is touched no more.
    return services.switchScreen(*m_pTreeNode, ChartScreen::QuoteList);
}

void CDrawGraphView::OnDownloadHistory() {
    WritePaceTrail("下载商品历史数据");
    DownloadCurrentData();
}

void CDrawGraphView::OnDownloadAll() {
    WritePaceTrail("CDrawGraphView 下载所有数据");
    DownloadCurrentData();
}

void CDrawGraphView::DownloadCurrentData() {
    const ChartServices& services = TheChartServices();
    if (!IsBound() || !FindCodeInfo(*m_pCode)) return;
    // Both a login and a connected agent are needed; without them the servers are not rotated
    // either.
    if (g_bLoggedIn == 0 || !IsAgentConnected()) return;
    // The next request begins with the following server.
    if (services.rotateHistoryServers) services.rotateHistoryServers();
    if (services.requestHistory) services.requestHistory(*this, 2);
}

bool CDrawGraphView::UpdateScreenCommand(CommandState& state) const {
    const ChartKind type = Kind();
    switch (state.id) {
    case ID_QUOTE_TREND_SCREEN: state.Enable(type != ChartKind::QuoteTrend); return true;
    case ID_TICK_TREND_SCREEN: state.Enable(type != ChartKind::TickTrend); return true;
    case ID_INTRADAY_CHART: state.Enable(!IsOneOf(type, {ChartKind::TimeSharingDay, ChartKind::TQTimeSharing, ChartKind::TQDay, ChartKind::None})); return true;
    // Kinds other than QuoteTrend and History leave the item as the menu has it, but the id still
    // counts as answered.
    case ID_HISTORY_SCREEN:
        if (type == ChartKind::QuoteTrend) state.Enable(true);
        if (type == ChartKind::History) state.Enable(false);
        return true;
    default: return false;
    }
}

void CDrawGraphView::HideTipAndCrosshair() {
    HideChartTip();
    // The crosshair is turned off with the same key its command sends. The test comes first so
    // that the key is sent only while the crosshair is showing.
    if (CrosshairOn() && Exists()) SendMessage(platform::ui::WM_KEYDOWN, platform::ui::VK_F3, 0);
}

void CDrawGraphView::OnDisplayNum() {
    WritePaceTrail("设置屏幕天数");
    EditDisplayNum();
}

void CDrawGraphView::EditDisplayNum() {
    if (!IsBound() || !m_pDisplayCount || !m_pBarsOnScreen || !m_pFirstBar || !m_pPanes || !m_pCurPane) return;
    // NOTE: while the count follows the chart's width (the manual switch
    // off) there is no count to type: the dialog stays closed.
    if (!g_bManualDisplayCount || *m_pCurPane < 0 || *m_pCurPane >= static_cast<int>(m_pPanes->size())) return;
    CDisplayNum dialog(Exists() ? this : nullptr);
    dialog.m_nBars = *m_pBarsOnScreen;
    // The limit is one bar per pixel of the bar area, and at least 1 when the area has no width
    // yet.
    dialog.m_nMaximum = std::max(m_nBarAreaWidth, 1);
    // Cancelling changes nothing. With first bar 100 and 50 bars shown, typing 80 gives 100+50-80
    // = 70, so the window still ends before bar 150. From first bar 10 the result would be -20 and
    // is raised to 0, which moves the right end.
    if (dialog.DoModal() != platform::ui::IDOK) return;
    // The right end of the visible window stays where it was.
    *m_pFirstBar = std::max(*m_pFirstBar + *m_pBarsOnScreen - dialog.m_nBars, 0);
    *m_pDisplayCount = std::min(dialog.m_nBars, dialog.m_nMaximum);
    *m_pBarsOnScreen = *m_pDisplayCount;
    // The first bar and both counts are stored by now, as the composition lays the bars out from
    // them.
    DrawBuffer();
    RedrawNow();
}
