// The quote grid's scrolling, keys, commands and frame toggles.
#include <algorithm>
#include <numeric>
#include <string_view>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "lists/GridServiceCalls.h"
#include "lists/MyStockView.h"
#include "lists/QuoteListNode.h"
#include "lists/QuoteListKeys.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// A page step is this fixed number of rows however tall the grid is, so PageUp and PageDown move
// 200 pixels at a row height of 20.
constexpr int kPageRows = 10;
// Each pair is a current font height and the one that follows it. Together with the fallback in
// CycleQuoteFont the order is -46, -14, -26 and back to -46.
constexpr int kFontSteps[][2] = {{-46, -14}, {-14, -26}};
constexpr int kLargestFont = -46;


}  // namespace

using grid_calls::PaceLog;

// Set 2 is the fallback while no shortcut service has been installed.
int CMyStockView::ShortcutSet() const {
    const QuoteListServices& services = TheQuoteListServices();
    return services.shortcutSet ? services.shortcutSet() : 2;
}

// Counts m_Codes rather than m_Rows and includes the title band: 100 codes at a row height of 20
// under a title of 25 give 2025 pixels.
int CMyStockView::ContentHeight() const {
    return std::max(0, m_nRowHeight * static_cast<int>(m_Codes.size()) + m_nTitleHeight);
}

// A strip is taken off only when the client area is larger than the strip, so a tiny window never
// ends up with a negative width or height here.
Rect CMyStockView::GridArea() const {
    Rect area = ClientRect();
    if (m_bShowVScroll && area.Width() > kBarThickness) area.right -= kBarThickness;
    if (m_bShowHScroll && area.Height() > kBarThickness) area.bottom -= kBarThickness;
    return area;
}

// Gives each bar the strip that GridArea left out. The two visibility tests repeat GridArea's
// conditions and must change with them, or a bar would cover cells or leave an empty strip.
void CMyStockView::PlaceBars() {
    if (!m_VBarCtrl.Exists() || !m_HBarCtrl.Exists()) return;
    const Rect area = GridArea();
    const bool vertical = m_bShowVScroll && ClientRect().Width() > kBarThickness;
    const bool horizontal = m_bShowHScroll && ClientRect().Height() > kBarThickness;
    m_VBarCtrl.Move({area.right, area.top, area.right + kBarThickness, area.bottom});
    m_VBarCtrl.Show(vertical ? ShowCommand::Show : ShowCommand::Hide);
    // With the vertical bar shown, the horizontal one also runs under it and fills the corner
    // where the two strips meet.
    m_HBarCtrl.Move({area.left, area.bottom, area.right + (vertical ? kBarThickness : 0), area.bottom + kBarThickness});
    m_HBarCtrl.Show(horizontal ? ShowCommand::Show : ShowCommand::Hide);
    SyncBars();
}

// m_VBar and m_HBar hold the authoritative state and the controls only mirror it, so whoever
// changes either struct has to call this afterwards.
void CMyStockView::SyncBars() {
    if (m_VBarCtrl.Exists()) m_VBarCtrl.SetScrollInfo(m_VBar.minimum, m_VBar.maximum, m_VBar.page, m_VBar.position);
    if (m_HBarCtrl.Exists()) m_HBarCtrl.SetScrollInfo(m_HBar.minimum, m_HBar.maximum, m_HBar.page, m_HBar.position);
}

// With a page of 10, a maximum of 9 leaves position 0 as the only one, while 109 allows 0 to 100,
// which reads directly as a percentage. Both positions go back to 0, but m_nTop and the column
// scroll are left as they are.
void CMyStockView::SetBarRanges() {
    const Rect client = GridArea();
    const bool rowsFit = (static_cast<int>(m_Rows.size()) + 1) * m_nRowHeight < client.Height();
    m_VBar = BarInfo{0, rowsFit ? 9 : 109, 10, 0};
    const bool columnsFit = client.Width() > m_nTotalWidth;
    m_HBar = BarInfo{0, columnsFit ? 9 : 109, 10, 0};
    SyncBars();
}

