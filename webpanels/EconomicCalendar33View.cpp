// The calendar view of the data service: its buttons, bar, header, list,
// value chart and pointer.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"
#include "webpanels/DlgEconomicTime.h"
#include "webpanels/EconomicCalendar33.h"

using namespace platform::ui;

namespace {

constexpr int kHeaderHeight = 35;
constexpr int kTitleBandTop = 36;
constexpr int kCellWidth = 120;
constexpr int kChartLeft = 171;
// The 49 pixels between the chart's edge and the plot hold the value labels.
constexpr int kPlotLeft = kChartLeft + 49;
constexpr int kPlotRightGap = 23;
constexpr uint32_t kCloseBitmap = 1013;
constexpr uint32_t kBarSkin = 616;

constexpr ColorRef kTitleBandColor = Rgb(175, 175, 175);
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kEvenRow = Rgb(45, 45, 45);
constexpr ColorRef kOddRow = Rgb(16, 22, 40);
constexpr ColorRef kChartColor = Rgb(89, 90, 93);
constexpr ColorRef kChartTitleColor = Rgb(255, 204, 0);
constexpr ColorRef kCyan = Rgb(0, 255, 255);
constexpr ColorRef kGridColor = Rgb(153, 153, 153);
constexpr ColorRef kLastGridColor = Rgb(51, 0, 0);
constexpr ColorRef kHoverFill = Rgb(255, 255, 204);
constexpr ColorRef kHoverText = Rgb(255, 0, 0);
// DrawText centres vertically only for single-line text, so DT_SINGLELINE has to stay with
// DT_VCENTER.
constexpr uint32_t kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Returns at most the six shown columns of a row made by BuildRowText; the column code behind them
// is left out. A field counts only when a comma ends it. The comma byte lies below the range of
// GBK trail bytes, so the search never splits a character.
std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < 6) {
        const size_t comma = row.find(',', at);
        if (comma == std::string::npos) break;
        fields.push_back(row.substr(at, comma - at));
        at = comma + 1;
    }
    return fields;
}

std::string ThirdField(const std::string& row) {
    const std::vector<std::string> fields = Fields(row);
    return fields.size() > 2 ? fields[2] : std::string();
}

// Rounds up for positive values: 19 / 19 gives 1 and 20 / 19 gives 2. Zero and negative values go
// through plain division, which cuts towards zero.
int CeilDiv(int value, int divisor) { return value <= 0 ? value / divisor : (value + divisor - 1) / divisor; }

}  // namespace

int CEconomicCalendar33::OnCreate() {
    if (Window::OnCreate() == -1) return -1;
    // NOTE: the bars are the view's own children over its right edge; they
    // tell the view their steps.
    m_hBarSkin = LoadNumberedBitmap(kBarSkin);
    m_wndHorzBar.CreateBar(this, this, false, kHorzBarId);
    m_wndVertBar.CreateBar(this, this, true, kVertBarId);
    // The bars get a null picture when the skin did not load.
    for (CMyScrollBar1* bar : {&m_wndHorzBar, &m_wndVertBar}) bar->SetBitmap(m_hBarSkin ? &*m_hBarSkin : nullptr);
    CreateButtons();
    return 0;
}

void CEconomicCalendar33::CreateButtons() {
    for (int i = 0; i < kCountries; ++i) {
        auto button = std::make_unique<CBitmapButton>();
        // Buttons are 40 pixels wide and 55 apart, so button 0 spans 242 to 282 and button 8 spans
        // 682 to 722. The command numbers run on from kFirstCountryCommand, which lets OnCommand
        // get the country back by subtraction. A button that cannot be created leaves its slot
        // null, and SelectCountryButton skips it.
        if (!button->Create(this, Rect{242 + 55 * i, 1, 282 + 55 * i, 34}, WS_CHILD | WS_VISIBLE,
                            kFirstCountryCommand + static_cast<uint32_t>(i)))
            continue;
        button->SetText("testradio");
        button->LoadBitmaps(980 + 2 * i, 979 + 2 * i, 980 + 2 * i);
        button->Show(ShowCommand::Show);
        m_pCountryButton[static_cast<size_t>(i)] = std::move(button);
    }
    auto close = std::make_unique<CBitmapButton>();
    // Created without WS_VISIBLE at the chart's upper left corner; OpenHistory shows it and
    // OnCloseHistory hides it.
    if (close->Create(this, Rect{171, 62, 191, 82}, WS_CHILD, kCloseHistoryCommand)) {
        close->SetText("close");
        close->LoadBitmaps(kCloseBitmap, kCloseBitmap, kCloseBitmap);
        close->Show(ShowCommand::Hide);
        m_pCloseButton = std::move(close);
    }
}

