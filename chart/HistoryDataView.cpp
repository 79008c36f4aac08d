/*
 * Shows a chart node's bars or ticks as a scrolling text table. LoadNode formats the newest part
 * of the series into rows, newest first, and painting and colouring then work from those stored
 * texts alone. Keys and presses move the selection through SelectRow, which also scrolls. A code
 * change writes the new instrument into the chart data shared with the chart, reads its series
 * again and then runs LoadNode, so that order matters. Esc and the menu command both hand the cell
 * back to a chart.
 */
#include "chart/HistoryDataView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "chart/ChartFormats.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/CycleSlots.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "common/TextTrim.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/QuoteFieldTitles.h"
#include "market/Stock.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr int kBarWidths[] = {100, 80, 80, 80, 80, 80, 80};
constexpr int kTickTimeWidth = 180;
constexpr int kColumnWidth = 80;
constexpr int kHeaderHeight = 20;
// The selected row: a background every text colour shows on.
constexpr ColorRef kSelectedRow = Rgb(0, 0, 128);

// The values pass through C variadic arguments, so their types must match the format. Text beyond
// 63 characters is cut.
std::string Printed(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string BarDate(const stock& bar, int cycle) {
    // The range test relies on the minute cycles having consecutive ids from DATATYPE_MIN1 to
    // DATATYPE_ANY_MINUTES.
    if (cycle >= DATATYPE_MIN1 && cycle <= DATATYPE_ANY_MINUTES)
        return Printed("%d.%02d.%02d %02d:%02d", bar.year, bar.month, bar.day, bar.hour, bar.minute);
    if (cycle == DATATYPE_DAY || cycle == DATATYPE_WEEK) return Printed("%d.%02d.%02d", bar.year, bar.month, bar.day);
    if (cycle == DATATYPE_MONTH || cycle == DATATYPE_QUARTER) return Printed("%d.%02d", bar.year, bar.month);
    if (cycle == DATATYPE_YEAR) return Printed("%d", bar.year);
    // A cycle not named above gets an empty date, and the painter skips empty cells.
    return {};
}

// NOTE: volumes and amounts are 64-bit and shown whole, never cut to 32 bits.
std::string Whole(int64_t value) { return std::to_string(value); }

// Row backgrounds by the skin: odd rows first.
struct RowColors {
    ColorRef odd;
    ColorRef even;
};
RowColors RowColorsOfSkin(int skin) {
    if (skin == 0 || skin == 7) return {Rgb(255, 255, 255), Rgb(225, 225, 225)};
    if (skin == 1 || skin == 8) return {Rgb(0, 0, 0), Rgb(24, 28, 24)};
    return {Rgb(231, 239, 226), Rgb(239, 239, 239)};
}

// Reads the leading number of a cell; an empty text counts as 0.
double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The period cycles built from the day series, by their slot.
int PeriodCycleSlot(int cycle) {
    switch (cycle) {
    case DATATYPE_WEEK: return CYCLE_SLOT_WEEK;
    case DATATYPE_MONTH: return CYCLE_SLOT_MONTH;
    case DATATYPE_QUARTER: return CYCLE_SLOT_QUARTER;
    case DATATYPE_YEAR: return CYCLE_SLOT_YEAR;
    default: return -1;
    }
}

// The chart data's series of its own cycle read again for its code, as the
// chart's cycle loaders make it; null for a cycle that has none.
BarSeries* ReloadCycleSeries(CDrawViewInfo& info) {
    const int cycle = info.m_nCycle;
    // These two cycles are read directly into their own series, with nothing to build.
    if (cycle == DATATYPE_MIN1 || cycle == DATATYPE_MIN30) {
        BarSeries& bars = cycle == DATATYPE_MIN1 ? info.m_aMinBars : info.m_aMin30Bars;
        info.GetMinuteData(&bars, cycle);
        return &bars;
    }
    // The day series is read for every other cycle, even one built from minutes. The period cycles
    // are built from it, and OnChangeCode falls back to it when this function returns null.
    info.GetDayData();
    if (cycle == DATATYPE_DAY) return &info.m_aDayBars;
    std::unique_ptr<BarSeries> built;
    int slot = BuiltMinuteCycleSlot(cycle);
    if (slot >= 0) {
        const int minutes = info.m_nView16;
        // An any-minutes cycle of 20 is built from one-minute bars, one of 60 from the 30-minute
        // bars. The first test relies on the order of the cycle ids.
        const bool fromMinutes = cycle <= DATATYPE_MIN15 || (cycle == DATATYPE_ANY_MINUTES && minutes < 30);
        BarSeries& source = fromMinutes ? info.m_aMinBars : info.m_aMin30Bars;
        info.GetMinuteData(&source, fromMinutes ? DATATYPE_MIN1 : DATATYPE_MIN30);
        built = info.BuildMinuteCycleBars(&source, cycle, cycle == DATATYPE_ANY_MINUTES ? minutes : 0);
    } else if ((slot = PeriodCycleSlot(cycle)) >= 0) {
        built = info.BuildPeriodBars(&info.m_aDayBars, cycle);
    } else {
        return nullptr;
    }
    // The slot owns the series. Replacing it destroys the earlier one, so an m_pCurBars that
    // pointed there must be set again, which OnChangeCode does with the returned pointer.
    std::unique_ptr<BarSeries>& kept = info.m_apCycleBars[static_cast<size_t>(slot)];
    // A build that yields nothing is kept as an empty series, so the caller gets a valid pointer
    // and an empty table rather than the day bars.
    kept = built ? std::move(built) : std::make_unique<BarSeries>();
    return kept.get();
}

}  // namespace

