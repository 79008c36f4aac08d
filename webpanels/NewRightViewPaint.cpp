// The community panel's painting: both tabs into one picture of the client
// size, copied to the screen in one piece.
#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "common/TextLines.h"
#include "common/controls/BitmapButton.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "pages/ChildFrame.h"
#include "pages/TikListCtrl.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "webpanels/CommunityService.h"
#include "webpanels/NewRightView.h"

using namespace platform::ui;

namespace {

// These colours are fixed, while the background and the value colours come from the page through
// Colors().
constexpr ColorRef kNameColor = Rgb(216, 216, 0);
constexpr ColorRef kShortNameColor = Rgb(0, 255, 255);
constexpr ColorRef kLineColor = Rgb(178, 0, 0);
constexpr ColorRef kBandColor = Rgb(68, 68, 68);
constexpr ColorRef kTitleColor = Rgb(255, 255, 255);
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// a text from becoming an underline.
constexpr uint32_t kOneLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// Angles count counter-clockwise from the x axis, so 270 degrees points the baseline straight
// down.
constexpr int kDownwards = 2700;  // tenths of a degree

// Uses the pen selected at the moment, so a caller selects one first. LineTo leaves out the end
// point itself.
void Line(DeviceContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// FrameRect paints its border with the brush, so the selected pen has no effect here.
void Frame(DeviceContext& dc, const Rect& rect) {
    dc.FrameRect(rect, Brush::Solid(kLineColor));
}

}  // namespace

// Picks entries 0, 5, 7, 8 and 9 of the page's colour table, in the order of the PanelColors
// members. A panel that no child frame holds keeps the defaults of PanelColors.
PanelColors CNewRightView::Colors() const {
    PanelColors colors;
    if (const CChildFrame* page = CChildFrame::Holding(*this)) {
        const auto& table = page->m_Colors.m_PageColor;
        colors = {table[0], table[5], table[7], table[8], table[9]};
    }
    return colors;
}

// Starts from the page's font, so attributes such as the weight carry over, and replaces the size
// and, when given, the face. Without a page the face falls back to the one set here.
Font CNewRightView::PageFont(int height, const char* face) const {
    Font font;
    font.face = "宋体";
    // NOTE: the page's first font is the page font the panel's texts start from.
    if (const CChildFrame* page = CChildFrame::Holding(*this)) font = page->m_Colors.m_PageFont[0];
    // A negative height asks for the character height rather than the cell height: PageFont(16)
    // gives -16. Width 0 lets the system choose the width that suits the face.
    font.height = -height;
    font.width = 0;
    if (face) font.face = face;
    return font;
}

// Draws into an off-screen picture first and copies it in one step, which avoids flicker. The
// tab's child controls are shown or hidden after the copy, so a change of tab needs no more than
// new flags and a repaint. Without a node nothing is painted.
void CNewRightView::OnPaint(DeviceContext& screen) {
    if (!m_pNode) return;
    const Rect client = ClientRect();
    if (client.Width() < 1 || client.Height() < 1) return;
    Bitmap picture(client.Width(), client.Height(), Colors().back);
    {
        // The inner scope ends this context before the picture serves as the source of the copy.
        DeviceContext dc(picture);
        dc.SetBkMode(TRANSPARENT);
        DrawHeader(dc);
        // Outside trade mode the quote tab is drawn whatever m_bQuoteTab says; the same test picks
        // the controls below and the two must agree.
        if (m_bQuoteTab || !m_bTradeMode)
            DrawQuoteTab(dc);
        else
            DrawTradeTab(dc);
    }
    screen.BitBlt(0, 0, client.Width(), client.Height(), picture, 0, 0, SRCCOPY);
    if (m_bQuoteTab || !m_bTradeMode)
        ShowQuoteTabControls();
    else
        ShowTradeTabControls();
}

// The name ends at x 130 and the short name starts at 150, which leaves a gap of 20 pixels. The
// header takes the top 40 pixels, and both tabs start their content at y 40.
void CNewRightView::DrawHeader(DeviceContext& dc) const {
    const int width = ClientRect().Width();
    dc.SelectFont(PageFont(16));
    dc.SetTextColor(kNameColor);
    dc.DrawText(HeaderName(), Rect{0, 0, 130, 40}, DT_RIGHT | kOneLine);
    dc.SelectFont(PageFont(19, "Arial"));
    dc.SetTextColor(kShortNameColor);
    dc.DrawText(m_strShortName, Rect{150, 0, width, 40}, DT_LEFT | kOneLine);
}

// A field without a title draws nothing, so the fixed loops of the quote layouts may run past the
// titles of a kind.
void CNewRightView::DrawTitle(DeviceContext& dc, size_t field, const Rect& box, uint32_t align) const {
    if (field >= m_Fields.titles.size()) return;
    dc.SelectFont(PageFont(14, "宋体"));
    dc.SetTextColor(kTitleColor);
    dc.DrawText(m_Fields.titles[field], box, align | kOneLine);
}

// m_arFieldText runs parallel to m_Fields.ids because SetQuoteFields sizes them together, so the
// one range check covers both. The colour depends on the field's id, its text and the previous
// close, which is 0 when the record, its stock or field 6 is missing.
void CNewRightView::DrawValue(DeviceContext& dc, size_t field, const Rect& box) const {
    if (field >= m_arFieldText.size()) return;
    double previousClose = 0;
    if (const tagALL_CODE_INFO* record = FindCodeInfo(m_strCode); record && record->m_pStock)
        previousClose = std::atof(record->m_pStock->GetFieldText(6).value_or("0").c_str());
    dc.SelectFont(PageFont(12, "system"));
    dc.SetTextColor(QuoteValueColor(m_Fields.ids[field], m_arFieldText[field], previousClose, Colors()));
    dc.DrawText(m_arFieldText[field], box, DT_RIGHT | kOneLine);
}

// Columns are x ranges paired by index with aligns, so aligns needs an entry for each column.
// Drawing stops at the shorter of the columns and the titles.
void CNewRightView::DrawTickBand(DeviceContext& dc, int top, const std::vector<std::pair<int, int>>& columns,
                                 const std::vector<uint32_t>& aligns) const {
    dc.FillSolidRect(Rect{0, top, ClientRect().Width(), top + 24}, kBandColor);
    dc.SelectFont(PageFont(14, "宋体"));
    dc.SetTextColor(kTitleColor);
    for (size_t i = 0; i < columns.size() && i < m_lstTickTitle.size(); ++i)
        dc.DrawText(m_lstTickTitle[i], Rect{columns[i].first, top, columns[i].second, top + 24}, aligns[i] | kOneLine);
}

// The pen is selected here for the lines the layouts draw. A kind without a case leaves the area
// below the header in the background colour.
void CNewRightView::DrawQuoteTab(DeviceContext& dc) const {
    dc.SelectPen(Pen{PS_SOLID, 1, kLineColor});
    switch (m_nTickKind) {
    case 2: DrawQuoteKind2(dc); break;
    case 3: DrawQuoteKind3(dc); break;
    case 6:
    case 7: DrawQuoteLevels(dc); break;
    default: break;
    }
}

// Two fields share a row of 20 pixels, even ones on the left. Field 5 has row 5 / 2 = 2, so it
// stands at y 80 on the right. Four rows end at y 120, where the tick band begins.
void CNewRightView::DrawQuoteKind2(DeviceContext& dc) const {
    for (size_t i = 0; i < 8; ++i) {
        const int top = 40 + static_cast<int>(i / 2) * 20;
        const bool left = i % 2 == 0;
        DrawTitle(dc, i, left ? Rect{0, top, 55, top + 20} : Rect{155, top, 210, top + 20}, left ? DT_CENTER : DT_RIGHT);
        DrawValue(dc, i, left ? Rect{55, top, 125, top + 20} : Rect{210, top, 277, top + 20});
    }
    DrawTickBand(dc, 120, {{0, 120}, {120, 240}}, {DT_LEFT, DT_LEFT});
}

// Fields 0 to 2 take framed rows of 30 pixels, and fields 3 to 8 go in pairs below them.
void CNewRightView::DrawQuoteKind3(DeviceContext& dc) const {
    const int width = ClientRect().Width();
    Frame(dc, Rect{0, 40, width, 130});
    Line(dc, 0, 70, width, 70);
    Line(dc, 0, 100, width, 100);
    Line(dc, 55, 40, 55, 130);
    for (size_t i = 0; i < 3; ++i) {
        const int top = 40 + static_cast<int>(i) * 30;
        DrawTitle(dc, i, Rect{0, top, 55, top + 30}, DT_CENTER);
        DrawValue(dc, i, Rect{55, top, 125, top + 30});
    }
    for (size_t i = 3; i < 9; ++i) {
        const int top = 130 + static_cast<int>((i - 3) / 2) * 20;
        // Counting starts at 3, so odd fields are on the left here: field 6 has row (6 - 3) / 2 =
        // 1 and stands at y 150 on the right.
        const bool left = i % 2 == 1;
        DrawTitle(dc, i, left ? Rect{0, top, 55, top + 20} : Rect{126, top, 181, top + 20}, left ? DT_CENTER : DT_RIGHT);
        DrawValue(dc, i, left ? Rect{55, top, 125, top + 20} : Rect{210, top, 277, top + 20});
    }
    DrawTickBand(dc, 190, {{0, 120}, {120, 240}}, {DT_LEFT, DT_LEFT});
}

// The frame holds ten rows of 20 pixels, five above the line at y 140 and five below it. The first
// two titles name these halves; the remaining titles label the paired rows under the frame.
void CNewRightView::DrawQuoteLevels(DeviceContext& dc) const {
    const int width = ClientRect().Width();
    Frame(dc, Rect{0, 40, width, 240});
    Line(dc, 0, 140, width, 140);
    Line(dc, 40, 40, 40, 240);
    // The side titles run downwards in the vertical-writing face, which
    // keeps the characters upright.
    Font turned = PageFont(14, "@宋体");
    turned.escapement = kDownwards;
    turned.orientation = kDownwards;
    dc.SelectFont(turned);
    dc.SetTextColor(kTitleColor);
    for (size_t side = 0; side < 2 && side < m_Fields.titles.size(); ++side)
        dc.TextOut(30, side == 0 ? 60 : 160, m_Fields.titles[side]);
    static const char* const kMarks[] = {"①", "②", "③", "④", "⑤"};
    dc.SelectFont(PageFont(12, "宋体"));
    for (int level = 0; level < 5; ++level) {
        // Level 0 lies next to the middle line on both sides: the upper marks climb from y 120 to
        // 40, the lower ones go down from 140 to 220.
        const int ask = 120 - level * 20;
        const int bid = 140 + level * 20;
        dc.DrawText(kMarks[level], Rect{40, ask, 60, ask + 20}, DT_RIGHT | kOneLine);
        dc.DrawText(kMarks[level], Rect{40, bid, 60, bid + 20}, DT_RIGHT | kOneLine);
    }
    for (size_t i = 0; i < 20; ++i) {
        const int top = 40 + static_cast<int>(i / 2) * 20;
        DrawValue(dc, i, i % 2 == 0 ? Rect{40, top, 150, top + 20} : Rect{150, top, 260, top + 20});
    }
    for (size_t title = 2; title < 14; ++title) {
        const int top = 240 + static_cast<int>((title - 2) / 2) * 20;
        const bool left = title % 2 == 0;
        DrawTitle(dc, title, left ? Rect{0, top, 55, top + 20} : Rect{125, top, 210, top + 20}, left ? DT_CENTER : DT_RIGHT);
        // Values 0 to 19 fill the frame and titles 0 and 1 belong to its sides, so title 2 goes
        // with value 20 and title 13 with value 31.
        DrawValue(dc, title + 18, left ? Rect{55, top, 125, top + 20} : Rect{210, top, 277, top + 20});
    }
    DrawTickBand(dc, 360, {{0, 70}, {70, 155}, {155, 240}}, {DT_LEFT, DT_RIGHT, DT_RIGHT});
}

// The caller holds LiveReportLock() while this reads the reports. A row whose bar has no width can
// still carry a price label.
static void DrawLiveReport(DeviceContext& dc, const LiveReports& reports, int width, ColorRef textColor) {
    dc.SelectFont(Font{-12, 0, FW_NORMAL, false, false, false, "Arial"});
    dc.SetTextColor(textColor);
    if (reports.empty()) {
        dc.DrawText("暂无统计数据", Rect{0, kLadderTop, width, kLadderBottom}, DT_CENTER | kOneLine);
        return;
    }
    for (const LadderRow& row : LayOutLadder(reports, width).rows) {
        if (row.bar.Width() > 0) dc.FillSolidRect(row.bar, row.color);
        if (row.labelled) dc.DrawText(row.price, row.label, DT_LEFT | kOneLine);
    }
}

static void DrawTradeSummary(DeviceContext& dc, const std::string& summary, int width, const Font& font) {
    dc.SelectFont(font);
    dc.SetTextColor(kNameColor);
    const std::string text = summary.empty() ? std::string("暂无数据") : summary;
    // NOTE: lines are spaced by the font's character height, so that the
    // summary's seven lines fit its 88-pixel box.
    const int lineHeight = std::max(1, std::abs(font.height));
    int top = 345;
    for (const std::string& line : SplitLines(text)) {
        // With a 12-pixel font the seventh line starts at 345 + 6 * 12 = 417 and ends at 429; an
        // eighth would be cut at 433.
        if (top >= 433) break;
        dc.DrawText(line, Rect{0, top, width, std::min(top + lineHeight, 433)},
                    DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        top += lineHeight;
    }
}

// Without a service both parts show their placeholder texts.
void CNewRightView::DrawTradeTab(DeviceContext& dc) const {
    const int width = ClientRect().Width();
    dc.SelectPen(Pen{PS_SOLID, 1, kLineColor});
    for (const int y : {40, 90, 340, 445}) Line(dc, 0, y, width, y);
    {
        // LiveReportsLocked() needs this lock, held until the ladder is drawn; the braces release
        // it before the rest of the tab.
        std::lock_guard lock(LiveReportLock());
        DrawLiveReport(dc, m_pService ? m_pService->LiveReportsLocked() : LiveReports{}, width, Colors().unchanged);
    }
    // The white line comes after the bars so that it stays visible on top of them.
    dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 255, 255)});
    Line(dc, width - 65, kLadderTop, width - 65, kLadderBottom);
    DrawTradeSummary(dc, m_pService ? m_pService->TradeSummary() : std::string(), width, PageFont(12));
}
