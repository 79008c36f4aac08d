// The chart's page commands on a chart bound to a pane of a small page:
// zoom and restore (menu, F10, the maximise button), the steps through the
// cell's codes, set 3's time-sharing toggle, Esc on a home page, and the
// display switches and services of the chart's menus.
#include <gtest/gtest.h>

#include <optional>

#include "ChartViewFixture.h"
#include "FakePageHost.h"
#include "chart/ChartMessages.h"
#include "chart/ChartKind.h"
#include "market/GB_ControlData.h"
#include "market/tests/BarBuilders.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// A page node as the chart sees it: its codes, whether it is split and the page's active pane.
struct PageNode : ChartTestNode {
    // The list belongs to the node, so a test that changes codes changes what the chart steps
    // through, with no new binding.
    const std::vector<std::string>* CodeList() const override { return &codes; }
    bool IsSplit() const override { return split; }
    void MakeActivePane() override { madeActive = true; }
    CChartNode* ActivePaneOfPage() override { return active; }
    std::vector<std::string> codes;
    bool split = false;
    bool madeActive = false;
    CChartNode* active = nullptr;
};

// A page of two nodes: the view is bound to leaf, whose parent is root. Zoom, split and page type
// are set on root; codes, chart kind and active pane on leaf. The services are replaced by stubs
// that read or count in the fixture's own fields, so a test changes cycling or set and the chart
// sees it at its next question.
class ChartNavigation : public ChartViewFixture {
protected:
    // The base fixture comes first because chart and node, used here, belong to it. Bars, cycle
    // and panes are ready before the view exists, and the view is bound to leaf rather than to the
    // fixture's node, whose font is copied over.
    void SetUp() override {
        ChartViewFixture::SetUp();
        WriteBars(SERIES_DAY, RisingDays(40));
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        leaf.m_pViewInfo = chart.get();
        leaf.m_lfFont = node.m_lfFont;
        // The way up from the chart to its page: zoom commands act on the root found through this
        // link.
        leaf.m_pParent = &root;
        root.pane = PaneChart{ChartKind::None, false, PageCells::Split};
        CreateView();
        view->BindPane(PaneBinding(leaf));
        ChartServices& services = TheChartServices();
        services.writePaceLog = [this](const std::string& text) { trail.push_back(text); };
        services.requestHistory = [this](CDrawGraphView&, int) { ++historyRequests; };
        services.isAutoCycling = [this] { return cycling; };
        services.shortcutSet = [this] { return set; };
    }
    void Key(uint32_t key) { view->SendMessage(WM_KEYDOWN, key, 0); }
    // Fails the test if the chart does not know the id, then still returns the state, whose
    // enabled flag and optional text the caller checks.
    CommandState State(uint32_t id) {
        CommandState state;
        state.id = id;
        EXPECT_TRUE(view->UpdateChartCommand(state)) << id;
        return state;
    }

    PageNode root;
    PageNode leaf;
    FakePageHost host;
    int historyRequests = 0;
    bool cycling = false;
    int set = 2;
    std::vector<std::string> trail;
};

}  // namespace

