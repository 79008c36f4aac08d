// The calendar's tab strip, date box, column header and rows.
#include <algorithm>

#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "pages/ChildFrame.h"
#include "pages/SharedPalettes.h"
#include "pages/Tree.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"
#include "webpanels/EconomicCalendar.h"
#include "webpanels/EconomyDayFile.h"

using namespace platform::ui;

namespace {

constexpr int kHeaderTop = 28;
constexpr int kHeaderBottom = 54;
constexpr int kHeaderTextTop = 31;
constexpr int kTextX = 10;
constexpr int kPreviousX = 460;
constexpr int kForecastX = 540;
constexpr int kBandHeight = 26;
constexpr int kTextBelowBand = 6;

// Gives pure red when no page frame holds the view, so callers get a usable marker colour either
// way.
ColorRef ActivePaneColor(const Window& view) {
    // NOTE: the page frame's first accent marks its active pane.
    const CChildFrame* page = CChildFrame::Holding(view);
    return page ? page->m_Colors.m_crAccent1 : Rgb(255, 0, 0);
}

bool IsAnyOf(int skin, std::initializer_list<int> skins) { return std::find(skins.begin(), skins.end(), skin) != skins.end(); }

}  // namespace

CalendarColors CalendarColours() {
    // NOTE: the schemes without fixed calendar colours give the calendar the
    // list palette's face, stripes and texts, as they give the quote lists.
    const SharedListPaletteTable& palette = SharedListPalette();
    // The initializer is positional, so these entries must stay in the member order of
    // CalendarColors. Entry 42 fills two members.
    return CalendarColors{palette[43], palette[42], palette[44], palette[42], palette[41], palette[20]};
}

bool CEconomicCalendar::OnEraseBackground(DeviceContext& dc) {
    Rect band = ClientRect();
    band.bottom = kTabHeight;
    // The strip is stretched only up to the scroll bar, while the active marker below spans the
    // full client width.
    if (m_bShowVertBar) band.right -= kBarWidth;
    const Bitmap* strip = m_TabStrip.Get();
    if (strip) dc.StretchBlt(band, *strip, Rect{0, 0, strip->Width(), strip->Height()}, SRCCOPY);
    const Bitmap* icon = m_Icon.Get();
    if (icon) dc.BitBlt(74, 7, 16, icon->Height(), *icon, 0, 0, SRCCOPY);
    CTree* node = Node();
    if (node && node->m_bActive == 1 && node->Parent())
        dc.FillSolidRect(Rect{0, 0, ClientRect().right, 2}, ActivePaneColor(*this));
    // The background counts as erased only when both pictures were available. Just the tab strip
    // is drawn here, since the rows fill their own bands in PaintRows.
    return strip && icon;
}

void CEconomicCalendar::OnPaint(DeviceContext& dc) {
    CTree* node = Node();
    const ChartServices& services = TheChartServices();
    // Leaving here keeps the extents and page size of the last real paint, because nothing has
    // been reset yet.
    if (node && services.pageHost && !services.pageHost->IsOnShownPage(*node)) return;
    // The content size is rebuilt on each paint: PaintHeader adds 26, PaintRows adds a quarter of
    // the text's length, and UpdateScrollBars must come after both. A section 1 text of 4,000
    // characters gives 20 + 26 + 1,000 = 1,046.
    m_nContentHeight = 20;
    m_nContentWidth = 400;
    dc.SelectFont(m_font);
    dc.SetBkMode(TRANSPARENT);
    Rect area = ClientRect();
    if (m_bShowVertBar) area.right -= kBarWidth;
    m_nPageWidth = area.Width();
    const int height = area.Height();
    // The integer division rounds the page down to whole rows before the fixed top part is taken
    // off. A window too low for its test keeps the previous page height.
    if (m_nSection == 1 && height > 40) m_nPageHeight = kRowHeight * (height / kRowHeight) - 48;
    if (m_nSection != 1 && height > 26) m_nPageHeight = kRowHeight * (height / kRowHeight) - 28;

    dc.FrameRect(Rect{0, 0, 100, 28}, Brush::Solid(Rgb(255, 255, 255)));
    dc.SetTextColor(Rgb(255, 255, 255));
    dc.DrawText(m_strDate, Rect{10, 1, 100, 28}, DT_SINGLELINE | DT_VCENTER);
    if (m_nSection == 1) PaintHeader(dc, area);
    // This is the least width and has to be set before PaintRows, which only raises it for longer
    // lines.
    m_nContentWidth = m_nSection == 1 ? 550 : 400;
    PaintRows(dc, area);
    if (m_bWaitingForFile) {
        dc.SetTextColor(Rgb(255, 255, 255));
        // Drawn after the rows because their bands would otherwise cover it. It lands in the first
        // band, at y 52 in section 1 and 30 elsewhere.
        dc.TextOut(10, (m_nSection == 1 ? 48 : 26) + 4, kPanelWaitingText);
    }
    UpdateScrollBars();
    // Drawn again, and last, because the date box's frame starts at y 0 and would overpaint the
    // marker.
    if (node && node->m_bActive == 1 && node->Parent())
        dc.FillSolidRect(Rect{0, 0, ClientRect().right, 2}, ActivePaneColor(*this));
}

