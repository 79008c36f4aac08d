#include "pages/ScreenSwitch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "lists/MyStockView.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/IndicatorId.h"
#include "market/Stock.h"
#include "pages/PageViews.h"
#include "pages/QuoteListColumns.h"
#include "pages/Tree.h"

namespace {


struct QuoteListCommand {
    uint32_t id;
    int screen;
};
constexpr QuoteListCommand kQuoteListCommands[] = {
    {32888, PageViewType::RealTime},     {32927, PageViewType::RealTime},   {33722, PageViewType::RealTime},
    {33723, PageViewType::RealTime},     {33724, PageViewType::RealTime},   {33725, PageViewType::RealTime},
    {33663, PageViewType::Tick},         {33670, PageViewType::TimeSharing}, {32941, PageViewType::HistoryChart},
    {32963, PageViewType::QuoteBoard},   {32964, PageViewType::Intraday},
};

// NOTE: the Hong Kong screen keeps its code in its chart data and leaves its
// page as the chart containers do: chart data reset, the zoom one level back.
bool IsChartContainerType(int type) {
    return type == PageViewType::RealTime || type == PageViewType::RealTimeVariant || type == PageViewType::Tick || type == PageViewType::TimeSharing || type == PageViewType::TimeSharingVariant || type == PageViewType::HongKongScreen;
}
// The TQ page's charts keep their code in their chart data too.
bool IsTQChartType(int type) { return type == PageViewType::TQTimeSharingChart || type == PageViewType::TQDayChart; }
bool IsList(int screen) {
    return screen == PageViewType::QuoteList || screen == PageViewType::MetalList || screen == PageViewType::OilList;
}
// The list kind a metals or oil list leaves in the node it opens a screen
// for, so that "返回" comes back to it.
int ListKindOf(int listType) { return listType == PageViewType::MetalList ? 1 : listType == PageViewType::OilList ? 2 : 0; }
bool IsFullScreen(int screen) {
    return screen == PageViewType::RealTime || screen == PageViewType::Tick || screen == PageViewType::TimeSharing;
}

// What a return to the quote list leaves in the node: the screen it came from.
int ScreenKindOf(int fromType) {
    switch (fromType) {
    case PageViewType::RealTime: case PageViewType::RealTimeVariant: case PageViewType::HongKongScreen: return 1;
    case PageViewType::QuoteBoard: return 2;
    case PageViewType::Intraday: return 3;
    case PageViewType::Tick: return 4;
    default: return 5;
    }
}

std::string CellText(const char* text) {
    return std::string(TrimRight(FixedFieldText(text, kCellTextSize)));
}

std::string NodeCode(const CTree& node, int fromType) {
    if (IsChartContainerType(fromType) || IsTQChartType(fromType)) return node.DrawViewInfo() ? node.DrawViewInfo()->m_strCode : std::string();
    return std::string(FixedFieldText(node.m_szCode, 6));
}

CTree& RootOf(CTree& node) {
    CTree* root = &node;
    while (root->Parent()) root = root->Parent();
    return *root;
}

CDrawViewInfo& ResetChartData(CTree& node) {
    if (!node.DrawViewInfo()) node.SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
    CDrawViewInfo& info = *node.DrawViewInfo();
    info.ResetViewInfo();
    return info;
}

// The base series a quote-trend page of the cycle starts from: the 1-minute
// bars for the short minute cycles, the 30-minute bars for the long ones,
// else the day bars.
BarSeries* LoadBaseSeriesOfCycle(CDrawViewInfo& info) {
    const int cycle = info.m_nCycle;
    const bool anyMinutes = cycle == DATATYPE_ANY_MINUTES;
    const int minutes = info.m_nView16;
    if ((cycle >= DATATYPE_MIN1 && cycle <= DATATYPE_MIN15) || (anyMinutes && minutes < 30)) {
        info.GetMinuteData(&info.m_aMinBars, DATATYPE_MIN1);
        return &info.m_aMinBars;
    }
    if ((cycle >= DATATYPE_MIN30 && cycle <= DATATYPE_MIN180) || anyMinutes) {
        info.GetMinuteData(&info.m_aMin30Bars, DATATYPE_MIN30);
        return &info.m_aMin30Bars;
    }
    info.GetDayData();
    return &info.m_aDayBars;
}

// `keepsCycle`: the TQ day chart's quote trend opens on the chart's own cycle.
void LoadChartData(CTree& node, const STOCK_CELLS& cells, const ScreenSetup& entry, bool keepsCycle) {
    const int cycle = node.DrawViewInfo() ? node.DrawViewInfo()->m_nCycle : DATATYPE_DAY;
    CDrawViewInfo& info = ResetChartData(node);
    // The chart data keeps no decimals of its own; the node carries them.
    node.m_nDecimal = cells.decimals;
    info.m_strCode = CellText(cells.texts[1]);
    info.m_strMarket = CellText(cells.texts[35]);
    if (entry.mainIndicator >= 0) info.m_nCurIndex = entry.mainIndicator;
    if (entry.cycle >= 0) info.m_nCycle = entry.cycle;
    if (entry.timeSharingLoad) {
        info.GetTimeData();
        info.m_pCurBars = &info.m_aTimeBars;
        info.ResetMainPane();
        return;
    }
    if (keepsCycle) {
        info.m_nCycle = cycle;
        info.m_pCurBars = LoadBaseSeriesOfCycle(info);
        return;
    }
    info.GetDayData();
    info.m_pCurBars = &info.m_aDayBars;
}

void SetNodeCode(CTree& node, const STOCK_CELLS& cells) {
    std::memset(node.m_szCode, 0, sizeof node.m_szCode);
    std::memcpy(node.m_szCode, cells.texts[1], strnlen(cells.texts[1], 6));
    node.m_nDecimal = cells.decimals;
}

// The tick and time-sharing pages leave their chart on the day's K-lines.
void ResetPaneIndicator(CTree& node, int fromType) {
    if (fromType == PageViewType::RealTime || fromType == PageViewType::RealTimeVariant || !node.DrawViewInfo()) return;
    node.DrawViewInfo()->SetPaneIndicator(0, 0);
    node.DrawViewInfo()->m_nCycle = DATATYPE_DAY;
}

// NOTE: the node that switches is the page's active one: the view that
// ran the command or took the key is the one whose screen changes.
void MakeActive(CTree& root, CTree& node) {
    ForEachNode(&root, [](CTree& each) { each.m_bActive = 0; });
    node.m_bActive = 1;
}

void SwitchTickRingOff(tagALL_CODE_INFO& info) { info.m_nTickRingOn = 0; }

// A trade-detail pane goes to the intraday chart, the history chart or the
// quote list in its own place, unless its page shows it alone (zoomed); a
// page of one pane returns to its list in place even then.
bool StaysInItsPane(int target, int fromType, const CTree& root) {
    if (fromType != PageViewType::QuoteBoard || (target != PageViewType::Intraday && target != PageViewType::HistoryChart && target != PageViewType::QuoteList))
        return false;
    const bool onePane = !root.m_pFirstChild && !root.m_pSecondChild;
    return root.m_nZoom == 0 || (target == PageViewType::QuoteList && onePane);
}

bool PushesHistory(int target, int fromType) {
    // The TQ page comes back with the bar's 返回.
    if (fromType == PageViewType::HongKongScreen || IsTQChartType(fromType)) return true;
    // A plain chart saves its page before it leaves for a full-page screen
    // or the trade detail; its return to the list saves the page itself.
    if (fromType == PageViewType::HistoryChart) return IsFullScreen(target) || target == PageViewType::QuoteBoard;
    if (fromType == PageViewType::QuoteBoard || fromType == PageViewType::Intraday || fromType == PageViewType::QuoteList) return target != PageViewType::Intraday;
    return target == PageViewType::QuoteBoard || target == PageViewType::HistoryChart;
}

}  // namespace

