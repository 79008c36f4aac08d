#include "hkscreen/SubKelmView6.h"

#include <cmath>
#include <cstring>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/TextTrim.h"
#include "feed/ConverterServices.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/HKFieldTitles.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "market/Stock.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// The left-text bit the first and last buttons carry.
constexpr uint32_t kLeftTextBit = 0x20;

struct ModeButton {
    uint32_t id;
    uint32_t normalBitmap, pressedBitmap;
    uint32_t style;
    void (CSubKelmView6::*command)();
};
constexpr ModeButton kModeButtons[CSubKelmView6::kButtonCount] = {
    {CSubKelmView6::ID_TIME_CHART, 383, 388, BS_OWNERDRAW | kLeftTextBit, &CSubKelmView6::OnTimeChart},
    {CSubKelmView6::ID_TICK_CHART, 384, 389, BS_OWNERDRAW, &CSubKelmView6::OnTickChart},
    {CSubKelmView6::ID_INDICATOR_TABLE, 385, 390, BS_OWNERDRAW, &CSubKelmView6::OnIndicatorTable},
    {CSubKelmView6::ID_HISTORY_DATA, 386, 391, BS_OWNERDRAW, &CSubKelmView6::OnHistoryData},
    {CSubKelmView6::ID_STOCK_NEWS, 387, 392, BS_OWNERDRAW | kLeftTextBit, &CSubKelmView6::OnStockNews},
};

struct HistoryColumn {
    const char* title;
    int width;
};
constexpr HistoryColumn kHistoryColumns[] = {{"序号", 40},   {"日期", 75},   {"开盘价", 60},
                                             {"最高价", 60}, {"最低价", 60}, {"收盘价", 60},
                                             {"平均价", 85}, {"成交量", 85}, {"成交额", 85}};
constexpr const char* kHistoryFailed = "创建历史图失败";

struct GoodsLayout {
    int kind;
    int layout;
};
constexpr GoodsLayout kGoodsLayouts[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}};

constexpr int kShareGoodsKind = 0;
constexpr size_t kEarningsPerShare = 2;  // of the share block's floats

// The code of a WM_QUOTE_UPDATE: the posted block, or the sender's text.
const char* QuoteUpdateCode(const Message* message, WParam wParam) {
    if (message && message->payload) return message->payload.As<const char>();
    return reinterpret_cast<const char*>(wParam);
}

float Scaled(int64_t value, int decimals) {
    return value == 0 ? 0.0f : static_cast<float>(value / std::pow(10.0, decimals));
}

// The low 32 bits of a volume; with the top bit set the rest counts 10,000s.
int32_t CountedVolume(int64_t value) {
    const uint32_t low = static_cast<uint32_t>(value);
    if (low & kVolumeFlagBit) return static_cast<int32_t>((low & ~kVolumeFlagBit) * 10000u);
    return static_cast<int32_t>(low);
}

std::string VolumeText(const char* text) {
    const std::string_view trimmed = TrimRight(std::string_view(text, strnlen(text, 7)));
    return trimmed.empty() ? std::string("0") : std::string(trimmed);
}

}  // namespace

CSubKelmView6::CSubKelmView6() {
    m_strBidVolume.fill("0");
    m_strAskVolume.fill("0");
}

CSubKelmView6::~CSubKelmView6() = default;

std::array<Rect, CSubKelmView6::kButtonCount> CSubKelmView6::ButtonPlaces(int width) {
    const int w5 = width / 5;
    return {Rect::FromSize(0, 0, w5, kButtonHeight), Rect::FromSize(w5 + 1, 0, w5 - 1, kButtonHeight),
            Rect::FromSize(2 * w5 + 1, 0, w5 - 1, kButtonHeight), Rect::FromSize(3 * w5 + 1, 0, w5 - 1, kButtonHeight),
            Rect::FromSize(4 * w5 + 1, 0, width - 4 * w5 - 2, kButtonHeight)};
}

int CSubKelmView6::OnCreate() { return CKelmPane::OnCreate(); }

void CSubKelmView6::OnDestroy() {
    CKelmPane::OnDestroy();
    m_pHistoryList.reset();
}

// --- binding ---------------------------------------------------------------

void CSubKelmView6::InitNode(CTree* node) { Bind(node, Binding::Initial); }

void CSubKelmView6::ChangeNode(CTree* node) {
    m_strBidVolume.fill("0");
    m_strAskVolume.fill("0");
    Bind(node, Binding::CodeChange);
}