void CEconomicCalendar::PaintHeader(DeviceContext& dc, const Rect& area) {
    const int skin = g_nSkinType;
    const CalendarColors colors = CalendarColours();
    ColorRef band = colors.header;
    if (IsAnyOf(skin, {0, 1, 7})) band = Rgb(102, 102, 102);
    // Skin 8 takes the background as its band but keeps the palette's header text, as no test
    // below names it.
    if (IsAnyOf(skin, {4, 5, 8})) band = colors.background;
    dc.FillSolidRect(Rect{area.left, kHeaderTop, area.right, kHeaderBottom}, band);
    ColorRef text = colors.headerText;
    if (IsAnyOf(skin, {0, 2})) text = Rgb(255, 255, 255);
    if (IsAnyOf(skin, {1, 7})) text = Rgb(245, 50, 30);
    if (IsAnyOf(skin, {4, 5})) text = Rgb(0, 0, 0);
    dc.SetTextColor(text);
    // Only the captions shift with the horizontal scroll; the band stays put and fills the visible
    // width.
    dc.TextOut(kTextX - m_nHScroll, kHeaderTextTop, LoadResourceString(61539));
    dc.TextOut(kPreviousX - m_nHScroll, kHeaderTextTop, LoadResourceString(61540));
    dc.TextOut(kForecastX - m_nHScroll, kHeaderTextTop, LoadResourceString(61541));
    m_nContentHeight += 26;
}

void CEconomicCalendar::PaintRows(DeviceContext& dc, const Rect& area) {
    const std::optional<std::string> path = DayFilePath(m_strDate, m_nSection);
    // There are two ways to have no text: a null pointer when the date or section gives no path,
    // and an empty optional when the read brought nothing. Both lead to blank striped rows.
    const std::optional<std::string>* bytes = path ? &m_DayFile.Read(*path) : nullptr;
    const std::optional<std::string> text =
        bytes && *bytes ? std::optional<std::string>(DayTextOf(**bytes)) : std::nullopt;
    if (text) m_nContentHeight += static_cast<int>(text->size()) / 4;
    // The reader keeps only a view, so text must outlive it and stay unchanged until the loop
    // ends.
    EconomyFieldReader reader(text ? std::string_view(*text) : std::string_view());

    const int skin = g_nSkinType;
    const CalendarColors colors = CalendarColours();
    ColorRef even = colors.evenRow, odd = colors.oddRow, rowText = colors.rowText;
    if (skin == 7) even = Rgb(255, 255, 255), odd = Rgb(225, 225, 225);
    if (skin == 1) even = Rgb(0, 0, 0), odd = Rgb(24, 28, 24);
    if (skin == 0 || skin == 7) rowText = Rgb(110, 105, 137);
    if (skin == 1) rowText = Rgb(255, 255, 255);

    // Fields vary in length, so scrolled-off rows must be read to be passed over. Part of a row
    // does not count: an offset of two and a half row heights skips two rows.
    for (int skipped = 0; skipped < m_nVScroll / kRowHeight; ++skipped) ReadEconomyRow(reader, m_nSection);
    const int base = m_nSection == 1 ? kHeaderBottom : 26;
    // In section 1 the first band starts at 48 and paints over the header's lowest 6 pixels, which
    // puts its text at 48 + 6 = 54, the header's bottom edge.
    const int firstBand = m_nSection == 1 ? 48 : 26;
    // The extra row fills the strip left at the bottom when the height is no whole number of rows.
    const int rows = (ClientRect().Height() - base) / kRowHeight + 1;
    dc.SetTextColor(rowText);
    for (int k = 0; k < rows; ++k) {
        const int top = firstBand + kRowHeight * k;
        // Stripes count from the first visible row, so the top band has the even colour at any
        // scroll position.
        dc.FillSolidRect(Rect{area.left, top, area.right, top + kBandHeight}, k % 2 == 0 ? even : odd);
        const EconomyRow row = ReadEconomyRow(reader, m_nSection);
        const int y = top + kTextBelowBand;
        if (m_nSection == 1) {
            dc.TextOut(kPreviousX - m_nHScroll, y, row.previous);
            dc.TextOut(kForecastX - m_nHScroll, y, row.forecast);
            dc.TextOut(kTextX - m_nHScroll, y, row.text);
            m_nContentWidth = std::max(m_nContentWidth, dc.GetTextExtent(row.forecast).width + 475);
        } else {
            // ReadField strips only spaces from a field's front, so leading tabs are removed here.
            std::string_view line = row.text;
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            dc.TextOut(kTextX - m_nHScroll, y, line);
            m_nContentWidth = std::max(m_nContentWidth, dc.GetTextExtent(line).width + 10);
        }
    }
}
