// The N-minute cycle: its series cut from the minute files, the dialog that
// chooses it, and the state of the cycle commands' items.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"
#include "chart/MySetTime.h"
#include "chart/ChartKind.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Paths.h"
#include "platform/ui/ModalAnswer.h"

using platform::ui::CommandState;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::ScopedModalAnswer;
using platform::ui::Window;

namespace {

// Records what a cycle change does outside the chart: the trail texts and the number of history
// requests. Tests compare both to tell a real change from a refused one.
class AnyMinutesCycle : public ChartViewFixture {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        // Both hooks sit in the one process-wide services object and capture this fixture, so they
        // may run only while it lives.
        TheChartServices().writePaceLog = [this](const std::string& text) { trail.push_back(text); };
        TheChartServices().requestHistory = [this](CDrawGraphView&, int) { ++requests; };
    }
    // Cycle and panes are set before the view is created and bound, so binding already finds the
    // chart in the state under test.
    void Open(int cycle = DATATYPE_DAY) {
        chart->m_nCycle = cycle;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
    }
    std::vector<BarTime> Starts() const {
        std::vector<BarTime> starts;
        for (const stock& bar : *chart->m_pCurBars) starts.push_back({bar.year, bar.month, bar.day, bar.hour, bar.minute});
        return starts;
    }
    std::vector<int64_t> Volumes() const {
        std::vector<int64_t> volumes;
        for (const stock& bar : *chart->m_pCurBars) volumes.push_back(bar.volume);
        return volumes;
    }

    std::vector<std::string> trail;
    int requests = 0;
};

// Minute bars of the morning close and the afternoon open, volume 1 each.
std::vector<stock> AcrossTheLunchBreak() {
    std::vector<stock> bars;
    // Minutes 25 to 29 straddle the 7-minute edge at 28, so the morning alone gives two bars, of
    // volume 3 and 2.
    for (int minute : {25, 26, 27, 28, 29}) bars.push_back(BarAt(2024, 1, 3, 11, minute));
    for (int minute : {30, 31, 32, 33, 34}) bars.push_back(BarAt(2024, 1, 3, 13, minute));
    return bars;
}

}  // namespace

// In these cases a bar starts at the record's minute within its hour, rounded down to a multiple
// of the length: with 7, minute 25 gives 3 * 7 = 21 and minute 30 gives 28. The hour itself is
// kept, so 11:28 and 13:28 stay two bars.
TEST_F(AnyMinutesCycle, NMinuteBarsAreCutFromTheMinuteFileOfTheirLength) {
    struct Case {
        const char* name;
        std::vector<stock> minuteBars;
        std::vector<stock> halfHourBars;
        int minutes;
        std::vector<BarTime> starts;
        std::vector<int64_t> volumes;
    };
    std::vector<stock> halfHours;
    // The four records are 9:00, 9:30, 10:00 and 10:30 with volume 5 each. A 45-minute bar of
    // volume 10 therefore shows that this file was used, since the five minute bars of that case
    // add up to 15 and all lie before 9:05.
    for (int i = 0; i < 4; ++i) halfHours.push_back(BarAt(2024, 1, 3, 9 + i / 2, (i % 2) * 30, 100, 5));
    const std::vector<Case> cases = {
        {"2 of 1-minute bars", MinuteRun(2024, 1, 3, 9, 0, 5), halfHours, 2,
         {{2024, 1, 3, 9, 0}, {2024, 1, 3, 9, 2}, {2024, 1, 3, 9, 4}}, {1 + 2, 3 + 4, 5}},
        {"7 across the lunch break", AcrossTheLunchBreak(), halfHours, 7,
         {{2024, 1, 3, 11, 21}, {2024, 1, 3, 11, 28}, {2024, 1, 3, 13, 28}}, {3, 2, 5}},
        {"45 of 30-minute bars", MinuteRun(2024, 1, 3, 9, 0, 5), halfHours, 45,
         {{2024, 1, 3, 9, 0}, {2024, 1, 3, 10, 0}}, {10, 10}},
        {"a single minute bar", {BarAt(2024, 1, 3, 9, 13, 100, 4)}, halfHours, 12, {{2024, 1, 3, 9, 12}}, {4}},
        {"no minute file", {}, halfHours, 6, {}, {}},
    };
    Open();
    for (const Case& c : cases) {
        // The chart reads its files from disk, and the file of the preceding case would still be
        // there, so an empty case has to delete it.
        if (c.minuteBars.empty())
            std::filesystem::remove(platform::ResolvePath(PathOf(SERIES_MINUTE)));
        else
            WriteBars(SERIES_MINUTE, c.minuteBars);
        WriteBars(SERIES_MIN30, c.halfHourBars);
        EXPECT_EQ(view->LoadMinuteCycle(DATATYPE_ANY_MINUTES, c.minutes), 0) << c.name;
        EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES) << c.name;
        EXPECT_EQ(chart->m_nView16, c.minutes) << c.name;
        // Compares addresses: the series shown must be the N-minute slot itself. The assertion
        // stops the test before the helpers read another series.
        ASSERT_EQ(chart->m_pCurBars, chart->m_apCycleBars[CYCLE_SLOT_MIN_N].get()) << c.name;
        EXPECT_EQ(Starts(), c.starts) << c.name;
        EXPECT_EQ(Volumes(), c.volumes) << c.name;
    }
}