// m_nTop is a pixel offset whose resting value is the title height, not 0. With 100 rows of 20, a
// title of 25 and a grid height of 425, the content is 2025 and the range 1600, so the top runs
// from 25 to 1625.
void CMyStockView::OnVScroll(int code, int thumb) {
    const int previous = m_nTop;
    const int title = m_nTitleHeight;
    const int row = m_nRowHeight;
    const int height = GridArea().Height();
    // Only the SB_ENDSCROLL exit keeps this lifted top. The other codes compute from previous and
    // overwrite m_nTop below.
    if (m_nTop < title) m_nTop = title;
    const int content = ContentHeight();
    int result = previous;
    switch (code) {
    case SB_LINEUP: result = previous - row; break;
    case SB_LINEDOWN: result = previous + row; break;
    case SB_PAGEUP: result = previous - kPageRows * row; break;
    case SB_PAGEDOWN: result = previous + kPageRows * row; break;
    case SB_TOP: result = title; break;
    case SB_BOTTOM: result = content - height + row; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The thumb is a percentage: content 2025, height 425, a shown horizontal bar and thumb 50
        // give 1610 * 50 / 100 + 25 = 830. If the rows fit, the difference may be negative and
        // wrap as unsigned; the range <= 0 branch below then discards the result.
        const uint32_t range = static_cast<uint32_t>(content - height + (m_bShowHScroll ? 10 : 0));
        result = static_cast<int>(range * static_cast<uint32_t>(thumb) / 100u) + title;
        break;
    }
    // A thumb drag skips registration at each step, so its end is where the rows now on screen are
    // subscribed.
    case SB_ENDSCROLL: ReregisterVisibleRows(); return;
    default: break;
    }
    m_nTop = std::max(0, result);
    const int range = content - height;
    // The percentage comes from the top before it is limited, so it can exceed 100. A page down
    // from 1600 asks for 1800 and gives 110, which the clamp below cuts to 100 while the top
    // becomes 1625.
    const int percent = range > 0 ? std::max(0, (m_nTop - title) * 100 / range) : 0;
    // NOTE: rows that all fit leave nothing to scroll; the list stays at its
    // first row instead of a top computed from a negative range.
    if (range <= 0)
        m_nTop = title;
    else if (m_nTop > range + title)
        m_nTop = LastTop(range);
    else if (m_nTop == 0)
        m_nTop = title;
    // Subtracting 9 turns the maximum into the highest position for a page of 10: 109 gives 100,
    // and 9 gives 0.
    m_VBar.position = std::clamp(percent, m_VBar.minimum, std::max(m_VBar.minimum, m_VBar.maximum - 9));
    SyncBars();
    // The title band does not move with the rows, so only the area below it is repainted.
    Rect rows = GridArea();
    rows.top += title;
    InvalidateRect(rows, true);
    if (code != SB_THUMBPOSITION && code != SB_THUMBTRACK) ReregisterVisibleRows();
}

void CMyStockView::PageUp() { OnVScroll(SB_PAGEUP, 0); }
void CMyStockView::PageDown() { OnVScroll(SB_PAGEDOWN, 0); }
void CMyStockView::LineUp() { OnVScroll(SB_LINEUP, 0); }
void CMyStockView::LineDown() { OnVScroll(SB_LINEDOWN, 0); }
void CMyStockView::ScrollToTop() { OnVScroll(SB_TOP, 0); }
void CMyStockView::ScrollToBottom() { OnVScroll(SB_BOTTOM, 0); }
void CMyStockView::ScrollColumnsLeft() { OnHScroll(SB_LINELEFT, 0); }
void CMyStockView::ScrollColumnsRight() { OnHScroll(SB_LINERIGHT, 0); }

// The top that shows the last row whole: the range rounded up to whole rows.
int CMyStockView::LastTop(int range) const {
    // With a row height of 20 and a title of 25, a range of 1605 rounds up to 81 rows, so the top
    // is 1620 + 25 = 1645. The row height must not be zero.
    return m_nRowHeight * (range / m_nRowHeight + (range % m_nRowHeight > 0 ? 1 : 0)) + m_nTitleHeight;
}

