// The pane titles over the composition: the instrument and cycle header of
// the price pane, each pane's indicator title with the values of one bar,
// and the pane outlines with the mark of the current pane; the time-sharing
// pages' own layout of them.
#include <algorithm>
#include <optional>

#include "chart/ChartFormats.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/GridScale.h"
#include "chart/ChartKind.h"
#include "platform/ui/DrawStateSaver.h"
#include "chart/PaneTitles.h"
#include "common/TextTrim.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kNameColor = Rgb(184, 184, 184);
constexpr ColorRef kCycleNameColor = Rgb(255, 0, 0);
constexpr ColorRef kIntradayTitleColor = Rgb(255, 255, 0);

Rect ToRect(const PANE_RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }

// NOT-XOR with the pen colour is XOR with its inverse.
void NotXorFrame(DeviceContext& dc, const Rect& box, ColorRef color) {
    DrawStateSaver saved(dc);
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen(Pen{PS_SOLID, 1, ~color & 0xFFFFFFu});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(box);
}

}  // namespace

void CDrawGraphView::DrawTitleLines(DeviceContext& dc) {
    if (!m_pTreeNode || !m_pPanes) return;
    DrawStateSaver saved(dc);
    const Font headerFont = m_pPalette->m_lfFonts[FONT_TITLE];
    Font valueFont = headerFont;
    valueFont.face = "Courier New";
    dc.SelectFont(headerFont);
    const int rise = dc.GetTextExtent("dong").height + (Kind() == ChartKind::TQTimeSharing ? 3 : 5);

    const CDrawViewInfo* info = ViewInfo();
    std::optional<std::string> name;
    if (info && info->m_byView13 && m_pCode) {
        tagALL_CODE_INFO* record = FindCodeInfo(*m_pCode);
        if (record && record->m_pStock) name = std::string(TrimRight(record->m_pStock->GetFieldText(2).value_or(""), kTrimLineBlanks));
    }
    const size_t count = m_pPanes->size();
    for (size_t i = 0; i < count; ++i) {
        const PANE& pane = (*m_pPanes)[i];
        const Rect plot = ToRect(pane.m_rcPlot).Offset(-m_nMarginLeft, -m_nMarginTop);
        // A pane that was never laid out has nothing to title or frame.
        if (pane.m_rcPlot.right <= pane.m_rcPlot.left) continue;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_pPalette->Color(SLOT_TITLE_TEXT));
        if (name) {
            const int y = plot.top - rise;
            const std::string header = i == 0 ? DrawTitleHeader(dc, plot, y, *name, headerFont) : std::string();
            const int headerWidth = header.empty() ? 0 : dc.GetTextExtent(header).width;
            dc.SelectFont(valueFont);
            const std::string title = GetIndexTitle(pane);
            const int titleWidth = dc.GetTextExtent(title).width;
            const bool alignRight = info->m_byView14 != 0;
            const int titleX = i == 0 ? plot.left + headerWidth
                               : alignRight ? plot.right - titleWidth
                                            : plot.left;
            dc.SetTextColor(PaneTitleColor(ChartBackground(*m_pPalette)));
            dc.TextOut(titleX, y, title);
            DrawPaneTitles(pane, dc, plot.left + dc.GetTextExtent(header + title).width + 5, y);
        }
        DrawPaneOutline(dc, plot, i + 1 == count, m_pCurPane && *m_pCurPane == static_cast<int>(i));
        if (name && pane.m_nIndexId != INDICATOR_TIK) DrawCursorPanel(pane, dc);
    }
}

std::vector<CDrawGraphView::TitleText> CDrawGraphView::IntradayTitleTexts(DeviceContext& dc, size_t index) {
    std::vector<TitleText> texts;
    const CDrawViewInfo* info = ViewInfo();
    if (!info || !info->m_byView13 || !m_pPanes || index >= m_pPanes->size() || !m_pCode) return texts;
    tagALL_CODE_INFO* record = FindCodeInfo(*m_pCode);
    if (!record || !record->m_pStock) return texts;
    const PANE& pane = (*m_pPanes)[index];
    const Rect plot = ToRect(pane.m_rcPlot).Offset(-m_nMarginLeft, -m_nMarginTop);
    Font valueFont = m_pPalette->m_lfFonts[FONT_TITLE];
    valueFont.face = "Courier New";
    const std::string cycle = CycleName(*m_pCycle, m_pCycleMinutes ? *m_pCycleMinutes : 0);
    dc.SelectFont(m_pPalette->m_lfFonts[FONT_TITLE]);
    const Size dong = dc.GetTextExtent("dong");

    if (index == 0) {
        // The header is spaced in whole characters: two after the name and the cycle.
        const int charWidth = dong.width / 4;
        const std::string name = std::string(TrimRight(record->m_pStock->GetFieldText(2).value_or(""), kTrimLineBlanks));
        const int y = plot.top - (dong.height + 4);
        const int nameX = info->m_byView14 ? plot.right - dc.GetTextExtent(name).width : plot.left;
        const int cycleX = nameX + (static_cast<int>(name.size()) + 2) * charWidth;
        const int titleX = cycleX + (static_cast<int>(cycle.size()) + 2) * charWidth;
        texts.push_back({name, nameX, y, kNameColor, false});
        texts.push_back({cycle, cycleX, y, PaneTitleColor(ChartBackground(*m_pPalette)), false});
        texts.push_back({GetIndexTitle(pane), titleX, y, kIntradayTitleColor, false});
        return texts;
    }
    const int y = plot.top + dc.GetTextExtent(cycle).height - (dong.height + 4);
    if (index != 2 || pane.m_nIndexId != INDICATOR_MACD) {
        texts.push_back({std::string(IndicatorName(pane.m_nIndexId)), plot.left, y, kIntradayTitleColor, false});
        return texts;
    }
    // MACD keeps to the last bar here, wherever the crosshair is.
    dc.SelectFont(valueFont);
    const int charWidth = dc.GetTextExtent("dong").width / 4;
    const INDEX_MACD& macd = info->m_IndexMACD;
    const std::string title = FormatText("MACD(%d, %d, %d)", macd.m_nShort, macd.m_nLong, macd.m_nSignal);
    texts.push_back({title, plot.left, y, kNameColor, true});
    TextList values;
    int count = 0;
    const int shown = std::min({FormatIndexValues(INDICATOR_MACD, values, -1, &count, true), static_cast<int>(values.size()), 3});
    const ValueLineStyle style = ValueLineStyleOf(INDICATOR_MACD);
    int chars = static_cast<int>(title.size()) + 2;
    for (int j = 0; j < shown; ++j) {
        const std::string& value = values[static_cast<size_t>(j)];
        texts.push_back({value, plot.left + chars * charWidth, y, ValueTextColor(style, *m_pPalette, j, value), true});
        chars += static_cast<int>(value.size()) + 2;
    }
    return texts;
}