TEST_F(ChartNavigation, TheCellIsZoomedAndRestoredOnlyWhereThePageIsSplit) {
    enum Via { Menu, F10, Button };
    struct Case {
        const char* what;
        bool split;
        int zoomedBefore;
        uint32_t command;  // 0: by `via`
        Via via;
        PaneChart pane;
        bool cycling;
        int zoomedAfter;
        bool rebuilt;
    };
    // Zoom and restore differ on a single cell: F10 and the button do nothing there, while the
    // menu's restore rebuilds and saves the page even though it was not zoomed.
    const Case cases[] = {
        {"zoom a split page", true, 0, ID_ZOOM_WINDOW, Menu, PaneChart{ChartKind::History}, false, 1, true},
        {"restore it", true, 1, ID_RESTORE_WINDOW, Menu, PaneChart{ChartKind::History}, false, 0, true},
        {"F10 zooms", true, 0, 0, F10, PaneChart{ChartKind::History}, false, 1, true},
        {"F10 restores", true, 1, 0, F10, PaneChart{ChartKind::History}, false, 0, true},
        {"the button zooms", true, 0, 0, Button, PaneChart{ChartKind::History}, false, 1, true},
        {"the button restores", true, 1, 0, Button, PaneChart{ChartKind::History}, false, 0, true},
        {"F10 on a single cell", false, 0, 0, F10, PaneChart{ChartKind::History}, false, 0, false},
        {"the button on a single cell", false, 0, 0, Button, PaneChart{ChartKind::History}, false, 0, false},
        {"restore on a page not zoomed rebuilds it", false, 0, ID_RESTORE_WINDOW, Menu, PaneChart{ChartKind::History}, false, 0, true},
        {"the button while pages cycle", true, 0, 0, Button, PaneChart{ChartKind::History}, true, 0, false},
        {"the button of a quote-trend chart", true, 0, 0, Button, PaneChart{ChartKind::QuoteTrend}, false, 0, false},
    };
    // All rows share one view, one page and one host, so each row sets both page fields and clears
    // the counters before it acts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.split = c.split;
        root.m_nZoom = c.zoomedBefore;
        leaf.pane = c.pane;
        leaf.madeActive = false;
        cycling = c.cycling;
        host.rebuilds = host.pushes = host.modified = 0;
        host.rebuiltRoot = nullptr;
        if (c.via == Menu) {
            EXPECT_TRUE(view->RunChartCommand(c.command));
        }
        if (c.via == F10) Key(VK_F10);
        if (c.via == Button) {
            // True in all button rows, also where nothing is zoomed: the result says that the
            // command was taken, not that the page changed.
            EXPECT_TRUE(view->RunChartCommand(ID_MAX_BUTTON));
        }
        EXPECT_EQ(root.m_nZoom, c.zoomedAfter);
        EXPECT_EQ(host.rebuilds, c.rebuilt ? 1 : 0);
        if (c.rebuilt) EXPECT_EQ(host.rebuiltRoot, &root) << "the page of the chart's root is rebuilt";
        EXPECT_EQ(host.pushes, c.rebuilt ? 1 : 0) << "saved for the back command";
        EXPECT_EQ(host.modified, c.rebuilt ? 1 : 0);
        // The button makes its pane active even on a single cell, where no zoom follows. Cycling
        // pages and a quote-trend chart stop it before that.
        EXPECT_EQ(leaf.madeActive, c.via == Button && !c.cycling && c.pane.kind != ChartKind::QuoteTrend);
    }
    // The last row left a quote-trend chart here, and the menu states below are those of a history
    // chart.
    cycling = false;
    leaf.pane = PaneChart{ChartKind::History};
    // The zoom item needs a split page that is not zoomed yet; the other two rows break one
    // condition each.
    for (auto [split, zoomed, enabled] : {std::tuple{true, 0, true}, {true, 1, false}, {false, 0, false}}) {
        root.split = split;
        root.m_nZoom = zoomed;
        EXPECT_EQ(State(ID_ZOOM_WINDOW).enabled, enabled) << split << zoomed;
    }
}

TEST_F(ChartNavigation, TheMaximiseButtonShowsTheImageOfItsSkinAndThePagesZoom) {
    struct Case {
        int skin;
        bool split;
        int zoomed;
        const char* path;
    };
    // Skins 3 and 6 share folder 36, 4 and 5 folder 45, and 0, 7 and 8 folder 0; 9 gives a bare
    // file name. The zoom outweighs the split: the skin 5 row is not split but zoomed, and shows
    // restore.bmp. Otherwise a split page gives max.bmp and a single one invalid.bmp.
    const Case cases[] = {
        {1, true, 0, "IMAGE\\MaxButton\\1\\max.bmp"},      {2, true, 1, "IMAGE\\MaxButton\\2\\restore.bmp"},
        {3, false, 0, "IMAGE\\MaxButton\\36\\invalid.bmp"}, {6, true, 0, "IMAGE\\MaxButton\\36\\max.bmp"},
        {4, true, 0, "IMAGE\\MaxButton\\45\\max.bmp"},      {5, false, 1, "IMAGE\\MaxButton\\45\\restore.bmp"},
        {0, true, 0, "IMAGE\\MaxButton\\0\\max.bmp"},       {7, true, 0, "IMAGE\\MaxButton\\0\\max.bmp"},
        {8, false, 0, "IMAGE\\MaxButton\\0\\invalid.bmp"},  {9, true, 0, "max.bmp"},
    };
    for (const Case& c : cases) {
        g_nSkinType = c.skin;
        root.split = c.split;
        root.m_nZoom = c.zoomed;
        EXPECT_EQ(view->MaxButtonImagePath(), c.path) << c.skin << c.split << c.zoomed;
    }
    ASSERT_TRUE(view->MaxButton().Exists());
    EXPECT_EQ(view->MaxButton().ControlId(), ID_MAX_BUTTON);
    EXPECT_FALSE(view->MaxButton().IsVisible()) << "a bound chart keeps it hidden";
    EXPECT_EQ(view->MaxButton().WindowRect().Width(), 20);
}

