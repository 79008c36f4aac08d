// The texts of the pane titles: each indicator's name with its parameters,
// and its values at the crosshair bar or at the latest bar.
#include <algorithm>
#include <cmath>

#include "chart/ChartFormats.h"
#include "chart/DrawGraphView.h"
#include "chart/IndicatorTexts.h"
#include "indicators/IndicatorCatalogue.h"


int CDrawGraphView::FormatIndicator(const IndicatorTraits& row, const void* block, TextList& out, int bar, int* count,
                                    bool latest) const {
    return FormatIndicatorValues(row, block, InputPane(), m_nCursorBar, out, bar, count, latest);
}

double CDrawGraphView::GetIndexScale(int id) const {
    const IndicatorTraits* row = TraitsOf(id);
    return row ? IndicatorValueScale(*row, InputPane()) : 1.0;
}

std::string CDrawGraphView::GetIndexTitle(const PANE& pane) const {
    const CDrawViewInfo* info = ViewInfo();
    const IndicatorTraits* row = TraitsOf(pane.m_nIndexId);
    if (!info || !row) return {};
    // NOTE: while the amount stands for a turnover the pane is named by it.
    if (row->turnoverTitle && m_bSumAmount) return TableText(row->turnoverTitleId, row->turnoverTitle);
    return IndicatorTitle(*row, row->block(*info));
}

int CDrawGraphView::FormatIndexValues(int id, TextList& out, int bar, int* count, bool latest) const {
    const CDrawViewInfo* info = ViewInfo();
    const IndicatorTraits* row = TraitsOf(id);
    if (!info || !row) return 0;
    return FormatIndicator(*row, row->block(*info), out, bar, count, latest);
}

int CDrawGraphView::FormatMACD(TextList& out, int bar, int* count, bool latest) const {
    return FormatIndexValues(INDICATOR_MACD, out, bar, count, latest);
}
