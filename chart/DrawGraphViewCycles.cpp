// The chart's cycles: the cycle commands and their items' states, the
// compact chart's cycle buttons, the loaders that fill or build the series
// of a cycle, the next-cycle step and the reload after training.
#include <algorithm>

#include "chart/ChartMessages.h"
#include "chart/CycleButtonCommands.h"
#include "chart/CycleSlots.h"
#include "chart/DrawGraphView.h"
#include "chart/GridScale.h"
#include "chart/MySetTime.h"
#include "chart/ChartKind.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"

namespace {

// The compact chart's cycle buttons, in the order they stand.
struct CycleButtonSpec {
    const char* text;
    uint32_t id;
    // The up and down numbers of a pair follow no fixed order: five minutes has 1142 and 1141,
    // sixty minutes 1147 and 1148. Neither can be computed from the other.
    uint32_t up;
    uint32_t down;
    int cycle;
    // Compared only when the cycle is DATATYPE_ANY_MINUTES; the other rows carry 0.
    int minutes;
};

// A row's index is also its button's index in m_btnCycles and its place from the left, so moving a
// row moves the button. A table with fewer rows than kCycleButtonCount would still compile and
// leave the last entries with a null text and id 0.
constexpr CycleButtonSpec kCycleButtons[CDrawGraphView::kCycleButtonCount] = {
    {"cycle_m5", ID_CYCLE_MIN5, 1142, 1141, DATATYPE_MIN5, 0},
    {"cycle_m15", ID_CYCLE_MIN15, 1144, 1143, DATATYPE_MIN15, 0},
    {"cycle_m30", ID_CYCLE_MIN30, 1146, 1145, DATATYPE_MIN30, 0},
    {"cycle_m60", ID_CYCLE_MIN60, 1147, 1148, DATATYPE_MIN60, 0},
    {"cycle_m180", ID_CYCLE_MIN180, 1149, 1150, DATATYPE_MIN180, 0},
    {"cycle_m240", ID_CYCLE_MIN240, 1151, 1152, DATATYPE_ANY_MINUTES, 240},
    {"cycle_day", ID_CYCLE_DAY, 1153, 1154, DATATYPE_DAY, 0},
    {"cycle_week", ID_CYCLE_WEEK, 1155, 1156, DATATYPE_WEEK, 0},
    {"cycle_month", ID_CYCLE_MONTH, 1157, 1158, DATATYPE_MONTH, 0},
    {"cycle_quarter", ID_CYCLE_QUARTER, 1159, 1160, DATATYPE_QUARTER, 0},
    {"cycle_year", ID_CYCLE_YEAR, 1161, 1162, DATATYPE_YEAR, 0},
};

constexpr int kCycleButtonWidth = 25;
constexpr int kCycleButtonHeight = 20;

// The button of a cycle, -1 for a cycle without one.
int CycleButtonOf(int cycle, int minutes) {
    // The length counts only for the N-minute cycle, because LoadMinuteCycle leaves the last N in
    // place when a standard cycle follows. Five minutes with a leftover 240 still finds button 0,
    // while an N-minute chart of 12 finds none and gives -1.
    for (int i = 0; i < CDrawGraphView::kCycleButtonCount; ++i) {
        const CycleButtonSpec& spec = kCycleButtons[i];
        if (spec.cycle == cycle && (cycle != DATATYPE_ANY_MINUTES || spec.minutes == minutes)) return i;
    }
    return -1;
}

}  // namespace

// The ids come from the button table itself, so a button added there is covered here without a
// second list.
platform::ui::CommandSpans CycleButtonCommands() {
    platform::ui::CommandSpans spans;
    for (const CycleButtonSpec& spec : kCycleButtons) platform::ui::AddCommand(spans, spec.id);
    return spans;
}

// Creates the buttons without WS_VISIBLE and at the origin; they get their place and are shown in
// PlaceCycleButtons.
void CDrawGraphView::CreateCycleButtons() {
    const uint32_t style = platform::ui::WS_CHILD | platform::ui::WS_TABSTOP | platform::ui::BS_OWNERDRAW;
    for (int i = 0; i < kCycleButtonCount; ++i) {
        CBitmapButton& button = m_btnCycles[static_cast<size_t>(i)];
        const CycleButtonSpec& spec = kCycleButtons[i];
        // A button that already exists is skipped, so the method can be called again. One that
        // fails to be created is passed over too, and the rest still get their turn.
        if (button.Exists() ||
            !button.Create(this, platform::ui::Rect::FromSize(0, 0, kCycleButtonWidth, kCycleButtonHeight), style,
                           spec.id))
            continue;
        button.SetText(spec.text);
        button.LoadBitmaps(spec.up, spec.down);
    }
}

