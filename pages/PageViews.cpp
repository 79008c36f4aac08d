#include "pages/PageViews.h"

#include <memory>

#include <algorithm>
#include <cstring>

#include "chart/DrawGraphView.h"
#include "chart/HistoryDataView.h"
#include "chart/PageViewType.h"
#include "lists/MetalStockView.h"
#include "lists/MyStockView.h"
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

struct ViewTypeEntry {
    int type;
    PaneViewKind kind;
};

// NOTE: 13, 14 and 29 to 32 have no view in a page.
constexpr ViewTypeEntry kViewTypes[] = {
    {PageViewType::Blank, PaneViewKind::Blank},  {PageViewType::QuoteList, PaneViewKind::QuoteList},  {PageViewType::News, PaneViewKind::News},  {PageViewType::Chart, PaneViewKind::Chart},
    {PageViewType::RealTime, PaneViewKind::RealTime},  {PageViewType::HistoryChart, PaneViewKind::Chart},  {PageViewType::QuoteBoard, PaneViewKind::TradeDetail},  {PageViewType::Intraday, PaneViewKind::Today},
    {PageViewType::TeletextForm, PaneViewKind::TeletextForm},  {PageViewType::FullPageNews, PaneViewKind::FullPageNews}, {PageViewType::HistoryList, PaneViewKind::HistoryList}, {PageViewType::WebPage, PaneViewKind::WebPage},
    {PageViewType::SupportResistance, PaneViewKind::SupportResistance}, {PageViewType::EconomicCalendar, PaneViewKind::EconomicCalendar}, {PageViewType::HongKongScreen, PaneViewKind::HongKongScreen}, {PageViewType::Tick, PaneViewKind::Tick},
    {PageViewType::TimeSharing, PaneViewKind::TimeSharing}, {PageViewType::Information, PaneViewKind::InformView}, {PageViewType::MetalList, PaneViewKind::MetalList}, {PageViewType::OilList, PaneViewKind::MetalList},
    {PageViewType::CompactNews, PaneViewKind::CompactNews}, {PageViewType::TQTimeSharingChart, PaneViewKind::TQChart}, {PageViewType::TQDayChart, PaneViewKind::TQChart},
    {PageViewType::TQCodeList, PaneViewKind::TQCodeList}, {PageViewType::TQWeb, PaneViewKind::TQWeb},
};

// The blank view, or a view built on it, bound to its pane.
template <class View>
View* CreateOnBlank(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = std::make_unique<View>();
    if (!CreateBlankBased(*view, node, root, parent, rect)) return nullptr;
    view->AttachNode(&node, &root);
    return view.release();
}

Window* CreateBlank(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    return CreateOnBlank<CBlankView>(node, root, parent, rect);
}

Window* CreateCompactNews(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    CNewsView4* list = CreateOnBlank<CNewsView4>(node, root, parent, rect);
    if (!list) return nullptr;
    node.m_pView = list;
    list->RefreshTitles();
    return list;
}

Window* CreateChart(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    // A chart pane without chart data has nothing to bind; it shows blank.
    if (!node.DrawViewInfo()) return nullptr;
    auto view = std::make_unique<CDrawGraphView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CDrawGraphView* chart = view.release();
    chart->SetRightClickHandler([chart, &node, &root](Point point) { CChildFrame::OfferPaneMenu(*chart, node, root, point); });
    if (node.m_nPageViewType == PageViewType::HistoryChart) node.m_pView = chart;
    chart->OnInitial(&node);
    chart->LoadCode(node.DrawViewInfo()->m_strCode);
    chart->Invalidate(false);
    return chart;
}

// A chart cell of the TQ layout on the first TQ code: the time-sharing day
// (25) or the day bars (26).
Window* CreateTQChart(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    tagALL_CODE_INFO* instrument = FindTQInstrument();
    if (!instrument || !LoadTQChartData(node, *instrument)) return nullptr;
    auto view = std::make_unique<CDrawGraphView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CDrawGraphView* chart = view.release();
    chart->SetRightClickHandler([chart, &node, &root](Point point) { CChildFrame::OfferPaneMenu(*chart, node, root, point); });
    node.m_pView = chart;
    chart->OnInitial(&node);
    if (node.m_nPageViewType == PageViewType::TQTimeSharingChart) {
        chart->ChangeIntradayView();
        chart->LoadCycleIntraday();
    } else {
        chart->ChangeRealView();
        chart->ResubscribeCodes();
    }
    chart->Invalidate(false);
    return chart;
}

Window* CreateHistoryList(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    // The list reads the node's chart data; without it the pane shows blank.
    if (!node.DrawViewInfo()) return CreateBlank(node, root, parent, rect);
    auto view = std::make_unique<CHistoryDataView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CHistoryDataView* list = view.release();
    node.m_pView = list;
    const std::string& code = node.DrawViewInfo()->m_strCode;
    std::memset(node.m_szCode, 0, sizeof node.m_szCode);
    std::memcpy(node.m_szCode, code.data(), std::min<size_t>(code.size(), 6));
    list->LoadNode(&node);
    return list;
}

Window* CreateTradeDetail(CTree& node, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CXGView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, document)) return nullptr;
    CXGView* page = view.release();
    node.m_pView = page;
    page->SetTreeNode(&node);
    page->EnlistForTicks();
    return page;
}

