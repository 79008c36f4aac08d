/*
 * Shows a chart beside a panel in a side-by-side splitter, with a ContainerKind deciding the
 * panel, the column widths and the page types it answers for. Create makes the windows; BindPane
 * then ties them to a page node, loads its code and lists the data the page needs in m_codes.
 * Later code changes meet in OnChangeCode, whether they come as a message, from the page keys or
 * from the flip timer. Sizes pass through Layout, and switches to another screen go ahead only
 * while the node still has one of this container's own types.
 */
#include "pages/ChartContainer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "common/FieldText.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/Stock.h"
#include "pages/BlankView.h"
#include "pages/ChartSidePanel.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/RightView.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr int kSplitterBar = 4;


// Passes ownership from the unique_ptr to the window: the object is deleted with its window, so
// the returned pointer is good only that long.
template <class View>
View* Adopt(std::unique_ptr<View> view) {
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    return view.release();
}

}  // namespace

// The panel's share is what the chart leaves, so rounding loses no pixel: a width of 801 split by
// quarter gives 600 and 201. With a fixed panel, a width that leaves the chart nothing gives a
// result that is not set.
CChartContainer::Columns CChartContainer::ColumnsOf(const ContainerKind& kind, int width) {
    if (kind.splitsByQuarter) return {true, 3 * width / 4, width - 3 * width / 4};
    if (width - kPanelWidth <= 0) return {false, 0, 0};
    return {true, width - kPanelWidth, kPanelWidth};
}

CChartContainer::Columns CChartContainer::ShownColumns(const ContainerKind& kind, int width) {
    // NOTE: the splitter shares out sizes that do not fit in proportion, so
    // the initial 470 and 280, or a chart column below its minimum, would
    // leave the chart a few pixels beside the panel; the minimum is kept
    // here and the panel gets the rest, or nothing.
    if (width <= 0) return {false, 0, 0};
    const Columns wanted = ColumnsOf(kind, width);
    // An unset wish counts as the whole width for the chart. The inner min caps the minimum at the
    // width, so in a window narrower than kChartMinimum the chart takes everything and the panel
    // gets 0, not a negative size.
    const int chart = std::max(wanted.set ? wanted.chart : width, std::min(kChartMinimum, width));
    return {true, chart, width - chart};
}

CChartContainer::CChartContainer(const ContainerKind& kind) : m_kind(kind) { SetBackgroundColor(Rgb(0, 0, 0)); }

CChartContainer::~CChartContainer() = default;

// The order follows parentage: this window, the splitter in it, then the chart and the panel in
// the splitter. m_pChart is set only once the chart's window exists, which is what the tests of it
// elsewhere rely on.
bool CChartContainer::Create(Window* parent, const Rect& rect, CDrawGraphDoc* document) {
    if (!Window::Create(parent, rect, WS_CHILD | WS_VISIBLE)) return false;
    m_pDocument = document;
    auto splitter = std::make_unique<Splitter>(SplitDirection::SideBySide);
    splitter->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!splitter->Create(this, Rect{-2, -2, rect.Width() + 2, rect.Height() + 2}, WS_CHILD | WS_VISIBLE))
        return false;
    m_pSplitter = splitter.release();
    m_pSplitter->SetBarWidth(kSplitterBar);
    CDrawGraphView* chart = Adopt(std::make_unique<CDrawGraphView>());
    if (!chart->Create(m_pSplitter, Rect{0, 0, 470, 200}, WS_CHILD | WS_VISIBLE)) return false;
    m_pChart = chart;
    // The chart's right click offers the page's menu of this pane.
    chart->SetRightClickHandler([this](Point point) {
        // The node is null until BindPane has run, and a right click before that offers no menu.
        if (m_pNode && m_pChart) CChildFrame::OfferPaneMenu(*m_pChart, *m_pNode, PageRoot(*m_pNode), point);
    });
    if (document) document->AddView(*chart);
    const Rect panelRect{0, 0, m_kind.panelWidth, 200};
    if (m_kind.tickPanel) {
        CRightView* panel = Adopt(std::make_unique<CRightView>());
        if (!panel->Create(m_pSplitter, panelRect, document)) return false;
        m_pPanel = panel;
    } else if (ChartPanelLinks::Get().makeCommunityPanel) {
        CChartSidePanel* panel = Adopt(ChartPanelLinks::Get().makeCommunityPanel());
        if (!panel->CreatePanel(m_pSplitter, panelRect, document)) return false;
        // m_pPanel holds whichever panel was made, while m_pSidePanel is set for the community
        // panel alone, so testing it is how the other methods tell that panel from the rest.
        m_pPanel = m_pSidePanel = panel;
    } else {
        // Without the community panel (a pages-only build) the pane shows blank.
        CBlankView* panel = Adopt(std::make_unique<CBlankView>());
        panel->SetBackgroundColor(Rgb(0, 0, 0));
        if (!panel->Create(m_pSplitter, panelRect, WS_CHILD | WS_VISIBLE)) return false;
        m_pPanel = panel;
    }
    // These sizes last only when the width is 0 or less, where Layout changes nothing; otherwise
    // it replaces them at once.
    if (m_pSplitter->PaneCount() == 2) m_pSplitter->SetPaneSizes({470, m_kind.panelWidth});
    Layout(rect.Width());
    return true;
}

