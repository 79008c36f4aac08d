// The chart view object: construction, window creation, binding to a page
// node, loading a code, the layout of the panes and buffers, the font and
// the message map.
#include "chart/DrawGraphView.h"
#include "chart/ChartGraphHost.h"
#include "chart/ChartKind.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/ScrollCodes.h"

#include "chart/FrameCycleCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/ChartFormats.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DlgTrainMode.h"
#include "chart/GridScale.h"
#include "common/controls/PromptMessage.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"
#include "market/GB_ControlData.h"
#include "platform/IniFile.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/Paths.h"

using namespace platform::ui;

namespace {

constexpr int kScrollBarHeight = 10;
constexpr int kNewsPanelHeight = 135;

// The first line of a TimeCodeType.ini section, as a 5,120-byte buffer holds it.
std::string FirstSectionLine(const std::string& file, const std::string& section) {
    std::vector<std::string> lines = platform::ProfileGetSection(file, section);
    if (lines.empty()) return {};
    std::string line = lines.front();
    if (line.size() > 5119) line.resize(5119);
    return line;
}

// The code a cell text or message holds: at most six characters, trailing blanks cut.
std::string PlainCode(std::string code) {
    if (code.size() > 6) code.resize(6);
    while (!code.empty() && (code.back() == ' ' || code.back() == '\0')) code.pop_back();
    return code;
}

// NOTE: a page's chart data holds -1 until a code is loaded into it, and a
// divisor of ten to the -1 showed every price (a tick chart's axis, its
// cursor texts) at ten times its units: unset decimals are the instrument's.
// Set ones stay, as the page's node gave them.
int16_t InstrumentDecimals(const std::string& code, int16_t stored) {
    if (stored >= 0) return stored;
    tagALL_CODE_INFO* record = code.empty() ? nullptr : FindCodeInfo(PlainCode(code));
    return record && record->m_pStock ? record->m_pStock->GetDecimals() : stored;
}

}  // namespace

CDrawGraphView::CDrawGraphView()
    : m_pPalette(&DefaultChartPalette()),
      m_pGraphHost(std::make_unique<ChartGraphHost>(*this)),
      m_pGraphTool(std::make_unique<CGraphTool>(*m_pGraphHost)) {
    const std::string file = platform::InstallFolder() + "TimeCodeType.ini";
    for (int n = 1; n <= 5; ++n)
        m_strTimeCodeType[static_cast<size_t>(n - 1)] = FirstSectionLine(file, std::to_string(n) + "_TYPE");
}

CDrawGraphView::~CDrawGraphView() {
    // A chart that goes in training leaves no pointer to itself behind.
    if (g_pTrainView == this) {
        g_pTrainView = nullptr;
        g_bTrainMode = false;
    }
}

int CDrawGraphView::OnCreate() {
    if (Window::OnCreate() == -1) return -1;
    // Both buffers start at one pixel; the first size makes them the chart's.
    m_rcChart = Rect{0, 0, 1, 1};
    if (!RecreateBuffers()) return -1;
    CreateCycleButtons();
    if (!CreateScrollBar()) return -1;
    CreateMaxButton();
    if (const auto& make = TheChartServices().makeNewsStrip) m_pNewsPanel = make(*this);
    return 0;
}

bool CDrawGraphView::IsIntradayPageType() const { return IsTimeSharingPage(Kind()); }

std::unique_ptr<BarSeries>& CDrawGraphView::CycleBars(int slot) {
    return ViewInfo()->m_apCycleBars[static_cast<size_t>(slot)];
}

int CDrawGraphView::CurrentSeriesCount() const {
    if (m_pCycle && *m_pCycle == DATATYPE_TICK) return m_pTicks ? static_cast<int>(m_pTicks->size()) : 0;
    return m_pBars ? static_cast<int>(m_pBars->size()) : 0;
}

void CDrawGraphView::MarkAllDirty() {
    CDrawViewInfo* info = ViewInfo();
    if (!info) return;
    for (INDEX_LINE& line : info->m_IndexMA) line.m_bDirty = 1;
    for (const IndicatorTraits& row : AllIndicatorTraits())
        if (row.dirty) row.dirty(*info) = 1;
}

