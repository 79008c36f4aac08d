// The words of the pane titles: the instrument and cycle header of the
// price pane, each pane's indicator title with the values of one bar and
// the cursor panel's bar; chart/TitlePainters draws them.
#include <algorithm>

#include "chart/ChartFormats.h"
#include "chart/DrawGraphView.h"
#include "chart/PaneTitles.h"
#include "common/TextTrim.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"

using namespace platform::ui;

namespace {

bool ShowsCursorPanel(int id) {
    constexpr int kPriceIds[] = {0, 8, 18, 19, 22, 23, 26, 38, 41};
    return std::find(std::begin(kPriceIds), std::end(kPriceIds), id) != std::end(kPriceIds);
}

}  // namespace

TitleValues CDrawGraphView::TitleValuesOf(int id, int bar, bool latest, int most) const {
    TitleValues values;
    const ValueLineStyle style = ValueLineStyleOf(id);
    if (style.rule == ValueLineStyle::Rule::NoValues) return values;
    TextList texts;
    int count = 0;
    // The braced list is evaluated from left to right, so the texts are filled before their size
    // is read. The smallest number wins: 5 reported values, 4 texts and a limit of 3 show 3.
    int shown = std::min({FormatIndexValues(id, texts, bar, &count, latest), static_cast<int>(texts.size()), most});
    if (style.rule == ValueLineStyle::Rule::FirstTextOnly) shown = std::min(shown, 1);
    for (int j = 0; j < shown; ++j) {
        const std::string& text = texts[static_cast<size_t>(j)];
        values.texts.push_back(text);
        // Texts and colours are pushed in pairs, so the same index serves both lists.
        values.colors.push_back(ValueTextColor(style, *m_pPalette, j, text));
    }
    values.gap = style.gap;
    values.dropFirstTooWide = style.dropFirstTooWide;
    return values;
}

TitleWords CDrawGraphView::TitleWordsOf(bool intraday) const {
    TitleWords words{*m_pPalette};
    words.kind = Kind();
    words.origin = Point{m_nMarginLeft, m_nMarginTop};
    words.currentPane = m_pCurPane ? *m_pCurPane : -1;
    const CDrawViewInfo* info = ViewInfo();
    // Leaving early still hands back the palette, kind, origin and current pane, but no pane
    // titles; a code without a stock record ends the same way below.
    if (!m_pPanes || !info || !info->m_byView13 || !m_pCode) return words;
    tagALL_CODE_INFO* record = FindCodeInfo(*m_pCode);
    if (!record || !record->m_pStock) return words;
    words.name = std::string(TrimRight(record->m_pStock->GetFieldText(2).value_or(""), kTrimLineBlanks));
    words.cycle = CycleName(*m_pCycle, m_pCycleMinutes ? *m_pCycleMinutes : 0);
    words.alignRight = info->m_byView14 != 0;
    // Both the crosshair and a valid cursor bar are needed; otherwise the titles ask for the
    // latest bar, with -1 as the bar.
    const bool atCursor = m_pCrosshair && *m_pCrosshair && m_nCursorBar >= 0;
    for (size_t i = 0; i < m_pPanes->size(); ++i) {
        const PANE& pane = (*m_pPanes)[i];
        PaneTitleWords& title = words.panes.emplace_back();
        title.indexId = pane.m_nIndexId;
        // On an intraday chart pane 0 takes the common path below. The others show just the
        // indicator's name, except MACD in the third pane, which gets its parameters and at most
        // three values.
        if (intraday && i != 0) {
            title.macdLine = i == 2 && pane.m_nIndexId == INDICATOR_MACD;
            if (!title.macdLine) {
                title.title = IndicatorName(pane.m_nIndexId);
                continue;
            }
            // MACD keeps to the last bar here, wherever the crosshair is.
            const INDEX_MACD& macd = info->m_IndexMACD;
            title.title = FormatText("MACD(%d, %d, %d)", macd.m_nShort, macd.m_nLong, macd.m_nSignal);
            title.values = TitleValuesOf(INDICATOR_MACD, -1, true, 3);
            continue;
        }
        title.title = GetIndexTitle(pane);
        // INT32_MAX sets no limit of its own, so the indicator's own count and value style decide
        // how many texts appear.
        title.values = TitleValuesOf(pane.m_nIndexId, atCursor ? m_nCursorBar : -1, !atCursor, INT32_MAX);
        title.cursorPanel = !intraday && pane.m_nIndexId != INDICATOR_TIK && CrosshairOn() && m_nCursorBar >= 0 &&
                            ShowsCursorPanel(pane.m_nIndexId);
    }
    CursorPanelWords& panel = words.cursorPanel;
    // The bar's figures are formatted once, however many panes ask for the panel, and not at all
    // when none does; its colour, font and size are filled in either way.
    if (std::any_of(words.panes.begin(), words.panes.end(), [](const PaneTitleWords& pane) { return pane.cursorPanel; }))
        panel.count = FormatCursorBar(panel.values, m_nCursorBar);
    panel.fill = m_pPalette->m_crPanel;
    if (m_pTreeNode) panel.nodeFont = m_pTreeNode->m_lfFont;
    panel.width = m_nScaleWidth;
    panel.height = kCursorPanelHeight;
    return words;
}
