// Live updates of the chart's instrument: the store's caches folded into the
// series of the current cycle, the indicators recomputed and the chart
// recomposed; updates that change no bar only refresh the title strip.
#include <cstdlib>

#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/CycleSlots.h"
#include "chart/DrawGraphView.h"
#include "chart/GridScale.h"
#include "chart/ChartKind.h"
#include "common/TextTrim.h"
#include "indicators/TargetData.h"
#include "market/GB_ControlData.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

std::string TrimmedCode(const char* code) { return std::string(TrimRight(code, kTrimLineBlanks)); }

bool MergesKind(int cycle, int kind) {
    if (cycle >= DATATYPE_TICK && cycle <= DATATYPE_ANY_MINUTES) return kind == kUpdateNewPrice;
    if (cycle >= DATATYPE_DAY && cycle <= DATATYPE_YEAR)
        return kind == kUpdateNewPrice || kind == kUpdateDayPrices || kind == kUpdateTotalVolume;
    return cycle == DATATYPE_TIME_SHARING;
}

}  // namespace

void CDrawGraphView::MergeIntoCurrentSeries() {
    CDrawViewInfo& info = *ViewInfo();
    const int cycle = *m_pCycle;
    switch (cycle) {
    case DATATYPE_TICK:
        info.UpdateTikFromStore();
        m_pTicks = &info.m_aTik;
        return;
    case DATATYPE_MIN1:
        info.UpdateMinuteFromStore();
        ShowSeries(&info.m_aMinBars);
        return;
    case DATATYPE_MIN30:
        info.UpdateMin30FromStore();
        ShowSeries(&info.m_aMin30Bars);
        return;
    case DATATYPE_DAY:
        info.RefreshLastDayBar();
        ShowSeries(&info.m_aDayBars);
        return;
    case DATATYPE_WEEK: info.RefreshLastDayBar(); return RebuildWeekBars();
    case DATATYPE_MONTH: info.RefreshLastDayBar(); return RebuildMonthBars();
    case DATATYPE_QUARTER: info.RefreshLastDayBar(); return RebuildQuarterBars();
    case DATATYPE_YEAR: info.RefreshLastDayBar(); return RebuildYearBars();
    case DATATYPE_TIME_SHARING:
        info.UpdateTimeFromStore();
        ShowSeries(&info.m_aTimeBars);
        return;
    default: {
        const int slot = BuiltMinuteCycleSlot(cycle);
        if (slot < 0) return;
        std::unique_ptr<BarSeries>& built = CycleBars(slot);
        // A cycle never built yet has nothing to fold into.
        if (!built) return;
        info.UpdateCycleFromStore(built.get(), CycleMinutes(cycle, *m_pCycleMinutes));
        ShowSeries(built.get());
        return;
    }
    }
}

LResult CDrawGraphView::OnQuoteUpdate(const char* code, LParam kind) {
    if (!code) return 0;
    if (!IsBound() || m_pCode->empty()) return 0;
    if (*m_pCode != TrimmedCode(code)) return 1;
    if (!MergesKind(*m_pCycle, static_cast<int>(kind))) {
        InvalidateTitleStrip();
        return 0;
    }
    // A chart that shows its newest bar keeps showing it, also when the
    // update opens a new bar.
    if (*m_pFirstBar + *m_pBarsOnScreen == CurrentSeriesCount()) *m_pFirstBar = CurrentSeriesCount();
    MergeIntoCurrentSeries();
    MarkAllDirty();
    // NOTE: a flood of trades must not compose the chart once each: the
    // update only places the visible bars and marks the chart stale; the
    // next paint recomputes the indicators and composes once for them all.
    PlaceVisibleBars();
    m_composer.OweComposition();
    if (!m_bQuoteArrived) {
        if (Exists()) SetTimer(kFirstQuoteTimer, kFirstQuoteTimerMs);
        m_bQuoteArrived = true;
        tagALL_CODE_INFO* record = FindCodeInfo(*m_pCode);
        if (!record || !record->m_pStock) return 0;
        const double change = std::atof(record->m_pStock->GetFieldText(20).value_or("0").c_str());
        m_nPriceDirection = change > 0 ? 1 : change < 0 ? -1 : 0;
    }
    // The marks go around the panes once the chart is composed.
    m_composer.OwePaneMarks();
    if (Exists()) {
        const Rect client = ClientRect();
        if (m_nMarginTop == 0) {
            Invalidate(false);
        } else {
            const int top = m_pTitleMode && *m_pTitleMode == 0 ? m_nMarginTop / 2 : 0;
            InvalidateRect(Rect{client.left, top, client.right, client.bottom}, false);
        }
    }
    return 1;
}