// The handler runs inside OnCycleAnyMinutes while the dialog is open, so it copies rows and places
// into locals for the checks after the call.
TEST_F(AnyMinutesCycle, TheDialogListsItsRowsAndItsChoiceSwitchesTheChart) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    Open();
    std::vector<std::string> rows;
    platform::ui::Rect okPlace, cancelPlace;
    int clientWidth = 0, clientBottom = 0;
    ScopedModalAnswer answer([&](Window& window) {
        auto& dialog = dynamic_cast<CMySetTime&>(window);
        EXPECT_EQ(dialog.Template().id, CMySetTime::kTemplateId);
        EXPECT_EQ(dialog.Text(), "时间周期设置");
        EXPECT_EQ(dialog.m_cboCycle.GetCurSel(), -1) << "no row is chosen at first";
        for (int i = 0; i < dialog.m_cboCycle.GetCount(); ++i) rows.push_back(dialog.m_cboCycle.GetLBText(i));
        // Both buttons in the dialog's client coordinates.
        auto placeOf = [&](const Window& button) {
            // WindowRect is in screen coordinates; the corner needs converting, while the size
            // stays the same.
            const platform::ui::Rect screen = button.WindowRect();
            const platform::ui::Point topLeft = dialog.ScreenToClient(screen.TopLeft());
            return platform::ui::Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height());
        };
        okPlace = placeOf(dialog.m_btnOK);
        cancelPlace = placeOf(dialog.m_btnCancel);
        clientWidth = dialog.ClientRect().Width();
        clientBottom = dialog.ClientRect().bottom;
        dialog.m_cboCycle.SetCurSel(9);  // 20 minutes
        return IDOK;
    });
    view->OnCycleAnyMinutes();
    // An assertion, because rows[9] below would read past the end of a shorter list.
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows.front(), "1分钟");
    EXPECT_EQ(rows[9], "20分钟");
    EXPECT_EQ(rows.back(), "720分钟");
    EXPECT_EQ(okPlace.Width(), 85);
    EXPECT_EQ(okPlace.Height(), 24);
    // 176 is two buttons of 85 plus the gap of 6; a client width of 300 would put OK at 62 and
    // Cancel at 153.
    EXPECT_EQ(okPlace.left, (clientWidth - 176) / 2) << "centred";
    EXPECT_EQ(cancelPlace.left - okPlace.right, 6) << "the two buttons stand 6 pixels apart";
    EXPECT_EQ(okPlace.top, clientBottom - 30);
    EXPECT_EQ(cancelPlace.top, okPlace.top);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES);
    EXPECT_EQ(chart->m_nView16, 20);
    // Minutes 0 to 19 fill the first bar and 20 to 29 the second.
    EXPECT_EQ(chart->m_pCurBars->size(), 2u) << "30 minutes from 9:00 in bars of 20";
    EXPECT_EQ(trail, (std::vector<std::string>{"设置任意分钟线"}));
    // One request is made even though the minute file is already on disk.
    EXPECT_EQ(requests, 1);
}

TEST_F(AnyMinutesCycle, CancelChangesNothing) {
    WriteBars(SERIES_DAY, RisingDays(20));
    Open();
    chart->m_nView20 = 5;
    ScopedModalAnswer answer([](Window& window) {
        // A valid row is chosen first, so it is the Cancel answer and not a missing row that stops
        // the change.
        dynamic_cast<CMySetTime&>(window).m_cboCycle.SetCurSel(3);
        return IDCANCEL;
    });
    view->OnCycleAnyMinutes();
    EXPECT_EQ(chart->m_nCycle, DATATYPE_DAY);
    EXPECT_EQ(chart->m_nView20, 5) << "the end offset stays";
    EXPECT_TRUE(trail.empty());
    EXPECT_EQ(requests, 0);
}