// The position may come from a time when the list or window had another size, so it is cut to the
// present last top, or to 0 when the rows fit.
LResult CMyStockView::OnRestoreScrollPos(LParam position) {
    const int range = ContentHeight() - GridArea().Height();
    m_nTop = std::clamp(static_cast<int>(position), 0, range > 0 ? LastTop(range) : 0);
    // NOTE: the bar holds a percentage, so the pixel top is turned into one
    // rather than stored as it stands; and the rows now shown are the ones
    // that must get the feed's updates.
    const int percent = range > 0 ? std::max(0, (m_nTop - m_nTitleHeight) * 100 / range) : 0;
    m_VBar.position = std::clamp(percent, m_VBar.minimum, std::max(m_VBar.minimum, m_VBar.maximum - 9));
    SyncBars();
    ReregisterVisibleRows();
    Invalidate(true);
    return 1;
}

// The registry is emptied first so that rows scrolled off screen do not stay in it, and the page's
// codes are collected last, once the new rows are in.
void CMyStockView::ReregisterVisibleRows() {
    const int first = FirstVisibleRow();
    m_RegisteredCodes.RemoveAll();
    // The extra row covers one that is only partly visible at the bottom: a height of 425 at 20
    // per row gives 21 + 1 rows.
    RegisterVisibleRows(first, first + GridArea().Height() / m_nRowHeight + 1);
    if (TheQuoteListServices().collectActivePageCodes) TheQuoteListServices().collectActivePageCodes();
}

// Left and right steps move the bar by its page of 10, that is ten percent, not by one column. The
// rows on screen stay the same, so nothing is registered again.
void CMyStockView::OnHScroll(int code, int thumb) {
    int position = m_HBar.position;
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT: position -= m_HBar.page; break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: position += m_HBar.page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumb; break;
    default: break;
    }
    // The highest position is 109 - 0 - 10 + 1 = 100 when columns overflow and 0 when they fit.
    const int highest = std::max(m_HBar.minimum, m_HBar.maximum - m_HBar.minimum - m_HBar.page + 1);
    m_HBar.position = std::clamp(position, m_HBar.minimum, highest);
    SyncBars();
    // Must follow the clamp, because the hidden columns are worked out from m_HBar.position.
    RecalcColumnScroll();
    Invalidate(true);
}

// Turns the bar's percentage into a number of hidden columns and a pixel offset. With 20 columns
// of 100 and a width of 850, lastFitting is 7 and 12 columns can be hidden; position 50 hides 6,
// an offset of 600.
void CMyStockView::RecalcColumnScroll() {
    const int count = static_cast<int>(m_Titles.size());
    const int width = GridArea().Width();
    int lastFitting = 0;
    for (int i = 0, sum = 0; i < count; ++i) {
        sum += m_nWidths[static_cast<size_t>(i)];
        if (sum <= width) lastFitting = i;
    }
    // The floor of 0 also covers a grid without titles, where the count in brackets is -1.
    m_nColumnScroll = std::max(0, (count - lastFitting - 1) * m_HBar.position / 100);
    int offset = 0;
    // The sum starts at index 3, so the first three columns never count as hidden.
    for (int i = 3; i < std::min(count, 3 + m_nColumnScroll); ++i) offset += m_nWidths[static_cast<size_t>(i)];
    const int total = grid::TotalWidth(m_nWidths, count);
    // Stops the last column at the right edge. In the example above, position 100 gives 1200,
    // which is past the total of 2000 once 850 is added, so the offset becomes 1150.
    if (offset + width > total) offset = std::max(0, total - width);
    m_nHorizontalOffset = offset;
}

// The flag is written to the node as well, so the page's node and the view agree.
void CMyStockView::ToggleTitleRow() {
    m_bShowTitle = m_bShowTitle ? 0 : 1;
    if (m_pNode) m_pNode->m_bFlag1 = m_bShowTitle;
    UpdateMetrics();
    Invalidate(true);
}

void CMyStockView::ToggleHScrollBar() {
    m_bShowHScroll = m_bShowHScroll ? 0 : 1;
    if (m_pNode) m_pNode->m_bShowHScroll = m_bShowHScroll;
    // PlaceBars reads the flag just changed and moves both bars, since hiding the horizontal one
    // also lengthens the vertical one.
    PlaceBars();
    Invalidate(true);
}

void CMyStockView::ToggleVScrollBar() {
    m_bShowVScroll = m_bShowVScroll ? 0 : 1;
    if (m_pNode) m_pNode->m_bShowVScroll = m_bShowVScroll;
    PlaceBars();
    Invalidate(true);
}