void CDrawGraphView::InvalidateTitleStrip() {
    if (!Exists()) return;
    const Rect client = ClientRect();
    if (m_nMarginTop == 0) return Invalidate(false);
    const int top = m_pTitleMode && *m_pTitleMode == 0 ? m_nMarginTop / 2 : 0;
    const int bottom = m_pCrosshair && *m_pCrosshair ? client.bottom : m_nMarginTop;
    InvalidateRect(Rect{client.left, top, client.right, bottom}, false);
}

void CDrawGraphView::DrawPaneMarks() {
    const ChartKind type = Kind();
    if (!m_composer.Ready() || !m_pPanes || type == ChartKind::TQTimeSharing || type == ChartKind::TQDay) return;
    // The marks stay on the pane buffer: a paint must not take them from there.
    m_composer.CompleteComposition();
    // NOT-XOR with a colour is XOR with the colour's inverse, so the marks
    // go on the pane buffer the same way and a second drawing removes them.
    auto notXorPen = [](ColorRef color) { return Pen{PS_SOLID, 1, color ^ 0xFFFFFFu}; };
    const Pen markPen = notXorPen(Rgb(0, 133, 255));
    const bool plainSkin = g_nSkinType == 0 || g_nSkinType == 7;
    const Pen currentPen = notXorPen(plainSkin ? Rgb(128, 128, 0) : Rgb(0, 133, 255));
    DeviceContext& dc = m_composer.PaneContext();
    m_composer.TogglePaneMarks();
    DrawStateSaver saved(dc);
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen(markPen);
    auto drawMark = [&](const PANE& pane) {
        const Rect mark{pane.m_rcPlot.left - m_nMarginLeft - 8, pane.m_rcPlot.top - m_nMarginTop - 4,
                        pane.m_rcPlot.right - m_nMarginLeft + 7, pane.m_rcPlot.bottom - m_nMarginTop + 6};
        const Point corners[5] = {{mark.left, mark.top}, {mark.right, mark.top}, {mark.right, mark.bottom},
                                  {mark.left, mark.bottom}, {mark.left, mark.top}};
        dc.Polyline(corners);
    };
    for (const PANE& pane : *m_pPanes) drawMark(pane);
    const int current = m_pCurPane ? *m_pCurPane : -1;
    if (!IsTradePage(type) && current >= 0 && current < static_cast<int>(m_pPanes->size())) {
        dc.SelectPen(currentPen);
        drawMark((*m_pPanes)[static_cast<size_t>(current)]);
    }
}

void CDrawGraphView::RebuildPeriodBars(int cycle, int slot) {
    CDrawViewInfo& info = *ViewInfo();
    std::unique_ptr<BarSeries>& built = CycleBars(slot);
    if (info.m_pCurBars == built.get()) ShowSeries(nullptr);
    built.reset();
    if (info.m_aDayBars.empty()) info.GetDayData();
    built = info.BuildPeriodBars(&info.m_aDayBars, cycle);
    if (!built) built = std::make_unique<BarSeries>();
    if (cycle == DATATYPE_YEAR) *m_pFirstBar = static_cast<int32_t>(built->size());
    ShowSeries(built.get());
    *m_pCycle = cycle;
    MarkAllDirty();
    LoadTargetData(info, true);
}

void CDrawGraphView::RebuildWeekBars() { RebuildPeriodBars(DATATYPE_WEEK, CYCLE_SLOT_WEEK); }
void CDrawGraphView::RebuildMonthBars() { RebuildPeriodBars(DATATYPE_MONTH, CYCLE_SLOT_MONTH); }
void CDrawGraphView::RebuildQuarterBars() { RebuildPeriodBars(DATATYPE_QUARTER, CYCLE_SLOT_QUARTER); }
void CDrawGraphView::RebuildYearBars() { RebuildPeriodBars(DATATYPE_YEAR, CYCLE_SLOT_YEAR); }
