/*
 * Runs a pane that shows one of four pages for the bound instrument: time chart, tick chart,
 * indicator table or history list. Binding a node stores its code and its view info, which the
 * chart then shares, and ends by sending the pane a quote update, so first values and later ones
 * take the same path. Each accepted update reads the snapshot, derives the quote values, passes
 * them to the chart and then refreshes what the shown page needs. m_nMode decides what is painted,
 * which button is down and whether the list window exists. The table and list pages point the view
 * info's current bars at its day bars.
 */
#include "hkscreen/SubKelmView6.h"

#include <cstring>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "feed/ConverterServices.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/KelmPageColors.h"
#include "market/DrawViewInfo.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// The left-text bit the first and last buttons carry.
constexpr uint32_t kLeftTextBit = 0x20;

// One button and the method its command runs. The order of the table matters: entry i takes the
// i-th place and the i-th tab title, and UpdateButtons treats it as the button of mode i + 1.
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
// The order must match the cells of a history row, because FillHistoryList writes cell n of a row
// into column n.
constexpr HistoryColumn kHistoryColumns[] = {{"序号", 40},   {"日期", 75},   {"开盘价", 60},
                                             {"最高价", 60}, {"最低价", 60}, {"收盘价", 60},
                                             {"平均价", 85}, {"成交量", 85}, {"成交额", 85}};
constexpr const char* kHistoryFailed = "创建历史图失败";

struct GoodsLayout {
    int kind;
    int layout;
};
// Kinds that are not listed here, the share kind 0 among them, keep head layout 0.
constexpr GoodsLayout kGoodsLayouts[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}};

constexpr int kShareGoodsKind = 0;
constexpr size_t kEarningsPerShare = 2;  // of the share block's floats

// The code of a WM_QUOTE_UPDATE: the posted block, or the sender's text.
const char* QuoteUpdateCode(const Message* message, WParam wParam) {
    // A sent text still belongs to its sender, as with the local array in Bind, so it may be read
    // during the call but not kept.
    if (message && message->payload) return message->payload.As<const char>();
    return reinterpret_cast<const char*>(wParam);
}

}  // namespace

CSubKelmView6::CSubKelmView6() = default;

CSubKelmView6::~CSubKelmView6() = default;

// The last button takes what the division by five leaves over and ends one pixel before the pane's
// edge. At width 503 a fifth is 100: the buttons start at 0, 101, 201, 301 and 401, and the last
// is 503 - 400 - 2 = 101 wide.
std::array<Rect, CSubKelmView6::kButtonCount> CSubKelmView6::ButtonPlaces(int width) {
    const int w5 = width / 5;
    return {Rect::FromSize(0, 0, w5, kButtonHeight), Rect::FromSize(w5 + 1, 0, w5 - 1, kButtonHeight),
            Rect::FromSize(2 * w5 + 1, 0, w5 - 1, kButtonHeight), Rect::FromSize(3 * w5 + 1, 0, w5 - 1, kButtonHeight),
            Rect::FromSize(4 * w5 + 1, 0, width - 4 * w5 - 2, kButtonHeight)};
}

void CSubKelmView6::OnDestroy() {
    CKelmPane::OnDestroy();
    m_pHistoryList.reset();
}

// --- binding ---------------------------------------------------------------

void CSubKelmView6::InitNode(CTree* node) { Bind(node, Binding::Initial); }

// The levels come in through SetLevels and not with the node, so they are reset here before
// another code is bound.
void CSubKelmView6::ChangeNode(CTree* node) {
    m_Chart.ResetLevels();
    Bind(node, Binding::CodeChange);
}

