// The chart's own commands: the two ids it shares with the frame's menu
// items, the bar-price styles every chart paints with, and the items of the
// commands that hand a key to the chart.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"
#include "chart/ChartKind.h"
#include "feed/FeedFlags.h"
#include "market/StoreLinks.h"
#include "market/tests/BarBuilders.h"

using platform::ui::CommandState;

namespace {

class ChartCommands : public ChartViewFixture {
protected:
    // Pane kind, stored bars, cycle and pane list are set before the view is created and bound, so
    // binding already meets a complete day chart of 40 bars. A test that needs another kind or
    // cycle later changes the fields on node or chart.
    void Open(PaneChart pane) {
        node.pane = pane;
        WriteBars(SERIES_DAY, RisingDays(40));
        WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
    }
    CommandState State(uint32_t id) {
        CommandState state;
        state.id = id;
        // The view has to report the command as its own; otherwise the returned state would merely
        // hold the defaults and the enabled and checked tests would say nothing.
        EXPECT_TRUE(view->UpdateChartCommand(state)) << id;
        return state;
    }
};

}  // namespace

TEST_F(ChartCommands, TheSharedIdsSwitchTheCycleOnlyFromTheChartsOwnButtons) {
    Open(PaneChart{ChartKind::TQDay});
    // Starting on five minutes makes a wrong switch visible, since neither of the two shared ids
    // leads to that cycle.
    view->OnCycleMin5();
    ASSERT_EQ(chart->m_nCycle, DATATYPE_MIN5);
    // The frame's "通讯" and "时间周期栏" reach the active chart with the same ids.
    for (uint32_t id : {ID_CYCLE_DAY, ID_CYCLE_MIN240}) {
        EXPECT_FALSE(view->RouteCommand(id, 0)) << id << " is left to the frame";
        EXPECT_EQ(chart->m_nCycle, DATATYPE_MIN5) << id;
    }
    const CBitmapButton& day = view->CycleButton(6);
    ASSERT_EQ(day.ControlId(), ID_CYCLE_DAY);
    // The button comes back as a const reference and clicking changes it, hence the cast. Click
    // takes the button's own way to the cycle, not RouteCommand, which has just turned the same id
    // down.
    const_cast<CBitmapButton&>(day).Click();
    EXPECT_EQ(chart->m_nCycle, DATATYPE_DAY) << "the chart's own button";
    const_cast<CBitmapButton&>(view->CycleButton(5)).Click();
    EXPECT_EQ(chart->m_nCycle, DATATYPE_ANY_MINUTES);
    // The 240-minute cycle has no data type of its own here: it is stored as the any-minutes cycle
    // with its length beside it, so both fields have to be checked.
    EXPECT_EQ(chart->m_nView16, 240);
}