TEST_F(ChartNavigation, TheKeysStepThroughTheCellsCodesAfterSavingThePageAndTheMenusWithout) {
    // One of key and command is 0 in each row, and only the other is sent.
    struct Case {
        const char* what;
        std::vector<std::string> codes;
        uint32_t key;      // or
        uint32_t command;  // a menu command
        int histories;
        int historyRequests;
    };
    // With one code in the list every step comes round to it again. The keys save the page once,
    // the menu commands do not. No bars are requested for AU, as the store has them; only the
    // unknown code causes a request.
    const Case cases[] = {
        {"PageUp on the only code reloads it", {"AU    "}, VK_PRIOR, 0, 1, 0},
        {"PageDown on the only code", {"AU    "}, VK_NEXT, 0, 1, 0},
        {"the menu's previous code", {"AU    "}, 0, ID_PREV_CODE, 0, 0},
        {"its second id", {"AU    "}, 0, ID_PREV_CODE_ITEM, 0, 0},
        {"the menu's next code", {"AU    "}, 0, ID_NEXT_CODE, 0, 0},
        // An empty list steps to its stand-in code, which the store does not know.
        {"an empty list", {}, 0, ID_NEXT_CODE, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaf.codes = c.codes;
        host.pushes = historyRequests = 0;
        // A cursor left from before the step: every step must clear it to -1, even one that lands
        // on the same code.
        view->m_nCursorBar = 3;
        if (c.key) Key(c.key);
        if (c.command) {
            EXPECT_TRUE(view->RunChartCommand(c.command));
        }
        EXPECT_EQ(host.pushes, c.histories);
        EXPECT_EQ(historyRequests, c.historyRequests);
        EXPECT_EQ(view->CodeText(), "AU") << "an unknown code is not loaded";
        EXPECT_EQ(view->m_nCursorBar, -1);
    }
}

TEST_F(ChartNavigation, SetThreesF5SwapsTheQuoteTrendAndTimeSharingPagesWhereThePageAllowsIt) {
    set = 3;
    std::vector<std::pair<CChartNode*, ChartScreen>> switches;
    TheChartServices().switchScreen = [&switches](CChartNode& cell, ChartScreen screen) {
        switches.emplace_back(&cell, screen);
        return true;
    };
    // A third node, distinct from leaf and root, so that the check on the switched cell can tell
    // the three apart.
    PageNode active;
    struct Case {
        const char* what;
        PaneChart rootType;
        PaneChart activeType;  // none and no cells: no active pane
        PaneChart ownType;
        // Empty where no switch is requested. That is separate from taken: the second-family chart
        // and the two-pane layout take the command and switch nothing.
        std::optional<ChartScreen> switchedTo;
        bool taken;
    };
    const PaneChart split{ChartKind::None, false, PageCells::Split}, tqLayout{ChartKind::None, false, PageCells::TQ};
    const PaneChart history{ChartKind::History}, tick{ChartKind::TickTrend}, tqTime{ChartKind::TQTimeSharing}, noPane{};
    const PaneChart timeSharing{ChartKind::TimeSharingDay}, timeSharingOfItsOwn{ChartKind::TimeSharingDay, true};
    const PaneChart quoteTrend{ChartKind::QuoteTrend}, quoteTrendOfItsOwn{ChartKind::QuoteTrend, true};
    // On a split page the active pane decides: time-sharing goes to QuoteTrend, quote-trend to
    // TimeSharing, and a history chart leaves the command untaken unless the bound chart is of the
    // second family. Without an active pane the page's own chart decides in the same way.
    const Case cases[] = {
        {"a time-sharing pane of a split page", split, timeSharing, history, ChartScreen::QuoteTrend, true},
        {"a quote-trend pane of a split page", split, quoteTrend, history, ChartScreen::TimeSharing, true},
        {"a plain chart pane of a split page", split, history, history, std::nullopt, false},
        {"a split page whose chart is of the second family", split, history, timeSharingOfItsOwn, std::nullopt, true},
        {"a single chart page", history, noPane, history, std::nullopt, false},
        {"a tick page", tick, noPane, tick, std::nullopt, false},
        {"a time-sharing page of its own", timeSharing, noPane, timeSharing, ChartScreen::QuoteTrend, true},
        {"a quote-trend page of its own", quoteTrendOfItsOwn, noPane, quoteTrendOfItsOwn, ChartScreen::TimeSharing, true},
        {"the two-pane layout's time chart", tqLayout, tqTime, tqTime, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switches.clear();
        root.pane = c.rootType;
        active.pane = c.activeType;
        // A default PaneChart in the row means that the page has no active pane, which the chart
        // sees as null.
        leaf.active = c.activeType != PaneChart{} ? &active : nullptr;
        leaf.pane = c.ownType;
        EXPECT_EQ(view->SwitchToIntraday() != 0, c.taken);
        if (!c.switchedTo) {
            EXPECT_TRUE(switches.empty());
            continue;
        }
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0].second, *c.switchedTo);
        // The switch goes to the active pane if there is one, else to the root, and in none of
        // these rows to the bound leaf.
        EXPECT_EQ(switches[0].first, c.activeType != PaneChart{} ? static_cast<CChartNode*>(&active) : &root);
    }
    // The keys of the two sets.
    root.pane = PaneChart{ChartKind::None, false, PageCells::Split};
    // The loop ended with the two-pane layout; a split page with a time-sharing pane brings back
    // the case whose toggle leads to QuoteTrend.
    active.pane = PaneChart{ChartKind::TimeSharingDay};
    leaf.active = &active;
    leaf.pane = PaneChart{ChartKind::History};
    // The keys: set 3's F5 and Enter toggle, set 2's F5 opens the trade details.
    for (auto [keys, key, screen] : {std::tuple{3, VK_F5, ChartScreen::QuoteTrend}, {3, VK_RETURN, ChartScreen::QuoteTrend},
                                     {2, VK_F5, ChartScreen::TradeDetail}}) {
        set = keys;
        switches.clear();
        Key(key);
        ASSERT_EQ(switches.size(), 1u) << "set " << keys << " key " << key;
        EXPECT_EQ(switches[0].second, screen) << "set " << keys << " key " << key;
    }
}