void CMyStockView::CycleQuoteFont() {
    if (!m_pNode) return;
    // Stays in force for -26 and for any height not in the table, so an unusual font joins the
    // cycle at -46.
    int next = kLargestFont;
    for (const auto& step : kFontSteps)
        if (m_pNode->m_lfFont.height == step[0]) next = step[1];
    m_pNode->m_lfFont.height = next;
    // The font has to be rebuilt before FitColumnWidths, which measures text with m_QuoteFont.
    MakeFonts();
    UpdateMetrics();
    FitColumnWidths();
    Invalidate(true);
}

// Sets each column to a base width taken from the quote font, times a factor for titles with long
// contents. Widths set earlier, in the grid and in its node, are overwritten.
void CMyStockView::FitColumnWidths() {
    struct Factor {
        const char* title;
        double factor;
    };
    // Titles are matched exactly, including the double spaces inside two of them; a title that
    // differs keeps factor 1.
    static constexpr Factor kFactors[] = {{"最新价", 1.5}, {"金额/持仓", 1.5}, {"总金额/总持仓", 1.5},
                                          {"买  入 来源", 2}, {"卖  出 来源", 2}, {"货币名称", 1.2}};
    // The one-pixel bitmap exists only to provide a device context for measuring.
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(m_QuoteFont);
    const int measured = dc.GetTextExtent("商品名称 ").width;
    // The base never falls below 100: a measured 90 gives 100, and 120 gives 124, which a factor
    // of 1.5 widens to 186.
    const int base = measured < 96 ? 100 : measured + 4;
    for (size_t i = 0; i < m_TitleFormats.size() && i < kMaxColumns; ++i) {
        double factor = 1;
        for (const Factor& entry : kFactors)
            if (m_TitleFormats[i]->m_strTitle == entry.title) factor = entry.factor;
        m_nWidths[i] = static_cast<int>(base * factor);
        if (m_pNode) m_pNode->m_nTitleWidth[i] = m_nWidths[i];
    }
    m_nTotalWidth = grid::TotalWidth(m_nWidths, m_nColumnCount);
}

Menu CMyStockView::TitleMenu() {
    return Menu({MenuItem::Popup("基本行情", {MenuItem::Command(kChangeColumnTitle, "基本行情数据")}),
                 MenuItem::Command(kInsertColumn, "插入栏目"), MenuItem::Command(kDeleteColumn, "删除栏目"),
                 MenuItem::Separator(), MenuItem::Command(kToggleTitleRow, "隐藏抬头")});
}

void CMyStockView::OnRButtonDown(uint32_t flags, Point point) {
    ActivatePagePane();
    if (point.y >= 0 && point.y < m_nTitleHeight) {
        // Stored before the menu opens because OnChangeColumnTitle reads it when the chosen
        // command arrives; a negative column opens no dialog there.
        m_nClickedColumn = ColumnAtPoint(point);
        TrackPopupMenu(TitleMenu(), ClientToScreen(point), *this);
        return;
    }
    if (m_RightClick) {
        m_RightClick(point);
        return;
    }
    Window::OnRButtonDown(flags, point);
}

// Works on the highlighted row, not m_nSelectedRow. An index outside the rows or a blank code does
// nothing.
void CMyStockView::OnQuickAlert() {
    if (m_nHighlightRow < 0 || m_nHighlightRow >= std::ssize(m_Rows)) return;
    const std::string code(TrimRight(m_Rows[static_cast<size_t>(m_nHighlightRow)]->m_szCode));
    if (!code.empty() && TheQuoteListServices().quickAlert) TheQuoteListServices().quickAlert(code);
}

// Zoom state and splitting are read from the root, since they concern the whole page rather than
// this pane.
bool CMyStockView::CanZoomPane() const {
    if (!m_pNode) return false;
    const CChartNode* root = m_pNode->Root();
    return root->m_nZoom == 0 && root->IsSplit();
}

void CMyStockView::OnZoomPane() {
    PaceLog(ClassName(), "放大窗口");
    if (!CanZoomPane()) return;
    const QuoteListServices& services = TheQuoteListServices();
    // NOTE: the page is built anew and this grid goes with its old frame.
    if (services.zoomPane) services.zoomPane(*m_pNode, true);
}

