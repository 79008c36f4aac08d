/*
 * Turns the page view type of a tree node into a live window, driven by one constant table with a
 * row for each type. CreatePaneView has MakeView pick a maker, either the row's own or one
 * registered in PageViewMakers, and BindAndJoin then binds the made view to its node, runs its
 * start step and adds it to the document. The makers here only create the window and prepare the
 * node; work that has to wait for the binding travels in the start callback. The query functions
 * read the same table, so a type's behaviour changes when its row does.
 */
#include "pages/PageViews.h"

#include <memory>

#include <algorithm>
#include <cstring>

#include "chart/DrawGraphView.h"
#include "chart/HistoryDataView.h"
#include "pages/PageViewType.h"
#include "lists/MetalStockView.h"
#include "lists/MyStockView.h"
#include "market/GB_ControlData.h"
#include "market/IndicatorId.h"
#include "pages/BlankView.h"
#include "pages/NewsView4.h"
#include "pages/PageViewMakers.h"
#include "pages/RealTimeView.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/TodayView.h"
#include "pages/XGView.h"
#include "pages/TQLayout.h"
#include "pages/Tree.h"

using namespace platform::ui;

namespace {

// The blank view, or a view built on it.
template <class View>
View* CreateOnBlank(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    // The unique_ptr frees the view when creation fails. After success release() gives it up,
    // because CreateBlankBased has set the lifetime that deletes it with its window.
    auto view = std::make_unique<View>();
    if (!CreateBlankBased(*view, node, root, parent, rect)) return nullptr;
    return view.release();
}

MadePaneView CreateBlank(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    return CreateOnBlank<CBlankView>(node, root, parent, rect);
}

// Gives CreateBlank the PaneViewMaker signature so that the Blank row can point at it.
MadePaneView CreateBlankPane(CTree& node, CTree& root, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    return CreateBlank(node, root, parent, rect);
}

MadePaneView CreateCompactNews(CTree& node, CTree& root, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    CNewsView4* list = CreateOnBlank<CNewsView4>(node, root, parent, rect);
    // An empty result carries a null view, which BindAndJoin turns into a null window for the
    // caller.
    if (!list) return {};
    node.m_pView = list;
    // The titles are refreshed in the start step, so the list already knows its node and root by
    // then.
    return {list, [list] { list->RefreshTitles(); }};
}

// A chart in `parent` whose right click offers the pane's menu.
CDrawGraphView* CreateChartWindow(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CDrawGraphView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CDrawGraphView* chart = view.release();
    // The handler keeps references to node and root, not copies, so both must outlive the chart
    // window.
    chart->SetRightClickHandler([chart, &node, &root](Point point) { CChildFrame::OfferPaneMenu(*chart, node, root, point); });
    return chart;
}

MadePaneView CreateChart(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    // A chart pane without chart data has nothing to bind; it shows blank.
    if (!node.DrawViewInfo()) return {};
    CDrawGraphView* chart = CreateChartWindow(node, root, parent, rect);
    if (!chart) return {};
    // Only the history chart is recorded in the node here; a plain Chart pane leaves m_pView as it
    // was.
    if (node.m_nPageViewType == PageViewType::HistoryChart) node.m_pView = chart;
    // The callback fetches the chart data again when it runs, without a null test. The data found
    // at the top of the function must therefore stay in the node until BindAndJoin has called
    // start.
    return {chart, [chart, &node] {
                chart->LoadCode(node.DrawViewInfo()->m_strCode);
                chart->Invalidate(false);
            }};
}

// Missing chart data and a failed chart window both come back as a null view, so either one leads
// to the blank pane. The result is null only when the blank window fails too.
MadePaneView CreateChartOrBlank(CTree& node, CTree& root, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    if (MadePaneView chart = CreateChart(node, root, parent, rect); chart.view) return chart;
    return CreateBlank(node, root, parent, rect);
}

// A chart cell of the TQ layout on the first TQ code: the time-sharing day
// (25) or the day bars (26).
MadePaneView CreateTQChart(CTree& node, CTree& root, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    // The chart data is put into the node before a window is made, so a missing instrument or a
    // failed load ends here with nothing to take down. Unlike CreateChartOrBlank, no blank view
    // takes the chart's place.
    tagALL_CODE_INFO* instrument = FindTQInstrument();
    if (!instrument || !LoadTQChartData(node, *instrument)) return {};
    CDrawGraphView* chart = CreateChartWindow(node, root, parent, rect);
    if (!chart) return {};
    node.m_pView = chart;
    return {chart, [chart, &node] {
                // The type is read when start runs, and one maker serves both TQ chart rows: 25
                // loads the intraday cycle, while 26 takes the other branch and subscribes its
                // codes again.
                if (node.m_nPageViewType == PageViewType::TQTimeSharingChart) {
                    chart->ChangeIntradayView();
                    chart->LoadCycleIntraday();
                } else {
                    chart->ChangeRealView();
                    chart->ResubscribeCodes();
                }
                chart->Invalidate(false);
            }};
}

MadePaneView CreateHistoryList(CTree& node, CTree& root, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    // The list reads the node's chart data; without it the pane shows blank.
    if (!node.DrawViewInfo()) return CreateBlank(node, root, parent, rect);
    auto view = std::make_unique<CHistoryDataView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    // A failed window gives no view at all; the blank pane above stands in only for missing chart
    // data.
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return {};
    CHistoryDataView* list = view.release();
    node.m_pView = list;
    const std::string& code = node.DrawViewInfo()->m_strCode;
    // Clearing the whole buffer first removes what a longer earlier code left behind. At most six
    // bytes are then copied: an eight-character code keeps its first six, and a four-character
    // code is followed by zeros.
    std::memset(node.m_szCode, 0, sizeof node.m_szCode);
    std::memcpy(node.m_szCode, code.data(), std::min<size_t>(code.size(), 6));
    return list;
}

MadePaneView CreateTradeDetail(CTree& node, CTree&, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CXGView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, document)) return {};
    CXGView* page = view.release();
    node.m_pView = page;
    // Enlisting for ticks waits for the start step, so the page is bound to its node before it
    // enlists.
    return {page, [page] { page->EnlistForTicks(); }};
}