// Lays the buttons edge to edge along the top: button 3 starts at x = 3 * 25 = 75. Buttons that
// were not created leave their gap, since the position depends on the index alone.
void CDrawGraphView::PlaceCycleButtons() {
    if (Kind() != ChartKind::TQDay || !Exists() || ClientRect().IsEmpty()) return;
    for (int i = 0; i < kCycleButtonCount; ++i) {
        CBitmapButton& button = m_btnCycles[static_cast<size_t>(i)];
        if (!button.Exists()) continue;
        button.Move(platform::ui::Rect::FromSize(kCycleButtonWidth * i, 0, kCycleButtonWidth, kCycleButtonHeight));
        button.Show(platform::ui::ShowCommand::Show);
    }
}

void CDrawGraphView::UpdateCycleButtons() {
    // Without a bound cycle, or for a cycle that has no button, this is -1. The images and
    // m_nPressedCycleButton then stay as they were and the buttons are only repainted.
    const int pressed = m_pCycle ? CycleButtonOf(*m_pCycle, m_pCycleMinutes ? *m_pCycleMinutes : 0) : -1;
    if (pressed >= 0) {
        m_nPressedCycleButton = pressed;
        for (int i = 0; i < kCycleButtonCount; ++i) {
            const CycleButtonSpec& spec = kCycleButtons[i];
            CBitmapButton& button = m_btnCycles[static_cast<size_t>(i)];
            // The pressed look is made by swapping the two images, so the button of the current
            // cycle rests on its down picture. The others must be loaded again as well, or the
            // button pressed before would keep its swapped pair.
            if (i == pressed)
                button.LoadBitmaps(spec.down, spec.up);
            else
                button.LoadBitmaps(spec.up, spec.down);
        }
    }
    for (CBitmapButton& button : m_btnCycles)
        if (button.Exists()) button.Invalidate(true);
}

// Both pointers must name the same series, so they are changed together here. Null is allowed and
// is used to let go of a series just before its slot is rebuilt.
void CDrawGraphView::ShowSeries(BarSeries* series) {
    m_pBars = series;
    ViewInfo()->m_pCurBars = series;
}

// Chooses the first bar by priority: a changed code, then a held end offset, then the scroll bar's
// position if the caller allows it, else the count. With 500 bars an offset of 120 gives 380, and
// an offset of 600 is held at 0. An offset of 0 means that none is held.
void CDrawGraphView::PlaceFirstBarAtLoad(int count, bool takeScrollPosition) {
    if (m_bCodeChanged)
        *m_pFirstBar = count;
    else if (*m_pEndOffset != 0)
        *m_pFirstBar = std::max(count - *m_pEndOffset, 0);
    else if (takeScrollPosition && m_nScrollFirstBar >= 0)
        *m_pFirstBar = m_nScrollFirstBar;
    else
        *m_pFirstBar = count;
}

// Needs the new cycle already in *m_pCycle and the old one as the argument, so callers save the
// old value before they overwrite it. It acts only on a change from ticks to something else, and
// then puts the moving average in each pane, undoing what LoadCycleTik set.
void CDrawGraphView::ResetPanesLeavingTicks(int previousCycle) {
    if (previousCycle != DATATYPE_TICK || *m_pCycle == DATATYPE_TICK) return;
    *m_pCurIndexId = INDICATOR_MA;
    for (PANE& pane : *m_pPanes) pane.m_nIndexId = INDICATOR_MA;
}

