/*
 * Collects the ticks of one code in arrival order and paints them as a scrolling list with time,
 * flag, price and volume. AddTick appends a row and asks for a repaint; the layout is settled in
 * OnPaint, which measures the row height, derives the list height, lets PlaceScroll fix the bar
 * and the offset, and then draws the rows. Scroll messages change the same offset through
 * ScrollTo, which keeps it within the list.
 */
#include "hkscreen/SubKelmView3.h"

#include <algorithm>
#include <cstring>

#include "chart/ViewServices.h"
#include "feed/ConverterServices.h"
#include "hkscreen/HKNumberTexts.h"
#include "hkscreen/KelmLayout.h"
#include "hkscreen/KelmLook.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kRowFormat = DT_LEFT | DT_BOTTOM | DT_SINGLELINE;

}  // namespace

std::string TickVolumeText(int32_t volume) { return HKUnitText(volume, {.kiloDigits = 5, .wholeQuotient = true}); }

void CSubKelmView3::SetTreeNode(CTree* node) {
    if (!node || !node->DrawViewInfo()) return;
    m_strCode = node->DrawViewInfo()->m_strCode.substr(0, 6);
    const int index = ConverGetCodeIndex(m_strCode.c_str());
    const tagALL_CODE_INFO* info = index < 0 ? nullptr : GetCodeInfoAt(index);
    if (!info || !info->m_pStock) return;
    // The row count is reset with the list, otherwise PlaceScroll would not see the new code's
    // rows as new until they outnumbered the old ones. The list height goes to 0 before ScrollTo,
    // which clamps against it.
    m_Ticks.clear();
    m_nRowsAtLastScroll = 0;
    m_nListHeight = 0;
    ScrollTo(0);
}

// Ticks without a positive volume are dropped. The row starts zeroed and at most size - 1
// characters of the time are copied, so it stays terminated, as the strcmp in DrawRow requires; a
// null time leaves it empty.
void CSubKelmView3::AddTick(const char* time, char flag, float price, int32_t volume) {
    if (volume <= 0) return;
    HK_TICK_ROW row{};
    if (time) std::memcpy(row.time, time, strnlen(time, sizeof row.time - 1));
    row.flag = flag;
    row.price = price;
    row.volume = volume;
    m_Ticks.push_back(row);
    UpdateWindow();
    Invalidate(true);
}

void CSubKelmView3::AdjustFonts(int width) {
    if (width <= 0) return;
    KelmLookOf(*this).m_KelmFont[kelm_font::kTick].height = width <= 220 ? 12 : 14;
}

int CSubKelmView3::OnCreate() {
    const int result = CKelmPane::OnCreate();
    // A base result of -1 means the window was not created, so no child bar is made for it.
    if (result == -1) return result;
    m_BarSkin = LoadNumberedBitmap(kelm_layout::kScrollBarSkin);
    m_wndBar.CreateBar(this, this, true, kScrollBarId);
    m_wndBar.SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    return result;
}

void CSubKelmView3::OnSize(uint32_t type, int width, int height) {
    CKelmPane::OnSize(type, width, height);
    // The size message can arrive before OnCreate has made the bar, hence the check.
    if (m_wndBar.Exists()) m_wndBar.Move(Rect{width - kScrollBarWidth, 0, width, height});
    AdjustFonts(width);
}

void CSubKelmView3::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
}

void CSubKelmView3::ScrollTo(int position) {
    const int height = ClientRect().Height();
    // The inner max keeps the upper bound from going below 0 when the list is shorter than the
    // pane, as std::clamp needs ordered bounds. A list of 700 in a pane of 400 allows 0 to 300.
    m_nScrollY = std::clamp(position, 0, std::max(0, m_nListHeight - height));
    if (m_wndBar.Exists()) m_wndBar.SetScrollPos(m_nScrollY);
}

void CSubKelmView3::OnVScroll(int code, int position) {
    // The line step is one row, but at least 1. A negative result means that nothing is to move.
    const int to = kelm_layout::ScrolledTo(code, position, m_nScrollY, std::max(1, m_nRowHeight),
                                           ClientRect().Height(), m_nListHeight);
    if (to < 0) return;
    ScrollTo(to);
    // No erase is needed, since OnPaint fills the whole client area itself.
    Invalidate(false);
}

LResult CSubKelmView3::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_VSCROLL) return CKelmPane::OnMessage(number, wParam, lParam);
    OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
    return 0;
}