// Shared by the quote, metal and oil lists. It takes ownership of the view, so a failed Create
// frees it on return, while success leaves it to its window. The right-click handler holds node
// and root by reference, and both must outlive the grid.
MadePaneView CreateGrid(std::unique_ptr<CMyStockView> view, CTree& node, CTree& root, Window* parent, const Rect& rect) {
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return {};
    CMyStockView* grid = view.release();
    grid->SetRightClickHandler([grid, &node, &root](Point point) { CChildFrame::OfferPaneMenu(*grid, node, root, point); });
    node.m_pView = grid;
    return grid;
}

MadePaneView CreateQuoteList(CTree& node, CTree& root, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    return CreateGrid(std::make_unique<CMyStockView>(), node, root, parent, rect);
}

// The MetalList and OilList rows share this maker. The view gets its kind of list from
// node.ListOfPane() at construction, so the node must describe its list before the pane is made.
MadePaneView CreateMetalList(CTree& node, CTree& root, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    return CreateGrid(std::make_unique<CMetalStockView>(node.ListOfPane()), node, root, parent, rect);
}

MadePaneView CreateToday(CTree& node, CTree&, CDrawGraphDoc*, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CTodayView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return {};
    CTodayView* today = view.release();
    node.m_pView = today;
    // Returning the bare pointer converts to a MadePaneView with an empty start, which BindAndJoin
    // skips.
    return today;
}

// Makes the real-time, tick and time-sharing pages, whose Create takes the document where the
// plain views take window styles. A new container type needs that same Create, SetLifetime and a
// conversion to PaneView.
template <class Container>
MadePaneView CreateContainer(CTree& node, CTree&, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    auto view = std::make_unique<Container>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, document)) return {};
    Container* page = view.release();
    node.m_pView = page;
    return page;
}