void CDrawGraphView::RecomputeIndicators(bool force) {
    CDrawViewInfo* info = ViewInfo();
    if (!info) return;
    if (IsIntradayPageType())
        LoadIntradayTargetData(*info, force);
    else
        LoadTargetData(*info, force);
}

void CDrawGraphView::RecomputeKLineIndicators(bool force) {
    if (CDrawViewInfo* info = ViewInfo()) LoadTargetData(*info, force);
}

void CDrawGraphView::QueueDownload() {
    ChartServices& services = TheChartServices();
    if (m_pTreeNode && services.queueDownload) services.queueDownload(*m_pTreeNode, Kind(), *this);
}

void CDrawGraphView::RedrawNow() {
    if (!Exists()) return;
    Invalidate(true);
    UpdateWindow();
}

bool CDrawGraphView::BindPane(const PaneBinding& pane) {
    CChartNode* node = &pane.node;
    if (!node->m_pViewInfo) return false;
    CDrawViewInfo& info = *node->m_pViewInfo;
    m_nScrollFirstBar = -1;
    m_pEndOffset = &info.m_nView20;
    m_pTreeNode = node;
    m_nMarginBottom = (m_bShowScrollBar ? kScrollBarHeight : 0) + (m_bShowNewsPanel ? kNewsPanelHeight : 0);
    // NOTE: the title mode is bound before the fonts are measured: the
    // strip's height follows this chart's mode, not the last one bound.
    m_pTitleMode = &info.m_nView15;
    UpdateFont();

    m_pPanes = &info.m_aPane;
    m_pBars = info.m_pCurBars;
    m_pTicks = &info.m_aTik;
    if (IsIntradayPageType()) {
        m_pCurPane = &info.m_nCurIntradayPane;
        m_pCycle = &info.m_nIntradayCycle;
        m_pCurIndexId = &info.m_nCurIntradayIndex;
        info.m_nCurIntradayPane = 0;
    } else {
        m_pCurPane = &info.m_nCurPane;
        m_pCycle = &info.m_nCycle;
        m_pCurIndexId = &info.m_nCurIndex;
    }
    m_pCode = &info.m_strCode;
    m_pMainMADirty = &info.m_bMainMADirty;
    info.m_nViewShort = InstrumentDecimals(info.m_strCode, info.m_nViewShort);
    m_nDecimals = info.m_nViewShort;
    m_nPanMode = info.m_nView19;
    m_nBarsRight = IsTradePage(Kind()) ? 1 : 10;
    m_nBoundCycle = *m_pCycle;
    m_nBoundIndexId = *m_pCurIndexId;
    m_bSumAmount = TheStore().IsAmountType(info.m_strCode.substr(0, 6)) != 0;

    // The scroll and zoom state and the display switches, in the chart
    // data's order of fields.
    m_pFirstBar = &info.m_nView4;
    m_pBarGap = &info.m_nView5;
    m_pBarsOnScreen = &info.m_nView6;
    m_pDisplayCount = &info.m_nView7;
    m_pBarWidth = &info.m_fView8;
    m_pGridFlag = &info.m_byView10;
    m_pCrosshair = &info.m_byView11;
    m_pTitleMode = &info.m_nView15;
    m_pCycleMinutes = &info.m_nView16;
    if (m_nBarAreaWidth > 0 && *m_pDisplayCount > m_nBarAreaWidth) *m_pDisplayCount = m_nBarAreaWidth;
    m_bShowGrid = *m_pGridFlag;
    BindGraphList();

    OnInitialUpdate();

    switch (*m_pCycle) {
    case DATATYPE_TICK: LoadCycleTik(); break;
    case DATATYPE_MIN1: LoadCycleMin1(); break;
    case DATATYPE_MIN3: case DATATYPE_MIN5: case DATATYPE_MIN10: case DATATYPE_MIN15:
    case DATATYPE_MIN60: case DATATYPE_MIN90: case DATATYPE_MIN120: case DATATYPE_MIN180:
        LoadMinuteCycle(*m_pCycle, 0);
        break;
    case DATATYPE_MIN30: LoadCycleMin30(); break;
    case DATATYPE_ANY_MINUTES:
        *m_pCycleMinutes = 240;
        LoadMinuteCycle(DATATYPE_ANY_MINUTES, 240);
        break;
    case DATATYPE_DAY: LoadCycleDay(); break;
    case DATATYPE_WEEK: LoadCycleWeek(); break;
    case DATATYPE_MONTH: LoadCycleMonth(); break;
    case DATATYPE_QUARTER: LoadCycleQuarter(); break;
    case DATATYPE_YEAR: LoadCycleYear(); break;
    case DATATYPE_TIME_SHARING: {
        // NOTE: only a template carries intraday panes; chart data a screen
        // switch made keeps its one main pane, which an empty intraday list
        // would leave the chart without (nothing drawn at all).
        if (!info.m_aIntradayPane.empty()) m_pPanes = &info.m_aIntradayPane;
        // NOTE: the layout above shared out the K-line list; a view sized
        // before its binding would otherwise paint the intraday panes unlaid.
        const Rect client = Exists() ? ClientRect() : Rect{};
        RelayoutPanes(client.Width(), client.Height());
        LoadIntradayTargetData(info, true);
        if (!info.m_aIntradayPane.empty()) LoadCycleIntraday();
        break;
    }
    default: break;  // 17 to 19 load nothing
    }
    if (TheChartServices().requestInitialHistory) TheChartServices().requestInitialHistory(*this);
    UpdateMaxButton();
    if (m_btnMax.Exists()) m_btnMax.Show(ShowCommand::Hide);
    if (Kind() == ChartKind::TQDay) {
        PlaceCycleButtons();
        UpdateCycleButtons();
    }
    return true;
}

