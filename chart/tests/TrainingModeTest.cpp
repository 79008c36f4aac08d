// Training mode: the step rules on a series and its full copy, the wrap of
// the step and speed spins, the cut to a moment, and the chart in training
// stepped by its dialog, replayed by its timer and reloaded when it ends.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/DlgTrainMode.h"
#include "chart/TrainingMode.h"
#include "market/tests/BarBuilders.h"

namespace {

// Closes of a series: which records it holds, in order.
std::vector<int32_t> Closes(const BarSeries& bars) {
    std::vector<int32_t> closes;
    for (const stock& bar : bars) closes.push_back(bar.close);
    return closes;
}

// Each record's close equals its index, so Closes() shows which records a series holds. Months of
// 28 days keep the dates valid and ascending: record 28 falls on 1 February.
BarSeries Numbered(int count) {
    BarSeries bars;
    for (int i = 0; i < count; ++i) bars.push_back(DayBar(2024, 1 + i / 28, 1 + i % 28, i));
    return bars;
}

// The range is half-open, so Range(0, 0) is the empty series that the emptying cases expect.
std::vector<int32_t> Range(int from, int to) {
    std::vector<int32_t> values;
    for (int i = from; i < to; ++i) values.push_back(i);
    return values;
}

}  // namespace

TEST(TrainingSteps, RemoveOrAppendFromTheFullCopy) {
    struct Case {
        const char* name;
        int working;
        int full;
        TrainStep step;
        int records;
        int expected;
    };
    // A fast step counts as three steps: << with 5 records takes 15, so 20 becomes 5. Steps clamp
    // at both ends: 10 - 15 leaves 0, and 38 + 15 stops at the copy's 40.
    const Case cases[] = {
        {"< removes the step", 20, 40, TrainStep::Back, 5, 15},
        {"<< removes three steps", 20, 40, TrainStep::FastBack, 5, 5},
        {"<< on exactly three steps empties", 15, 40, TrainStep::FastBack, 5, 0},
        {"<< on fewer empties", 10, 40, TrainStep::FastBack, 5, 0},
        {"< on fewer empties", 3, 40, TrainStep::Back, 5, 0},
        {"> appends the next records", 20, 40, TrainStep::Forward, 5, 25},
        {">> appends three steps", 20, 40, TrainStep::FastForward, 5, 35},
        {">> stops at the copy's end", 38, 40, TrainStep::FastForward, 5, 40},
        {"> at the copy's end adds nothing", 40, 40, TrainStep::Forward, 1, 40},
        {"step 0 changes nothing", 20, 40, TrainStep::Back, 0, 20},
    };
    const BarSeries full = Numbered(40);
    for (const Case& c : cases) {
        // The working series is a prefix of the full copy, so its size is also the index of the
        // next record to append.
        BarSeries working(full.begin(), full.begin() + c.working);
        ApplyTrainStep(working, BarSeries(full.begin(), full.begin() + c.full), c.step, c.records);
        EXPECT_EQ(Closes(working), Range(0, c.expected)) << c.name;
    }
}

TEST(TrainingSteps, TheReplayTakesTheCopysNextRecordUntilItsEnd) {
    const BarSeries full = Numbered(3);
    // One of three records is already held, so two calls append and the third finds the copy used
    // up.
    BarSeries working(full.begin(), full.begin() + 1);
    EXPECT_TRUE(ReplayOneRecord(working, full));
    EXPECT_TRUE(ReplayOneRecord(working, full));
    EXPECT_FALSE(ReplayOneRecord(working, full));
    EXPECT_EQ(Closes(working), Range(0, 3));
}

TEST(TrainingSteps, TheSpinsWrapAndTheTimerNeedsASpeed) {
    struct Case {
        int (*spin)(int);
        int from;
        int to;
    };
    // The two directions of the speed spin do not mirror each other: up wraps from 99 to 0, while
    // down from 0 lands on 100. The step spin reaches 100 both ways.
    const Case cases[] = {
        {&TrainStepUp, 1, 2},   {&TrainStepUp, 100, 0},  {&TrainStepDown, 0, 100}, {&TrainStepDown, 5, 4},
        {&TrainSpeedUp, 40, 41}, {&TrainSpeedUp, 99, 0}, {&TrainSpeedDown, 0, 100}, {&TrainSpeedDown, 40, 39},
    };
    for (const Case& c : cases) EXPECT_EQ(c.spin(c.from), c.to) << c.from;
    // Both intervals are 60000 / speed in milliseconds, which makes the speed the number of
    // records replayed per minute.
    EXPECT_EQ(TrainTimerInterval(40), 1500);
    EXPECT_EQ(TrainTimerInterval(60), 1000);
    EXPECT_EQ(TrainTimerInterval(0), 0) << "no timer at speed 0";
    EXPECT_EQ(TrainTimerInterval(-3), 0);
}