// A node without view info leaves the earlier binding untouched. The order counts: the code must
// be set before ReadHeadLayout looks it up, and the decimals and earnings must be in place before
// the quote update at the end computes values from them.
void CSubKelmView6::Bind(CTree* node, Binding binding) {
    if (!node || !node->DrawViewInfo()) return;
    const bool initial = binding == Binding::Initial;
    // ReadHeadLayout sets the earnings only for a share whose block is found, so without this a
    // warrant would inherit those of the share shown before it.
    m_fEarnings = 0;
    m_Quote.priceEarnings = 0;
    m_pNode = node;
    CDrawViewInfo& info = *node->DrawViewInfo();
    m_pViewInfo = &info;
    m_strCode = info.m_strCode;
    m_Chart.SetPageColours(&KelmPageColorsOf(*this));
    m_Chart.Bind(&info, initial);
    m_nDecimals = info.m_nViewShort;
    OnInitialUpdate();
    ReadHeadLayout();
    if (m_nMode == kTimeChart) {
        if (initial) m_Chart.RefreshIndexValue();
        OnTimeChart();
    }
    // NOTE: a shown history list takes the new instrument's bars; it would
    // otherwise go on listing the last one's.
    if (m_nMode == kHistoryData && m_pHistoryList) {
        m_pHistoryList->DeleteAllItems();
        FillHistoryList();
    }
    // At most six characters go into seven zeroed bytes, so the text always ends in a zero. It is
    // sent and not posted because the array lives only until this method returns.
    char code[7] = {};
    std::strncpy(code, m_strCode.c_str(), 6);
    SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(code), 0);
}

// Gives a view info its first pane, which Refresh needs: without a valid current pane it does
// nothing. A view info that has panes already, or has no bars, is left alone, and so is one bound
// while the table or list is shown. The view position becomes the last bar's index, so 240 bars
// give 239 and an empty series gives -1.
void CSubKelmView6::OnInitialUpdate() {
    CDrawViewInfo* info = m_pViewInfo;
    if (!info || !info->m_aPane.empty() || !info->m_pCurBars) return;
    if (m_nMode != kTimeChart && m_nMode != kTickChart) return;
    info->m_nView4 = static_cast<int32_t>(info->m_pCurBars->size()) - 1;
    info->m_nCurPane = 0;
    PANE pane{};
    pane.m_nFlag = 1;
    const Rect& plot = m_Chart.PlotRect();
    pane.m_rcPlot = PANE_RECT{plot.left, plot.top, plot.right, plot.bottom};
    pane.m_rcAlloc = pane.m_rcPlot;
    info->m_aPane.push_back(pane);
}

void CSubKelmView6::ReadHeadLayout() {
    const int kind = TheHongKongGoods().GetGoodsKind(m_strCode);
    // Cleared first, since the loop writes only for a listed kind and the last instrument's layout
    // would otherwise remain.
    m_nHeadLayout = 0;
    for (const GoodsLayout& goods : kGoodsLayouts)
        if (goods.kind == kind) m_nHeadLayout = goods.layout;
    HK_SHARE_BLOCK share{};
    if (kind == kShareGoodsKind && TheHongKongGoods().GetGoodsShareInfo(m_strCode, &share) == 1)
        m_fEarnings = share.values[kEarningsPerShare];
    m_Chart.SetHeadLayout(m_nHeadLayout);
}

// Null quantities keep the levels the chart already has.
void CSubKelmView6::SetLevels(const char (*quantities)[7], char side) {
    if (quantities) m_Chart.SetLevels(quantities, side);
}

void CSubKelmView6::Refresh() {
    const CDrawViewInfo* info = m_pViewInfo;
    const bool paneValid = info && info->m_nCurPane >= 0 && info->m_nCurPane < static_cast<int>(info->m_aPane.size());
    if (!paneValid) return;
    // NOTE: the screen's refresh comes with the quotes of its code, which are
    // not sent to the pane itself: the head strip's values and today's series
    // are brought up to date here as a quote update of its own would.
    OnQuoteUpdate(m_strCode.c_str());
}

// --- quote updates ---------------------------------------------------------

LResult CSubKelmView6::OnQuoteUpdate(const char* code) {
    if (!code || m_strCode.empty() || m_strCode != std::string(FixedFieldText(code, 7))) return 0;
    CDrawViewInfo* info = m_pViewInfo;
    if (!info || info->m_strCode.empty()) return 0;
    ReadSnapshotValues();
    // NOTE: the chart part runs for the hidden chart too, so that its image
    // is current when its page comes back.
    m_Chart.QuoteUpdate(m_nMode);
    // On the day cycle only the indicator table goes on from here, with its last day bar refreshed
    // before the indicators are computed from the bars. The other pages are finished at this
    // point.
    if (info->m_nCycle == DATATYPE_DAY) {
        if (m_nMode != kIndicatorTable) return 1;
        info->RefreshLastDayBar();
        info->m_pCurBars = &info->m_aDayBars;
    }
    if (m_nMode == kIndicatorTable) {
        CalcIndicators();
        UpdateWindow();
    }
    if (ShowsChart()) Invalidate(false);
    return 1;
}