// The handler is called for each window in turn: dialog, warning box, dialog again. The list of
// what was seen notes this order and also tells the rounds apart.
TEST_F(AnyMinutesCycle, OkWithoutARowAsksForOneAndKeepsTheDialogOpen) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    Open();
    std::vector<std::string> seen;
    ScopedModalAnswer answer([&](Window& window) {
        auto& dialog = dynamic_cast<Dialog&>(window);
        // The template id tells the two windows apart before the cast to CMySetTime, which would
        // throw for the box.
        if (dialog.Template().id == CDlgWarn1::kTemplateId) {
            seen.push_back("box " + dialog.Text() + " " + dialog.ItemText(CDlgWarn1::kShownTextId));
            return IDOK;
        }
        seen.push_back("cycles");
        // In the first round seen holds one entry and no row is chosen; after the box it holds
        // three, so row 1 (2 minutes) is picked and OK succeeds.
        if (seen.size() > 1) dynamic_cast<CMySetTime&>(dialog).m_cboCycle.SetCurSel(1);
        return IDOK;
    });
    view->OnCycleAnyMinutes();
    EXPECT_EQ(seen, (std::vector<std::string>{"cycles", "box 提示 请选择时间间隔", "cycles"}));
    EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES);
    EXPECT_EQ(chart->m_nView16, 2);
}

TEST_F(AnyMinutesCycle, RowsOutsideTheListAndRowsAlreadyShownChangeNothing) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    Open();
    chart->m_nView20 = 7;
    // Valid rows run from 0 to 18; 19 is the first index past the end.
    for (int row : {-1, 19, 1000}) view->ApplyAnyMinutesRow(row);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_DAY);
    EXPECT_EQ(chart->m_nView20, 7);
    EXPECT_TRUE(trail.empty());
    view->ApplyAnyMinutesRow(16);  // 360 minutes
    EXPECT_EQ(chart->m_nView16, 360);
    EXPECT_EQ(requests, 1);
    view->ApplyAnyMinutesRow(16);
    EXPECT_EQ(requests, 1) << "the length already shown is not loaded again";
}

// A cycle's item is disabled while that cycle is shown. The any-minutes item differs: it stays
// enabled so that another length can be chosen, and it is checked for 45 but not for 240, which
// has an item of its own.
TEST_F(AnyMinutesCycle, CycleItemsAreCheckedOnTheirCycleAndDisabledByTheirRules) {
    struct Case {
        int cycle, minutes;
        PaneChart pane;
        // While the pages cycle by themselves the table expects week and any-minutes off, yet 10,
        // 90 and 180 minutes and the tick item stay on.
        bool autoCycling;
        uint32_t id;
        bool enabled, checked;
    };
    const PaneChart history{ChartKind::History}, quoteTrend{ChartKind::QuoteTrend}, tick{ChartKind::TickTrend}, tqDay{ChartKind::TQDay};
    const Case cases[] = {
        {DATATYPE_DAY, 0, history, false, ID_FRAME_CYCLE_DAY, false, true},
        {DATATYPE_DAY, 0, history, false, ID_FRAME_CYCLE_WEEK, true, false},
        {DATATYPE_WEEK, 0, quoteTrend, false, ID_FRAME_CYCLE_WEEK, false, true},
        {DATATYPE_MIN1, 0, quoteTrend, false, ID_FRAME_CYCLE_MIN1, false, true},
        {DATATYPE_MIN30, 0, quoteTrend, false, ID_FRAME_CYCLE_MIN30, false, true},
        {DATATYPE_ANY_MINUTES, 240, quoteTrend, false, ID_FRAME_CYCLE_MIN240, false, true},
        {DATATYPE_ANY_MINUTES, 240, quoteTrend, false, ID_FRAME_CYCLE_ANY_MINUTES, true, false},
        {DATATYPE_ANY_MINUTES, 45, quoteTrend, false, ID_FRAME_CYCLE_MIN240, true, false},
        {DATATYPE_ANY_MINUTES, 45, quoteTrend, false, ID_FRAME_CYCLE_ANY_MINUTES, true, true},
        {DATATYPE_DAY, 0, quoteTrend, true, ID_FRAME_CYCLE_WEEK, false, false},
        {DATATYPE_DAY, 0, quoteTrend, true, ID_FRAME_CYCLE_MIN10, true, false},
        {DATATYPE_DAY, 0, quoteTrend, true, ID_FRAME_CYCLE_MIN90, true, false},
        {DATATYPE_DAY, 0, quoteTrend, true, ID_FRAME_CYCLE_MIN180, true, false},
        {DATATYPE_DAY, 0, quoteTrend, true, ID_FRAME_CYCLE_ANY_MINUTES, false, false},
        {DATATYPE_DAY, 0, tick, false, ID_FRAME_CYCLE_MIN5, false, false},
        {DATATYPE_DAY, 0, tqDay, false, ID_FRAME_CYCLE_ANY_MINUTES, false, false},
        {DATATYPE_TICK, 0, quoteTrend, false, ID_CYCLE_TIK, false, true},
        {DATATYPE_DAY, 0, tick, true, ID_CYCLE_TIK, true, false},
    };
    Open();
    for (const Case& c : cases) {
        chart->m_nCycle = c.cycle;
        chart->m_nView16 = c.minutes;
        node.pane = c.pane;
        CommandState state;
        state.id = c.id;
        // True means the id belongs to a cycle command, whether or not it ends up enabled.
        ASSERT_TRUE(view->UpdateCycleCommand(state, c.autoCycling)) << c.id;
        EXPECT_EQ(state.enabled, c.enabled) << c.id << " on cycle " << c.cycle << "/" << c.minutes;
        EXPECT_EQ(state.checked, c.checked) << c.id << " on cycle " << c.cycle << "/" << c.minutes;
    }
    CommandState other;
    other.id = ID_INDEX_OVERLAY;
    EXPECT_FALSE(view->UpdateCycleCommand(other, false)) << "not a cycle command";
    CDrawGraphView unbound;
    CommandState day;
    day.id = ID_FRAME_CYCLE_DAY;
    EXPECT_FALSE(unbound.UpdateCycleCommand(day, false));
    EXPECT_FALSE(day.handled);
}