TEST_F(ChartNavigation, EscOnAHomePageStepsThePageBack) {
    // Both stubs hold references to these locals, so setting page below changes the page the chart
    // believes it is on.
    int backs = 0;
    std::string page;
    TheChartServices().currentPageName = [&page] { return page; };
    TheChartServices().pageBack = [&backs] { ++backs; };
    // Only the two home page names lead back; another page and an empty name do not, with either
    // key set.
    for (auto [name, stepsBack] :
         {std::pair{"首页", true}, {"我的首页", true}, {"行情报价", false}, {"", false}}) {
        for (int keys : {2, 3}) {
            set = keys;
            page = name;
            backs = 0;
            Key(VK_ESCAPE);
            EXPECT_EQ(backs, stepsBack ? 1 : 0) << name << " set " << keys;
        }
    }
}

TEST_F(ChartNavigation, TheMenusSwitchesFlipTheirStateAndTheSignalItemsNameTheirState) {
    leaf.pane = PaneChart{ChartKind::History};
    // The overlay command acts on the current pane, and its state below is read from pane 1.
    chart->m_nCurPane = 1;
    struct Case {
        uint32_t id;
        // nullptr means that the log is not checked, not that it stays empty.
        const char* trail;  // or nullptr
        int (*state)(CDrawGraphView& view, CDrawViewInfo& info);
    };
    const Case cases[] = {
        {ID_SHOW_GRID, "显示隐藏栅格", [](CDrawGraphView&, CDrawViewInfo& info) { return int(info.m_byView10); }},
        {ID_SHOW_MA, nullptr, [](CDrawGraphView&, CDrawViewInfo&) { return g_bShowMA; }},
        {ID_ARROW_INDEX, nullptr, [](CDrawGraphView& view, CDrawViewInfo&) { return int(view.m_bArrowIndex); }},
        {ID_PRO_INDEX, nullptr, [](CDrawGraphView& view, CDrawViewInfo&) { return int(view.m_bProIndex); }},
        {ID_INDEX_OVERLAY, "指标叠加",
         [](CDrawGraphView&, CDrawViewInfo& info) { return int(info.m_aPane[1].m_nFlag != 0); }},
    };
    for (const Case& c : cases) {
        const int before = c.state(*view, *chart);
        // Running each command twice proves the flip and also leaves the switches, among them the
        // global g_bShowMA, as they were.
        for (int times = 1; times <= 2; ++times) {
            trail.clear();
            ASSERT_TRUE(view->RunChartCommand(c.id)) << c.id;
            EXPECT_EQ(c.state(*view, *chart) != before, times == 1) << c.id << " flips, and back";
            if (c.trail) {
                EXPECT_EQ(trail, std::vector<std::string>{c.trail}) << c.id;
            }
        }
    }
    cycling = true;
    const int flag = chart->m_aPane[1].m_nFlag;
    view->RunChartCommand(ID_INDEX_OVERLAY);
    EXPECT_EQ(chart->m_aPane[1].m_nFlag, flag) << "no overlay while the pages cycle";
    EXPECT_FALSE(State(ID_SET_ALERT).enabled);
    cycling = false;
    EXPECT_TRUE(State(ID_SET_ALERT).enabled);
    EXPECT_TRUE(State(ID_SHOW_GRID).enabled);
    leaf.pane = PaneChart{ChartKind::TimeSharingDay, true};
    EXPECT_FALSE(State(ID_SHOW_GRID).enabled);

    tagALL_CODE_INFO* record = FindCodeInfo("AU");
    // The rows below write through this pointer, so the test must stop if the code is not in the
    // table.
    ASSERT_NE(record, nullptr);
    struct Signal {
        int exchange;
        int cycle;
        bool on;
        bool enabled;
        const char* arrow;
        const char* pro;
    };
    // The signal items need exchange id 159 and the 15-minute cycle together; the last two rows
    // each break one. The switch itself only changes the wording: 添加 (add) while it is off, 删除
    // (delete) while it is on.
    for (const Signal& s : {Signal{159, DATATYPE_MIN15, false, true, "箭头指标添加", "PRO指标添加"},
                            Signal{159, DATATYPE_MIN15, true, true, "箭头指标删除", "PRO指标删除"},
                            Signal{159, DATATYPE_DAY, false, false, "箭头指标添加", "PRO指标添加"},
                            Signal{1, DATATYPE_MIN15, false, false, "箭头指标添加", "PRO指标添加"}}) {
        record->m_cExchangeId = static_cast<uint8_t>(s.exchange);
        chart->m_nCycle = s.cycle;
        view->m_bArrowIndex = view->m_bProIndex = s.on;
        const CommandState arrow = State(ID_ARROW_INDEX), pro = State(ID_PRO_INDEX);
        EXPECT_EQ(arrow.enabled, s.enabled) << s.exchange << "/" << s.cycle;
        EXPECT_EQ(pro.enabled, s.enabled);
        EXPECT_EQ(arrow.text.value_or(""), s.arrow);
        EXPECT_EQ(pro.text.value_or(""), s.pro);
    }
}