void CSubKelmView6::Bind(CTree* node, Binding binding) {
    if (!node || !node->DrawViewInfo()) return;
    const bool initial = binding == Binding::Initial;
    if (initial) m_strIndexCode = "HSKI";
    m_fPriceEarnings = 0;
    m_fEarnings = 0;
    m_pNode = node;
    CDrawViewInfo& info = *node->DrawViewInfo();
    m_pViewInfo = &info;
    m_strCode = info.m_strCode;
    if (initial && info.m_nCurPane < 0) info.m_nCurPane = 0;
    if (initial) {
        info.m_fView8 = 1;
        info.m_nView5 = 0;
        m_aIndexBars.clear();
    }
    m_nDecimals = info.m_nViewShort;
    ResetPlot();
    m_rcChartImage = Rect{0, kHeadHeight, m_nClientWidth, m_nClientHeight};
    OnInitialUpdate();
    ReadHeadLayout();
    if (m_nMode == kTimeChart) {
        if (initial) ReadIndexValue();
        OnTimeChart();
    }
    char code[7] = {};
    std::strncpy(code, m_strCode.c_str(), 6);
    SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(code), 0);
}

void CSubKelmView6::OnInitialUpdate() {
    CDrawViewInfo* info = m_pViewInfo;
    if (!info || !info->m_aPane.empty() || !info->m_pCurBars) return;
    if (m_nMode != kTimeChart && m_nMode != kTickChart) return;
    info->m_nView4 = static_cast<int32_t>(info->m_pCurBars->size()) - 1;
    info->m_nCurPane = 0;
    PANE pane{};
    pane.m_nFlag = 1;
    pane.m_rcPlot = PANE_RECT{m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom};
    pane.m_rcAlloc = pane.m_rcPlot;
    info->m_aPane.push_back(pane);
}

void CSubKelmView6::ReadHeadLayout() {
    const int kind = TheHongKongGoods().GetGoodsKind(m_strCode);
    m_nHeadLayout = 0;
    for (const GoodsLayout& goods : kGoodsLayouts)
        if (goods.kind == kind) m_nHeadLayout = goods.layout;
    HK_SHARE_BLOCK share{};
    if (kind == kShareGoodsKind && TheHongKongGoods().GetGoodsShareInfo(m_strCode, &share) == 1)
        m_fEarnings = share.values[kEarningsPerShare];
}

void CSubKelmView6::SetLevels(const char (*quantities)[7], char side) {
    std::array<std::string, 5>* texts = side == 'B' ? &m_strBidVolume : side == 'A' ? &m_strAskVolume : nullptr;
    if (!texts || !quantities) return;
    for (size_t level = 0; level < texts->size(); ++level) (*texts)[level] = VolumeText(quantities[level]);
}

void CSubKelmView6::Refresh() {
    const CDrawViewInfo* info = m_pViewInfo;
    const bool paneValid = info && info->m_nCurPane >= 0 && info->m_nCurPane < static_cast<int>(info->m_aPane.size());
    if (!paneValid) return;
    if (m_nMode == kTimeChart) OnTimeChart();
    else if (m_nMode == kTickChart) OnTickChart();
}

// --- quote updates ---------------------------------------------------------

LResult CSubKelmView6::OnQuoteUpdate(const char* code) {
    if (!code || m_strCode.empty() || m_strCode != std::string(code, strnlen(code, 7))) return 0;
    CDrawViewInfo* info = m_pViewInfo;
    if (!info || info->m_strCode.empty()) return 0;
    if (m_nMode == kTimeChart) {
        ReadIndexValue();
        CreateBuffer();
        m_rcCurrentPane = m_rcPlot;
        SetupTimeChart();
    }
    ReadSnapshotValues();
    switch (info->m_nCycle) {
    case DATATYPE_TICK:
        info->UpdateTikFromStore();
        CreateBuffer();
        m_rcCurrentPane = m_rcPlot;
        SetupTickChart();
        break;
    case DATATYPE_MIN1:
        info->UpdateMinuteFromStore();
        info->m_pCurBars = &info->m_aMinBars;
        CreateBuffer();
        m_rcCurrentPane = m_rcPlot;
        SetupTimeChart();
        break;
    case DATATYPE_DAY:
        if (m_nMode != kIndicatorTable) return 1;
        info->RefreshLastDayBar();
        info->m_pCurBars = &info->m_aDayBars;
        break;
    default:
        break;
    }
    if (m_nMode == kIndicatorTable) {
        CalcIndicators();
        UpdateWindow();
    }
    return 1;
}