void CDrawGraphView::OnInitialUpdate() {
    if (!IsBound()) return;
    if (!m_pPanes->empty()) {
        const Rect client = Exists() ? ClientRect() : Rect{};
        RelayoutPanes(client.Width(), client.Height());
    } else if (m_pBars) {
        *m_pFirstBar = static_cast<int32_t>(m_pBars->size()) - 1;
        PANE pane{};
        pane.m_nFlag = 1;
        pane.m_nIndexId = INDICATOR_MA;
        pane.m_rcAlloc = PANE_RECT{m_rcChart.left, m_rcChart.top, m_rcChart.right, m_rcChart.bottom};
        m_pPanes->push_back(pane);
        *m_pCurPane = 0;
    }
    MarkAllDirty();
    RecomputeIndicators(true);
}

void CDrawGraphView::RelayoutPanes(int width, int height) {
    if (!m_pPanes || m_pPanes->empty()) return;
    // NOTE: the chart rectangle is what the panes share; the size only says
    // whether there is room for it.
    if (width <= 0 || height <= 0) return;
    std::vector<PANE>& panes = *m_pPanes;
    const int oldHeight = panes.back().m_rcAlloc.bottom - panes.front().m_rcAlloc.top;
    const int newHeight = m_rcChart.Height();
    const size_t count = panes.size();
    int top = m_rcChart.top;
    for (size_t i = 0; i < count; ++i) {
        PANE_RECT& alloc = panes[i].m_rcAlloc;
        const int paneHeight = alloc.bottom - alloc.top;
        // NOTE: panes without any height (a fresh layout) share the chart equally.
        const int scaled = oldHeight > 0 ? static_cast<int>(paneHeight * (static_cast<double>(newHeight) / oldHeight))
                                         : newHeight / static_cast<int>(count);
        alloc.left = m_rcChart.left;
        alloc.right = m_rcChart.right;
        alloc.top = top;
        alloc.bottom = i + 1 == count ? m_rcChart.bottom : top + scaled;
        top = alloc.bottom;
    }
}

bool CDrawGraphView::RecreateBuffers() {
    const int width = std::max(m_rcChart.Width(), 1);
    const int height = std::max(m_rcChart.Height(), 1);
    return m_composer.Recreate(width, height, m_pPalette->m_crBackground);
}

