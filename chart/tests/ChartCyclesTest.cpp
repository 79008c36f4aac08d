// Switching the chart's cycle: what each switch loads, where the visible
// window lands and what the panes show afterwards.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartKind.h"

namespace {

class ChartCycles : public ChartViewFixture {
protected:
    // The services are set after the base fixture's own setup. They only record: a request to
    // withdraw or queue a download is counted and nothing is loaded from elsewhere, so the tests
    // see just what the stored bars give.
    void SetUp() override {
        ChartViewFixture::SetUp();
        TheChartServices().writePaceLog = [this](const std::string& text) { trail.push_back(text); };
        TheChartServices().removeDownloadWaiter = [this](const std::string&, int, CDrawGraphView&) { ++withdrawals; };
        TheChartServices().queueDownload = [this](CChartNode&, ChartKind, CDrawGraphView&) { ++queued; };
    }
    // The cycle and the panes, each with a height of 100, must be in place before Bind, which
    // starts from them. Bars a test needs at opening are written before this call.
    void Open(int cycle, std::initializer_list<int> paneIds = {INDICATOR_MA}) {
        chart->m_nCycle = cycle;
        std::vector<std::pair<int, int>> panes;
        for (int id : paneIds) panes.emplace_back(id, 100);
        Panes(panes);
        CreateView();
        Bind();
    }

    // The texts the cycle switches write to the log, in order; some tests compare the whole list,
    // so an additional line would fail them.
    std::vector<std::string> trail;
    int withdrawals = 0;
    // Counts since setup, including whatever opening the chart queues; tests therefore compare
    // with a count taken after Open.
    int queued = 0;
};

}  // namespace

TEST_F(ChartCycles, LeavingTheTickCycleShowsThePriceAveragesInEveryPane) {
    Open(DATATYPE_TICK, {INDICATOR_TIK, INDICATOR_TIK_VOLUME});
    view->OnCycleDay();
    // Both tick panes turn into id 0, and the current indicator follows, since tick indicators
    // have no place on another cycle.
    EXPECT_EQ(PaneIds(), (std::vector<int>{0, 0}));
    EXPECT_EQ(chart->m_nCurIndex, 0);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_DAY);
}

TEST_F(ChartCycles, EnteringTheTickCycleKeepsTickPanesAndMovesTheOthersToTicks) {
    Open(DATATYPE_DAY, {INDICATOR_MA, INDICATOR_VOL, INDICATOR_TIK_VOLUME, INDICATOR_TIK_PRICE_VOLUME});
    view->OnCycleTik();
    // The average and volume panes become 38, the plain tick indicator; 39 and 40 are tick
    // indicators already and stay as they are.
    EXPECT_EQ(PaneIds(), (std::vector<int>{38, 38, 39, 40}));
    EXPECT_EQ(chart->m_nCurIndex, INDICATOR_TIK);
}

TEST_F(ChartCycles, TwoHundredFortyMinutesFromTheTickCycleStoresItsLength) {
    Open(DATATYPE_TICK, {INDICATOR_TIK});
    view->OnCycleMin240();
    EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES);
    EXPECT_EQ(chart->m_nView16, 240);
    EXPECT_EQ(PaneIds(), (std::vector<int>{0}));
}

TEST_F(ChartCycles, TwoHundredFortyMinutesAgainOnlyWritesItsTrail) {
    Open(DATATYPE_ANY_MINUTES);
    // Taken after Open, so that downloads queued by opening are not blamed on the command. The
    // command leaves its log line even though the cycle is shown already and nothing is withdrawn
    // or queued.
    const int queuedBefore = queued;
    view->OnCycleMin240();
    EXPECT_EQ(trail, (std::vector<std::string>{"切换240分钟线"}));
    EXPECT_EQ(withdrawals, 0);
    EXPECT_EQ(queued, queuedBefore);
}

TEST_F(ChartCycles, TheDayCommandRereadsTheDayFile) {
    WriteBars(SERIES_DAY, RisingDays(30));
    Open(DATATYPE_DAY);
    // The file grows from 30 to 40 bars behind the open chart. The day cycle is already shown, so
    // the 40 bars can appear only if the command reads the file again and does not stop at the
    // unchanged cycle.
    WriteBars(SERIES_DAY, RisingDays(40));
    view->OnCycleDay();
    EXPECT_EQ(chart->m_aDayBars.size(), 40u);
    EXPECT_EQ(trail, (std::vector<std::string>{"CDrawGraphView切换日线"}));
    EXPECT_EQ(withdrawals, 1);
}