void CSubKelmView6::ReadSnapshotValues() {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    if (ConverAccessSnapshot(m_strCode.c_str(), &snapshot, kSnapshotRead, &index)) m_Snapshot = snapshot;
    const int decimals = m_nDecimals;
    const bool traded = m_Snapshot.latestPrice != 0;
    m_fLastPrice = Scaled(m_Snapshot.latestPrice, decimals);
    m_fPreClose = static_cast<float>(m_Snapshot.previousClose / std::pow(10.0, decimals));
    m_nVolume = traded ? static_cast<int32_t>(static_cast<uint32_t>(m_Snapshot.volume) & ~kVolumeFlagBit) : 0;
    m_nTotalVolume = traded ? CountedVolume(m_Snapshot.totalVolume) : 0;
    m_fPriceEarnings = m_fEarnings > 0 ? m_fLastPrice / m_fEarnings : 0.0f;
}

void CSubKelmView6::ReadIndexValue() {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    if (!ConverAccessSnapshot(m_strIndexCode.c_str(), &snapshot, kSnapshotRead, &index)) return;
    m_IndexSnapshot = snapshot;
    m_fIndexValue = Scaled(snapshot.latestPrice, snapshot.decimals);
}

// --- modes and buttons -----------------------------------------------------

void CSubKelmView6::LayoutButtons(int width) {
    const std::array<Rect, kButtonCount> places = ButtonPlaces(width);
    for (size_t i = 0; i < places.size(); ++i) {
        std::unique_ptr<CQXToggleButton>& button = m_pButtons[i];
        if (!button) {
            auto made = std::make_unique<CQXToggleButton>();
            if (!made->Create(this, places[i], WS_CHILD | WS_VISIBLE | kModeButtons[i].style, kModeButtons[i].id))
                continue;
            made->SetText(hk_titles::kChartTabTitles[i]);
            made->LoadBitmaps(kModeButtons[i].normalBitmap, kModeButtons[i].pressedBitmap);
            button = std::move(made);
        } else {
            button->Move(places[i]);
        }
    }
    UpdateButtons();
}

void CSubKelmView6::UpdateButtons() {
    if (m_nMode < kTimeChart || m_nMode > kHistoryData) return;
    for (size_t i = 0; i < m_pButtons.size(); ++i) {
        if (!m_pButtons[i]) continue;
        m_pButtons[i]->m_bDown = static_cast<int>(i) + 1 == m_nMode;
        m_pButtons[i]->Invalidate();
    }
}

void CSubKelmView6::LeaveMode(int mode) {
    if (mode == kHistoryData) m_pHistoryList.reset();
    if (mode >= kTimeChart && mode <= kIndicatorTable) Invalidate(true);
    UpdateWindow();
}

bool CSubKelmView6::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (const ModeButton& button : kModeButtons) {
        if (button.id != id) continue;
        (this->*button.command)();
        return true;
    }
    return CKelmPane::OnCommand(id, notifyCode);
}

void CSubKelmView6::OnStockNews() { UpdateButtons(); }

bool CSubKelmView6::TakeInstrument(int cycle) {
    tagALL_CODE_INFO* instrument = m_strCode.empty() ? nullptr : FindCodeInfo(m_strCode);
    if (!m_pViewInfo || !instrument || !instrument->m_pStock) return false;
    const CStock& cells = *instrument->m_pStock;
    CDrawViewInfo& info = *m_pViewInfo;
    info.m_strCode = std::string(Trim(cells.GetFieldText(FIELD_CODE).value_or(m_strCode)));
    info.m_strMarket = std::string(Trim(cells.GetFieldText(FIELD_EXCHANGE).value_or("")));
    info.m_nViewShort = cells.GetDecimals();
    m_nDecimals = info.m_nViewShort;
    info.m_nCycle = cycle;
    return true;
}

void CSubKelmView6::SwitchMode(int mode) {
    LeaveMode(m_nMode);
    m_nMode = mode;
    UpdateButtons();
}

bool CSubKelmView6::EnterPage(int mode) {
    if (m_nMode == mode) {
        UpdateButtons();
        return false;
    }
    SwitchMode(mode);
    return true;
}

void CSubKelmView6::OnTimeChart() {
    SwitchMode(kTimeChart);
    if (!TakeInstrument(DATATYPE_MIN1)) return;
    m_pViewInfo->m_nCurPane = 0;
    CreateBuffer();
    ResetPlot();
    ReadIndexValue();
    SetupTimeChart();
}

void CSubKelmView6::OnTickChart() {
    SwitchMode(kTickChart);
    if (!TakeInstrument(DATATYPE_TICK)) return;
    m_pViewInfo->UpdateTikFromStore();
    CreateBuffer();
    ResetPlot();
    SetupTickChart();
}