// NOTE: 13, 14 and 29 name no view type; the TQ root and the variants have
// rows but no pane of their own.
const PageViewRow kRows[] = {
    {.type = PageViewType::Blank, .making = PaneMaking::Pages, .make = CreateBlankPane, .takesPastedPane = true,
     .chart = {.cells = PageCells::Split}},
    {.type = PageViewType::QuoteList, .making = PaneMaking::Pages, .make = CreateQuoteList,
     .subscription = PaneSubscription::List, .takesPastedPane = true, .screen = ScreenSetup{},
     .turning = PageTurning{RefreshPeriodView::QuoteList},
     .list = QuoteListKind::Quotes, .chartScreen = ChartScreen::QuoteList},
    {.type = PageViewType::News, .making = PaneMaking::Registered, .takesPastedPane = true, .switchTarget = true,
     .turning = PageTurning{RefreshPeriodView::News}, .refusesTurnDialog = true},
    {.type = PageViewType::Chart, .making = PaneMaking::Pages, .make = CreateChartOrBlank, .chart = {ChartKind::Bars}},
    {.type = PageViewType::RealTime, .making = PaneMaking::Pages, .make = CreateContainer<CRealTimeView>,
     .subscription = PaneSubscription::Once, .followsTicks = true, .screen = ScreenSetup{.needsChartData = true},
     .turning = PageTurning{RefreshPeriodView::RealTime},
     .chart = {ChartKind::QuoteTrend}, .chartScreen = ChartScreen::QuoteTrend},
    // NOTE: the history chart opens on the day series it loads, whatever
    // cycle the reset chart data kept.
    {.type = PageViewType::HistoryChart, .making = PaneMaking::Pages, .make = CreateChartOrBlank,
     .subscription = PaneSubscription::Once, .skippedUnderCollectedRoot = true,
     .screen = ScreenSetup{.cycle = DATATYPE_DAY, .needsChartData = true}, .turning = PageTurning{RefreshPeriodView::Chart},
     .chart = {ChartKind::History}, .chartScreen = ChartScreen::HistoryChart},
    {.type = PageViewType::QuoteBoard, .making = PaneMaking::Pages, .make = CreateTradeDetail,
     .subscription = PaneSubscription::Always, .skippedUnderCollectedRoot = true, .followsTicks = true, .screen = ScreenSetup{},
     .refusesTurnDialog = true, .chartScreen = ChartScreen::TradeDetail},
    {.type = PageViewType::Intraday, .making = PaneMaking::Pages, .make = CreateToday,
     .subscription = PaneSubscription::Once, .screen = ScreenSetup{}, .turning = PageTurning{RefreshPeriodView::Intraday},
     .chartScreen = ChartScreen::TodayTrend},
    {.type = PageViewType::TeletextForm, .making = PaneMaking::Registered, .subscription = PaneSubscription::Always,
     .skippedUnderCollectedRoot = true, .turning = PageTurning{RefreshPeriodView::HkQuoteForm, true, false}},
    {.type = PageViewType::FullPageNews, .making = PaneMaking::Registered},
    {.type = PageViewType::HistoryList, .making = PaneMaking::Pages, .make = CreateHistoryList,
     .chartScreen = ChartScreen::HistoryList},
    {.type = PageViewType::WebPage, .making = PaneMaking::Registered, .switchTarget = true},
    {.type = PageViewType::SupportResistance, .making = PaneMaking::Registered, .switchTarget = true,
     .refusesTurnDialog = true},
    {.type = PageViewType::EconomicCalendar, .making = PaneMaking::Registered, .switchTarget = true,
     .refusesTurnDialog = true},
    {.type = PageViewType::HongKongScreen, .making = PaneMaking::Registered, .subscription = PaneSubscription::Always,
     .skippedUnderCollectedRoot = true},
    {.type = PageViewType::Tick, .making = PaneMaking::Pages, .make = CreateContainer<CTikView>,
     .subscription = PaneSubscription::Once, .followsTicks = true,
     .screen = ScreenSetup{.mainIndicator = INDICATOR_TIK, .cycle = DATATYPE_TICK, .needsChartData = true},
     .turning = PageTurning{RefreshPeriodView::RealTime, false, false},
     .chart = {ChartKind::TickTrend}, .chartScreen = ChartScreen::TickTrend},
    {.type = PageViewType::TimeSharing, .making = PaneMaking::Pages, .make = CreateContainer<CTimeView>,
     .subscription = PaneSubscription::Once, .followsTicks = true,
     .screen = ScreenSetup{.mainIndicator = INDICATOR_PRICE_AVERAGES, .cycle = DATATYPE_TIME_SHARING,
                           .timeSharingLoad = true, .needsChartData = true},
     .turning = PageTurning{RefreshPeriodView::RealTime, false, false},
     .chart = {ChartKind::TimeSharingDay}, .chartScreen = ChartScreen::TimeSharing},
    {.type = PageViewType::Information, .making = PaneMaking::Registered},
    {.type = PageViewType::MetalList, .making = PaneMaking::Pages, .make = CreateMetalList,
     .subscription = PaneSubscription::List, .screen = ScreenSetup{}, .list = QuoteListKind::Metals},
    {.type = PageViewType::OilList, .making = PaneMaking::Pages, .make = CreateMetalList,
     .subscription = PaneSubscription::List, .screen = ScreenSetup{}, .list = QuoteListKind::Oil},
    {.type = PageViewType::CompactNews, .making = PaneMaking::Pages, .make = CreateCompactNews, .switchTarget = true},
    {.type = PageViewType::TQRoot, .chart = {.cells = PageCells::TQ}},
    {.type = PageViewType::TQTimeSharingChart, .making = PaneMaking::InTQLayout, .make = CreateTQChart,
     .subscription = PaneSubscription::Always, .chart = {ChartKind::TQTimeSharing}},
    {.type = PageViewType::TQDayChart, .making = PaneMaking::InTQLayout, .make = CreateTQChart,
     .subscription = PaneSubscription::Always, .chart = {ChartKind::TQDay}},
    {.type = PageViewType::TQCodeList, .making = PaneMaking::RegisteredInTQLayout, .subscription = PaneSubscription::Always},
    {.type = PageViewType::TQWeb, .making = PaneMaking::RegisteredInTQLayout},
    {.type = PageViewType::QuoteListVariant},
    {.type = PageViewType::TimeSharingVariant, .subscription = PaneSubscription::Alone,
     .chart = {ChartKind::TimeSharingDay, true}},
    {.type = PageViewType::RealTimeVariant, .subscription = PaneSubscription::Alone,
     .chart = {ChartKind::QuoteTrend, true}},
};