void CDrawGraphView::DrawIntradayTitleLines(DeviceContext& dc) {
    if (!m_pTreeNode || !m_pPanes) return;
    DrawStateSaver saved(dc);
    const Font headerFont = m_pPalette->m_lfFonts[FONT_TITLE];
    Font valueFont = headerFont;
    valueFont.face = "Courier New";
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < m_pPanes->size(); ++i) {
        const PANE& pane = (*m_pPanes)[i];
        if (pane.m_rcPlot.right <= pane.m_rcPlot.left) continue;
        const std::vector<TitleText> texts = IntradayTitleTexts(dc, i);
        std::string header;
        for (const TitleText& text : texts) {
            dc.SelectFont(text.valueFont ? valueFont : headerFont);
            dc.SetTextColor(text.color);
            dc.TextOut(text.x, text.y, text.text);
            header += text.text + " ";
        }
        if (i != 0 || texts.empty()) continue;
        dc.SelectFont(valueFont);
        const int left = pane.m_rcPlot.left - m_nMarginLeft;
        DrawPaneTitles(pane, dc, left + dc.GetTextExtent(header).width + 5, texts.front().y);
    }
}

std::string CDrawGraphView::DrawTitleHeader(DeviceContext& dc, const Rect& plot, int y, const std::string& name,
                                            const Font& headerFont) {
    dc.SelectFont(headerFont);
    const int nameWidth = dc.GetTextExtent(name).width;
    const bool alignRight = ViewInfo()->m_byView14 != 0;
    const int nameX = alignRight ? plot.right - nameWidth : plot.left;
    dc.SetTextColor(kNameColor);
    dc.TextOut(nameX, y, name);
    const std::string cycle = CycleName(*m_pCycle, m_pCycleMinutes ? *m_pCycleMinutes : 0);
    const int averageChar = name.empty() ? 0 : nameWidth / static_cast<int>(name.size());
    dc.SetTextColor(kCycleNameColor);
    dc.TextOut(nameX + nameWidth + averageChar, y, cycle);
    return name + " " + cycle + " ";
}

void CDrawGraphView::DrawPaneTitles(const PANE& pane, DeviceContext& dc, int x, int y) {
    const ValueLineStyle style = ValueLineStyleOf(pane.m_nIndexId);
    if (style.rule == ValueLineStyle::Rule::NoValues) return;
    const bool atCursor = m_pCrosshair && *m_pCrosshair && m_nCursorBar >= 0;
    TextList texts;
    int count = 0;
    int shown = FormatIndexValues(pane.m_nIndexId, texts, atCursor ? m_nCursorBar : -1, &count, !atCursor);
    shown = std::min(shown, static_cast<int>(texts.size()));
    if (style.rule == ValueLineStyle::Rule::FirstTextOnly) shown = std::min(shown, 1);
    if (shown <= 0) return;
    std::vector<int> widths;
    for (int j = 0; j < shown; ++j) widths.push_back(dc.GetTextExtent(texts[static_cast<size_t>(j)]).width);
    const int right = pane.m_rcPlot.right - m_nMarginLeft;
    const std::vector<int> starts = PlaceValueTexts(widths, x, right, style.gap, style.dropFirstTooWide);
    for (size_t j = 0; j < starts.size(); ++j) {
        dc.SetTextColor(ValueTextColor(style, *m_pPalette, static_cast<int>(j), texts[j]));
        dc.TextOut(starts[j], y, texts[j]);
    }
}

void CDrawGraphView::DrawPaneOutline(DeviceContext& dc, const Rect& plot, bool lastPane, bool currentPane) {
    const ChartKind type = Kind();
    if (type == ChartKind::TQTimeSharing || type == ChartKind::TQDay) return;
    const Rect box{plot.left - 8, plot.top - 4, plot.right + 7, plot.bottom + (lastPane ? 6 : 4)};
    if (IsTradePage(type)) {
        DrawStateSaver saved(dc);
        dc.SelectPen(Pen{PS_SOLID, 2, Rgb(255, 0, 0)});
        dc.MoveTo(box.left, box.bottom);
        dc.LineTo(box.right, box.bottom);
        return;
    }
    NotXorFrame(dc, box, m_pPalette->Color(SLOT_BACKGROUND));
    if (currentPane)
        NotXorFrame(dc, box, g_nSkinType == 0 || g_nSkinType == 7 ? Rgb(128, 128, 0) : Rgb(0, 133, 255));
}