TEST(TrainingSteps, ACutKeepsTheRecordsUpToTheMomentInclusive) {
    const BarSeries minutes = {BarAt(2024, 3, 5, 14, 29), BarAt(2024, 3, 5, 14, 30), BarAt(2024, 3, 5, 14, 31)};
    const TrainMoment at1430{2024, 3, 5, 14, 30, 0};
    EXPECT_EQ(CutBarsTo(minutes, at1430).size(), 2u) << "14:30 stays, 14:31 goes";
    // Value initialization zeroes the fields not set below, so the two ticks differ only in their
    // second.
    TIK first{}, second{};
    first.year = second.year = 2024;
    first.month = second.month = 3;
    first.day = second.day = 5;
    first.hour = second.hour = 14;
    first.minute = second.minute = 30;
    second.second = 1;
    EXPECT_EQ(CutTicksTo({first, second}, at1430).size(), 1u) << "14:30:00 stays, 14:30:01 goes";
    // A default TrainMoment is the invalid one, so a cut to it empties the series instead of
    // leaving it whole.
    EXPECT_TRUE(CutBarsTo(minutes, TrainMoment{}).empty()) << "an invalid moment comes before every record";
}

TEST(TrainingSteps, TheDialogsTextsParseOnlyWholeValidMoments) {
    struct Case {
        const char* date;
        const char* time;
        bool valid;
    };
    // Beyond the ranges, the rows cover the leap day (2024 has one, 2023 does not), texts that end
    // early, and a valid date with a character after it.
    const Case cases[] = {
        {"2024-03-05", "14:30:00", true}, {"2024-02-29", "00:00:00", true},  {"2023-02-29", "00:00:00", false},
        {"2024-13-01", "00:00:00", false}, {"2024-03-05", "24:00:00", false}, {"2024-03", "14:30:00", false},
        {"2024-03-05", "14:3", false},    {"", "", false},                   {"2024-03-05x", "14:30:00", false},
    };
    // A failed parse is told by a negative year, which callers have to test before using the
    // moment.
    for (const Case& c : cases) EXPECT_EQ(ParseTrainMoment(c.date, c.time).year >= 0, c.valid) << c.date << ' ' << c.time;
    const TrainMoment moment{2024, 3, 5, 14, 30, 7};
    // The round trip uses one-digit month, day and second, so the text functions must write them
    // in the form the parser accepts.
    EXPECT_EQ(ParseTrainMoment(TrainDateText(moment), TrainTimeText(moment)), moment);
}

class TrainingChart : public ChartViewFixture {
protected:
    // The series file is written before anything loads it, and the cycle and panes are set before
    // the view is created and bound. The size assertion stops a test whose load failed.
    void SetUp() override {
        ChartViewFixture::SetUp();
        WriteBars(SERIES_DAY, Numbered(60));
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
        view->OnCycleDay();
        ASSERT_EQ(chart->m_pCurBars->size(), 60u);
    }
    // This dereferences the view's dialog pointer, so call it only after OnTrainMode() has made
    // the dialog.
    CDlgTrainMode& Dialog() { return *view->TrainDialog(); }
    // SendMessage returns after the command is handled, so the chart can be checked on the next
    // line.
    void Press(uint32_t id) { Dialog().SendMessage(platform::ui::WM_COMMAND, id, 0); }
};