void CSubKelmView6::OnIndicatorTable() {
    if (!EnterPage(kIndicatorTable)) return;
    if (m_pViewInfo) m_pViewInfo->RefreshLastDayBar();
    CalcIndicators();
    UpdateWindow();
    Invalidate(true);
    UpdateWindow();
}

void CSubKelmView6::OnHistoryData() {
    if (!EnterPage(kHistoryData)) return;
    m_bHistoryFailed = !CreateHistoryList();
    if (m_bHistoryFailed) {
        Invalidate(true);
        return;
    }
    FillHistoryList();
}

// --- indicator table and history list --------------------------------------

void CSubKelmView6::CalcIndicators() {
    ReadSnapshotValues();
    m_fIndicators = {};
    if (!m_pViewInfo || m_fLastPrice < 0) return;
    CDrawViewInfo& info = *m_pViewInfo;
    info.GetDayData();
    info.m_pCurBars = &info.m_aDayBars;
    m_fIndicators = KelmIndicatorTable::CalcIndicators({info.m_aDayBars, m_nDecimals, m_fLastPrice, KelmDate::Today()});
}

bool CSubKelmView6::CreateHistoryList() {
    if (m_pHistoryList) return true;
    auto list = std::make_unique<CKelmHistoryList>();
    const Rect client = ClientRect();
    const Rect place{client.left, kButtonHeight, client.right, client.bottom};
    if (!list->Create(this, place, WS_CHILD | WS_VISIBLE | WS_GROUP, kHistoryListId)) return false;
    list->SetFont(GetFont());
    list->SetGridLines(true);
    m_pHistoryList = std::move(list);
    SetupHistoryColumns();
    return true;
}

void CSubKelmView6::SetupHistoryColumns() {
    int column = 0;
    for (const HistoryColumn& title : kHistoryColumns) m_pHistoryList->InsertColumn(column++, title.title, title.width);
}

void CSubKelmView6::FillHistoryList() {
    if (!m_pViewInfo || !m_pHistoryList) return;
    CDrawViewInfo& info = *m_pViewInfo;
    info.GetDayData();
    info.RefreshLastDayBar();
    info.m_pCurBars = &info.m_aDayBars;
    const std::vector<CKelmHistoryList::Row> rows =
        CKelmHistoryList::YearRows(info.m_aDayBars, m_nDecimals, KelmDate::Today().year);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = m_pHistoryList->InsertItem(static_cast<int>(r), rows[r][0]);
        for (size_t column = 1; column < rows[r].size(); ++column)
            m_pHistoryList->SetItemText(row, static_cast<int>(column), rows[r][column]);
        m_pHistoryList->SetItemData(row, r);
    }
}

// --- window ----------------------------------------------------------------

void CSubKelmView6::OnSize(uint32_t type, int width, int height) {
    m_nClientWidth = width;
    m_nClientHeight = height;
    CKelmPane::OnSize(type, width, height);
    if (m_nMode == kTimeChart || m_nMode == kTickChart) {
        m_rcPlot = Rect{40, 50, width - 40, height - 30};
        CreateBuffer();
        if (type == SIZE_RESTORED && width > 0 && height > 0) Refresh();
    }
    if (width > 0) LayoutButtons(width);
}

void CSubKelmView6::OnPaint(DeviceContext& dc) {
    if (m_nMode == kIndicatorTable) {
        KelmIndicatorTable::Paint(dc, m_nClientWidth, m_nClientHeight, m_fIndicators, m_nDecimals);
        return;
    }
    if (m_nMode == kHistoryData && m_bHistoryFailed) {
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(0, 25, kHistoryFailed);
    }
}

void CSubKelmView6::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
}

LResult CSubKelmView6::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_QUOTE_UPDATE) return OnQuoteUpdate(QuoteUpdateCode(CurrentMessage(), wParam));
    if (number == WM_CHANGE_CODE) {
        const LResult result = ForwardChangeCode(wParam, lParam);
        if (wParam != kChangeCodeBorrowed) UpdateWindow();
        return result;
    }
    return CKelmPane::OnMessage(number, wParam, lParam);
}

// --- chart modes -----------------------------------------------------------

void CSubKelmView6::ResetPlot() {
    m_rcCurrentPane = m_rcPlot;
    m_nDivider = m_rcPlot.top + (m_rcPlot.bottom - m_rcPlot.top) * 2 / 3;
}

// FIXME: the chart modes' series, scales and painting come with the mini chart.
void CSubKelmView6::SetupTimeChart() { }
void CSubKelmView6::SetupTickChart() { }
void CSubKelmView6::CreateBuffer() { }