// The chart leaves the document before the base class goes on with the destruction, so the
// document keeps no handle of a window that is going away.
void CChartContainer::OnDestroy() {
    if (m_pDocument && m_pChart) m_pDocument->RemoveView(m_pChart->Handle());
    Window::OnDestroy();
}

// Needs a chart and a node, neither of which is checked here; BindPane sees to both. The third
// branch loads the code itself and skips that when the node has no chart data.
void CChartContainer::BindChart(CTree* node) {
    m_pChart->BindPane(PaneBinding(*node));
    CDrawViewInfo* info = node->DrawViewInfo();
    // Each binding gives the chart its page's standard panes again.
    if (m_kind.viewType == PageViewType::Tick) {
        m_pChart->LoadCycleTik();
        m_pChart->SetTickPanes();
    } else if (m_kind.viewType == PageViewType::TimeSharing) {
        // NOTE: laid out first, so that the day's minutes are computed for the panes that show them.
        m_pChart->ChangeIntradayView();
        m_pChart->LoadCycleIntraday();
    } else {
        if (info) m_pChart->LoadCode(info->m_strCode);
        m_pChart->ChangeRealView();
    }
}

// The chart data must exist before BindChart and the code list below, which read the code from it,
// so a node without any gets a new record filled from its own code field. Without a chart the node
// is still kept, but the result is false.
bool CChartContainer::BindPane(const PaneBinding& pane) {
    CTree* node = &pane.NodeAs<CTree>();
    m_pNode = node;
    if (!m_pChart) return false;
    // A page read from a file may hold a composite pane without chart data.
    if (!node->DrawViewInfo()) {
        node->SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        const std::string_view code = FixedFieldText(node->m_szCode, 6);
        if (!code.empty()) node->DrawViewInfo()->m_strCode.assign(code);
    }
    // The panel's board and list show the instrument's decimals.
    if (tagALL_CODE_INFO* record = FindCodeInfo(node->DrawViewInfo()->m_strCode); record && record->m_pStock)
        node->m_nDecimal = record->m_pStock->GetDecimals();
    BindChart(node);
    // Only the real-time page's chart shows the strip it was made with.
    if (m_kind.viewType == PageViewType::RealTime) m_pChart->ShowNewsStrip();
    // The cast holds because Create makes a CRightView exactly when tickPanel is set.
    if (m_kind.tickPanel) static_cast<CRightView*>(m_pPanel)->SetTreeNode(node);
    if (m_pSidePanel) {
        if (m_kind.viewType == PageViewType::RealTime) m_pSidePanel->OfferTradeMode();
        m_pSidePanel->BindPane(PaneBinding(*node));
    }
    // Emptied first, so that binding another node does not leave the former code in the list.
    m_codes.RemoveAll();
    const CDrawViewInfo& info = *node->DrawViewInfo();
    // Snapshot and tick data are asked for in any case. A third type is added for the time-sharing
    // page, or for a cycle other than tick: a cycle of DATATYPE_TICK leaves two entries instead of
    // listing tick twice.
    std::vector<int> types{DATATYPE_SNAPSHOT, DATATYPE_TICK};
    if (m_kind.viewType == PageViewType::TimeSharing)
        types.push_back(DATATYPE_TIME_SHARING);
    else if (info.m_nCycle != DATATYPE_TICK)
        types.push_back(info.m_nCycle);
    m_codes.AddCode(VIEW_CODE{info.m_strCode, types, this, Handle().id});
    if (m_kind.viewType == PageViewType::RealTime && m_pChart->Exists()) m_pChart->SetFocus();
    return true;
}