void CEconomicCalendar33::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    const Rect area{0, kListTop, width, height};
    if (m_wndVertBar.Exists()) {
        // The vertical bar takes the last 10 pixels of the width below the title band. The list
        // rectangle and the list bitmap are narrowed by the same kBarWidth.
        if (area.Height() > kBarWidth && m_bShowVertBar) {
            m_wndVertBar.Move(Rect{area.right - kBarWidth, area.top, area.right, area.bottom});
            m_wndVertBar.Show(ShowCommand::Show);
        } else {
            m_wndVertBar.Show(ShowCommand::Hide);
        }
    }
    if (m_wndHorzBar.Exists() && !(area.Width() > kBarWidth && m_bShowHorzBar)) m_wndHorzBar.Show(ShowCommand::Hide);
}

// m_nCountry starts at -1, so the first choice of country 0 passes the same-country test in
// OnReturn.
void CEconomicCalendar33::InitView() { OnReturn(0); }

bool CEconomicCalendar33::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id >= kFirstCountryCommand && id < kFirstCountryCommand + kCountries) {
        OnReturn(static_cast<int>(id - kFirstCountryCommand));
        return true;
    }
    if (id == kCloseHistoryCommand) {
        OnCloseHistory();
        return true;
    }
    return Window::OnCommand(id, notifyCode);
}

LResult CEconomicCalendar33::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_VSCROLL) {
        // The low word of wParam is the scroll code and the high word the thumb position, which
        // OnVScroll uses for the two thumb codes.
        OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    return Window::OnMessage(number, wParam, lParam);
}

// Asking for the erase as well matters: OnEraseBackground draws the header, sets m_rcList and
// calls SetBarRange, so the bar follows a changed number of rows. UpdateWindow has the painting
// done now and not with a later message.
void CEconomicCalendar33::RedrawNow() {
    Invalidate(true);
    UpdateWindow();
}

// Choosing the current country again does nothing unless ChooseDate has set m_bForceReload. The
// list goes back to its top before the request, and when that fails the rows already held stay.
void CEconomicCalendar33::OnReturn(int k) {
    if (k < 0 || k >= kCountries || (k == m_nCountry && !m_bForceReload)) return;
    m_nCountry = k;
    m_nFirstRow = 0;
    SelectCountryButton(k);
    const std::string reply = RequestCalendar(k);
    if (!reply.empty()) ParseCalendar(reply);
    RedrawNow();
}

void CEconomicCalendar33::SelectCountryButton(int k) {
    // The chart belongs to a row of the list about to be replaced, so it is closed before the new
    // rows arrive.
    if (m_nSelRow != -1) OnCloseHistory();
    for (int i = 0; i < kCountries; ++i) {
        CBitmapButton* button = m_pCountryButton[static_cast<size_t>(i)].get();
        if (!button) continue;
        // Picture numbers go in pairs, the odd one for the chosen state: button 2 uses 983 when
        // chosen and 984 otherwise. The middle argument gets the opposite picture.
        const uint32_t chosen = 979 + 2 * i;
        const uint32_t normal = 980 + 2 * i;
        if (i == k)
            button->LoadBitmaps(chosen, normal, chosen);
        else
            button->LoadBitmaps(normal, chosen, normal);
        button->Invalidate();
    }
    SetBarRange();
    m_wndVertBar.SetScrollPos(0);
}

// With a page of 10, a maximum of 109 lets the thumb run from 0 to 109 - 10 + 1 = 100, the
// percentage scale OnVScroll works in. When all rows fit, a maximum of 9 leaves it only position
// 0. `fitting` counts whole rows, so a list 400 pixels high fits 21.
void CEconomicCalendar33::SetBarRange() {
    if (!m_wndVertBar.Exists()) return;
    const int fitting = m_rcList.Height() / kRowHeight;
    const int rows = static_cast<int>(m_arRowText.size());
    m_wndVertBar.SetScrollInfo(0, fitting < rows ? 109 : 9, 10, m_wndVertBar.GetScrollInfo().position);
}