// The painter and CellColor recognise the bar list by its seven columns, so no tick layout may
// have seven. The order must match the cells made by HistoryBarRow and HistoryTickRow.
std::vector<std::string> HistoryColumns(bool ticks, bool sumAmount) {
    if (!ticks) return {"时 间", "开盘价", "最高价", "最低价", "收盘价", "成交量", "成交金额"};
    if (sumAmount) return {"时 间", "价 格", "数 量"};
    return {"时 间", "价 格", "成交量", "开 仓", "持 仓", "平 仓"};
}

// The "0" before the volume is the flag digit: a volume of 1200 is stored as "01200", and both the
// painter and CellColor drop the first character.
HistoryRow HistoryBarRow(const stock& bar, int cycle, int decimals) {
    return {BarDate(bar, cycle),
            FormatScaledPrice(bar.open, decimals),
            FormatScaledPrice(bar.high, decimals),
            FormatScaledPrice(bar.low, decimals),
            FormatScaledPrice(bar.close, decimals),
            "0" + Whole(bar.volume),
            Whole(bar.amount)};
}

// With two quantities the volume is split by half sums: volume 10 and amount 4 give 7 and 3, the
// last cell being "03". With amount 14 they are 12 and -2, and the last cell is "12": flag 1, then
// the magnitude.
HistoryRow HistoryTickRow(const TIK& tick, int decimals, bool sumAmount) {
    HistoryRow row{Printed("%02d%02d%02d", tick.hour, tick.minute, tick.second), FormatScaledPrice(tick.price, decimals),
                   Whole(tick.volume)};
    if (sumAmount) return row;
    const int64_t v = tick.volume;
    const int64_t q = tick.amount;
    const int64_t opened = (v + q) / 2;
    const int64_t closed = (v - q) / 2;
    row.push_back(Whole(opened));
    row.push_back(Whole(q));
    // The flag: more closed than opened shows in the falling colour.
    row.push_back((closed < 0 ? "1" : "0") + Whole(closed < 0 ? -closed : closed));
    return row;
}

// The palette pointer is never null, here or in SetPalette, and painting uses it without a check.
CHistoryDataView::CHistoryDataView() : m_pPalette(&DefaultChartPalette()) {}

