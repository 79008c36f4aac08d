// Editing one bar or tick of the chart's series: the dialog filled from the
// record under the crosshair, the edited, inserted or deleted record put
// into the series, and the series file of the cycle written back.
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/ModifyDataDialog.h"
#include "common/controls/PromptMessage.h"
#include "feed/ConverterStartup.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/Stock.h"

using namespace platform::ui;

namespace {

// The cycles whose series have a file of their own.
struct EditableCycle {
    int cycle;
    int kind;
    bool withTime;
};
constexpr EditableCycle kEditableCycles[] = {
    {DATATYPE_TICK, SERIES_TICK, true},
    {DATATYPE_MIN1, SERIES_MINUTE, true},
    {DATATYPE_MIN30, SERIES_MIN30, true},
    {DATATYPE_DAY, SERIES_DAY, false},
};

const EditableCycle* EditableCycleOf(int cycle) {
    for (const EditableCycle& entry : kEditableCycles)
        if (entry.cycle == cycle) return &entry;
    return nullptr;
}

// The record typed, keeping what the dialog does not show of the one edited.
stock EditedBar(const stock& original, const BarEditResult& result, const std::string& holding, bool minuteBar) {
    stock bar = result.bar;
    bar.hour = minuteBar ? original.hour : 0;
    bar.minute = minuteBar ? original.minute : 0;
    bar.openInterest = ParseScaledField(holding, 0, INT64_MAX).value_or(original.openInterest);
    return bar;
}

// NOTE: the day file holds the days the file had and the edits; the live
// bar of the current day stays out, or the next load would take the file as
// holding that day and the bar would stop following trades.
BarSeries DayBarsForFile(const CDrawViewInfo& chart) {
    BarSeries kept = chart.m_aDayBars;
    if (chart.LastDayBarIsLive()) kept.pop_back();
    return kept;
}

}  // namespace

bool CDrawGraphView::CanModifyData() const {
    if (!IsBound() || !m_pCurIndexId) return false;
    if (*m_pCurIndexId != INDICATOR_MA && *m_pCurIndexId != INDICATOR_TIK) return false;
    if (!EditableCycleOf(*m_pCycle)) return false;
    return m_nCursorBar >= 0 && m_nCursorBar < CurrentSeriesCount();
}

bool CDrawGraphView::SaveSeriesFile(int cycle) {
    const EditableCycle* entry = EditableCycleOf(cycle);
    tagALL_CODE_INFO* info = IsBound() ? FindCodeInfo(*m_pCode) : nullptr;
    if (!entry || !info) return false;
    tagQUOTE_SNAPSHOT snapshot{};
    if (!TheStore().CopySnapshot(info, &snapshot)) return false;
    int32_t markers[3] = {};
    if (cycle == DATATYPE_TICK) return m_pTicks && TheStore().WriteTikFile(*m_pTicks, snapshot, 0, markers) == 1;
    if (!m_pBars) return false;
    if (cycle == DATATYPE_DAY && m_pBars == &ViewInfo()->m_aDayBars)
        return TheStore().WriteSeriesFile(DayBarsForFile(*ViewInfo()), snapshot, entry->kind, 0, markers) == 1;
    return TheStore().WriteSeriesFile(*m_pBars, snapshot, entry->kind, 0, markers) == 1;
}

void CDrawGraphView::OnModifyData() {
    if (TheChartServices().writePaceLog) TheChartServices().writePaceLog("CDrawGraphView 修改数据");
    tagALL_CODE_INFO* info = IsBound() ? FindCodeInfo(*m_pCode) : nullptr;
    if (!info) return;
    const int cycle = *m_pCycle;
    const EditableCycle* editable = EditableCycleOf(cycle);
    const bool tickMode = cycle == DATATYPE_TICK;
    const int index = m_nCursorBar;
    const bool inSeries = editable && index >= 0 && index < CurrentSeriesCount();
    const int decimals = info->m_pStock ? std::max<int>(info->m_pStock->GetDecimals(), 0) : 0;

    CModify_Data_Dialog dialog;
    dialog.m_bTickMode = tickMode;
    dialog.m_nCommodityType = TheStore().GetCommodityType(info);
    dialog.m_nDecimals = decimals;
    dialog.m_pBars = m_pBars;
    dialog.m_pTicks = m_pTicks;
    dialog.m_nRecord = inSeries ? index : -1;
    if (inSeries)
        dialog.m_texts = tickMode ? BarEditTextsOf((*m_pTicks)[static_cast<size_t>(index)], decimals)
                                  : BarEditTextsOf((*m_pBars)[static_cast<size_t>(index)], decimals,
                                                   editable->withTime);
    const std::string shownDate = dialog.m_texts.date;
    const int result = dialog.DoModal();
    if (result == IDCANCEL) return;
    bool changed = result == CModify_Data_Dialog::kDeleted;
    if (changed) ShowOneBarFewer();
    if (result == IDOK && inSeries) {
        changed = ApplyEditedRecord(dialog.m_result, dialog.m_texts.holding, dialog.m_texts.date != shownDate);
        if (!changed) return;
    }
    if (changed) {
        if (g_nReceiverMode.load() != 5) SaveSeriesFile(cycle);
        MarkAllDirty();
        RecomputeIndicators(true);
    }
    m_nCursorBar = -1;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::ShowOneBarFewer() {
    if (!m_pBarsOnScreen || !m_pDisplayCount) return;
    // The manual count is what every composition lays the bars out by.
    int& count = g_bManualDisplayCount ? *m_pDisplayCount : *m_pBarsOnScreen;
    if (count > 1) --count;
    if (g_bManualDisplayCount) *m_pBarsOnScreen = count;
}

bool CDrawGraphView::ApplyEditedRecord(const BarEditResult& edit, const std::string& holding, bool dateChanged) {
    const size_t at = static_cast<size_t>(m_nCursorBar);
    const bool tickMode = *m_pCycle == DATATYPE_TICK;
    const bool minuteBar = *m_pCycle != DATATYPE_DAY;
    int place = 0;
    if (dateChanged) {
        const bool exists = tickMode ? FindTikIndex(*m_pTicks, edit.date, place) : FindBarIndex(*m_pBars, edit.date, place);
        if (exists) {
            PromptMessage("您所改动的日期,当日数据已存在,您的操作被取消");
            return false;
        }
        if (PromptChoice("您所改动的日期,当日数据不存在,确实要插入当前数据吗?") != IDOK) return false;
    }
    if (tickMode) {
        TIK tick = edit.tick;
        const TIK& original = (*m_pTicks)[at];
        tick.volumeFlag = original.volumeFlag;
        tick.flag = original.flag;
        tick.holding = ParseScaledField(holding, 0, INT64_MAX).value_or(original.holding);
        if (dateChanged)
            m_pTicks->insert(m_pTicks->begin() + place, tick);
        else
            (*m_pTicks)[at] = tick;
        return true;
    }
    const stock bar = EditedBar((*m_pBars)[at], edit, holding, minuteBar);
    if (dateChanged)
        m_pBars->insert(m_pBars->begin() + place, bar);
    else
        (*m_pBars)[at] = bar;
    return true;
}