TEST_F(ChartNavigation, TheAlertListAndTheSelfSelectListAreTheProgramsOwn) {
    int shown = 0;
    std::vector<std::string> entries;
    TheChartServices().showAlertList = [&shown] { ++shown; };
    TheChartServices().addToSelfSelect = [&entries](const std::string& entry) { entries.push_back(entry); };
    ASSERT_TRUE(view->RunChartCommand(ID_SET_ALERT));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(trail, std::vector<std::string>{"设置预警商品"});
    ASSERT_TRUE(view->RunChartCommand(ID_ADD_TO_CUSTOM));
    EXPECT_EQ(entries, std::vector<std::string>{"AU    ,"}) << "padded to six with its comma";
}

TEST_F(ChartNavigation, TheStandardLayoutsCollapseThePanesAndAddTheSubPanesWhileTheyAreOn) {
    struct Case {
        const char* what;
        // Pairs of indicator id and height; each list adds up to 500, so a kept layout shows its
        // own pixel values as shares.
        std::vector<std::pair<int, int>> panes;  // the K-line list
        void (CDrawGraphView::*layout)();
        int subPanes;
        PaneChart pane;
        std::vector<int> ids;
        std::vector<int> tops;  // of the panes after the first, as shares of the height 500
    };
    constexpr auto real = &CDrawGraphView::ChangeRealView;
    constexpr auto intraday = &CDrawGraphView::ChangeIntradayView;
    constexpr auto tick = &CDrawGraphView::SetTickPanes;
    // The first pane gets half the height and the panes below divide the rest: 250 for one, 250
    // and 375 for two. The compact chart gives its sub pane a third, so it begins at 333. Layouts
    // that already fit keep their heights, as in the rows with 400 and 100. Ticks ignore the sub
    // pane switch.
    const Case cases[] = {
        {"time-sharing with sub panes", {{0, 300}, {1, 100}, {6, 100}}, intraday, 1, PaneChart{ChartKind::TimeSharingDay}, {41, 1, 6}, {250, 375}},
        {"time-sharing without", {{0, 300}, {1, 100}, {6, 100}}, intraday, 0, PaneChart{ChartKind::TimeSharingDay}, {41}, {}},
        {"K-line with sub panes", {{3, 300}, {1, 100}, {6, 100}}, real, 1, PaneChart{ChartKind::History}, {0, 4}, {250}},
        {"K-line without", {{3, 300}, {1, 100}, {6, 100}}, real, 0, PaneChart{ChartKind::History}, {0}, {}},
        {"the compact chart's sub pane takes a third", {{0, 300}, {1, 200}}, real, 1, PaneChart{ChartKind::TQDay}, {0, 4}, {333}},
        {"the averages with VOL are kept", {{41, 400}, {1, 100}}, real, 1, PaneChart{ChartKind::History}, {41, 1}, {400}},
        {"ticks over their volumes, sub panes or not", {{38, 300}, {1, 100}, {6, 100}}, tick, 0, PaneChart{ChartKind::TickTrend}, {38, 39}, {250}},
        {"the ticks and their volumes are kept", {{38, 100}, {39, 400}}, tick, 1, PaneChart{ChartKind::TickTrend}, {38, 39}, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panes(c.panes);
        // Otherwise a row would meet the time-sharing panes of the row before it.
        chart->m_aIntradayPane.clear();
        g_bShowSubPanes = c.subPanes;
        leaf.pane = c.pane;
        // Bound again after the chart kind is set, so that the layout runs with the binding of
        // this row.
        view->BindPane(PaneBinding(leaf));
        (view.get()->*c.layout)();
        const bool isIntraday = c.layout == intraday;
        const std::vector<PANE>& panes = isIntraday ? chart->m_aIntradayPane : chart->m_aPane;
        std::vector<int> ids, tops;
        for (const PANE& pane : panes) ids.push_back(pane.m_nIndexId);
        EXPECT_EQ(ids, c.ids);
        // Shares of the list's height, so the view's layout scale drops out.
        const int height = panes.back().m_rcAlloc.bottom - panes.front().m_rcAlloc.top;
        // Adding half the height rounds to the nearest share. With a list 590 high, a pane at
        // three quarters begins at pixel 442: 442 * 500 / 590 would be cut to 374, with the half
        // it gives 375.
        for (size_t i = 1; i < panes.size(); ++i)
            tops.push_back(((panes[i].m_rcAlloc.top - panes.front().m_rcAlloc.top) * 500 + height / 2) / height);
        EXPECT_EQ(tops, c.tops);
        // Checked in pixels, because a gap of one pixel could disappear in the rounded shares.
        for (size_t i = 1; i < panes.size(); ++i)
            EXPECT_EQ(panes[i].m_rcAlloc.top, panes[i - 1].m_rcAlloc.bottom) << "no gap above pane " << i;
        if (isIntraday) {
            EXPECT_EQ(chart->m_nIntradayCycle, DATATYPE_TIME_SHARING);
        }
    }
    // The switch is a global, so its last value outlives this test unless it is set back.
    g_bShowSubPanes = 1;
}

TEST_F(ChartNavigation, TheSubPaneSwitchesFlipTheSwitchAndLayTheChartOut) {
    g_bShowSubPanes = 1;
    leaf.pane = PaneChart{ChartKind::QuoteTrend};
    view->BindPane(PaneBinding(leaf));
    // The switch goes from 1 to 0 and the chart is laid out at once, leaving the price pane alone;
    // the second run brings the sub pane back.
    ASSERT_TRUE(view->RunChartCommand(ID_SUB_PANES_REAL));
    EXPECT_EQ(g_bShowSubPanes, 0);
    EXPECT_EQ(PaneIds(), std::vector<int>{INDICATOR_MA});
    ASSERT_TRUE(view->RunChartCommand(ID_SUB_PANES_REAL));
    EXPECT_EQ(g_bShowSubPanes, 1);
    EXPECT_EQ(PaneIds(), (std::vector<int>{INDICATOR_MA, INDICATOR_KDJ}));
    // The time-sharing pages' own item.
    leaf.pane = PaneChart{ChartKind::TimeSharingDay};
    view->BindPane(PaneBinding(leaf));
    // The same global serves both items: the K-line steps above left it at 1, so this run turns it
    // off and the time-sharing list keeps one pane.
    ASSERT_TRUE(view->RunChartCommand(ID_SUB_PANES_INTRADAY));
    EXPECT_EQ(g_bShowSubPanes, 0);
    ASSERT_EQ(chart->m_aIntradayPane.size(), 1u);
    EXPECT_EQ(chart->m_aIntradayPane[0].m_nIndexId, INDICATOR_PRICE_AVERAGES);
    g_bShowSubPanes = 1;
}

namespace {

// A page frame's tip as the chart sees it: it counts the hide requests.
class TipRecorder : public Window {
public:
    // Counts and then hands the message on, so the window otherwise behaves as an ordinary one.
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number == WM_CHART_CURSOR && lParam == kChartCursorHide) ++hides;
        return Window::OnMessage(number, wParam, lParam);
    }
    int hides = 0;
};

}  // namespace