MadePaneView MakeView(CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    const PageViewRow* row = PageViewRowOf(node.m_nPageViewType);
    // A number without a row, such as 13, gives no view rather than a blank one.
    if (!row) return {};
    const bool inTQLayout = root.m_nPageViewType == PageViewType::TQRoot;
    // The lookup is made for every row but used only by the two registered kinds. It is null both
    // when the type has no entry and when its entry holds an empty function.
    const PageViewMakers::Maker* registered = PageViewMakers::Get().PaneMaker(row->type);
    switch (row->making) {
    // The row's maker is called without a null test, so a row marked Pages or InTQLayout must set
    // make.
    case PaneMaking::Pages: return row->make(node, root, document, parent, rect);
    case PaneMaking::Registered:
        return registered ? (*registered)(node, root, document, parent, rect) : CreateBlank(node, root, parent, rect);
    // The TQ cells have views only in the TQ layout.
    case PaneMaking::InTQLayout: return inTQLayout ? row->make(node, root, document, parent, rect) : MadePaneView{};
    // Outside the TQ layout, or with no maker registered, the cell gets no view; the Registered
    // case above falls back to blank instead. A TQWeb node (28) under a QuoteList root (2)
    // therefore yields null.
    case PaneMaking::RegisteredInTQLayout:
        return inTQLayout && registered ? (*registered)(node, root, document, parent, rect) : MadePaneView{};
    case PaneMaking::None: break;
    }
    // Reached for rows whose making is None, such as TQRoot and the three variants.
    return {};
}