bool CHistoryDataView::LoadNode(CChartNode* node) {
    // The node is taken before the checks, so after a false result the list is already bound to it
    // while the rows and columns are still the earlier ones.
    m_pTreeNode = node;
    CDrawViewInfo* info = node ? node->m_pViewInfo : nullptr;
    if (!info) return false;
    m_strCode = info->m_strCode;
    tagALL_CODE_INFO* record = FindCodeInfo(m_strCode);
    if (!record || !record->m_pStock) return false;
    // Negative decimals are treated as 0.
    m_nDecimals = std::max<int>(record->m_pStock->GetDecimals(), 0);
    m_bSumAmount = TheStore().IsAmountType(m_strCode) != 0;
    const bool ticks = info->m_nCycle == DATATYPE_TICK;
    m_columns = HistoryColumns(ticks, m_bSumAmount);
    m_rows.clear();
    if (ticks) {
        // Ticks are read only when there are none yet, so a caller that changes the instrument
        // must read them again itself.
        if (info->m_aTik.empty()) info->GetTikData();
        const TikSeries& series = info->m_aTik;
        // With 1,500 ticks `first` is 500, and the loop walks from 1499 down to 500: the newest
        // thousand, newest first.
        const size_t first = series.size() > kMaxRows ? series.size() - kMaxRows : 0;
        for (size_t i = series.size(); i-- > first;) m_rows.push_back(HistoryTickRow(series[i], m_nDecimals, m_bSumAmount));
    } else {
        if (!info->m_pCurBars) {
            info->GetDayData();
            // This sets the chart data's own current series, so the choice remains after the list
            // is gone.
            info->m_pCurBars = &info->m_aDayBars;
        }
        const BarSeries& series = *info->m_pCurBars;
        const size_t first = series.size() > kMaxRows ? series.size() - kMaxRows : 0;
        for (size_t i = series.size(); i-- > first;)
            m_rows.push_back(HistoryBarRow(series[i], info->m_nCycle, m_nDecimals));
    }
    m_nTopRow = 0;
    // -1 marks an empty list; otherwise the newest row is selected.
    m_nSelected = m_rows.empty() ? -1 : 0;
    // The list may be filled before its window has been created, when there is nothing to repaint.
    if (Exists()) Invalidate(true);
    return true;
}

int CHistoryDataView::VisibleRows() const {
    // Counts whole rows only: a client height of 400 gives (400 - 20) / 18 = 21. The minimum of 1
    // keeps the page keys moving in a pane too low for a row.
    return std::max((ClientRect().Height() - kHeaderHeight) / RowHeight(), 1);
}

void CHistoryDataView::ScrollTo(int top) {
    // The last top row that still fills the pane: 30 rows with 21 visible give 9. Fewer rows than
    // fit give 0, which keeps the clamp's bounds in order.
    const int last = std::max(static_cast<int>(m_rows.size()) - VisibleRows(), 0);
    m_nTopRow = std::clamp(top, 0, last);
    Invalidate(false);
}

void CHistoryDataView::SelectRow(int row) {
    if (m_rows.empty()) return;
    // Callers may pass rows outside the list: the arrow and page keys and a press below the last
    // row all rely on this clamp.
    m_nSelected = std::clamp(row, 0, static_cast<int>(m_rows.size()) - 1);
    if (m_nSelected < m_nTopRow) ScrollTo(m_nSelected);
    // Scrolls just far enough to make the row the last whole one: with 21 visible, selecting row
    // 25 from the top gives a top row of 5.
    if (m_nSelected >= m_nTopRow + VisibleRows()) ScrollTo(m_nSelected - VisibleRows() + 1);
    Invalidate(false);
}

void CHistoryDataView::ReturnToChart() {
    // The callback captures this local copy rather than the list, so it does not depend on the
    // list's lifetime.
    CChartNode* node = m_pTreeNode;
    ChartServices& services = TheChartServices();
    if (!node || !services.pageHost) return;
    // NOTE: the page is built anew and this list goes with its old frame;
    // nothing of the list is touched once the rebuild has begun.
    services.pageHost->RebuildPage(*node->Root(), [node] { node->ShowInstead(ChartScreen::HistoryChart); });
}