TEST_F(TrainingChart, TheDialogsButtonsStepTheChartAndItsMoment) {
    view->OnTrainMode();
    ASSERT_TRUE(g_bTrainMode);
    ASSERT_EQ(g_pTrainView, view.get());
    ASSERT_NE(view->TrainDialog(), nullptr);
    EXPECT_TRUE(Dialog().IsVisible());
    EXPECT_EQ(g_arrTrainBars.size(), 60u);
    EXPECT_EQ(Dialog().m_nSpeed, 40);
    EXPECT_EQ(Dialog().m_nStep, 1);

    // The step is typed as text without pressing a spin button, and the next button still uses it:
    // 60 - 3 * 5 leaves 45.
    Dialog().SetItemText(CDlgTrainMode::kStepEdit, "5");
    Press(CDlgTrainMode::kFastBack);
    EXPECT_EQ(chart->m_pCurBars->size(), 45u) << "a typed step counts";
    EXPECT_EQ(Dialog().Moment(), TrainMoment::Of(chart->m_pCurBars->back()));
    Press(CDlgTrainMode::kForward);
    EXPECT_EQ(Closes(*chart->m_pCurBars), Range(0, 50));
    // The spin starts from the typed 5, not from the initial 1, so Back then removes 6 of the 50
    // records.
    Press(CDlgTrainMode::kStepUp);
    EXPECT_EQ(Dialog().m_nStep, 6);
    Press(CDlgTrainMode::kBack);
    EXPECT_EQ(chart->m_pCurBars->size(), 44u);

    // A date typed in the dialog cuts the chart back to it.
    const stock& tenth = g_arrTrainBars[9];
    // The time goes in first, so the date typed next completes the tenth record's moment. The cut
    // includes that moment and keeps closes 0 to 9.
    Dialog().SetItemText(CDlgTrainMode::kTimeEdit, "00:00:00");
    Dialog().SetItemText(CDlgTrainMode::kDateEdit, TrainDateText(TrainMoment::Of(tenth)));
    EXPECT_EQ(Closes(*chart->m_pCurBars), Range(0, 10));
}

TEST_F(TrainingChart, OneChartTrainsAtATimeAndHidingTheDialogReloadsTheSeries) {
    view->OnTrainMode();
    Press(CDlgTrainMode::kFastBack);
    ASSERT_EQ(chart->m_pCurBars->size(), 57u);
    // The chart is down to 57 records here. Taking the copy again would shrink it to 57 and lose
    // the records still to be replayed.
    view->OnTrainMode();
    EXPECT_EQ(g_arrTrainBars.size(), 60u) << "a second start keeps the training copy";

    view->SendMessage(WM_CLOSE_CHART_POPUP, 0, 0);
    EXPECT_FALSE(g_bTrainMode);
    EXPECT_EQ(g_pTrainView, nullptr);
    // Ending the training hides the dialog but does not destroy it, so Dialog() is still valid
    // here.
    EXPECT_FALSE(Dialog().IsVisible());
    EXPECT_EQ(chart->m_pCurBars->size(), 60u) << "the day file again";
}

TEST_F(TrainingChart, TheReplayTimerAppendsAndAnNMinuteChartComesBackWithItsN) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 40));
    // Forty one-minute bars make ten bars of 4 minutes. Each fast step back removes 3 of them: 10,
    // 7, 4.
    view->LoadMinuteCycle(DATATYPE_ANY_MINUTES, 4);
    ASSERT_EQ(chart->m_pCurBars->size(), 10u);
    view->OnTrainMode();
    Press(CDlgTrainMode::kFastBack);
    Press(CDlgTrainMode::kFastBack);
    ASSERT_EQ(chart->m_pCurBars->size(), 4u);
    // The timer's tick as the window receives it.
    view->SendMessage(platform::ui::WM_TIMER, kTrainTimerId, 0);
    EXPECT_EQ(chart->m_pCurBars->size(), 5u);
    EXPECT_EQ(Dialog().Moment(), TrainMoment::Of(chart->m_pCurBars->back()));

    Dialog().SendMessage(platform::ui::WM_CLOSE, 0, 0);
    EXPECT_FALSE(g_bTrainMode);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES);
    // Binding a node sets N to 240, so the reload at the end of training must not lose the chart's
    // own 4.
    EXPECT_EQ(chart->m_nView16, 4) << "the N-minute cycle keeps its N";
    EXPECT_EQ(chart->m_pCurBars->size(), 10u);
}

TEST_F(TrainingChart, ACycleCommandInTrainingTakesTheNewSeriesAsTheCopy) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    view->OnTrainMode();
    Press(CDlgTrainMode::kFastBack);
    // Changing the cycle keeps the training on but replaces the copy: 30 minute bars instead of 60
    // days. The dialog's moment moves to the end of the new copy.
    view->OnCycleMin1();
    EXPECT_TRUE(g_bTrainMode);
    EXPECT_EQ(g_arrTrainBars.size(), 30u);
    EXPECT_EQ(Dialog().Moment(), TrainMoment::Of(g_arrTrainBars.back()));
}