void ZoomIn(CTree& root) {
    if (root.m_nZoom != 0 && root.m_pFirstChild)
        root.m_pFirstChild->m_nZoom = 1;
    else
        root.m_nZoom = 1;
}

void ZoomOut(CTree& root) {
    root.m_nZoom = 0;
    if (root.m_pFirstChild && root.m_pFirstChild->m_nZoom != 0) {
        root.m_nZoom = 1;
        root.m_pFirstChild->m_nZoom = 0;
    }
}

bool SwitchScreen(CTree& node, int target, int fromType) {
    const PageViewRow* row = PageViewRowOf(target);
    if (!row || !row->screen) return false;
    tagALL_CODE_INFO* info = FindCodeInfo(NodeCode(node, fromType));
    if (!info || !info->m_pStock) return false;
    const STOCK_CELLS cells = info->m_pStock->CopyCells();
    ChartServices& services = TheChartServices();
    if (!services.pageHost) return false;
    if (target == PageViewType::HistoryChart) SwitchTickRingOff(*info);
    if (PushesHistory(target, fromType)) services.pageHost->PushPageHistory();
    CTree& root = RootOf(node);
    const ScreenSetup& entry = *row->screen;
    const bool fromContainer = IsChartContainerType(fromType);
    const auto change = [&] {
        MakeActive(root, node);
        if (entry.needsChartData) LoadChartData(node, cells, entry, fromType == PageViewType::TQDayChart && target == PageViewType::RealTime);
        if (target == PageViewType::QuoteBoard || target == PageViewType::Intraday) {
            SetNodeCode(node, cells);
            ResetPaneIndicator(node, fromType);
        }
        // The history chart opens on the day's K-lines, not on the pane
        // layout of the time-sharing or tick page it came from.
        if (target == PageViewType::HistoryChart && node.DrawViewInfo()) node.DrawViewInfo()->SetPaneIndicator(0, 0);
        if (IsList(target)) {
            if (fromContainer) {
                ResetChartData(node);
                ResetPaneIndicator(node, fromType);
            }
            // NOTE: the node's list mode is its screen kind, the screen a row
            // of the list opens; a new node has 5.
            node.m_nListMode = ScreenKindOf(fromType);
            // A pane that never was a list (a chart, the Hong Kong screen) lists its codes in the usual columns.
            GiveUsualColumns(node);
        }
        node.m_nPageViewType = target;
        // NOTE: from one full-page screen to another the page keeps its zoom.
        if (fromContainer && !IsFullScreen(target)) ZoomOut(root);
        // A full-page screen shows the switching pane alone.
        if ((fromType == PageViewType::HistoryChart || fromType == PageViewType::QuoteBoard || fromType == PageViewType::QuoteList || IsTQChartType(fromType)) && IsFullScreen(target)) ZoomIn(root);
        const int collected = fromType == PageViewType::QuoteBoard && IsFullScreen(target) ? 1 : 0;
        node.m_bCodesCollected = collected;
        root.m_bCodesCollected = collected;
    };
    const bool rebuilt = StaysInItsPane(target, fromType, root)
                             ? services.pageHost->ReplacePane(node, change)
                             : services.pageHost->RebuildPage(root, change);
    // The list that returns takes back the position it was left at.
    if (auto* grid = dynamic_cast<CMyStockView*>(node.m_pView); rebuilt && IsList(target) && grid)
        grid->SendMessage(WM_SHORTCUT_KEY, 0, node.m_nListPosition);
    return rebuilt;
}

bool SwitchQuoteListScreen(CTree& node, uint32_t command, const std::string& code) {
    for (const QuoteListCommand& entry : kQuoteListCommands) {
        if (entry.id != command) continue;
        // NOTE: the quote list's node carries the row's code the way a detail
        // node does; the switch reads it from there.
        std::memset(node.m_szCode, 0, sizeof node.m_szCode);
        std::memcpy(node.m_szCode, code.data(), std::min<size_t>(code.size(), 6));
        node.m_nListKind = ListKindOf(node.m_nPageViewType);
        return SwitchScreen(node, entry.screen, PageViewType::QuoteList);
    }
    return false;
}

bool RestorePage(CTree& node) {
    ChartServices& services = TheChartServices();
    if (!services.pageHost) return false;
    CTree& root = RootOf(node);
    return services.pageHost->RebuildPage(root, [&root] { root.m_nZoom = 0; });
}

bool ZoomPane(CTree& node) {
    ChartServices& services = TheChartServices();
    if (!services.pageHost) return false;
    CTree& root = RootOf(node);
    return services.pageHost->RebuildPage(root, [&root, &node] {
        MakeActive(root, node);
        ZoomIn(root);
    });
}