TEST_F(ChartCycles, MinuteCyclesAreCutFromTheMinuteFiles) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    std::vector<stock> halfHours;
    // The index gives half-hour bars at 9:00, 9:30, 10:00 and 10:30: i / 2 counts the hours and
    // the remainder picks the half.
    for (int i = 0; i < 4; ++i) halfHours.push_back(BarAt(2024, 1, 3, 9 + i / 2, (i % 2) * 30));
    WriteBars(SERIES_MIN30, halfHours);
    Open(DATATYPE_DAY);
    view->OnCycleMin5();
    EXPECT_EQ(chart->m_nCycle, DATATYPE_MIN5);
    // Thirty one-minute bars from 9:00 make 30 / 5 = 6 bars.
    EXPECT_EQ(chart->m_pCurBars->size(), 6u);
    view->OnCycleMin60();
    // Two hours can come only from the half-hour file, where four bars pair up; the minute file
    // covers a single half hour and would give one bar.
    EXPECT_EQ(chart->m_pCurBars->size(), 2u);
    // The current bars are a plain pointer into the slot of the cycle, which owns them, so the
    // pointer is good only as long as the slot keeps its contents.
    EXPECT_EQ(chart->m_pCurBars, chart->m_apCycleBars[CYCLE_SLOT_MIN60].get());
}

TEST_F(ChartCycles, TheMinuteLoaderRefusesCyclesItDoesNotBuild) {
    Open(DATATYPE_DAY);
    // A refused cycle returns 1, while a view without a chart returns 0 even for a cycle that can
    // be built, so a caller can tell the two apart.
    for (int cycle : {0, 1, 6, 12, 20}) EXPECT_EQ(view->LoadMinuteCycle(cycle, 0), 1) << cycle;
    CDrawGraphView unbound;
    EXPECT_EQ(unbound.LoadMinuteCycle(DATATYPE_MIN5, 0), 0);
}

TEST_F(ChartCycles, NextCycleStepsThroughTheCyclesInOrder) {
    struct Case {
        int cycle, minutes;
        int nextCycle, nextMinutes;
    };
    // The order runs from 180 minutes through 240 to the day, with 240 held as the any-minutes
    // cycle. Another length, such as 45, has no place in the order and stays, as do ticks; the
    // year wraps round to one minute.
    const Case cases[] = {
        {DATATYPE_MIN1, 0, DATATYPE_MIN3, 0},          {DATATYPE_MIN180, 0, DATATYPE_ANY_MINUTES, 240},
        {DATATYPE_ANY_MINUTES, 240, DATATYPE_DAY, 0},  {DATATYPE_ANY_MINUTES, 45, DATATYPE_ANY_MINUTES, 45},
        {DATATYPE_YEAR, 0, DATATYPE_MIN1, 0},          {DATATYPE_TICK, 0, DATATYPE_TICK, 0},
        {DATATYPE_DAY, 0, DATATYPE_WEEK, 0},
    };
    Open(DATATYPE_DAY);
    for (const Case& c : cases) {
        // Cycle and length are set afresh for every step, so a case does not depend on where the
        // one before ended.
        chart->m_nCycle = c.cycle;
        chart->m_nView16 = c.minutes;
        view->NextCycle();
        EXPECT_EQ(chart->m_nCycle, c.nextCycle) << "from " << c.cycle << "/" << c.minutes;
        if (c.nextCycle == DATATYPE_ANY_MINUTES) {
            EXPECT_EQ(chart->m_nView16, c.nextMinutes);
        }
    }
}

// The reload after training brings an N-minute chart back with its own N.
TEST_F(ChartCycles, ReloadingAnNMinuteChartKeepsItsN) {
    Open(DATATYPE_DAY);
    chart->m_nCycle = DATATYPE_ANY_MINUTES;
    // A length other than 240, the one the 240-minute command stores, so a reload that fell back
    // to that value would be noticed.
    chart->m_nView16 = 360;
    view->ReloadCycle();
    EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES);
    EXPECT_EQ(chart->m_nView16, 360);
}

TEST_F(ChartCycles, TheFirstVisibleBarKeepsTheEndOffsetUnlessTheCodeChanged) {
    WriteBars(SERIES_DAY, RisingDays(60));
    Open(DATATYPE_DAY);
    view->LoadCode("AU");
    EXPECT_EQ(chart->m_nView6, 60) << "a new code shows its last bars";
    struct Case {
        int endOffset, firstBar;
    };
    // The window starts the given number of bars before the end: 60 - 20 = 40. An offset of 100
    // exceeds the 60 bars and stops at 0 instead of going negative.
    for (const Case& c : {Case{100, 0}, Case{20, 40}}) {
        chart->m_nView20 = c.endOffset;
        chart->m_nView7 = 10;
        view->OnChangeCode(0, "AU");  // the same code: no change marked
        EXPECT_EQ(chart->m_nView4, c.firstBar) << "end offset " << c.endOffset;
    }
}