void CDrawGraphView::RecalcLayout(uint32_t type, int cx, int cy) {
    if (cx <= m_nMarginLeft || cy <= m_nMarginTop + m_nMarginBottom) return;
    const Rect previousChart = m_rcChart;
    m_rcChart = Rect{m_nMarginLeft, m_nMarginTop, cx - m_nMarginRight, cy - m_nMarginBottom};
    m_nBarAreaWidth = m_rcChart.right - m_nScaleWidth - m_nBarsRight - m_nBarsLeft - m_rcChart.left;
    if (!RecreateBuffers()) {
        m_rcChart = previousChart;
        PromptMessage(TableText(61662, "内存不足，不能初始化图形视图"));
        return;
    }
    RelayoutPanes(cx, cy);
    DrawBuffer();
}

void CDrawGraphView::OnSize(uint32_t type, int width, int height) {
    m_cxClient = width;
    m_cyClient = height;
    Window::OnSize(type, width, height);
    // RecalcLayout composes the chart for the new size; nothing changes
    // between it and the repaint, so one composition serves both.
    RecalcLayout(type, width, height);
    PlaceScrollBar(width, height);
    PlaceMaxButton(width, height);
    PlaceNewsStrip(width, height);
    PlaceCycleButtons();
    Invalidate(false);
}

void CDrawGraphView::ApplyFontMetrics(const Font& font, int kind) {
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(font);
    switch (kind) {
    case FONT_TITLE: {
        // The text's drawn height, not the font's: the strip's two lines of
        // text must fit in it.
        const int h = std::abs(dc.GetTextExtent(TableText(61664, "文")).height);
        const int mode = m_pTitleMode ? *m_pTitleMode : 2;
        m_nTitleHeight = mode == 1 ? static_cast<int>(h * 1.3 + 6) : static_cast<int>(h * 2.3 + 6);
        m_nMarginTop = mode == 2 ? 0 : m_nTitleHeight;
        break;
    }
    case FONT_AXIS: m_nGridTopOffset = 4; break;
    case FONT_SCALE: {
        const Size extent = dc.GetTextExtent("-88888888.88");
        m_nScaleWidth = extent.width;
        m_nAxisHeight = extent.height;
        break;
    }
    default: break;
    }
}

void CDrawGraphView::UpdateFont() {
    if (!m_pTreeNode || Kind() == ChartKind::None) return;
    m_lfChart = m_pTreeNode->m_lfFont;
    if (m_lfChart.height == -14) m_lfChart.height = -12;
    if (!m_pTreeNode->m_pViewInfo) return;
    // The title mode lives in the chart data; take it before the pointers
    // are set on a first binding.
    m_pTitleMode = &m_pTreeNode->m_pViewInfo->m_nView15;
    for (int kind = 0; kind < kChartFontKinds; ++kind) ApplyFontMetrics(m_pPalette->m_lfFonts[static_cast<size_t>(kind)], kind);
    ApplyFontMetrics(m_lfChart, FONT_TITLE);
    if (Exists()) {
        const Rect client = ClientRect();
        RecalcLayout(0, client.Width(), client.Height());
    }
    StoreTextMetrics(*m_pTreeNode->m_pViewInfo);
}