// NOTE: a view that could not bind stays in its pane, as it was made: the
// pane is never left without a window.
Window* BindAndJoin(MadePaneView made, CTree& node, CTree& root, CDrawGraphDoc* document) {
    // Nothing is bound or registered for a failed view, so the document never receives a null one.
    if (!made.view) return nullptr;
    // Binding comes before start because the start steps load codes and enlist for data on behalf
    // of the bound pane. The view joins the document last, and with a null document it is bound
    // and started but not added.
    made.view->BindPane(PaneBinding(node, root));
    if (made.start) made.start();
    if (document) document->AddView(*made.view);
    return &made.view->PaneWindow();
}

}  // namespace

bool CreateBlankBased(CBlankView& view, CTree& node, CTree& root, Window* parent, const Rect& rect) {
    // The lifetime is set before Create, yet on failure the caller still owns the view and must
    // free it, as CreateOnBlank does through its unique_ptr.
    view.SetLifetime(Window::Lifetime::DeletedWithWindow);
    view.SetBackgroundColor(Rgb(0, 0, 0));
    if (!view.Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    // The test asks the view for its node each time it is called. It answers false while the view
    // is unbound, and later follows changes of m_bActive without being set again.
    view.SetActiveTest([](const CBlankView& blank) { return blank.Node() && blank.Node()->m_bActive == 1; });
    view.SetCyclingTest([] { return AutoCycling(); });
    return true;
}

// Scans the table in order and returns a pointer into it. The table is constant and lives as long
// as the program, so callers may keep the pointer and must not free it.
const PageViewRow* PageViewRowOf(int type) {
    for (const PageViewRow& row : kRows)
        if (row.type == type) return &row;
    return nullptr;
}

std::span<const PageViewRow> AllPageViewRows() { return kRows; }

// Lists the types in table order, leaving out only rows whose making is None. Types that need a
// registered maker or the TQ layout are included even if neither is present at the moment.
std::vector<int> BuiltPageViewTypes() {
    std::vector<int> types;
    for (const PageViewRow& row : kRows)
        if (row.making != PaneMaking::None) types.push_back(row.type);
    return types;
}

int PageViewTypeOf(ChartScreen screen) {
    // An unset chartScreen compares unequal to any screen, so rows without one are passed over.
    // The first match wins, which calls for each screen to stand in one row only; 0, which no row
    // uses as its type, means no match.
    for (const PageViewRow& row : kRows)
        if (row.chartScreen == screen) return row.type;
    return 0;
}

bool FollowsTicks(int type) {
    const PageViewRow* row = PageViewRowOf(type);
    return row && row->followsTicks;
}

bool IsScreenType(int type) {
    const PageViewRow* row = PageViewRowOf(type);
    // Asks whether the row holds a ScreenSetup, not what is in it. QuoteBoard has a ScreenSetup
    // with nothing but defaults and still counts as a screen.
    return row && row->screen;
}

bool IsSwitchTargetType(int type) {
    const PageViewRow* row = PageViewRowOf(type);
    // True for News, WebPage, SupportResistance, EconomicCalendar and CompactNews, as their rows
    // stand.
    return row && row->switchTarget;
}

Window* CreateLoneTQTimeView(CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    // Goes straight to the tqTime maker, without the row table or the test for a TQ root. While
    // that maker is unset the result is null, with no blank view in its place.
    const PageViewMakers::Maker& maker = PageViewMakers::Get().tqTime;
    return BindAndJoin(maker ? maker(node, root, document, parent, rect) : MadePaneView{}, node, root, document);
}

Window* CreatePaneView(CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    // The node's type must be set before this call, since it alone selects the row.
    return BindAndJoin(MakeView(node, root, document, parent, rect), node, root, document);
}