void CHistoryDataView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // While this holds every key is ignored, Esc included.
    if (AutoCycling()) return;
    switch (key) {
    case VK_ESCAPE:
        ShowHiddenMenuBar();
        return ReturnToChart();
    case VK_UP: return SelectRow(m_nSelected - 1);
    case VK_DOWN: return SelectRow(m_nSelected + 1);
    case VK_PRIOR: return SelectRow(m_nSelected - VisibleRows());
    case VK_NEXT: return SelectRow(m_nSelected + VisibleRows());
    case VK_HOME: return SelectRow(0);
    case VK_END: return SelectRow(static_cast<int>(m_rows.size()) - 1);
    default: Window::OnKeyDown(key, repeatCount, flags);
    }
}

void CHistoryDataView::OnLButtonDown(uint32_t, Point point) {
    SetFocus();
    // The pane under the press is the list's own: it becomes the page's active one.
    if (PageHost* host = TheChartServices().pageHost) host->ActivatePane(*this);
    // A press on the header takes the focus and activates the pane but leaves the selection alone.
    if (point.y < kHeaderHeight) return;
    // With top row 5, a press at y 75 is (75 - 20) / 18 = 3 rows down and selects row 8.
    SelectRow(m_nTopRow + (point.y - kHeaderHeight) / RowHeight());
}

Menu CHistoryDataView::ContextMenu() { return Menu({MenuItem::Command(ID_RETURN_TO_CHART, "返回到图形状态")}); }

// These ids must stay in step with what OnCommand accepts and ContextMenu offers.
platform::ui::CommandSpans CHistoryDataView::HandledCommands() {
    platform::ui::CommandSpans spans;
    platform::ui::AddCommand(spans, ID_RETURN_TO_CHART);
    return spans;
}

void CHistoryDataView::OnRButtonDown(uint32_t, Point point) {
    if (PageHost* host = TheChartServices().pageHost) host->ActivatePane(*this);
    TrackPopupMenu(ContextMenu(), ClientToScreen(point), *this);
}

bool CHistoryDataView::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id != ID_RETURN_TO_CHART) return Window::OnCommand(id, notifyCode);
    // The command is sent as an Esc key press, so both ways out share one path. SendMessage
    // returns only once it is handled, and the list may be gone by then, so no member is used
    // afterwards.
    SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
}

LResult CHistoryDataView::OnChangeCode(const char* code) {
    // Both checks come before any change, so an unknown code returns 0 and leaves the list and
    // chart data as they were.
    if (!code || !m_pTreeNode || !m_pTreeNode->m_pViewInfo) return 0;
    tagALL_CODE_INFO* record = FindCodeInfo(code);
    if (!record || !record->m_pStock) return 0;
    CDrawViewInfo& info = *m_pTreeNode->m_pViewInfo;
    // The instrument's own code text, not the sender's padded block.
    std::string shown = record->m_pStock->GetFieldText(1).value_or("");
    // The sender's text serves only when the instrument gives no code of its own.
    if (shown.empty()) shown = code;
    const int decimals = std::max<int>(record->m_pStock->GetDecimals(), 0);
    m_pTreeNode->TakeCode(shown, decimals);
    // The series files are found by the exchange, and the chart keeps the
    // decimals it is given: both are the new instrument's.
    info.m_strCode = shown;
    info.m_strMarket = Trim(record->m_pStock->GetFieldText(FIELD_EXCHANGE).value_or(""));
    info.m_nViewShort = static_cast<int16_t>(decimals);
    // The new instrument's series of the same cycle.
    if (info.m_nCycle == DATATYPE_TICK) {
        // The read is explicit because LoadNode skips it when ticks are present, and the former
        // instrument's ticks would stay on show.
        info.GetTikData();
    } else if (BarSeries* series = ReloadCycleSeries(info)) {
        info.m_pCurBars = series;
    } else {
        // The day bars were already read again by ReloadCycleSeries before it returned null.
        info.m_pCurBars = &info.m_aDayBars;
    }
    // LoadNode takes the code and series from the chart data, so it must come after all the
    // updates above.
    return LoadNode(m_pTreeNode) ? 1 : 0;
}