TEST_F(ChartNavigation, TheQuoteListAndTradeDetailCommandsHideTheTipAndTheCrosshairFirst) {
    TipRecorder tip;
    ASSERT_TRUE(tip.Create(nullptr, Rect{0, 0, 10, 10}, WS_POPUP));
    TheChartServices().barWindows = [&tip](const CDrawGraphView&) { return ChartBarWindows{&tip, nullptr}; };
    std::vector<ChartScreen> screens;
    TheChartServices().switchScreen = [&screens](CChartNode&, ChartScreen screen) {
        screens.push_back(screen);
        return true;
    };
    struct Case {
        uint32_t id;
        ChartScreen screen;
        bool hides;
    };
    // TodayTrend is the counter-check: it switches like the others but sends no hide and leaves
    // the crosshair on.
    for (const Case& c : {Case{ID_QUOTE_LIST_SCREEN, ChartScreen::QuoteList, true},
                          Case{ID_TRADE_DETAIL_SCREEN, ChartScreen::TradeDetail, true},
                          Case{ID_TODAY_TREND_SCREEN, ChartScreen::TodayTrend, false}}) {
        tip.hides = 0;
        screens.clear();
        // Set again for each row, since a row that hides the crosshair leaves it off.
        chart->m_byView11 = 1;
        ASSERT_TRUE(view->CrosshairOn());
        ASSERT_TRUE(view->RunChartCommand(c.id)) << c.id;
        EXPECT_EQ(screens, std::vector<ChartScreen>{c.screen}) << c.id;
        EXPECT_EQ(tip.hides > 0, c.hides) << c.id;
        EXPECT_EQ(view->CrosshairOn(), !c.hides) << c.id;
    }
}