// The selection is dropped before the redraw, because OnPaint draws the chart as long as m_nSelRow
// is not -1. With no chart open the call returns without a repaint.
void CEconomicCalendar33::OnCloseHistory() {
    if (m_nSelRow == -1) return;
    m_nSelRow = -1;
    m_arHistory.clear();
    if (m_pCloseButton) m_pCloseButton->Show(ShowCommand::Hide);
    RedrawNow();
}

bool CEconomicCalendar33::OnEraseBackground(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width();
    dc.FillSolidRect(Rect{0, 0, width, kHeaderHeight}, Rgb(0, 0, 0));
    dc.FillSolidRect(Rect{0, kListTop, width - kBarWidth, client.bottom}, Rgb(0, 0, 0));
    dc.FillSolidRect(Rect{0, kTitleBandTop, width, kListTop}, kTitleBandColor);
    // Clicks, scrolling and the bar's range all work from this rectangle, so it is set before the
    // early return for a missing title picture.
    m_rcList = Rect{0, kListTop, width - kBarWidth, client.bottom};
    dc.SelectPen(Pen{PS_SOLID, 2, kServiceLineColor});
    dc.MoveTo(0, kHeaderHeight);
    dc.LineTo(width, kHeaderHeight);
    // Without its title picture the header shows no date and no titles.
    const Bitmap* title = m_Title.Get();
    if (!title) return true;
    dc.StretchBlt(Rect::FromSize(28, 2, title->Width(), 31), *title, Rect{0, 0, title->Width(), title->Height()},
                  SRCCOPY);
    // m_strDate is public and can be set too short for the cuts below, since substr throws when
    // its start lies past the end. The construction date then takes its place.
    if (m_strDate.size() < 8) m_strDate = m_strToday;
    const std::string date = m_strDate.substr(0, 4) + "年" + m_strDate.substr(4, 2) + "月" + m_strDate.substr(6, 2) + "日";
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(m_fontDate);
    dc.SetTextColor(kWhite);
    const int dateLeft = 28 + title->Width() + 4;
    // The width is measured with the date font already selected, so the rectangle fits the drawn
    // text. OnLButtonDown opens the date picker for clicks inside it.
    m_rcDate = Rect{dateLeft, 0, dateLeft + dc.GetTextExtent(date).width, kHeaderHeight};
    dc.DrawText(date, m_rcDate, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectFont(m_fontTitle);
    dc.SetTextColor(Rgb(0, 0, 0));
    // Two columns of 120 pixels stand at the left and three at the right, and the content column
    // takes what is left: in a width of 900 it runs from 240 to 540. OnPaint places its cells by
    // the same sums, so both must change together.
    const struct {
        const char* text;
        int left, right;
        uint32_t format;
    } titles[] = {
        {"时间", 0, kCellWidth, kCentred},
        {"重要性", kCellWidth, 2 * kCellWidth, kCentred},
        {"指标内容", 2 * kCellWidth, width - 3 * kCellWidth, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
        {"前值", width - 3 * kCellWidth, width - 2 * kCellWidth, kCentred},
        {"预测值", width - 2 * kCellWidth, width - kCellWidth, kCentred},
        {"公布值", width - kCellWidth, width, kCentred},
    };
    for (const auto& t : titles) dc.DrawText(t.text, Rect{t.left, kTitleBandTop, t.right, kListTop}, t.format);
    // Needs the m_rcList set above, because the number of fitting rows comes from its height.
    SetBarRange();
    return true;
}

void CEconomicCalendar33::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width();
    const int listHeight = client.Height() - (kListTop - 1);
    if (width <= kBarWidth || listHeight <= 0) return;
    const int visible = CeilDiv(listHeight, kRowHeight);
    const int rows = static_cast<int>(m_arRowText.size());
    // The list and the chart are drawn into a bitmap and copied in one step, so half-drawn rows do
    // not show. It is at least as high as the visible area, which lets stripes fill a short list.
    Bitmap list(width - kBarWidth, std::max(m_nContentHeight, listHeight));
    {
        // The inner block ends this context before the bitmap becomes the source of the final
        // copy.
        DeviceContext off(list);
        off.SelectFont(m_fontList);
        off.SetTextColor(kWhite);
        off.SetBkMode(TRANSPARENT);
        // The loop runs one row past the end, so the strip left below the last whole row is
        // striped too. With 30 rows, a client height of 463 and the list scrolled to row 9, rows 9
        // to 30 give 22 stripes, or 418 pixels, for a list height of 401. Colours go by the row's
        // own number, so a row keeps its colour while scrolling.
        for (int r = m_nFirstRow; r <= std::max(visible, rows); ++r) {
            const int top = (r - m_nFirstRow) * kRowHeight;
            off.FillSolidRect(Rect{0, top, width - kBarWidth, top + kRowHeight}, r % 2 == 0 ? kEvenRow : kOddRow);
            if (r >= rows) continue;
            const std::vector<std::string> fields = Fields(m_arRowText[static_cast<size_t>(r)]);
            const auto cell = [&](int left, int right) { return Rect{left, top, right, top + kRowHeight}; };
            if (!fields.empty()) off.DrawText(fields[0], cell(0, kCellWidth), kCentred);
            // Only a single digit from 1 to 3 has a picture; with any other weight the cell stays
            // bare. Row 5 with weight 2 takes picture 3 + 1 = 4.
            if (fields.size() > 1 && fields[1].size() == 1 && fields[1][0] >= '1' && fields[1][0] <= '3') {
                CPanelPicture& star = m_Stars[static_cast<size_t>((r % 2) * 3 + (fields[1][0] - '1'))];
                if (const Bitmap* picture = star.Get())
                    off.BitBlt(kCellWidth + (kCellWidth - picture->Width()) / 2,
                               top + (kRowHeight - picture->Height()) / 2, picture->Width(), picture->Height(),
                               *picture, 0, 0, SRCCOPY);
            }
            if (fields.size() > 2)
                off.DrawText(fields[2], cell(2 * kCellWidth, width - 3 * kCellWidth), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            for (size_t f = 3; f < fields.size(); ++f) {
                // Fields 3, 4 and 5 start 360, 240 and 120 pixels from the right edge. Fields
                // returns at most six, so the factor never drops below 1.
                const int left = width - static_cast<int>(6 - f) * kCellWidth;
                off.DrawText(fields[f], cell(left, left + kCellWidth), kCentred);
            }
            if (r == m_nSelRow && fields.size() > 2) m_strHistoryTitle = fields[2];
        }
        // Drawn after the rows because the chart lies over them from kChartLeft rightwards.
        if (m_nSelRow != -1) PaintChart(off, width, listHeight);
    }
    dc.BitBlt(0, kListTop, width - kBarWidth, listHeight, list, 0, 0, SRCCOPY);
}

// Splits the height into seven bands of `m` pixels. Grid lines stand at m to 6m, the curve uses
// the 5m between them, and the last band holds the times. Coordinates are those of the list
// bitmap, not of the window.
void CEconomicCalendar33::PaintChart(DeviceContext& dc, int width, int listHeight) {
    const int m = listHeight / 7;
    dc.FillSolidRect(Rect{kChartLeft, 0, width, listHeight}, kChartColor);
    dc.SelectFont(m_fontList);
    dc.SetTextColor(kChartTitleColor);
    dc.TextOut(kPlotLeft, 6, m_strHistoryTitle);
    dc.SetTextColor(kCyan);
    dc.TextOut(width - 70, 6, "公布值");
    dc.SelectFont(m_fontChart);
    dc.SetTextColor(kWhite);
    const float range = m_fMaxValue - m_fMinValue;
    for (int k = 0; k <= 5; ++k) {
        const int y = (k + 1) * m;
        dc.SelectPen(Pen{PS_SOLID, 1, k == 5 ? kLastGridColor : kGridColor});
        dc.MoveTo(kPlotLeft, y);
        dc.LineTo(width - kPlotRightGap, y);
        // The first and last labels take the limits directly, so rounding cannot shift them. With
        // limits 11 and 5 the labels are 11.00, 9.80, 8.60, 7.40, 6.20 and 5.00.
        const double value = k == 0 ? m_fMaxValue : k == 5 ? m_fMinValue : m_fMaxValue - k * range / 5;
        char label[32];
        std::snprintf(label, sizeof label, "%.2f", value);
        dc.DrawText(label, Rect{kChartLeft, 7 + k * m, kPlotLeft, 7 + (k + 1) * m},
                    DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
    if (m_arHistory.empty()) return;
    // A width of 943 gives cells of (943 - 23 - 220) / 10 = 70 pixels, and point 0 is centred at
    // 220 + 35 = 255.
    const int cellWidth = (width - kPlotRightGap - kPlotLeft) / 10;
    const auto centre = [&](size_t i) {
        const int x = kPlotLeft + static_cast<int>(i) * cellWidth + cellWidth / 2;
        // NOTE: a range of no height puts every point on the middle line.
        const int y = range > 0 ? m + static_cast<int>((m_fMaxValue - m_arHistory[i].dValue) * 5 * m / range)
                                : m + 5 * m / 2;
        return Point{x, y};
    };
    for (size_t i = 0; i < m_arHistory.size(); ++i) {
        const Point p = centre(i);
        dc.SelectPen(Pen{PS_SOLID, 1, kCyan});
        dc.SelectBrush(Brush::Solid(static_cast<int>(i) == m_nHotPoint ? kCyan : kChartColor));
        const Rect dot{p.x - 3, p.y - 3, p.x + 3, p.y + 3};
        dc.Ellipse(dot);
        tagHistoryPoint& point = m_arHistory[i];
        // Stored in window coordinates, which start kListTop - 1 higher than the bitmap's, so
        // OnMouseMove can compare them with the pointer. PaintHover takes the offset off again.
        point.rcDot = {dot.left, dot.top + kListTop - 1, dot.right, dot.bottom + kListTop - 1};
        if (i + 1 < m_arHistory.size()) {
            const Point next = centre(i + 1);
            // The line ends at the centre of the next dot, which is drawn in the next round and
            // covers that end.
            dc.MoveTo(p.x + 2, p.y);
            dc.LineTo(next.x, next.y);
        }
        const int cellLeft = kPlotLeft + static_cast<int>(i) * cellWidth;
        dc.SetTextColor(kChartTitleColor);
        dc.DrawText(point.szTime, Rect{cellLeft, listHeight - m, cellLeft + cellWidth, listHeight}, kCentred);
    }
    // Comes last so that the box lies over dots and lines, and after the loop has stored the dot
    // rectangles it is placed by.
    PaintHover(dc, listHeight);
}

void CEconomicCalendar33::PaintHover(DeviceContext& dc, int listHeight) {
    // The hot index can outlast its points, since closing or reopening the chart clears
    // m_arHistory without resetting it.
    if (m_nHotPoint < 0 || m_nHotPoint >= static_cast<int>(m_arHistory.size())) return;
    const int m = listHeight / 7;
    const tagHistoryPoint& point = m_arHistory[static_cast<size_t>(m_nHotPoint)];
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f", point.szTime, point.dValue);
    const Size extent = dc.GetTextExtent(text);
    const Rect dot{point.rcDot.left, point.rcDot.top - (kListTop - 1), point.rcDot.right,
                   point.rcDot.bottom - (kListTop - 1)};
    // The box is 6 pixels wider than the text, and with m = 60 it is 6 + 2 * 33 = 72 pixels high,
    // centred on the dot.
    Rect box{dot.right + 1, dot.top - m / 2 - 3, dot.right + 1 + extent.width + 6, dot.bottom + m / 2 + 3};
    // The rightmost cell's box opens to the left of its dot.
    if (m_nHotPoint == 9) box = Rect{dot.left - 1 - extent.width - 6, box.top, dot.left - 1, box.bottom};
    dc.FillSolidRect(box, kHoverFill);
    dc.SetTextColor(kHoverText);
    dc.DrawText(text, box, kCentred);
}

void CEconomicCalendar33::OnLButtonDown(uint32_t flags, Point point) {
    if (m_rcDate.Contains(point)) {
        ChooseDate(point);
    } else if (m_rcList.Contains(point) && m_nSelRow == -1) {
        // Turns the pixel into a row: with the list at its top, y from 64 to 82 gives row 0 and 83
        // starts row 1. Clicks on the empty stripes below the last row fail the range test.
        const int row = m_nFirstRow + CeilDiv(point.y - kListTop, kRowHeight) - 1;
        if (row >= 0 && row < static_cast<int>(m_arRowText.size())) OpenHistory(row);
    }
    Window::OnLButtonDown(flags, point);
}

void CEconomicCalendar33::ChooseDate(Point point) {
    if (m_strDate.empty()) return;
    CDlgEconomicTime picker;
    picker.SetDate(m_strDate);
    const Point screen = ClientToScreen(point);
    picker.SetPosition(screen.x, screen.y);
    if (picker.DoModal() != IDOK) return;
    // The country stays the same, so OnReturn would refuse the reload without this flag. The new
    // date has to be stored before that call, because RequestCalendar reads it from m_strDate. The
    // flag is cleared afterwards, so ordinary clicks on the current button are ignored again.
    m_bForceReload = 1;
    m_strDate = picker.GetDate();
    if (m_nCountry != -1) OnReturn(m_nCountry);
    RedrawNow();
    m_bForceReload = 0;
}

void CEconomicCalendar33::OpenHistory(int row) {
    m_nSelRow = row;
    // A copy, since the commas are trimmed off it while the stored row must keep its own for
    // Fields.
    std::string text = m_arRowText[static_cast<size_t>(row)];
    m_strHistoryTitle = ThirdField(text);
    // Cleared before the request, because ParseHistory adds to the list; after a failed request
    // the chart has no points.
    m_arHistory.clear();
    while (!text.empty() && text.back() == ',') text.pop_back();
    if (!text.empty()) {
        // The column code is the last field of the row: from "...,3.4,X1" this takes X1.
        const size_t comma = text.rfind(',');
        m_strColumnCode = comma == std::string::npos ? text : text.substr(comma + 1);
        std::string reply;
        if (RequestHistory(m_strColumnCode, reply) > 0) {
            // Must come before ParseHistory, which starts from the current limits and widens them
            // at its end; without the reset the previous event's range would carry over.
            ResetValueRange();
            ParseHistory(reply);
        }
    }
    if (m_pCloseButton) m_pCloseButton->Show(ShowCommand::Show);
    RedrawNow();
}

void CEconomicCalendar33::OnMouseMove(uint32_t flags, Point point) {
    if (m_nSelRow == -1) {
        m_nHotPoint = -1;
        return Window::OnMouseMove(flags, point);
    }
    // Uses the rectangles stored by the last paint. There is no early exit, so where dots overlap
    // the later point wins, which is also the one drawn on top.
    int hot = -1;
    for (size_t i = 0; i < m_arHistory.size(); ++i) {
        const auto& dot = m_arHistory[i].rcDot;
        if (Rect{dot.left, dot.top, dot.right, dot.bottom}.Contains(point)) hot = static_cast<int>(i);
    }
    const bool changed = hot != m_nHotPoint;
    m_nHotPoint = hot;
    // Repaints while the pointer is on a dot and once more when it leaves, which removes the box.
    // No erase is asked for, since OnPaint copies a complete list image over the area.
    if (hot != -1 || changed) {
        const Rect client = ClientRect();
        InvalidateRect(Rect{212, kListTop - 1, client.right, client.bottom}, false);
    }
    Window::OnMouseMove(flags, point);
}

// Scrolls one row per message whatever the size of `delta`; only its sign counts.
bool CEconomicCalendar33::OnMouseWheel(uint32_t, int delta, Point) {
    OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

void CEconomicCalendar33::OnVScroll(int code, int position) {
    const int rows = static_cast<int>(m_arRowText.size());
    const int visible = m_rcList.Height() / kRowHeight;
    // Nothing scrolls when all rows fit. Past this test `most` is at least 1, so the division in
    // `proportional` never meets a zero.
    if (visible <= 0 || visible >= rows) return;
    const CMyScrollBar1::ScrollInfo& info = m_wndVertBar.GetScrollInfo();
    if (info.minimum == info.maximum) return;
    const int most = rows - visible;
    const int first = m_nFirstRow;
    int next = first;
    int thumb = info.position;
    // Converts a first row to the thumb's scale of 0 to 100: with 30 rows and 21 visible, `most`
    // is 9 and row 3 gives 33.
    const auto proportional = [&](int row) { return row * 100 / most; };
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        next = first - (code == SB_LINEUP ? 1 : visible);
        thumb = next <= 0 ? 0 : proportional(next);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        next = first + (code == SB_LINEDOWN ? 1 : visible);
        // Reaching the last row sets the thumb to exactly 100, and reaching the first sets it to 0
        // in the case above.
        thumb = next + visible >= rows ? 100 : proportional(next);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The reverse of `proportional`, rounded down: with `most` at 9, positions 50 and 55 both
        // give row 4, so a short drag may leave the list where it is.
        next = most * position / 100;
        thumb = position;
        break;
    default: return;
    }
    // A page step can overshoot either end; the clamp keeps the first row between 0 and `most`.
    next = std::clamp(next, 0, most);
    // The window is repainted only when the first row really changed. The thumb is set here
    // because SetBarRange passes on the position it finds.
    if (next != first) {
        m_nFirstRow = next;
        Invalidate(true);
        m_wndVertBar.SetScrollPos(thumb);
    } else if (thumb >= 100) {
        m_wndVertBar.SetScrollPos(100);
    } else if (thumb < 19) {
        m_wndVertBar.SetScrollPos(1);
    }
}