LResult CHistoryDataView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_CHANGE_CODE) return OnChangeCode(ChangeCodeText(CurrentMessage(), wParam, lParam));
    return Window::OnMessage(number, wParam, lParam);
}

// Reports the background as handled: OnPaint fills the whole client area itself, and a separate
// erase would only add flicker.
bool CHistoryDataView::OnEraseBackground(DeviceContext&) { return true; }

ColorRef CHistoryDataView::CellColor(size_t row, size_t column) const {
    const ColorRef plain = m_pPalette->Color(SLOT_TITLE_TEXT);
    const std::string& text = m_rows[row][column];
    // The time column has no direction, and the oldest row has nothing to be compared with. The
    // indices are not checked, so the caller must pass an existing cell.
    if (column == 0 || row + 1 >= m_rows.size()) return plain;
    // Against the next older row. NOTE: a volume is compared without its
    // flag digit: the flag is 0 for nearly every bar, and colouring by it
    // showed every volume rising.
    const bool volume = column == 5 && m_columns.size() == 7;
    const auto number = [volume](const std::string& cell) { return NumberOf(volume && !cell.empty() ? cell.substr(1) : cell); };
    const double own = number(text);
    const double older = number(m_rows[row + 1][column]);
    // Equal values stay plain.
    return own > older ? m_pPalette->Color(SLOT_RISE) : own < older ? m_pPalette->Color(SLOT_FALL) : plain;
}

void CHistoryDataView::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, m_pPalette->Color(SLOT_BACKGROUND));
    Font font;
    font.height = -12;
    font.face = "宋体";
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    // Seven columns mean the bar list.
    const bool ticks = m_columns.size() != 7;
    auto widthOf = [ticks](size_t column) {
        if (column == 0) return ticks ? kTickTimeWidth : kBarWidths[0];
        return kColumnWidth;
    };
    // The header.
    int x = 0;
    dc.SetTextColor(m_pPalette->Color(SLOT_TITLE_TEXT));
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const Rect cell = Rect::FromSize(x, 0, widthOf(c), kHeaderHeight);
        dc.DrawText(m_columns[c], Rect{cell.left, cell.top, cell.right - 3, cell.bottom},
                    (c == 0 && !ticks ? DT_CENTER : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        x += widthOf(c);
    }
    const RowColors rowColors = RowColorsOfSkin(g_nSkinType);
    // One row more than fits whole, so a partly visible row at the bottom is painted too.
    for (int r = 0; r < VisibleRows() + 1; ++r) {
        const size_t row = static_cast<size_t>(m_nTopRow + r);
        if (row >= m_rows.size()) break;
        const int top = kHeaderHeight + r * RowHeight();
        // Rows count from 0 at the top: row 0 is an odd row.
        const ColorRef back = row == static_cast<size_t>(m_nSelected) ? kSelectedRow
                              : row % 2 == 0                          ? rowColors.odd
                                                                      : rowColors.even;
        dc.FillSolidRect(Rect{client.left, top, client.right, top + RowHeight()}, back);
        x = 0;
        // Bounded by both the row and the headers, so a row of another length cannot run past
        // either.
        for (size_t c = 0; c < m_rows[row].size() && c < m_columns.size(); ++c) {
            std::string text = m_rows[row][c];
            const bool flagged = c == 5 && (!ticks || !m_bSumAmount);
            const ColorRef color = CellColor(row, c);
            // Only the local copy loses its flag digit; the stored row keeps it for the next paint
            // and for CellColor.
            if (flagged && !text.empty()) text.erase(0, 1);
            dc.SetTextColor(color);
            // The three pixels on the right keep right-aligned numbers apart from the next column,
            // as in the header.
            const Rect cell{x, top, x + widthOf(c) - 3, top + RowHeight()};
            if (!text.empty())
                dc.DrawText(text, cell, (c == 0 && !ticks ? DT_CENTER : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER |
                                            DT_NOPREFIX | DT_NOCLIP);
            x += widthOf(c);
        }
    }
}