void CDrawGraphView::LoadCode(const std::string& code) {
    if (code.empty() || !IsBound()) return;
    tagALL_CODE_INFO* record = FindCodeInfo(PlainCode(code));
    if (!record || !record->m_pStock) return;
    CDrawViewInfo& info = *ViewInfo();
    const CStock& cells = *record->m_pStock;
    const std::string recordCode = PlainCode(cells.GetFieldText(1).value_or(code));
    const int cycle = *m_pCycle;

    m_codes.RemoveAll();
    VIEW_CODE entry;
    entry.code = recordCode.empty() ? PlainCode(code) : recordCode;
    const int minutes = m_pCycleMinutes ? *m_pCycleMinutes : 0;
    entry.dataTypes = {DATATYPE_SNAPSHOT, cycle == DATATYPE_ANY_MINUTES ? (minutes < 30 ? 21 : 22) : cycle};
    entry.view = this;
    entry.window = Handle().id;
    m_codes.AddCode(entry);

    ChartServices& services = TheChartServices();
    if (services.removeDownloadWaiter) services.removeDownloadWaiter(info.m_strCode, info.m_nCycle, *this);

    info.m_strCode = entry.code;
    info.m_strMarket = PlainCode(cells.GetFieldText(35).value_or(""));
    info.m_nViewShort = cells.GetDecimals();
    m_nDecimals = info.m_nViewShort;
    m_bSumAmount = TheStore().IsAmountType(entry.code) != 0;
    if (!IsTradePage(Kind())) QueueDownload();

    switch (cycle) {
    case DATATYPE_TICK: LoadCycleTik(); break;
    case DATATYPE_MIN1: LoadCycleMin1(); break;
    case DATATYPE_MIN3: case DATATYPE_MIN5: case DATATYPE_MIN10: case DATATYPE_MIN15:
    case DATATYPE_MIN60: case DATATYPE_MIN90: case DATATYPE_MIN120: case DATATYPE_MIN180:
        LoadMinuteCycle(cycle, 0);
        break;
    case DATATYPE_MIN30: LoadCycleMin30(); break;
    case DATATYPE_ANY_MINUTES: LoadMinuteCycle(DATATYPE_ANY_MINUTES, minutes); break;
    case DATATYPE_DAY: LoadCycleDay(); break;
    case DATATYPE_WEEK: case DATATYPE_MONTH: case DATATYPE_QUARTER: case DATATYPE_YEAR:
        info.GetDayData();
        if (cycle == DATATYPE_WEEK) LoadCycleWeek();
        else if (cycle == DATATYPE_MONTH) LoadCycleMonth();
        else if (cycle == DATATYPE_QUARTER) LoadCycleQuarter();
        else LoadCycleYear();
        break;
    case DATATYPE_TIME_SHARING: LoadCycleIntraday(); break;
    default: break;
    }
    // The text page gives way to the chart and the page takes F5 as typed.
    if (info.m_byViewState) {
        info.m_byViewState = 0;
        // NOTE: posted, not sent: F5 may switch the screen and end this
        // chart while the code change that loads it still runs.
        PostMessage(WM_KEYDOWN, VK_F5, 0);
    }
}

LResult CDrawGraphView::OnChangeCode(WParam, const char* code) {
    if (!code) return 0;
    const std::string newCode = PlainCode(code);
    // NOTE: an unknown code is refused before anything of the chart
    // changes, so the chart keeps its instrument and its code list.
    tagALL_CODE_INFO* record = FindCodeInfo(newCode);
    if (!IsBound() || newCode.empty() || !record || !record->m_pStock) return 0;
    // The container keeps the page's code and its panel on it.
    if (Window* container = CompositeContainer())
        return container->SendMessage(WM_CHANGE_CODE, kChangeCodeBorrowed, reinterpret_cast<LParam>(newCode.c_str()));
    bool marked = false;
    const ChartKind type = Kind();
    const bool loadsAsItIs = IsContainerChart(type);
    if (!loadsAsItIs && newCode != *m_pCode) {
        m_codes.RemoveAll();
        *m_pEndOffset = 0;
        m_nScrollFirstBar = -1;
        marked = true;
    }
    m_bCodeChanged = marked;
    LoadCode(newCode);
    if (marked && TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 0);
    return 1;
}

int CDrawGraphView::ResubscribeCodes() {
    if (!m_pTreeNode) return 0;
    const CChartNode& root = *m_pTreeNode->Root();
    if (root.m_byNoResubscribe == 1) return 0;
    ChartServices& services = TheChartServices();
    if (root.m_nZoom != 0) {
        if (services.collectViewCodes) services.collectViewCodes(*m_pTreeNode);
    } else if (services.collectPageCodes) {
        services.collectPageCodes(root);
    }
    return 1;
}