std::vector<ShownData> CChartContainer::ShownDataSets() const {
    if (!m_pSidePanel || !m_pNode || !m_pNode->DrawViewInfo()) return {};
    return {{m_pSidePanel->Handle(), m_pNode->DrawViewInfo()->m_strCode, DATATYPE_TICK, 1}};
}

void CChartContainer::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    // Null until Create has made the splitter, so a size that comes sooner goes no further than
    // the base class.
    if (!m_pSplitter) return;
    // The splitter's border lies outside the view.
    m_pSplitter->Move(Rect{-2, -2, width + 2, height + 2});
    Layout(width);
}

// Takes the client width, not the splitter's, which is 4 pixels wider. Until both panes are there,
// or when the width is 0 or less, the sizes stay as they are.
void CChartContainer::Layout(int width) {
    const Columns columns = ShownColumns(m_kind, width);
    if (!columns.set || !m_pSplitter || m_pSplitter->PaneCount() != 2) return;
    m_pSplitter->SetPaneSizes({columns.chart, columns.panel});
}

// An otherType of 0 means there is no second type; without the test for it, a node of type 0 would
// count as this container's own.
bool CChartContainer::IsOwnType(int type) const {
    return type == m_kind.viewType || (m_kind.otherType != 0 && type == m_kind.otherType);
}

// A missing or unknown code, or one without stock data, returns 0 before anything is changed. Only
// the first six characters count.
LResult CChartContainer::OnChangeCode(WParam, const char* code) {
    if (!code || !m_pNode || !m_pChart) return 0;
    const std::string text(FixedFieldText(code, 6));
    tagALL_CODE_INFO* record = FindCodeInfo(text);
    if (!record || !record->m_pStock) return 0;
    CDrawViewInfo* info = m_pNode->DrawViewInfo();
    // Compared before LoadCode runs, while the node's chart data still holds the code shown so
    // far.
    const bool changed = !info || info->m_strCode != text;
    m_pChart->LoadCode(text);
    if (m_kind.tickPanel) static_cast<CRightView*>(m_pPanel)->SetTreeNode(m_pNode);
    if (m_pSidePanel) m_pSidePanel->BindPane(PaneBinding(*m_pNode));
    if (changed) {
        const STOCK_CELLS cells = record->m_pStock->CopyCells();
        // The entry BindPane made serves as the pattern: it is copied before the list is emptied,
        // and only its code is replaced, so the data types, the view and the window handle stay.
        // The chart subscribes again once the list holds the new code.
        VIEW_CODE entry = m_codes.GetFirst();
        entry.code.assign(FixedFieldText(cells.texts[1], 6));
        m_codes.RemoveAll();
        m_codes.AddCode(entry);
        m_pChart->ResubscribeCodes();
    } else if (m_kind.viewType == PageViewType::RealTime && m_pSidePanel) {
        // The same code again: the community trader's marks stay on the chart.
        m_pSidePanel->PlaceTradeMarksAgain(*m_pChart);
    }
    return 1;
}

int CChartContainer::StepCode(int step) {
    if (!m_pNode || !m_pNode->DrawViewInfo()) return 1;
    const std::string next = SteppedListCode(m_pNode->m_CodeList, m_pNode->DrawViewInfo()->m_strCode, step);
    if (next.empty()) return 1;
    // Seven zeroed bytes with at most six copied, so the last one always ends the text.
    char block[7] = {};
    std::strncpy(block, next.c_str(), 6);
    OnChangeCode(0, block);
    return 1;
}

int CChartContainer::PrevCode() { return StepCode(-1); }

int CChartContainer::NextCode() { return StepCode(1); }

// A result of 0 means the key is used up; any other lets OnKeyDown pass it to the base class. Only
// an Escape that did switch to the list gives 0, so the page keys reach the base class too.
int CChartContainer::OnViewKey(uint32_t key) {
    switch (key) {
    case VK_ESCAPE: return ReturnToQuoteList() ? 0 : 1;
    case VK_PRIOR: PrevCode(); return 1;
    case VK_NEXT: NextCode(); return 1;
    default: return 1;
    }
}

void CChartContainer::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    if (key == VK_ESCAPE) ShowHiddenMenuBar();
    if (OnViewKey(key) != 0) Window::OnKeyDown(key, repeatCount, flags);
}

void CChartContainer::OnTimer(uint32_t id) {
    // The automatic flip through the page's codes.
    if (id == kAutoFlipTimer) OnKeyDown(VK_NEXT, 1, 0);
    Window::OnTimer(id);
}