void CSubKelmView6::IndexQuoteArrived() {
    // The old value is kept for comparison, so an index quote that changes nothing causes no
    // repaint.
    const float before = m_Chart.IndexValue();
    m_Chart.RefreshIndexValue();
    if (m_nMode == kTimeChart && m_Chart.IndexValue() != before) Invalidate(false);
}

void CSubKelmView6::ReadSnapshotValues() {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    // NOTE: a code the store cannot read shows nothing rather than the
    // quote of the instrument shown before it.
    m_Snapshot = ConverAccessSnapshot(m_strCode.c_str(), &snapshot, kSnapshotRead, &index) ? snapshot
                                                                                          : tagQUOTE_SNAPSHOT{};
    // NOTE: prices scale by the instrument's decimals as the chart data
    // holds them, the snapshot's own while the chart data has none.
    tagQUOTE_SNAPSHOT scaled = m_Snapshot;
    // Only the copy is changed; m_Snapshot keeps the decimals it was read with. With m_nDecimals
    // at 3 the copy scales by 3, while a negative value leaves the snapshot's own in force.
    if (m_nDecimals >= 0) scaled.decimals = static_cast<uint8_t>(m_nDecimals);
    m_Quote = QuoteValuesOf(scaled, m_fEarnings);
    m_Chart.SetQuoteValues(m_Quote);
}

// --- modes and buttons -----------------------------------------------------

void CSubKelmView6::LayoutButtons(int width) {
    // The first call with a positive width creates the buttons and later ones move them. A button
    // that could not be created stays null and is tried again at the next size, so code that walks
    // m_pButtons must check for null.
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
    // Button i stands for mode i + 1: the time chart, mode 1, is button 0 and the history list,
    // mode 4, is button 3. The fifth button would need mode 5, which does not exist, so it is
    // never shown down.
    if (m_nMode < kTimeChart || m_nMode > kHistoryData) return;
    for (size_t i = 0; i < m_pButtons.size(); ++i) {
        if (!m_pButtons[i]) continue;
        m_pButtons[i]->m_bDown = static_cast<int>(i) + 1 == m_nMode;
        m_pButtons[i]->Invalidate();
    }
}