void CDrawGraphView::MovePaneBorder() {
    if (!m_pPanes || m_nDragPane < 0 || m_nDragPane >= static_cast<int>(m_pPanes->size())) return;
    std::vector<PANE>& panes = *m_pPanes;
    panes[static_cast<size_t>(m_nDragPane)].m_rcAlloc.top = m_nDragY;
    if (m_nDragPane > 0) panes[static_cast<size_t>(m_nDragPane - 1)].m_rcAlloc.bottom = m_nDragY;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::PrepareIntradayData() {
    CDrawViewInfo* info = ViewInfo();
    if (!info) return;
    info->GetTimeData();
    info->m_pCurBars = &info->m_aTimeBars;
    m_pBars = &info->m_aTimeBars;
    *m_pFirstBar = static_cast<int32_t>(info->m_aTimeBars.size());
    *m_pCurIndexId = INDICATOR_PRICE_AVERAGES;
    *m_pCycle = DATATYPE_TIME_SHARING;
    if (m_pPanes && !m_pPanes->empty()) {
        m_pPanes->front().m_nExtra = 0;
        m_pPanes->front().m_nIndexId = INDICATOR_PRICE_AVERAGES;
    }
    ComputeIntradaySessions();
    MarkAllDirty();
    RecomputeIndicators(true);
    QueueDownload();
}

void CDrawGraphView::LoadCycleIntraday() {
    PrepareIntradayData();
    DrawBuffer();
    RedrawNow();
}

bool CDrawGraphView::OnEraseBackground(DeviceContext& dc) {
    const ChartKind type = Kind();
    if (IsTimeSharingPage(type)) {
        const Rect client = ClientRect();
        dc.FillSolidRect(Rect{client.left, client.bottom - 10, client.right, client.bottom}, m_pPalette->m_crBackground);
    }
    return true;
}

void CDrawGraphView::OnPaint(DeviceContext& dc) { OnDraw(dc); }

void CDrawGraphView::OnTimer(uint32_t id) {
    if (id == kFirstQuoteTimer) {
        // The title strip shows the first update's direction once.
        KillTimer(kFirstQuoteTimer);
        InvalidateTitleStrip();
        return;
    }
    if (id == kTrainTimerId) return ReplayTrainingRecord();
    if (id == kCaretTimerId) return BlinkTextCaret();
    // The page turn steps the chart as PageDown does, under the keys' own rules.
    if (id == kPageTurnTimerId) {
        OnKeyDown(VK_NEXT, 1, 0);
        return;
    }
    Window::OnTimer(id);
}

void CDrawGraphView::OnQuickAlert() {
    const ChartServices& services = TheChartServices();
    if (services.quickAlert && m_pCode) services.quickAlert(*m_pCode);
}

Window* CDrawGraphView::CompositeContainer() const {
    const ChartKind type = Kind();
    const bool composite = IsContainerChart(type);
    Window* splitter = composite ? Parent() : nullptr;
    return splitter ? splitter->Parent() : nullptr;
}

namespace {

// The screen commands of a composite page, which belong to its container.
constexpr uint32_t kContainerScreenCommands[] = {ID_TRADE_DETAIL_SCREEN, ID_HISTORY_SCREEN};

}  // namespace

std::span<const CDrawGraphView::ViewCommand> CDrawGraphView::CycleCommands() {
    static constexpr ViewCommand kCycleCommands[] = {
        {ID_CYCLE_TIK, &CDrawGraphView::OnCycleTik},         {ID_CYCLE_MIN5, &CDrawGraphView::OnCycleMin5},
        {ID_CYCLE_MIN15, &CDrawGraphView::OnCycleMin15},     {ID_CYCLE_MIN30, &CDrawGraphView::OnCycleMin30},
        {ID_CYCLE_MIN60, &CDrawGraphView::OnCycleMin60},     {ID_CYCLE_MIN180, &CDrawGraphView::OnCycleMin180},
        {ID_CYCLE_MIN240, &CDrawGraphView::OnCycleMin240},   {ID_CYCLE_DAY, &CDrawGraphView::OnCycleDay},
        {ID_CYCLE_WEEK, &CDrawGraphView::OnCycleWeek},       {ID_CYCLE_MONTH, &CDrawGraphView::OnCycleMonth},
        {ID_CYCLE_QUARTER, &CDrawGraphView::OnCycleQuarter}, {ID_CYCLE_YEAR, &CDrawGraphView::OnCycleYear},
    };
    return kCycleCommands;
}

platform::ui::CommandSpans CDrawGraphView::HandledCommands() {
    platform::ui::CommandSpans spans;
    for (uint32_t id : kContainerScreenCommands) platform::ui::AddCommand(spans, id);
    CGraphTool::AddToolCommandSpans(spans);
    const auto idOf = [](const auto& row) { return row.id; };
    platform::ui::AddCommandRows(spans, CycleCommands(), idOf);
    AddPaneCommandSpans(spans);
    AddChartCommandSpans(spans);
    platform::ui::AddCommandRows(spans, FrameCycleCommands(), idOf);
    return spans;
}

bool CDrawGraphView::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (uint32_t command : kContainerScreenCommands)
        if (command == id)
            if (Window* container = CompositeContainer()) return container->RouteCommand(id, notifyCode);
    if (RunDrawingCommand(id)) return true;
    for (const ViewCommand& command : CycleCommands()) {
        if (command.id != id) continue;
        // NOTE: 32921 and 33662 are also the frame's "通讯" and "时间周期栏":
        // the chart takes them only from its own cycle buttons, so the
        // frame's items keep their meaning while a chart is active.
        if ((id == ID_CYCLE_DAY || id == ID_CYCLE_MIN240) && !FromOwnCycleButton(id)) return false;
        (this->*command.run)();
        return true;
    }
    if (RunPaneCommand(id)) return true;
    if (RunChartCommand(id)) return true;
    // The main frame's period commands reach the active chart too.
    for (const ChartCycleCommand& command : FrameCycleCommands()) {
        if (command.id != id) continue;
        (this->*command.handler)();
        return true;
    }
    return Window::OnCommand(id, notifyCode);
}