TEST_F(ChartNavigation, ACodeLoadedOverTheTextPageShowsTheChartAndTheChartTakesF5) {
    std::vector<ChartScreen> switches;
    TheChartServices().switchScreen = [&switches](CChartNode&, ChartScreen screen) {
        switches.push_back(screen);
        return true;
    };
    root.pane = PaneChart{ChartKind::None, false, PageCells::Split};
    leaf.pane = PaneChart{ChartKind::History};
    struct Case {
        const char* what;
        // Written to m_byViewState before the load: 1 is the text page, 0 the chart.
        uint8_t textPage;
        std::vector<ChartScreen> switched;
    };
    const Case cases[] = {
        {"over the text page: set 2's F5 opens the trade details", 1, {ChartScreen::TradeDetail}},
        {"over the chart: nothing more", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switches.clear();
        chart->m_byViewState = c.textPage;
        view->LoadCode("AU");
        // The view state changes during LoadCode, while the F5 that follows waits in the queue.
        // ProcessPendingEvents delivers it, and with the fixture's set 2 it opens the trade
        // details.
        EXPECT_EQ(chart->m_byViewState, 0);
        EXPECT_TRUE(switches.empty()) << "the key waits until the load is over";
        ProcessPendingEvents();
        EXPECT_EQ(switches, c.switched);
    }
}