Window* CreateQuoteList(CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = ViewKindOf(node.m_nPageViewType) == PaneViewKind::MetalList
                    ? std::make_unique<CMetalStockView>(node.m_nPageViewType)
                    : std::make_unique<CMyStockView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CMyStockView* grid = view.release();
    grid->SetRightClickHandler([grid, &node, &root](Point point) { CChildFrame::OfferPaneMenu(*grid, node, root, point); });
    node.m_pView = grid;
    grid->BindNode(&node);
    return grid;
}

Window* CreateToday(CTree& node, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CTodayView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CTodayView* today = view.release();
    node.m_pView = today;
    today->SetTreeNode(&node);
    return today;
}

Window* CreateMade(const PageViewMakers::Maker& maker, CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent,
                   const Rect& rect) {
    if (!maker) return CreateBlank(node, root, parent, rect);
    return maker(node, root, document, parent, rect);
}

template <class Container>
Window* CreateContainer(CTree& node, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    auto view = std::make_unique<Container>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, document)) return nullptr;
    Container* page = view.release();
    node.m_pView = page;
    page->SetTreeNode(&node);
    return page;
}

Window* CreateView(CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    switch (ViewKindOf(node.m_nPageViewType)) {
    case PaneViewKind::Chart:
        if (Window* chart = CreateChart(node, root, parent, rect)) return chart;
        return CreateBlank(node, root, parent, rect);
    case PaneViewKind::QuoteList:
    case PaneViewKind::MetalList: return CreateQuoteList(node, root, parent, rect);
    case PaneViewKind::HistoryList: return CreateHistoryList(node, root, parent, rect);
    case PaneViewKind::Today: return CreateToday(node, parent, rect);
    case PaneViewKind::TradeDetail: return CreateTradeDetail(node, document, parent, rect);
    case PaneViewKind::RealTime: return CreateContainer<CRealTimeView>(node, document, parent, rect);
    case PaneViewKind::Tick: return CreateContainer<CTikView>(node, document, parent, rect);
    case PaneViewKind::TimeSharing: return CreateContainer<CTimeView>(node, document, parent, rect);
    case PaneViewKind::Blank: return CreateBlank(node, root, parent, rect);
    case PaneViewKind::CompactNews: return CreateCompactNews(node, root, parent, rect);
    case PaneViewKind::SupportResistance:
        return CreateMade(PageViewMakers::Get().supportResistance, node, root, document, parent, rect);
    case PaneViewKind::EconomicCalendar:
        return CreateMade(PageViewMakers::Get().economicCalendar, node, root, document, parent, rect);
    case PaneViewKind::HongKongScreen:
        return CreateMade(PageViewMakers::Get().hkScreen, node, root, document, parent, rect);
    case PaneViewKind::TeletextForm:
        return CreateMade(PageViewMakers::Get().teletextForm, node, root, document, parent, rect);
    case PaneViewKind::News: return CreateMade(PageViewMakers::Get().news, node, root, document, parent, rect);
    case PaneViewKind::WebPage: return CreateMade(PageViewMakers::Get().webPage, node, root, document, parent, rect);
    // The TQ cells have views only in the TQ layout.
    case PaneViewKind::TQChart:
        return root.m_nPageViewType == PageViewType::TQRoot ? CreateTQChart(node, root, parent, rect) : nullptr;
    case PaneViewKind::TQCodeList:
        return root.m_nPageViewType == PageViewType::TQRoot && PageViewMakers::Get().tqCodeList
                   ? PageViewMakers::Get().tqCodeList(node, root, document, parent, rect)
                   : nullptr;
    case PaneViewKind::TQWeb:
        return root.m_nPageViewType == PageViewType::TQRoot && PageViewMakers::Get().tqWeb
                   ? PageViewMakers::Get().tqWeb(node, root, document, parent, rect)
                   : nullptr;
    case PaneViewKind::FullPageNews:
        return CreateMade(PageViewMakers::Get().fullPageNews, node, root, document, parent, rect);
    case PaneViewKind::InformView:
        return CreateMade(PageViewMakers::Get().informView, node, root, document, parent, rect);
    case PaneViewKind::None: break;
    }
    return nullptr;
}

}  // namespace

bool CreateBlankBased(CBlankView& view, CTree& node, CTree& root, Window* parent, const Rect& rect) {
    view.SetLifetime(Window::Lifetime::DeletedWithWindow);
    view.SetBackgroundColor(Rgb(0, 0, 0));
    if (!view.Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    view.SetActiveTest([](const CBlankView& blank) { return blank.Node() && blank.Node()->m_bActive == 1; });
    view.SetCyclingTest([] { return AutoCycling(); });
    return true;
}

PaneViewKind ViewKindOf(int pageViewType) {
    for (const ViewTypeEntry& entry : kViewTypes)
        if (entry.type == pageViewType) return entry.kind;
    return PaneViewKind::None;
}

std::vector<int> BuiltPageViewTypes() {
    std::vector<int> types;
    for (const ViewTypeEntry& entry : kViewTypes) types.push_back(entry.type);
    return types;
}

Window* CreateLoneTQTimeView(CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    const PageViewMakers::Maker& maker = PageViewMakers::Get().tqTime;
    Window* view = maker ? maker(node, root, document, parent, rect) : nullptr;
    if (view && document) document->AddView(view->Handle());
    return view;
}

Window* CreatePaneView(CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
    Window* view = CreateView(node, root, document, parent, rect);
    if (view && document) document->AddView(view->Handle());
    return view;
}