void CDrawGraphView::OnUpdateIndexOverlay(CommandState& state) const {
    const int current = m_pCurPane ? *m_pCurPane : -1;
    const bool inList = m_pPanes && current >= 0 && current < static_cast<int>(m_pPanes->size());
    state.Enable(inList && (*m_pPanes)[static_cast<size_t>(current)].m_nIndexId != INDICATOR_MA && Kind() != ChartKind::TickTrend);
}

bool CDrawGraphView::OnUpdateCommand(CommandState& state) {
    if (state.id == ID_INDEX_OVERLAY) {
        OnUpdateIndexOverlay(state);
        return true;
    }
    const bool autoCycling = AutoCycling();
    if (UpdateCycleCommand(state, autoCycling)) return true;
    if (UpdateChartCommand(state)) return true;
    if (UpdateDrawingCommand(state)) return true;
    return Window::OnUpdateCommand(state);
}

LResult CDrawGraphView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    const Message* message = CurrentMessage();
    const char* payloadCode = message && message->payload ? message->payload.As<const char>() : nullptr;
    switch (number) {
    case WM_CHANGE_CODE: return OnChangeCode(wParam, ChangeCodeText(message, wParam, lParam));
    case WM_CLOSE_CHART_POPUP: return OnClosePopup();
    case WM_SHORTCUT_KEY: return OnShortcutKey(wParam, lParam);
    case WM_SELECT_INDEX: OnSelectIndex(static_cast<int>(lParam)); return 0;
    case WM_HSCROLL: OnHScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF)); return 0;
    case WM_DRAWTOOL_RESET: return OnDrawToolReset();
    case WM_QUOTE_UPDATE: {
        const char* code = payloadCode ? payloadCode : reinterpret_cast<const char*>(wParam);
        return OnQuoteUpdate(code, lParam);
    }
    default: return Window::OnMessage(number, wParam, lParam);
    }
}

bool CDrawGraphView::PreTranslateMessage(const Message& message) {
    const ChartServices& services = TheChartServices();
    if (message.number == WM_KEYDOWN && AutoCycling()) return false;
    if (message.number == WM_CHAR && !DrawingTakesTyping() && StartsKeyboardWizard(static_cast<uint32_t>(message.wParam), "[]+,-.") &&
        services.openKeyboardWizard) {
        services.openKeyboardWizard(static_cast<char>(message.wParam));
        return true;
    }
    return Window::PreTranslateMessage(message);
}

// A chart hears the quotes of the shown page only, and nothing of a batch
// that names no instrument.
bool CDrawGraphView::HearsQuote(int32_t) const { return IsNodeOnShownPage(Node()); }
BatchTaking CDrawGraphView::TakesBatch() const { return BatchTaking::Ignores; }

// Its codes are its page's while its node is a chart cell's.
CViewOfCode* CDrawGraphView::ShownCodes() {
    const ChartKind type = Kind();
    return type == ChartKind::History || type == ChartKind::TQTimeSharing || type == ChartKind::TQDay
               ? &m_codes
               : nullptr;
}