TEST_F(AnyMinutesCycle, TheCompactChartsButtonsStandInARowAndMarkItsCycle) {
    // The pane kind is set before Open, since the buttons depend on the kind of chart bound.
    node.pane = PaneChart{ChartKind::TQDay};
    WriteBars(SERIES_DAY, RisingDays(40));
    Open(DATATYPE_DAY);
    view->Show(platform::ui::ShowCommand::Show);
    for (int i = 0; i < CDrawGraphView::kCycleButtonCount; ++i) {
        const CBitmapButton& button = view->CycleButton(i);
        ASSERT_TRUE(button.Exists()) << i;
        EXPECT_TRUE(button.IsVisible()) << i;
        const platform::ui::Point topLeft = view->ScreenToClient(button.WindowRect().TopLeft());
        // The buttons leave no gap: button 3 spans x 75 to 100, where button 4 begins.
        EXPECT_EQ(topLeft.x, 25 * i);
        EXPECT_EQ(topLeft.y, 0);
        EXPECT_EQ(button.WindowRect().Width(), 25);
        EXPECT_EQ(button.WindowRect().Height(), 20);
    }
    EXPECT_EQ(view->CycleButton(6).Text(), "cycle_day");
    EXPECT_EQ(view->PressedCycleButton(), 6) << "bound on the day cycle";
    view->OnCycleWeek();
    EXPECT_EQ(view->PressedCycleButton(), 7);
    view->OnCycleMin240();
    EXPECT_EQ(view->PressedCycleButton(), 5);
    view->OnCycleMin1();
    // The mark is still on 5 from the 240-minute command above, so the order of these calls
    // matters.
    EXPECT_EQ(view->PressedCycleButton(), 5) << "1 minute has no button: the last mark stays";
    // A click on a button is the chart's own cycle command.
    view->SendMessage(platform::ui::WM_COMMAND, ID_CYCLE_MONTH, 0);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_MONTH);
    EXPECT_EQ(view->PressedCycleButton(), 8);
}

TEST_F(AnyMinutesCycle, OtherChartsKeepTheirCycleButtonsHidden) {
    node.pane = PaneChart{ChartKind::QuoteTrend};
    Open(DATATYPE_DAY);
    view->Show(platform::ui::ShowCommand::Show);
    view->OnCycleWeek();
    for (int i = 0; i < CDrawGraphView::kCycleButtonCount; ++i) EXPECT_FALSE(view->CycleButton(i).IsVisible()) << i;
    EXPECT_EQ(view->PressedCycleButton(), -1);
}

// Rows whose length has a cycle constant of its own switch to it, such as row 4 to DATATYPE_MIN5;
// row 5 goes to the any-minutes cycle. Consecutive rows differ, so each call in the loop is a real
// change and adds one request.
TEST_F(AnyMinutesCycle, EveryRowNotShownAsksForItsHistorySoACycleNeverDownloadedFills) {
    const struct Case {
        int row;
        int cycle;
    } cases[] = {{0, DATATYPE_MIN1}, {4, DATATYPE_MIN5}, {6, DATATYPE_MIN10}, {10, DATATYPE_MIN30},
                 {14, DATATYPE_MIN180}, {5, DATATYPE_ANY_MINUTES}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const int before = requests;
        view->ApplyAnyMinutesRow(c.row);
        EXPECT_EQ(chart->m_nCycle, c.cycle);
        EXPECT_EQ(requests, before + 1);
    }
    // The loop ended on row 5, so this first call is a change and does ask. The count is taken
    // after it, which leaves the repeat alone to be measured.
    view->ApplyAnyMinutesRow(14);
    const int before = requests;
    view->ApplyAnyMinutesRow(14);
    EXPECT_EQ(requests, before) << "the cycle already shown asks for nothing";
}