// The node's present type goes along as the last argument, so it has to be one of this container's
// own; a node already turned into another page is refused.
bool CChartContainer::SwitchToQuoteView() {
    if (!m_pNode || !IsOwnType(m_pNode->m_nPageViewType)) return false;
    if (m_pChart) m_pChart->RemoveFromDownLoadQueue();
    return SwitchScreen(*m_pNode, PageViewType::QuoteBoard, m_pNode->m_nPageViewType);
}

bool CChartContainer::SwitchToHistoryView() {
    if (!m_pNode || !IsOwnType(m_pNode->m_nPageViewType)) return false;
    if (m_pChart) m_pChart->RemoveFromDownLoadQueue();
    return SwitchScreen(*m_pNode, PageViewType::HistoryChart, m_pNode->m_nPageViewType);
}

bool CChartContainer::ReturnToQuoteList() { return ReturnToList(PageViewType::QuoteList); }

// Shared by Escape and by WM_OPEN_QUOTE_LIST, which differ only in the list they ask for.
bool CChartContainer::ReturnToList(int list) {
    if (!m_pNode || !IsOwnType(m_pNode->m_nPageViewType)) return false;
    return SwitchScreen(*m_pNode, list, m_pNode->m_nPageViewType);
}

namespace {

struct ContainerCommand {
    uint32_t id;
    bool (CChartContainer::*run)();
};
// Both HandledCommands and OnCommand read this table, so a new row is announced and carried out
// alike.
constexpr ContainerCommand kContainerCommands[] = {
    {ID_TRADE_DETAIL_SCREEN, &CChartContainer::SwitchToQuoteView},
    {ID_HISTORY_SCREEN, &CChartContainer::SwitchToHistoryView},
};

}  // namespace

platform::ui::CommandSpans CChartContainer::HandledCommands() {
    platform::ui::CommandSpans spans;
    platform::ui::AddCommandRows(spans, kContainerCommands, [](const ContainerCommand& row) { return row.id; });
    // Not a row of the table, because OnCommand routes it to the chart instead of running a method
    // here; it has to be added by hand.
    platform::ui::AddCommand(spans, ID_BACK_TO_LIST);
    return spans;
}

// A command from the table counts as handled even when its switch was refused, since the method's
// result is not looked at.
bool CChartContainer::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (const ContainerCommand& command : kContainerCommands)
        if (command.id == id) {
            (this->*command.run)();
            return true;
        }
    // The page menu's "返    回" is the chart's, which asks this page for the list.
    if (id == ID_BACK_TO_LIST && m_pChart) return m_pChart->RouteCommand(id, notifyCode);
    return Window::OnCommand(id, notifyCode);
}

// The parts are bits: 1 redraws the chart, and 2 or 4 the tick page's panel. On the tick page 1
// therefore leaves the panel alone, while on a page with neither a tick panel nor the time-sharing
// type the panel is redrawn whatever the bits say.
void CChartContainer::UpdateColor(int parts) {
    if ((parts & 1) && m_pChart) {
        m_pChart->DrawBuffer();
        m_pChart->ApplyFrameColorToGraphs();
    }
    // NOTE: the time-sharing page leaves its panel alone; the tick page
    // redraws its panel for its board or its list.
    const bool panel = m_kind.tickPanel ? (parts & 6) != 0 : m_kind.viewType != PageViewType::TimeSharing;
    if (!panel || !m_pPanel) return;
    m_pPanel->Invalidate(true);
    m_pPanel->UpdateWindow();
}

// 1 asks for the quote list and 2 for the metal list; any other value, 0 included, gives the oil
// list.
bool CChartContainer::OnOpenQuoteList(WParam kind) {
    return ReturnToList(kind == 1 ? PageViewType::QuoteList : kind == 2 ? PageViewType::MetalList : PageViewType::OilList);
}

LResult CChartContainer::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_OPEN_QUOTE_LIST) return OnOpenQuoteList(wParam) ? 1 : 0;
    if (number != WM_CHANGE_CODE) return Window::OnMessage(number, wParam, lParam);
    // The text is taken from the message being handled, so this has to happen before the handler
    // returns; a null text makes OnChangeCode return 0.
    return OnChangeCode(wParam, ChangeCodeText(CurrentMessage(), wParam, lParam));
}

// Its codes are its page's while its node is of its own type.
CViewOfCode* CChartContainer::ShownCodes() { return m_pNode && IsOwnType(m_pNode->m_nPageViewType) ? &m_codes : nullptr; }