void CSubKelmView6::LeaveMode(int mode) {
    // The list window lives only while its page is shown; coming back creates it anew and fills it
    // from the current bars.
    if (mode == kHistoryData) m_pHistoryList.reset();
    // NOTE: the list's place is painted again once it is gone.
    if (mode >= kTimeChart && mode <= kHistoryData) Invalidate(true);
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

// Changes no page: the down state is set again from m_nMode, so the button of the page still shown
// stays down.
void CSubKelmView6::OnStockNews() { UpdateButtons(); }

void CSubKelmView6::SwitchMode(int mode) {
    // Must run while m_nMode still names the old page, since LeaveMode releases what that page
    // owns. A paint made by its UpdateWindow therefore still draws the old page, and the pages the
    // pane paints itself ask for another repaint after the switch.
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
    // Does not go through EnterPage, because Bind calls this with the time chart already shown and
    // the chart must still load the new instrument.
    SwitchMode(kTimeChart);
    if (m_Chart.ShowTimeChart()) m_nDecimals = m_pViewInfo->m_nViewShort;
    Invalidate(false);
}

void CSubKelmView6::OnTickChart() {
    SwitchMode(kTickChart);
    if (m_Chart.ShowTickChart()) m_nDecimals = m_pViewInfo->m_nViewShort;
    Invalidate(false);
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
    // A failure is remembered for OnPaint, which then writes a message where the list would be. As
    // the mode has already changed, another click on the same button does not try again; leaving
    // the page and returning does.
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
    // Cleared before the checks, so that without view info or with a negative last price the table
    // shows empty values and not those of an earlier calculation.
    m_fIndicators = {};
    if (!m_pViewInfo || m_Quote.lastPrice < 0) return;
    CDrawViewInfo& info = *m_pViewInfo;
    info.GetDayData();
    info.m_pCurBars = &info.m_aDayBars;
    m_fIndicators = KelmIndicatorTable::CalcIndicators({info.m_aDayBars, m_nDecimals, m_Quote.lastPrice, KelmDate::Today()});
}

bool CSubKelmView6::CreateHistoryList() {
    if (m_pHistoryList) return true;
    auto list = std::make_unique<CKelmHistoryList>();
    const Rect client = ClientRect();
    const Rect place{client.left, kButtonHeight, client.right, client.bottom};
    if (!list->Create(this, place, WS_CHILD | WS_VISIBLE | WS_GROUP, kHistoryListId)) return false;
    list->SetFont(GetFont());
    list->SetGridLines(true);
    // The member is set only after Create has succeeded, so a failed list is freed with the local
    // pointer and the next attempt starts afresh. It must be set before the columns are added,
    // because SetupHistoryColumns works through it.
    m_pHistoryList = std::move(list);
    SetupHistoryColumns();
    return true;
}

void CSubKelmView6::SetupHistoryColumns() {
    int column = 0;
    for (const HistoryColumn& title : kHistoryColumns) m_pHistoryList->InsertColumn(column++, title.title, title.width);
}

// Only inserts rows, so a list that already has some must be emptied first, as Bind does. The last
// day bar is refreshed before the rows are built, so that they include its current values.
void CSubKelmView6::FillHistoryList() {
    if (!m_pViewInfo || !m_pHistoryList) return;
    CDrawViewInfo& info = *m_pViewInfo;
    info.GetDayData();
    info.RefreshLastDayBar();
    info.m_pCurBars = &info.m_aDayBars;
    const std::vector<CKelmHistoryList::Row> rows =
        CKelmHistoryList::YearRows(info.m_aDayBars, m_nDecimals, KelmDate::Today().year);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Inserting the item fills column 0, which is why the loop over the other cells starts at
        // 1.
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
    m_Chart.SetClientSize(width, height);
    // NOTE: a new size lays the panes out afresh, the divider at two thirds.
    m_Chart.ResetDivider();
    if (ShowsChart()) {
        m_Chart.CreateBuffer(width, height);
        // Runs after the buffer has its new size, because the quote update inside Refresh also
        // updates the chart. Other size types and empty client areas skip it.
        if (type == SIZE_RESTORED && width > 0 && height > 0) Refresh();
    }
    if (width > 0) LayoutButtons(width);
}

void CSubKelmView6::OnPaint(DeviceContext& dc) {
    if (ShowsChart()) {
        m_Chart.Paint(dc);
        return;
    }
    if (m_nMode == kIndicatorTable) {
        KelmIndicatorTable::Paint(dc, m_nClientWidth, m_nClientHeight, m_fIndicators, m_nDecimals, TitleFont());
        return;
    }
    // The list is a child window that paints itself, so this page needs painting here only when
    // the list could not be created.
    if (m_nMode == kHistoryData && m_bHistoryFailed) {
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(0, 25, kHistoryFailed);
    }
}

Font CSubKelmView6::TitleFont() const {
    return KelmPageColorsOf(*this).m_KelmFont[kelm_fonts::kChartQuoteText];
}

void CSubKelmView6::OnMouseMove(uint32_t flags, Point point) {
    if (ShowsChart()) m_Chart.TrackDivider(*this, point);
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
}

void CSubKelmView6::OnLButtonDown(uint32_t flags, Point point) {
    if (ShowsChart()) m_Chart.BeginDividerDrag(*this, point);
    CKelmPane::OnLButtonDown(flags, point);
}

void CSubKelmView6::OnLButtonUp(uint32_t flags, Point point) {
    // Tests for a running drag and not for the shown page, so that a drag also ends properly if
    // the page changed while the button was held.
    if (m_Chart.Dragging()) m_Chart.EndDividerDrag(*this, point);
    CKelmPane::OnLButtonUp(flags, point);
}

bool CSubKelmView6::OnSetCursor(uint32_t, uint32_t) {
    // Returning true tells the window system that the cursor is set, which keeps the default one
    // from replacing the chart's divider cursor.
    SetCursor(m_Chart.Cursor());
    return true;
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