void CMyStockView::OnRestorePane() {
    PaceLog(ClassName(), "缩小窗口");
    if (!m_pNode) return;
    const QuoteListServices& services = TheQuoteListServices();
    // Restoring rebuilds the page as zooming does, so this call has to stay the last use of the
    // grid here.
    if (services.zoomPane) services.zoomPane(*m_pNode, false);
}

// NOTE: a page node is split into both halves or not at all, so "a first
// child or a second" is the split test.
void CMyStockView::ToggleMaximize() {
    // The zoom is tested before the split because a zoomed page is built with one pane only. An
    // unzoomed page with a single pane is left alone.
    if (!m_pNode) return;
    const CChartNode* root = m_pNode->Root();
    if (root->m_nZoom != 0)
        OnRestorePane();
    else if (root->IsSplit())
        OnZoomPane();
}

std::span<const CMyStockView::GridCommand> CMyStockView::GridCommands() {
    // OnCommand and HandledCommands both read this table, so a new row is carried out and reported
    // together. It is static because the returned span points into it.
    static constexpr GridCommand kCommands[] = {
        {kChangeColumnTitle, [](CMyStockView& grid) { grid.OnChangeColumnTitle(); }},
        {kTitleSettings, [](CMyStockView& grid) { grid.OnTitleSettings(); }},
        {kAddRemoveCodes, [](CMyStockView& grid) { grid.OnAddRemoveCodes(); }},
        {kReturnToCodes, [](CMyStockView& grid) { grid.OnAddRemoveCodes(); }},
        {kInsertColumn, [](CMyStockView& grid) { grid.OnInsertColumn(); }},
        {kDeleteColumn, [](CMyStockView& grid) { grid.OnDeleteColumn(); }},
        {kDeleteCode, [](CMyStockView& grid) { grid.DeleteSelectedCode(); }},
        {kAddToCustom, [](CMyStockView& grid) { grid.OnAddToCustom(); }},
        {kQuickAlert, [](CMyStockView& grid) { grid.OnQuickAlert(); }},
        {kToggleTitleRow, [](CMyStockView& grid) { grid.ToggleTitleRow(); }},
        {kCycleQuoteFont, [](CMyStockView& grid) { grid.CycleQuoteFont(); }},
        {kShowHScrollBar, [](CMyStockView& grid) { grid.ToggleHScrollBar(); }},
        {kShowVScrollBar, [](CMyStockView& grid) { grid.ToggleVScrollBar(); }},
        {kZoomPane, [](CMyStockView& grid) { grid.OnZoomPane(); }},
        {kRestorePane, [](CMyStockView& grid) { grid.OnRestorePane(); }},
        {kKeyF10, [](CMyStockView& grid) { RunShortcutAction(grid.ShortcutSet(), ShortcutAction::F10, grid); }},
        {kLargerFont, [](CMyStockView& grid) { PaceLog(grid.ClassName(), "放大字体"); }},
        {kSmallerFont, [](CMyStockView& grid) { PaceLog(grid.ClassName(), "缩小字体"); }},
        {ID_FILE_PRINT, [](CMyStockView& grid) { grid.OnPrintCommand(); }},
        {ID_FILE_PRINT_PREVIEW, [](CMyStockView& grid) { grid.OnFilePrintPreview(); }},
    };
    return kCommands;
}

platform::ui::CommandSpans CMyStockView::HandledCommands() {
    platform::ui::CommandSpans spans;
    AddScreenCommandSpans(spans);
    platform::ui::AddCommandRows(spans, GridCommands(), [](const GridCommand& row) { return row.id; });
    return spans;
}

// Screen commands are tried first, then the table, then the base class. While the pages cycle
// automatically, a screen command is swallowed rather than passed on.
bool CMyStockView::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (IsScreenCommand(id)) {
        if (!AutoCycling()) OnScreenCommand(id);
        return true;
    }
    for (const GridCommand& command : GridCommands())
        if (command.id == id) {
            // A zoom or restore command can destroy this grid, so no member may be read after the
            // call.
            command.run(*this);
            return true;
        }
    return Window::OnCommand(id, notifyCode);
}