TEST_F(ChartCycles, TheAnyMinutesRowsMapToTheirCycles) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    Open(DATATYPE_DAY);
    view->ApplyAnyMinutesRow(6);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_MIN10);
    // The count before the repeated row is what matters: row 6 queues one more download although
    // its cycle is shown, row 4 queues none.
    const int afterFirst = queued;
    view->ApplyAnyMinutesRow(6);
    EXPECT_EQ(queued, afterFirst + 1) << "ten minutes reload even when shown";
    view->ApplyAnyMinutesRow(4);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_MIN5);
    const int afterFive = queued;
    view->ApplyAnyMinutesRow(4);
    EXPECT_EQ(queued, afterFive) << "five minutes do not reload when shown";
    view->ApplyAnyMinutesRow(7);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES);
    EXPECT_EQ(chart->m_nView16, 12);
    // 30 / 12 leaves a remainder, so two full bars are followed by one that covers the last six
    // minutes.
    EXPECT_EQ(chart->m_pCurBars->size(), 3u) << "30 minutes in bars of 12 from 9:00";
}

TEST_F(ChartCycles, PeriodCyclesAreBuiltFromTheDayBars) {
    // The dates are chosen to separate the periods: December, January and April make three months
    // and also three quarters, while the two January days share a bar, and the turn of the year
    // makes two years.
    std::vector<stock> days = {DayBar(2023, 12, 29), DayBar(2024, 1, 2), DayBar(2024, 1, 3), DayBar(2024, 4, 1)};
    WriteBars(SERIES_DAY, days);
    Open(DATATYPE_DAY);
    view->OnCycleMonth();
    EXPECT_EQ(chart->m_pCurBars->size(), 3u);
    view->OnCycleQuarter();
    EXPECT_EQ(chart->m_pCurBars->size(), 3u);
    view->OnCycleYear();
    EXPECT_EQ(chart->m_pCurBars->size(), 2u);
    EXPECT_EQ(trail.back(), "CDrawGraphView切换年线");
}

// The history needs a chart registers: the snapshot only on a cycle or code
// change (mode 0), and the N-minute cycle as 21 or 22 by its length.
TEST_F(ChartCycles, AChartRegistersItsCycleAndTheNMinuteSeriesItIsBuiltFrom) {
    Open(DATATYPE_DAY);
    struct Case {
        int cycle;
        int minutes;
        int mode;
        std::vector<int> types;
    };
    // The lengths 29 and 30 mark the border between the two series: up to 29 minutes the chart
    // registers 21, from 30 on 22. Modes 1 and 2 leave out the snapshot.
    const Case cases[] = {
        {DATATYPE_DAY, 0, 0, {DATATYPE_SNAPSHOT, DATATYPE_DAY}},
        {DATATYPE_DAY, 0, 1, {DATATYPE_DAY}},
        {DATATYPE_ANY_MINUTES, 45, 0, {DATATYPE_SNAPSHOT, 22}},
        {DATATYPE_ANY_MINUTES, 20, 0, {DATATYPE_SNAPSHOT, 21}},
        {DATATYPE_ANY_MINUTES, 29, 0, {DATATYPE_SNAPSHOT, 21}},
        {DATATYPE_ANY_MINUTES, 30, 2, {22}},
    };
    for (const Case& c : cases) {
        chart->m_nCycle = c.cycle;
        chart->m_nView16 = c.minutes;
        // The list is emptied first, so GetFirst returns the entry made by this registration and
        // not one left from opening or from the case before.
        view->Codes().RemoveAll();
        view->RegisterHistoryNeeds(c.mode);
        EXPECT_EQ(view->Codes().GetFirst().dataTypes, c.types) << c.cycle << " " << c.minutes << " " << c.mode;
        EXPECT_EQ(view->Codes().GetFirst().code, "AU");
    }
}