// The common end of a load. The indicators are recomputed before DrawBuffer, so the composed
// picture uses the new series. The week to year cycles pass false and take the K-line computation;
// ticks and the directly loaded cycles pass true.
void CDrawGraphView::FinishLoad(bool intradayListForTimeSharing) {
    MarkAllDirty();
    if (intradayListForTimeSharing)
        RecomputeIndicators(true);
    else
        RecomputeKLineIndicators(true);
    QueueDownload();
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::LoadCycleTik() {
    if (!IsBound()) return;
    CDrawViewInfo& info = *ViewInfo();
    info.GetTikData();
    // Ticks are shown through m_pTicks and not through ShowSeries, so m_pBars and m_pCurBars keep
    // the bar series they had before.
    m_pTicks = &info.m_aTik;
    *m_pFirstBar = static_cast<int32_t>(info.m_aTik.size());
    *m_pCycle = DATATYPE_TICK;
    // 38, 39 and 40 are the tick indicators and stay.
    *m_pCurIndexId = INDICATOR_TIK;
    // The ids are compared by order: lower ones are replaced, and INDICATOR_TIK and those above it
    // are kept.
    for (PANE& pane : *m_pPanes)
        if (pane.m_nIndexId < INDICATOR_TIK) pane.m_nIndexId = INDICATOR_TIK;
    FinishLoad(true);
}

// Keeps the address of the series, so it must be one that lives on in the view info, not a local.
// The cycle is stored before ResetPanesLeavingTicks, which compares it with the previous one.
void CDrawGraphView::ShowLoadedSeries(BarSeries& series, int cycle, int previousCycle, bool takeScrollPosition) {
    ShowSeries(&series);
    PlaceFirstBarAtLoad(static_cast<int>(series.size()), takeScrollPosition);
    *m_pCycle = cycle;
    ResetPanesLeavingTicks(previousCycle);
    FinishLoad(true);
}

void CDrawGraphView::LoadCycleMin1() {
    if (!IsBound()) return;
    CDrawViewInfo& info = *ViewInfo();
    // Read before the load, because ShowLoadedSeries overwrites *m_pCycle and still has to know
    // whether the chart came from ticks.
    const int previous = *m_pCycle;
    info.GetMinuteData(&info.m_aMinBars, DATATYPE_MIN1);
    ShowLoadedSeries(info.m_aMinBars, DATATYPE_MIN1, previous, false);
}

void CDrawGraphView::LoadCycleMin30() {
    if (!IsBound()) return;
    CDrawViewInfo& info = *ViewInfo();
    const int previous = *m_pCycle;
    info.GetMinuteData(&info.m_aMin30Bars, DATATYPE_MIN30);
    ShowLoadedSeries(info.m_aMin30Bars, DATATYPE_MIN30, previous, false);
}

void CDrawGraphView::LoadCycleDay() {
    if (!IsBound()) return;
    CDrawViewInfo& info = *ViewInfo();
    const int previous = *m_pCycle;
    info.GetDayData();
    // Only the day cycle opens at the scroll bar's position.
    ShowLoadedSeries(info.m_aDayBars, DATATYPE_DAY, previous, true);
}

// Builds week, month, quarter or year bars out of the day bars and keeps them in the cycle's own
// slot, which owns the series.
void CDrawGraphView::LoadPeriodCycle(int cycle, int slot) {
    if (!IsBound()) return;
    CDrawViewInfo& info = *ViewInfo();
    const int previous = *m_pCycle;
    // Fetches the day bars only if there are none. RunCycleCommand has already fetched them for
    // these cycles, so this serves a call that comes by another way.
    if (info.m_aDayBars.empty()) info.GetDayData();
    std::unique_ptr<BarSeries>& built = CycleBars(slot);
    // The next assignment destroys the slot's old series. If that is the one on show, as when the
    // week chart is loaded again, both series pointers are cleared first so that neither is left
    // dangling while the new bars are built.
    if (info.m_pCurBars == built.get()) ShowSeries(nullptr);
    built = info.BuildPeriodBars(&info.m_aDayBars, cycle);
    // A build that yields nothing becomes an empty series, so the size can be read below and the
    // chart shows zero bars instead of holding null.
    if (!built) built = std::make_unique<BarSeries>();
    ShowSeries(built.get());
    PlaceFirstBarAtLoad(static_cast<int>(built->size()), false);
    *m_pCycle = cycle;
    ResetPanesLeavingTicks(previous);
    FinishLoad(false);
}

void CDrawGraphView::LoadCycleWeek() { LoadPeriodCycle(DATATYPE_WEEK, CYCLE_SLOT_WEEK); }
void CDrawGraphView::LoadCycleMonth() { LoadPeriodCycle(DATATYPE_MONTH, CYCLE_SLOT_MONTH); }
void CDrawGraphView::LoadCycleQuarter() { LoadPeriodCycle(DATATYPE_QUARTER, CYCLE_SLOT_QUARTER); }
void CDrawGraphView::LoadCycleYear() { LoadPeriodCycle(DATATYPE_YEAR, CYCLE_SLOT_YEAR); }

// Builds the bars of a minute cycle from a finer loaded series. Returns 1 when the cycle has no
// slot for built bars, and 0 otherwise, which includes the unbound view where nothing was loaded.
int CDrawGraphView::LoadMinuteCycle(int cycle, int minutes) {
    if (!IsBound()) return 0;
    const int slot = BuiltMinuteCycleSlot(cycle);
    if (slot < 0) return 1;
    CDrawViewInfo& info = *ViewInfo();
    const int previous = *m_pCycle;
    // Short cycles are built from 1-minute bars and longer ones from 30-minute bars. N = 20 takes
    // the 1-minute series, N = 30 and N = 240 the 30-minute one. The first test relies on the
    // numeric order of the cycle constants.
    const bool fromMinutes = cycle <= DATATYPE_MIN15 || (cycle == DATATYPE_ANY_MINUTES && minutes < 30);
    BarSeries& source = fromMinutes ? info.m_aMinBars : info.m_aMin30Bars;
    info.GetMinuteData(&source, fromMinutes ? DATATYPE_MIN1 : DATATYPE_MIN30);
    std::unique_ptr<BarSeries>& built = CycleBars(slot);
    // As in LoadPeriodCycle, a series on show is released before its slot is replaced. All
    // N-minute lengths arrive with the same cycle value and so share one slot: going from 6 to 12
    // minutes rebuilds the very series being shown.
    if (info.m_pCurBars == built.get()) ShowSeries(nullptr);
    built = info.BuildMinuteCycleBars(&source, cycle, cycle == DATATYPE_ANY_MINUTES ? minutes : 0);
    if (!built) built = std::make_unique<BarSeries>();
    ShowSeries(built.get());
    PlaceFirstBarAtLoad(static_cast<int>(built->size()), false);
    *m_pCycle = cycle;
    // Only the N-minute cycle writes the length. After a standard cycle the old N remains, so code
    // that reads it must check the cycle first.
    if (cycle == DATATYPE_ANY_MINUTES) *m_pCycleMinutes = minutes;
    ResetPanesLeavingTicks(previous);
    const ChartKind type = Kind();
    MarkAllDirty();
    // The closing steps are those of FinishLoad, with the indicator data chosen by the kind of
    // chart in place of the recompute calls.
    if (type == ChartKind::TimeSharingDay)
        LoadIntradayTargetData(info, true);
    else
        LoadTargetData(info, true);
    QueueDownload();
    DrawBuffer();
    RedrawNow();
    return 0;
}

// Works with the code and cycle that the view info holds at the moment of the call, so the cycle
// commands call it before their loader changes the cycle.
void CDrawGraphView::RemoveFromDownLoadQueue() {
    CDrawViewInfo* info = ViewInfo();
    if (info && TheChartServices().removeDownloadWaiter)
        TheChartServices().removeDownloadWaiter(info->m_strCode, info->m_nCycle, *this);
    // The older history the trade markers waited for is no longer asked for.
    m_bTradeHistoryWait = false;
}

// Records which data types this view needs for its code. Mode 0 adds the snapshot and also tells
// the real-time page's list; other modes touch only the view's own list.
void CDrawGraphView::RegisterHistoryNeeds(int mode) {
    if (!IsBound() || m_pCode->empty()) return;
    VIEW_CODE entry;
    entry.code = *m_pCode;
    if (mode == 0) entry.dataTypes.push_back(DATATYPE_SNAPSHOT);
    const int minutes = m_pCycleMinutes ? *m_pCycleMinutes : 0;
    // The N-minute cycle is not registered under its own value but as 21 or 22. The border is the
    // one LoadMinuteCycle uses to choose its source: 29 minutes gives 21, 30 minutes gives 22.
    entry.dataTypes.push_back(*m_pCycle == DATATYPE_ANY_MINUTES ? (minutes <= 29 ? 21 : 22) : *m_pCycle);
    entry.view = this;
    entry.window = Handle().id;
    m_codes.AddCode(entry);
    // The real-time page subscribes for its chart and also wants the ticks;
    // older history and refreshes go straight to the frame.
    CViewOfCode* pageCodes = RealTimePageCodes();
    if (mode != 0 || !pageCodes) return;
    // The tick type is added after the view's own registration and only for the page's. A tick
    // chart already has it in the entry, so it is not added twice.
    if (*m_pCycle != DATATYPE_TICK) entry.dataTypes.push_back(DATATYPE_TICK);
    pageCodes->AddCode(entry);
}

// Gives null for a chart of another kind or when the service is not set, so callers must test the
// result.
CViewOfCode* CDrawGraphView::RealTimePageCodes() const {
    const ChartKind type = Kind();
    if ((type != ChartKind::QuoteTrend) || !TheChartServices().realTimePageCodes) return nullptr;
    return TheChartServices().realTimePageCodes(*this);
}

void CDrawGraphView::ClearViewCodes() {
    m_codes.RemoveAll();
    if (CViewOfCode* pageCodes = RealTimePageCodes()) pageCodes->RemoveAll();
}

// Notes the present bar count so that PlaceFirstBarAtLoad can keep the view in place once older
// bars are added in front. With 300 bars held and 500 after the load, the first bar becomes 200,
// where the former first bar now stands. Outside the real-time page an empty series leaves the
// offset alone, and mode 2 clears it.
void CDrawGraphView::HoldEndOffsetForHistory(int mode) {
    if (!IsBound()) return;
    const ChartKind type = Kind();
    const bool inRealTimePage = type == ChartKind::QuoteTrend;
    if (inRealTimePage || CurrentSeriesCount() > 0) *m_pEndOffset = CurrentSeriesCount();
    if (mode == 2 && !inRealTimePage) *m_pEndOffset = 0;
}

// The shared path of the cycle commands: drop the old waits and registrations, reset the position,
// run the loader, then ask for history. The trail is written first, even if the command then does
// nothing.
void CDrawGraphView::RunCycleCommand(const char* trailText, int cycle, const std::function<void()>& load) {
    WritePaceTrail(trailText);
    if (!IsBound()) return;
    // Only the 240-minute command passes the N-minute cycle, so this stops a repeat of it.
    // Standard cycles are not stopped and load again when chosen twice.
    if (cycle == DATATYPE_ANY_MINUTES && *m_pCycle == DATATYPE_ANY_MINUTES && *m_pCycleMinutes == 240) return;
    RemoveFromDownLoadQueue();
    m_bTradePointsShown = false;
    // Fetches the day bars even if some are loaded, whereas LoadPeriodCycle does so only when
    // there are none. The cycle constants from week to year must stay in one run for this test.
    if (cycle >= DATATYPE_WEEK && cycle <= DATATYPE_YEAR) ViewInfo()->GetDayData();
    ClearViewCodes();
    if (cycle != DATATYPE_TICK) {
        *m_pEndOffset = 0;
        m_nCursorBar = -1;
        // The page is pushed before the loader runs, while the chart still has its old cycle. The
        // tick command pushes nothing and keeps the end offset and cursor bar.
        if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
    }
    load();
    // Comes after the loader, so that the request is made with the new cycle already set on the
    // view.
    if (TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 0);
    // NOTE: only the chart in training re-synchronises: another chart's
    // series must never become the training copy.
    if (g_bTrainMode && g_pTrainView == this) ResyncTraining();
    if (Exists()) SetFocus();
    // Reads the cycle after the load, so the button pressed is that of the cycle now shown.
    if (Kind() == ChartKind::TQDay && CycleButtonOf(*m_pCycle, *m_pCycleMinutes) >= 0) UpdateCycleButtons();
}

void CDrawGraphView::OnCycleTik() {
    RunCycleCommand("CDrawGraphView切换tik线", DATATYPE_TICK, [this] { LoadCycleTik(); });
}
void CDrawGraphView::OnCycleMin1() {
    RunCycleCommand("CDrawGraphView切换分钟线", DATATYPE_MIN1, [this] { LoadCycleMin1(); });
}
void CDrawGraphView::OnCycleMin3() {
    RunCycleCommand("CDrawGraphView切换3分钟线", DATATYPE_MIN3, [this] { LoadMinuteCycle(DATATYPE_MIN3, 0); });
}
void CDrawGraphView::OnCycleMin5() {
    RunCycleCommand("CDrawGraphView切换5分钟线", DATATYPE_MIN5, [this] { LoadMinuteCycle(DATATYPE_MIN5, 0); });
}
void CDrawGraphView::OnCycleMin10() {
    RunCycleCommand("CDrawGraphView切换10分钟线", DATATYPE_MIN10, [this] { LoadMinuteCycle(DATATYPE_MIN10, 0); });
}
void CDrawGraphView::OnCycleMin15() {
    RunCycleCommand("CDrawGraphView切换15分钟线", DATATYPE_MIN15, [this] { LoadMinuteCycle(DATATYPE_MIN15, 0); });
}
// Thirty-minute bars are fetched directly, like 1-minute bars, so this command has its own loader
// instead of LoadMinuteCycle.
void CDrawGraphView::OnCycleMin30() {
    RunCycleCommand("CDrawGraphView切换30分钟线", DATATYPE_MIN30, [this] { LoadCycleMin30(); });
}
void CDrawGraphView::OnCycleMin60() {
    RunCycleCommand("CDrawGraphView切换60分钟线", DATATYPE_MIN60, [this] { LoadMinuteCycle(DATATYPE_MIN60, 0); });
}
void CDrawGraphView::OnCycleMin90() {
    RunCycleCommand("CDrawGraphView切换90分钟线", DATATYPE_MIN90, [this] { LoadMinuteCycle(DATATYPE_MIN90, 0); });
}
void CDrawGraphView::OnCycleMin120() {
    RunCycleCommand("CDrawGraphView切换120分钟线", DATATYPE_MIN120, [this] { LoadMinuteCycle(DATATYPE_MIN120, 0); });
}
void CDrawGraphView::OnCycleMin180() {
    RunCycleCommand("切换180分钟线", DATATYPE_MIN180, [this] { LoadMinuteCycle(DATATYPE_MIN180, 0); });
}
// There is no separate constant for 240 minutes here; it is the N-minute cycle with N = 240, which
// NextCycle and the item states test for.
void CDrawGraphView::OnCycleMin240() {
    RunCycleCommand("切换240分钟线", DATATYPE_ANY_MINUTES, [this] { LoadMinuteCycle(DATATYPE_ANY_MINUTES, 240); });
}
void CDrawGraphView::OnCycleDay() {
    RunCycleCommand("CDrawGraphView切换日线", DATATYPE_DAY, [this] { LoadCycleDay(); });
}
void CDrawGraphView::OnCycleWeek() {
    RunCycleCommand("CDrawGraphView切换周线", DATATYPE_WEEK, [this] { LoadCycleWeek(); });
}
void CDrawGraphView::OnCycleMonth() {
    RunCycleCommand("CDrawGraphView切换月线", DATATYPE_MONTH, [this] { LoadCycleMonth(); });
}
void CDrawGraphView::OnCycleQuarter() {
    RunCycleCommand("CDrawGraphView切换季线", DATATYPE_QUARTER, [this] { LoadCycleQuarter(); });
}
void CDrawGraphView::OnCycleYear() {
    RunCycleCommand("CDrawGraphView切换年线", DATATYPE_YEAR, [this] { LoadCycleYear(); });
}

void CDrawGraphView::OnCycleAnyMinutes() {
    CMySetTime dialog(Exists() ? this : nullptr);
    if (dialog.DoModal() != platform::ui::IDOK) return;
    ApplyAnyMinutesRow(dialog.m_nSelected);
}

// Applies a row of the any-minutes dialog. It does not go through RunCycleCommand, so it pushes no
// page history, moves no focus and leaves the trade points and the training copy alone.
void CDrawGraphView::ApplyAnyMinutesRow(int row) {
    if (!IsBound() || row < 0 || row >= CMySetTime::kRowCount) return;
    WritePaceTrail("设置任意分钟线");
    *m_pEndOffset = 0;
    // The offset and cursor are reset before the tests below, so choosing the cycle already shown
    // still clears them although nothing is loaded.
    m_nCursorBar = -1;
    // Rows of a standard cycle only run its loader; the others are N-minute cycles.
    struct Row {
        int cycle;
        int minutes;
        // Makes the row load even if its cycle is already on show; only the 10-minute row sets it.
        bool always;
    };
    // Indexed by the dialog's row number, so the order here must match the dialog's rows. Row 5,
    // for example, is the 6-minute cycle and row 15 the 240-minute one.
    static const Row kRows[CMySetTime::kRowCount] = {
        {DATATYPE_MIN1, 0, false},   {DATATYPE_ANY_MINUTES, 2, false},  {DATATYPE_MIN3, 0, false},
        {DATATYPE_ANY_MINUTES, 4, false}, {DATATYPE_MIN5, 0, false},    {DATATYPE_ANY_MINUTES, 6, false},
        {DATATYPE_MIN10, 0, true},   {DATATYPE_ANY_MINUTES, 12, false}, {DATATYPE_MIN15, 0, false},
        {DATATYPE_ANY_MINUTES, 20, false}, {DATATYPE_MIN30, 0, false},  {DATATYPE_MIN60, 0, false},
        {DATATYPE_MIN90, 0, false},  {DATATYPE_MIN120, 0, false},       {DATATYPE_MIN180, 0, false},
        {DATATYPE_ANY_MINUTES, 240, false}, {DATATYPE_ANY_MINUTES, 360, false}, {DATATYPE_ANY_MINUTES, 480, false},
        {DATATYPE_ANY_MINUTES, 720, false},
    };
    const Row& choice = kRows[row];
    if (choice.cycle == DATATYPE_ANY_MINUTES) {
        if (*m_pCycle == DATATYPE_ANY_MINUTES && *m_pCycleMinutes == choice.minutes) return;
        RemoveFromDownLoadQueue();
        ClearViewCodes();
        LoadMinuteCycle(DATATYPE_ANY_MINUTES, choice.minutes);
        if (TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 0);
        return;
    }
    if (!choice.always && *m_pCycle == choice.cycle) return;
    // NOTE: a standard cycle asks for its history as the N-minute rows and
    // the cycle buttons do: loaded from the local file alone, a cycle never
    // downloaded stayed an empty chart.
    RemoveFromDownLoadQueue();
    ClearViewCodes();
    // One and thirty minutes are source series with loaders of their own; the remaining standard
    // rows are built by LoadMinuteCycle.
    if (choice.cycle == DATATYPE_MIN1)
        LoadCycleMin1();
    else if (choice.cycle == DATATYPE_MIN30)
        LoadCycleMin30();
    else
        LoadMinuteCycle(choice.cycle, 0);
    if (TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 0);
}

// Steps through a ring from 1 minute up to year and back to 1 minute. Ticks and other cycles not
// named in the switch stay as they are.
void CDrawGraphView::NextCycle() {
    const ChartKind type = Kind();
    if (type == ChartKind::TQTimeSharing || type == ChartKind::TQDay || !m_pCycle) return;
    switch (*m_pCycle) {
    case DATATYPE_MIN1: return OnCycleMin3();
    case DATATYPE_MIN3: return OnCycleMin5();
    case DATATYPE_MIN5: return OnCycleMin10();
    case DATATYPE_MIN10: return OnCycleMin15();
    case DATATYPE_MIN15: return OnCycleMin30();
    case DATATYPE_MIN30: return OnCycleMin60();
    case DATATYPE_MIN60: return OnCycleMin90();
    case DATATYPE_MIN90: return OnCycleMin120();
    case DATATYPE_MIN120: return OnCycleMin180();
    case DATATYPE_MIN180: return OnCycleMin240();
    case DATATYPE_ANY_MINUTES:
        // Of the N-minute lengths only 240 belongs to the ring; a 12-minute chart does not move.
        if (*m_pCycleMinutes == 240) OnCycleDay();
        return;
    case DATATYPE_DAY: return OnCycleWeek();
    case DATATYPE_WEEK: return OnCycleMonth();
    case DATATYPE_MONTH: return OnCycleQuarter();
    case DATATYPE_QUARTER: return OnCycleYear();
    case DATATYPE_YEAR: return OnCycleMin1();
    default: return;
    }
}

// Loads the current cycle again through its command, or the day cycle when none is bound.
void CDrawGraphView::ReloadCycle() {
    if (!m_pCycle) return OnCycleDay();
    switch (*m_pCycle) {
    case DATATYPE_ANY_MINUTES: {
        // NOTE: an N-minute chart comes back with its own N, not as 1 minute.
        WritePaceTrail("CDrawGraphView切换任意分钟线");
        // The steps are done here because RunCycleCommand returns early when 240 minutes is
        // already shown, and a reload by that way would then do nothing.
        RemoveFromDownLoadQueue();
        ClearViewCodes();
        LoadMinuteCycle(DATATYPE_ANY_MINUTES, *m_pCycleMinutes);
        if (TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 0);
        return;
    }
    case DATATYPE_TICK: return OnCycleTik();
    case DATATYPE_MIN3: return OnCycleMin3();
    case DATATYPE_MIN5: return OnCycleMin5();
    case DATATYPE_MIN10: return OnCycleMin10();
    case DATATYPE_MIN15: return OnCycleMin15();
    case DATATYPE_MIN30: return OnCycleMin30();
    case DATATYPE_MIN60: return OnCycleMin60();
    case DATATYPE_MIN90: return OnCycleMin90();
    case DATATYPE_MIN120: return OnCycleMin120();
    case DATATYPE_MIN180: return OnCycleMin180();
    case DATATYPE_DAY: return OnCycleDay();
    case DATATYPE_WEEK: return OnCycleWeek();
    case DATATYPE_MONTH: return OnCycleMonth();
    case DATATYPE_QUARTER: return OnCycleQuarter();
    case DATATYPE_YEAR: return OnCycleYear();
    // Takes 1 minute itself and also each cycle without a case above.
    default: return OnCycleMin1();
    }
}

namespace {

// What a cycle command's item shows: its cycle (11 with `minutes`), and
// whether automatic page cycling disables it.
struct CycleCommandRule {
    uint32_t id;
    int cycle;
    int minutes;
    bool autoCycleDisables;
};

// A negative value cannot be mistaken for a real length or for the 0 of the standard rows.
constexpr int kAnyLength = -1;

constexpr CycleCommandRule kCycleCommandRules[] = {
    {ID_FRAME_CYCLE_MIN1, DATATYPE_MIN1, 0, true},       {ID_FRAME_CYCLE_MIN3, DATATYPE_MIN3, 0, true},
    {ID_FRAME_CYCLE_MIN5, DATATYPE_MIN5, 0, true},       {ID_FRAME_CYCLE_MIN10, DATATYPE_MIN10, 0, false},
    {ID_FRAME_CYCLE_MIN15, DATATYPE_MIN15, 0, true},     {ID_FRAME_CYCLE_MIN30, DATATYPE_MIN30, 0, true},
    {ID_FRAME_CYCLE_MIN60, DATATYPE_MIN60, 0, true},     {ID_FRAME_CYCLE_MIN90, DATATYPE_MIN90, 0, false},
    {ID_FRAME_CYCLE_MIN120, DATATYPE_MIN120, 0, true},   {ID_FRAME_CYCLE_MIN180, DATATYPE_MIN180, 0, false},
    {ID_FRAME_CYCLE_MIN240, DATATYPE_ANY_MINUTES, 240, true},
    {ID_FRAME_CYCLE_ANY_MINUTES, DATATYPE_ANY_MINUTES, kAnyLength, true},
    {ID_FRAME_CYCLE_DAY, DATATYPE_DAY, 0, true},         {ID_FRAME_CYCLE_WEEK, DATATYPE_WEEK, 0, true},
    {ID_FRAME_CYCLE_MONTH, DATATYPE_MONTH, 0, true},     {ID_FRAME_CYCLE_QUARTER, DATATYPE_QUARTER, 0, true},
    {ID_FRAME_CYCLE_YEAR, DATATYPE_YEAR, 0, true},
};

}  // namespace

// Returns false, with the state untouched, when the view is unbound or the command is not a cycle
// command. True means that the state has been set.
bool CDrawGraphView::UpdateCycleCommand(platform::ui::CommandState& state, bool autoCycling) const {
    if (!IsBound() || !m_pCycle) return false;
    const int cycle = *m_pCycle;
    const int minutes = m_pCycleMinutes ? *m_pCycleMinutes : 0;
    // The tick item has no row in the table and depends on the cycle alone; neither page cycling
    // nor the kind of chart disables it.
    if (state.id == ID_CYCLE_TIK) {
        state.Enable(cycle != DATATYPE_TICK);
        state.SetCheck(cycle == DATATYPE_TICK);
        return true;
    }
    const CycleCommandRule* rule = nullptr;
    for (const CycleCommandRule& candidate : kCycleCommandRules)
        if (candidate.id == state.id) rule = &candidate;
    if (!rule) return false;
    const ChartKind type = Kind();
    const bool pageRefuses = type == ChartKind::TickTrend || type == ChartKind::TQTimeSharing || type == ChartKind::TQDay;
    // The any-minutes item marks the N-minute lengths that have no item of their own.
    const bool shown = rule->minutes == kAnyLength ? cycle == DATATYPE_ANY_MINUTES && minutes != 240
                       : rule->cycle == DATATYPE_ANY_MINUTES ? cycle == DATATYPE_ANY_MINUTES && minutes == rule->minutes
                                                             : cycle == rule->cycle;
    // An item is normally disabled while its cycle is shown. The any-minutes item stays enabled,
    // so that another length can be picked: at 12 minutes it is checked and can still be chosen,
    // while at 240 the 240-minute item is checked and disabled instead.
    const bool disabledWhenShown = rule->minutes != kAnyLength;
    state.Enable(!(autoCycling && rule->autoCycleDisables) && !pageRefuses && !(disabledWhenShown && shown));
    state.SetCheck(shown);
    return true;
}