TEST_F(ChartCommands, TheBarStylesAreEveryChartsAndNeedThePricePane) {
    Open(PaneChart{ChartKind::History});
    int redraws = 0;
    TheChartServices().redrawChartViews = [&redraws] { ++redraws; };
    struct Case {
        uint32_t id;
        int style;
    };
    // Candles come last, so g_nBarStyle, a global that outlives the test, ends at 0 again.
    const Case cases[] = {{ID_STYLE_BARS, 1}, {ID_STYLE_TOWER, 2}, {ID_STYLE_CLOSE_LINE, 3}, {ID_STYLE_CANDLES, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(view->RunChartCommand(c.id));
        EXPECT_EQ(g_nBarStyle, c.style) << c.id;
        for (const Case& other : cases) {
            // All four items are read after each command, which proves that exactly the chosen one
            // is checked and that the former choice has lost its mark.
            const CommandState state = State(other.id);
            EXPECT_TRUE(state.enabled) << other.id;
            EXPECT_EQ(state.checked, other.id == c.id) << other.id << " after " << c.id;
        }
    }
    // Four commands and sixteen state queries have run by now, so a count of 4 also shows that
    // asking for a state repaints nothing.
    EXPECT_EQ(redraws, 4) << "each style repaints every chart";
    // The styles depend on the panes present at the time of the query: with RSI and volume alone
    // there is nothing to draw price bars in, and the item turns grey.
    Panes({{INDICATOR_RSI, 300}, {INDICATOR_VOL, 100}});
    EXPECT_FALSE(State(ID_STYLE_CANDLES).enabled) << "no pane of price bars";
}

TEST_F(ChartCommands, TheDownloadCommandsRefreshFromTheNextServerOnlyWhileOnline) {
    Open(PaneChart{ChartKind::History});
    std::vector<std::string> calls;
    TheChartServices().rotateHistoryServers = [&calls] { calls.push_back("rotate"); };
    // Both services write into one list, so the comparison below covers the order too: the server
    // is changed first and the history is then requested in mode 2.
    TheChartServices().requestHistory = [&calls](CDrawGraphView&, int mode) {
        calls.push_back("mode " + std::to_string(mode));
    };
    bool connected = false;
    SetAgentConnectedSource([&connected] { return connected; });
    struct Case {
        int loggedIn;
        bool connected;
        int dataReady;
        bool sent;
        bool offered;  // "下载当前数据" enabled
    };
    // Sending and offering follow different rules. Sending needs the login and the connection,
    // offering needs the login and ready data. The third case is therefore offered but sends
    // nothing, and the fourth sends although its item is grey.
    const Case cases[] = {{1, true, 1, true, true}, {0, true, 1, false, false}, {1, false, 1, false, true},
                          {1, true, 0, true, false}};
    for (const Case& c : cases)
        for (uint32_t id : {ID_DOWNLOAD_HISTORY, ID_DOWNLOAD_ALL}) {
            g_bLoggedIn = c.loggedIn;
            g_bDataReady = c.dataReady;
            connected = c.connected;
            calls.clear();
            // The command counts as handled even when nothing is sent, so the list of calls is
            // what tells the cases apart.
            ASSERT_TRUE(view->RunChartCommand(id));
            const std::vector<std::string> refresh = {"rotate", "mode 2"};
            EXPECT_EQ(calls, c.sent ? refresh : std::vector<std::string>{}) << id << " logged in " << c.loggedIn;
            if (id == ID_DOWNLOAD_HISTORY) EXPECT_EQ(State(id).enabled, c.offered) << c.loggedIn << c.dataReady;
        }
    // An instrument the store does not know is not asked for.
    g_bLoggedIn = 1;
    // Login and connection are both on, which leaves the unknown code as the reason why no request
    // goes out.
    connected = true;
    chart->m_strCode = "NOSUCH";
    calls.clear();
    ASSERT_TRUE(view->RunChartCommand(ID_DOWNLOAD_ALL));
    EXPECT_TRUE(calls.empty());
    // The flags are globals and the connection source refers to a local variable of this test;
    // both are reset so that later tests start offline and do not call into a variable that is
    // gone.
    g_bLoggedIn = 0;
    g_bDataReady = 0;
    SetAgentConnectedSource(nullptr);
}

TEST_F(ChartCommands, TheTickIndicatorsAreOfferedOnlyOnTheTickCycleAndTheShownOneIsGrey) {
    Open(PaneChart{ChartKind::History});
    constexpr uint32_t kMA = 32951, kRSI = 32953, kTIK = 32961, kTIKVolume = 32962;
    struct Case {
        int cycle;
        int current;
        uint32_t id;
        bool enabled;
    };
    // Two rules meet in this table. An indicator must belong to the kind of cycle, so RSI is grey
    // on ticks and the tick indicators are grey on the day cycle; and the current indicator is
    // grey even where it belongs, as MA is on the day cycle.
    const Case cases[] = {
        {DATATYPE_DAY, INDICATOR_MA, kMA, false},        {DATATYPE_DAY, INDICATOR_MA, kRSI, true},
        {DATATYPE_DAY, INDICATOR_MA, kTIK, false},       {DATATYPE_DAY, INDICATOR_MA, kTIKVolume, false},
        {DATATYPE_MIN5, INDICATOR_RSI, kRSI, false},     {DATATYPE_MIN5, INDICATOR_RSI, kMA, true},
        {DATATYPE_TICK, INDICATOR_TIK, kTIK, false},     {DATATYPE_TICK, INDICATOR_TIK, kTIKVolume, true},
        {DATATYPE_TICK, INDICATOR_TIK, kRSI, false},
    };
    for (const Case& c : cases) {
        // Setting the two fields is enough because the state is worked out from the chart on each
        // query; no cycle is loaded and no pane is rebuilt.
        chart->m_nCycle = c.cycle;
        chart->m_nCurIndex = c.current;
        EXPECT_EQ(State(c.id).enabled, c.enabled) << c.id << " on cycle " << c.cycle;
    }
}

TEST_F(ChartCommands, KeyCommandsAreOfferedByTheirRules) {
    Open(PaneChart{ChartKind::History});
    bool cycling = false;
    TheChartServices().isAutoCycling = [&cycling] { return cycling; };
    // Pane 0 holds the prices and cannot be removed, while pane 1, the volume, can. The selected
    // pane is read at the time of the query.
    chart->m_nCurPane = 0;
    EXPECT_FALSE(State(ID_REMOVE_PANE).enabled) << "the price pane stays";
    chart->m_nCurPane = 1;
    EXPECT_TRUE(State(ID_REMOVE_PANE).enabled);
    EXPECT_TRUE(State(ID_CROSSHAIR).enabled);
    EXPECT_TRUE(State(ID_LARGER_FONT).enabled);
    // Automatic paging takes away the crosshair but not the pane zoom, so it does not block the
    // key commands as a whole.
    cycling = true;
    EXPECT_FALSE(State(ID_CROSSHAIR).enabled) << "not while the pages cycle";
    EXPECT_TRUE(State(ID_ZOOM_IN_PANES).enabled);
    // The selected pane is still 1, so the refusal to remove it now comes from the chart kind and
    // not from the pane's position.
    node.pane = PaneChart{ChartKind::TimeSharingDay};
    EXPECT_FALSE(State(ID_REMOVE_PANE).enabled);
    EXPECT_FALSE(State(ID_LARGER_FONT).enabled);
}

TEST_F(ChartCommands, PanModeLeavesRoomRightOfTheLastBarAndStaysWithTheChartData) {
    Open(PaneChart{ChartKind::History});
    bool cycling = false;
    TheChartServices().isAutoCycling = [&cycling] { return cycling; };
    struct Offer {
        PaneChart type;
        bool cycling;
        bool enabled;
    };
    // Pan mode is offered on the history and quote trend kinds and refused on the tick and
    // time-sharing kinds; the variant flag, the second value of PaneChart, does not change that
    // for the day's time-sharing chart. On a history chart automatic paging withdraws it as well.
    for (const Offer& offer : {Offer{PaneChart{ChartKind::History}, false, true}, Offer{PaneChart{ChartKind::History}, true, false}, Offer{PaneChart{ChartKind::TickTrend}, false, false},
                               Offer{PaneChart{ChartKind::TimeSharingDay}, false, false}, Offer{PaneChart{ChartKind::TQTimeSharing}, false, false}, Offer{PaneChart{ChartKind::TimeSharingDay, true}, false, false},
                               Offer{PaneChart{ChartKind::QuoteTrend}, false, true}}) {
        node.pane = offer.type;
        cycling = offer.cycling;
        EXPECT_EQ(State(ID_PAN_CHART).enabled, offer.enabled) << static_cast<int>(offer.type.kind) << " " << offer.cycling;
    }
    node.pane = PaneChart{ChartKind::History};
    cycling = false;
    // The width before panning is kept for two comparisons: panning must make the bars narrower,
    // and leaving it must bring back exactly this width.
    const float plainWidth = chart->m_fView8;
    ASSERT_FALSE(State(ID_PAN_CHART).checked);

    ASSERT_TRUE(view->RunChartCommand(ID_PAN_CHART));
    EXPECT_TRUE(view->PanMode());
    EXPECT_TRUE(State(ID_PAN_CHART).checked);
    EXPECT_EQ(chart->m_nView19, 1) << "kept with the page";
    EXPECT_LT(chart->m_fView8, plainWidth) << "the bars close up to leave the right fifth empty";

    // A chart bound to the same data again comes up panning.
    view = std::make_unique<CDrawGraphView>();
    // The replaced view took its own pan state with it. The new one gets the palette, is created
    // and then bound, and can learn of the panning from the chart data alone.
    view->SetPalette(&palette);
    CreateView();
    Bind();
    EXPECT_TRUE(view->PanMode());
    // The same command switches back, clearing the view's mode as well as the value kept in the
    // chart data.
    ASSERT_TRUE(view->RunChartCommand(ID_PAN_CHART));
    EXPECT_FALSE(view->PanMode());
    EXPECT_EQ(chart->m_nView19, 0);
    EXPECT_FLOAT_EQ(chart->m_fView8, plainWidth);
}