// Before older history or a refresh the end offset keeps the bars in view; a
// standalone refresh shows the newest bars, one inside a real-time page keeps them.
TEST_F(ChartCycles, AskingForHistoryHoldsTheEndOffsetByModeAndPage) {
    std::vector<stock> days;
    for (int day = 1; day <= 9; ++day) days.push_back(BarAt(2024, 1, day, 0, 0));
    WriteBars(SERIES_DAY, days);
    Open(DATATYPE_DAY);
    const int count = static_cast<int>(chart->m_pCurBars->size());
    ASSERT_GT(count, 0);
    struct Case {
        PaneChart pane;
        int mode;
        int offset;
    };
    // Mode 1 holds the full count of bars on both kinds. Mode 2 separates them: the history chart
    // drops to 0 and so shows its end, the quote trend chart keeps the count.
    for (const Case& c : {Case{PaneChart{ChartKind::History}, 1, count}, Case{PaneChart{ChartKind::History}, 2, 0}, Case{PaneChart{ChartKind::QuoteTrend}, 2, count}, Case{PaneChart{ChartKind::QuoteTrend, true}, 1, count}}) {
        node.pane = c.pane;
        // Neither expected offset is -1, so a call that leaves the field untouched fails.
        chart->m_nView20 = -1;
        view->HoldEndOffsetForHistory(c.mode);
        EXPECT_EQ(chart->m_nView20, c.offset) << static_cast<int>(c.pane.kind) << " " << c.mode;
    }
}

// A chart of a real-time page (plain or variant) registers with the page on a cycle or
// code change, adding the ticks off the tick cycle; a cycle switch first
// empties the page's list, so the page asks for the new cycle and not the old.
TEST_F(ChartCycles, AChartInARealTimePageRegistersWithThePage) {
    CViewOfCode pageCodes;
    // The service hands out a pointer to a list that lives in this test, so registrations can be
    // read directly. It is cleared at the end because the list goes away with the test.
    TheChartServices().realTimePageCodes = [&pageCodes](const CDrawGraphView&) { return &pageCodes; };
    Open(DATATYPE_DAY);
    struct Case {
        PaneChart pane;
        int cycle;
        int mode;
        std::vector<int> types;  // empty: the page's list stays empty
    };
    // On the tick cycle the ticks are listed once, not added a second time. Modes 1 and 2 leave
    // the page's list empty, and so do the history and tick trend kinds, even in mode 0 and with a
    // page list available.
    const Case cases[] = {
        {PaneChart{ChartKind::QuoteTrend}, DATATYPE_DAY, 0, {DATATYPE_SNAPSHOT, DATATYPE_DAY, DATATYPE_TICK}},
        {PaneChart{ChartKind::QuoteTrend, true}, DATATYPE_MIN1, 0, {DATATYPE_SNAPSHOT, DATATYPE_MIN1, DATATYPE_TICK}},
        {PaneChart{ChartKind::QuoteTrend}, DATATYPE_TICK, 0, {DATATYPE_SNAPSHOT, DATATYPE_TICK}},
        {PaneChart{ChartKind::QuoteTrend}, DATATYPE_DAY, 1, {}},
        {PaneChart{ChartKind::QuoteTrend, true}, DATATYPE_DAY, 2, {}},
        {PaneChart{ChartKind::History}, DATATYPE_DAY, 0, {}},
        {PaneChart{ChartKind::TickTrend}, DATATYPE_TICK, 0, {}},
    };
    for (const Case& c : cases) {
        node.pane = c.pane;
        chart->m_nCycle = c.cycle;
        pageCodes.RemoveAll();
        view->Codes().RemoveAll();
        view->RegisterHistoryNeeds(c.mode);
        // The list is tested for emptiness before GetFirst, so a chart that registered nothing
        // compares as an empty set of types.
        EXPECT_EQ(pageCodes.Codes().empty() ? std::vector<int>{} : pageCodes.GetFirst().dataTypes, c.types)
            << static_cast<int>(c.pane.kind) << " " << c.cycle << " " << c.mode;
    }

    node.pane = PaneChart{ChartKind::QuoteTrend};
    chart->m_nCycle = DATATYPE_DAY;
    pageCodes.RemoveAll();
    // This puts the day cycle into the page's list, the old entry that the switch to 30 minutes
    // has to remove.
    view->RegisterHistoryNeeds(0);
    // From here a history request registers the chart, so the cycle switch itself drives the
    // registration. Were the list not emptied first, the day cycle would still be in it; one entry
    // with the 30-minute type shows that it is gone.
    TheChartServices().requestHistory = [](CDrawGraphView& chartView, int mode) { chartView.RegisterHistoryNeeds(mode); };
    view->OnCycleMin30();
    ASSERT_EQ(pageCodes.Codes().size(), 1u);
    EXPECT_EQ(pageCodes.GetFirst().dataTypes, (std::vector<int>{DATATYPE_SNAPSHOT, DATATYPE_MIN30, DATATYPE_TICK}));
    EXPECT_EQ(pageCodes.GetFirst().code, "AU");
    TheChartServices().realTimePageCodes = nullptr;
}