// Needs the list height that OnPaint has just computed. Show or Hide is called only when the need
// for the bar changes, not at every paint.
void CSubKelmView3::PlaceScroll(int height) {
    const bool needed = height < m_nListHeight;
    if (needed != m_bBarShown && m_wndBar.Exists()) m_wndBar.Show(needed ? ShowCommand::Show : ShowCommand::Hide);
    m_bBarShown = needed;
    if (!needed) {
        ScrollTo(0);
        return;
    }
    if (m_wndBar.Exists()) m_wndBar.SetScrollInfo(0, m_nListHeight - 1, height, m_nScrollY);
    // Jumps to the end only if rows came in since the last jump, so a user who has scrolled back
    // keeps the position until the next tick. ScrollTo cuts the list height down to the last valid
    // offset.
    if (m_Ticks.size() > m_nRowsAtLastScroll) {
        ScrollTo(m_nListHeight);
        m_nRowsAtLastScroll = m_Ticks.size();
    }
}

// Measures with the font selected in dc, so the tick font must be set first. If "00:00" is 30
// wide, "M" 8 and "1000.000" 48, the time ends at 31, the flag at 45 and the price at 95, and the
// volume starts at 113. The bar's width is left free even while it is hidden, so the columns do
// not shift when it appears.
CSubKelmView3::Columns CSubKelmView3::ColumnsOf(DeviceContext& dc, int width) const {
    Columns columns{};
    columns.timeRight = dc.GetTextExtent("00:00").width + 1;
    columns.flagRight = columns.timeRight + 6 + dc.GetTextExtent("M").width;
    columns.priceRight = columns.flagRight + dc.GetTextExtent("1000.000").width + 2;
    columns.volumeLeft = columns.priceRight + 18;
    columns.volumeRight = width - kScrollBarWidth;
    return columns;
}

void CSubKelmView3::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width();
    const int height = client.Height();
    if (width <= 0 || height <= 0) return;
    const CPageColors& look = KelmLookOf(*this);
    dc.SetBkMode(TRANSPARENT);
    AdjustFonts(width);
    dc.FillSolidRect(client, KelmColour(kelm_palette::kValue));
    dc.SelectFont(look.m_KelmFont[kelm_font::kTick]);
    m_nRowHeight = dc.GetTextExtent("M").height;
    m_nListHeight = m_nRowHeight * static_cast<int>(m_Ticks.size());
    PlaceScroll(height);
    const Columns columns = ColumnsOf(dc, width);
    for (size_t row = 0; row < m_Ticks.size(); ++row) DrawRow(dc, columns, row, width);
}

void CSubKelmView3::DrawRow(DeviceContext& dc, const Columns& columns, size_t row, int width) const {
    const CPageColors& look = KelmLookOf(*this);
    const HK_TICK_ROW& tick = m_Ticks[row];
    const HK_TICK_ROW* before = row == 0 ? nullptr : &m_Ticks[row - 1];
    // With rows 14 high and an offset of 100, row 10 starts at 40, while row 2 ends at -58 and is
    // skipped below.
    const int top = static_cast<int>(row) * m_nRowHeight - m_nScrollY;
    const int bottom = top + m_nRowHeight;
    if (bottom < 0 || top > ClientRect().Height()) return;
    // NOTE: the time and the flag take the value text's colour: the title
    // text's is the ground's own in the dark schemes.
    dc.SetTextColor(KelmColour(kelm_palette::kValueText));
    // A run of ticks with the same time shows it once, on its first row, and a dotted line
    // separates it from the run before.
    if (!before || std::strcmp(before->time, tick.time) != 0) {
        dc.DrawText(tick.time, Rect{0, top, columns.timeRight, bottom}, kRowFormat);
        if (before) {
            dc.SelectPen(Pen{PS_DOT, 1, KelmColour(kelm_palette::kGrid)});
            dc.MoveTo(0, top);
            dc.LineTo(width, top);
        }
    }
    const char flag[2] = {tick.flag, 0};
    dc.DrawText(flag, Rect{columns.timeRight + 2, top, columns.flagRight, bottom}, kRowFormat);
    // NOTE: three decimals, trimmed as every HK number text is.
    const std::string price = HKFixedText(tick.price, 3);
    // Price and volume are each coloured against the preceding tick; the first row has none and
    // takes the unchanged colour.
    dc.SetTextColor(before ? MoveColour(look, before->price, tick.price) : look.m_KelmColor[kelm_text::kUnchanged]);
    dc.DrawText(price, Rect{columns.flagRight, top, columns.priceRight, bottom}, kRowFormat);
    dc.SetTextColor(before ? MoveColour(look, before->volume, tick.volume) : look.m_KelmColor[kelm_text::kUnchanged]);
    dc.DrawText(TickVolumeText(tick.volume), Rect{columns.volumeLeft, top, columns.volumeRight, bottom}, kRowFormat);
}
