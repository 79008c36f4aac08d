// The texts of the pane titles: each indicator's name with its parameters,
// and its values at the crosshair bar or at the latest bar.
#include <algorithm>
#include <cmath>

#include "chart/ChartFormats.h"
#include "chart/DrawGraphView.h"
#include "chart/IndicatorTexts.h"
#include "indicators/RangeFormulas.h"
#include "indicators/VolumeFormulas.h"
#include "indicators/IndicatorCatalogue.h"


int CDrawGraphView::FormatIndicator(const IndicatorTraits& row, const void* block, TextList& out, int bar, int* count,
                                    bool latest) const {
    return FormatIndicatorValues(row, block, m_pane, m_nCursorBar, out, bar, count, latest);
}

double CDrawGraphView::GetIndexScale(int id) const {
    if (const IndicatorTraits* row = TraitsOf(id)) return IndicatorValueScale(*row, m_pane);
    switch (id) {
    case 0: case 9: case 20: case 38: case 41:
        return std::pow(10.0, m_pane.decimals);
    default: return 1.0;
    }
}

std::string CDrawGraphView::GetIndexTitle(const PANE& pane) const {
    const CDrawViewInfo* info = ViewInfo();
    if (!info) return {};
    const CDrawViewInfo& c = *info;
    if (const IndicatorTraits* row = TraitsOf(pane.m_nIndexId)) {
        // NOTE: while the amount stands for a turnover the pane is named by it.
        if (row->turnoverTitle && m_bSumAmount) return TableText(row->turnoverTitleId, row->turnoverTitle);
        return IndicatorTitle(*row, row->block(c));
    }
    switch (pane.m_nIndexId) {
    case 0: {
        std::string periods;
        for (const INDEX_LINE& line : c.m_IndexMA)
            if (!line.m_arValue.empty()) periods += FormatText("%d,", line.m_nDays);
        if (!periods.empty()) periods.pop_back();
        return FormatText("MA(%s)", periods.c_str());
    }
    case 41: return "均线";
    case 9: case 20: case 30: case 31:
        return std::string(IndicatorName(pane.m_nIndexId));
    default: return {};
    }
}

int CDrawGraphView::FormatIndexValues(int id, TextList& out, int bar, int* count, bool latest) const {
    const CDrawViewInfo* info = ViewInfo();
    if (!info) return 0;
    if (const IndicatorTraits* row = TraitsOf(id)) return FormatIndicator(*row, row->block(*info), out, bar, count, latest);
    switch (id) {
    case 0: case 41: return FormatMA(out, bar, count, latest);
    case 30: return FormatZYP(out, bar, count, latest, 1);
    case 31: return FormatZYP(out, bar, count, latest, 0);
    default: return 0;
    }
}

int CDrawGraphView::FormatMACD(TextList& out, int bar, int* count, bool latest) const {
    return FormatIndexValues(INDICATOR_MACD, out, bar, count, latest);
}

int CDrawGraphView::FormatMA(TextList& out, int bar, int* count, bool latest) const {
    int written = 0;
    for (const INDEX_LINE& line : ViewInfo()->m_IndexMA) {
        if (line.m_arValue.empty()) continue;
        const TextLine text{&line.m_arValue, line.m_nMaType == 1 ? 0 : line.m_nDays - 1, ""};
        const std::optional<float> value = ValueAt(text, bar, latest);
        // A bar without a value shows the label and a blank.
        const std::string number =
            value ? FormatScaledPrice(static_cast<int64_t>(std::llround(*value)), m_pane.decimals) : " ";
        Put(out, count, FormatText("MA%d: ", line.m_nDays) + number);
        ++written;
    }
    Put(out, count, "");
    return written;
}

int CDrawGraphView::FormatZYP(TextList& out, int bar, int* count, bool, int price) const {
    const INDEX_LINE& block = price ? ViewInfo()->m_IndexZYPPrice : ViewInfo()->m_IndexZYPVolume;
    const std::string label = price ? TableText(61671, "ZY_P:") : TableText(61672, "ZY_V:");
    return PutLines(out, bar, count, false, {{&block.m_arValue, 0, label}}, DecimalFormat(m_pane.decimals), 1.0);
}