bool CMyStockView::OnUpdateCommand(CommandState& state) {
    switch (state.id) {
    // The text names what the next click will do, not the present state.
    case kToggleTitleRow: state.SetText(m_bShowTitle ? "隐藏抬头" : "显示抬头"); return true;
    case kShowHScrollBar: state.SetCheck(m_bShowHScroll != 0); return true;
    case kShowVScrollBar: state.SetCheck(m_bShowVScroll != 0); return true;
    case kLargerFont:
    case kSmallerFont: state.Enable(!AutoCycling()); return true;
    // Only a missing highlight greys the command; OnQuickAlert checks the upper bound itself.
    case kQuickAlert: state.Enable(m_nHighlightRow >= 0); return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW: state.Enable(true); return true;
    case kZoomPane: state.Enable(CanZoomPane()); return true;
    case kTitleSettings: state.Enable(!m_Titles.empty()); return true;
    case kAddRemoveCodes:
    case kReturnToCodes: {
        const QuoteListServices& services = TheQuoteListServices();
        // The code list of a default template cannot be edited. Without the service the page
        // counts as an ordinary one.
        state.Enable(!(services.isDefaultTemplate && services.isDefaultTemplate()));
        return true;
    }
    default: return Window::OnUpdateCommand(state);
    }
}

bool CMyStockView::PreTranslateMessage(const Message& message) {
    if (message.number == WM_KEYDOWN && AutoCycling()) return false;
    // The font keys and the list's punctuation never go to the wizard.
    constexpr std::string_view kKept = "+-=[]'*,./;\\`";
    const ChartServices& services = TheChartServices();
    if (message.number == WM_CHAR && StartsKeyboardWizard(static_cast<uint32_t>(message.wParam), kKept) &&
        services.openKeyboardWizard) {
        // Returning true consumes the character, so it goes to the wizard alone. Without a wizard
        // service it takes the base class's path.
        services.openKeyboardWizard(static_cast<char>(message.wParam));
        return true;
    }
    return Window::PreTranslateMessage(message);
}

void CMyStockView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    const int set = ShortcutSet();
    const std::optional<ShortcutAction> action = QuoteListKeyOf(key, set);
    if (!action) return Window::OnKeyDown(key, repeatCount, flags);
    if (key == VK_RETURN && set == 3) {
        // Going through OnCommand keeps its check for automatic cycling, so Enter opens nothing
        // while the pages turn.
        OnCommand(kTimeScreen, 0);
        return;
    }
    const QuoteListServices& services = TheQuoteListServices();
    // Delete is swallowed on a default template, so neither the row action nor the base class sees
    // it.
    if (*action == ShortcutAction::Delete && services.isDefaultTemplate && services.isDefaultTemplate()) return;
    // NOTE: a listed key is the list's whatever the action passes on.
    if (*action != ShortcutAction::None) RunShortcutAction(set, *action, *this);
}

void CMyStockView::OnLButtonDblClk(uint32_t, Point point) {
    if (AutoCycling()) return;
    // The title's bottom edge counts as title here, and a double click there only repaints.
    if (point.y <= m_nTitleHeight) {
        Invalidate(true);
        return;
    }
    const int row = RowAtPoint(point);
    m_nSelectedRow = row;
    OpenSelectedScreen(row);
}

void CMyStockView::OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    if (key != VK_DELETE) {
        Window::OnKeyUp(key, repeatCount, flags);
        return;
    }
    // Collects the page's codes when Delete is released, once per new deletion mark. With m_tMark
    // at 100 and m_tLastDeletion at 105, 105 > 102 collects; another release without a deletion
    // compares 105 with 107 and does nothing.
    const int64_t previous = m_tMark;
    m_tMark = m_tLastDeletion;
    if (m_tLastDeletion > previous + 2 && TheQuoteListServices().collectActivePageCodes)
        TheQuoteListServices().collectActivePageCodes();
}

bool CMyStockView::OnMouseWheel(uint32_t, int delta, Point) {
    // One wheel message moves one row whatever the size of delta. Rolling up at the first row
    // takes a top of 25 to 5, and the SB_ENDSCROLL that follows lifts it back to 25.
    OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    OnVScroll(SB_ENDSCROLL, 0);
    return true;
}
