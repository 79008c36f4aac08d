// The chart's styles and screens as a user reaches them in the running
// terminal: a right click on a chart opens its page's menu, an item picked
// by its text repaints every chart in a new bar style or turns the cell into
// the tick, time-sharing, quote-trend or history screen, and the way back
// (the menu's "返    回", Escape, a double click) ends on the quote list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "PageMenuPick.h"
#include "TickSeriesFile.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "indicators/IndicatorCatalogue.h"
#include "lists/MyStockView.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/tests/BarBuilders.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/RightView.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/Payload.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Sixty days whose candles have bodies and wicks, so each bar style looks its own.
std::vector<stock> SixtyDays() {
    std::vector<stock> bars;
    for (int i = 0; i < 60; ++i) {
        const int32_t close = 30000 + 60 * i + (i % 4 < 2 ? 400 : -400);
        bars.push_back(MakeBar({2026, 1 + i / 28, 1 + i % 28, 0, 0, close - 300, close + 500, close - 800, close,
                                1000 + 9 * i, 1000 * close}));
    }
    return bars;
}

class ChartScreensApp : public GuestTerminalTest {
protected:
    void Start() {
        StartApp();
        if (HasFatalFailure()) return;
        node = chart->Node() ? static_cast<CTree*>(chart->Node()) : nullptr;
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->m_nPageViewType, PageViewType::HistoryChart) << "the start page's chart";
        tagQUOTE_SNAPSHOT snapshot{};
        ASSERT_TRUE(TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode(chart->ViewInfo()->m_strCode)), &snapshot));
        int32_t markers[3] = {};
        ASSERT_EQ(TheStore().WriteSeriesFile(SixtyDays(), snapshot, SERIES_DAY, 0, markers), 1);
        chart->OnCycleDay();
        ASSERT_EQ(chart->ViewInfo()->m_pCurBars->size(), 60u);
    }
    void TearDown() override {
        SetPopupAnswerForTests(nullptr);
        g_nBarStyle = 0;
        GuestTerminalTest::TearDown();
    }

    // The chart the node's cell shows now: the cell's own or its container's.
    CDrawGraphView* ChartOfNode() const {
        Window* view = frame->PageBook().ShownFrame() ? frame->PageBook().ShownFrame()->ViewOf(node) : nullptr;
        if (auto* own = dynamic_cast<CDrawGraphView*>(view)) return own;
        auto* container = dynamic_cast<CChartContainer*>(view);
        return container ? container->Chart() : nullptr;
    }

    bool Pick(const std::vector<std::string>& path) {
        CDrawGraphView* shown = ChartOfNode();
        return shown && PickFromPageMenu(*frame->PageBook().ShownFrame(), *shown, path, &offered);
    }
    CommandState State(uint32_t id) const { return PageMenuState(*frame->PageBook().ShownFrame(), id); }
    Bitmap Shown() {
        CDrawGraphView* shown = ChartOfNode();
        return shown ? RenderClientArea(*shown) : Bitmap(1, 1);
    }

    CTree* node = nullptr;
    std::vector<std::string> offered;  // the texts of the popup the last pick went through
};

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

}  // namespace

TEST_F(ChartScreensApp, TheChartMenusBarStylesRepaintTheChartAndTheTrendStylesGoOnToTheQuoteTrendPage) {
    Start();
    const Bitmap candles = Shown();

    ASSERT_TRUE(Pick({"K线形态", "美国线"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"蜡烛图", "美国线", "宝塔线", "收盘价线"}));
    EXPECT_EQ(g_nBarStyle, 1);
    EXPECT_EQ(node->m_nPageViewType, PageViewType::HistoryChart) << "the full chart keeps its cell";
    EXPECT_TRUE(State(ID_STYLE_BARS).checked);
    EXPECT_FALSE(State(ID_STYLE_CANDLES).checked);
    EXPECT_FALSE(SamePixels(Shown(), candles)) << "the bars replaced the candles";
    ASSERT_TRUE(Pick({"K线形态", "蜡烛图"}));
    EXPECT_EQ(g_nBarStyle, 0);
    EXPECT_TRUE(SamePixels(Shown(), candles)) << "the candles again";

    // The day chart offers no tick indicator, nor the 15-minute signals of
    // another exchange.
    const auto offeredButGrey = [this](const std::vector<std::string>& path) {
        const bool picked = Pick(path);
        return !picked && std::find(offered.begin(), offered.end(), path.back()) != offered.end();
    };
    EXPECT_TRUE(offeredButGrey({"技术指标", "TIK"}));
    EXPECT_TRUE(offeredButGrey({"技术指标", "TIK量"}));
    EXPECT_TRUE(offeredButGrey({"箭头指标添加"}));
    EXPECT_TRUE(offeredButGrey({"PRO指标添加"}));
    EXPECT_TRUE(Pick({"技术指标", "MACD  平滑异同移动平均线"})) << "a bar indicator is offered";

    // The trend menu of the quote-trend page: the same four styles, in the
    // style's own order, taken in place.
    ASSERT_TRUE(Pick({"视图类型", "报价走势画面"}));
    EXPECT_EQ(node->m_nPageViewType, PageViewType::RealTime);
    ASSERT_NE(ChartOfNode(), nullptr);
    ASSERT_TRUE(Pick({"K线形态", "收盘价线"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"蜡烛图", "美国线", "宝塔线", "收盘价线"}));
    EXPECT_EQ(g_nBarStyle, 3);
    EXPECT_EQ(node->m_nPageViewType, PageViewType::RealTime);

    // From the tick page a trend style takes the page to the quote-trend page.
    ASSERT_TRUE(Pick({"视图类型", "TIK走势画面"}));
    ASSERT_EQ(node->m_nPageViewType, PageViewType::Tick);
    ASSERT_TRUE(Pick({"K线形态", "美国线"}));
    EXPECT_EQ(g_nBarStyle, 1);
    EXPECT_EQ(node->m_nPageViewType, PageViewType::RealTime);
}

TEST_F(ChartScreensApp, TheMenusWalkAChartThroughTheTickTimeSharingQuoteTrendAndHistoryScreensAndBackToTheList) {
    Start();
    // On the full chart the history screen is the one it shows.
    EXPECT_FALSE(State(ID_HISTORY_SCREEN).enabled);

    ASSERT_TRUE(Pick({"视图类型", "TIK走势画面"}));
    EXPECT_EQ(node->m_nPageViewType, PageViewType::Tick);
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nZoom, 1) << "the tick page fills the page";
    ASSERT_NE(ChartOfNode(), nullptr) << "the tick page's chart";
    EXPECT_FALSE(State(ID_TICK_TREND_SCREEN).enabled) << "the tick page is shown";

    ASSERT_TRUE(Pick({"分时走势"}));
    EXPECT_EQ(node->m_nPageViewType, PageViewType::TimeSharing);
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nZoom, 1) << "and so does the time-sharing page";
    EXPECT_FALSE(State(ID_INTRADAY_CHART).enabled);

    ASSERT_TRUE(Pick({"视图类型", "报价走势画面"}));
    EXPECT_EQ(node->m_nPageViewType, PageViewType::RealTime);
    EXPECT_FALSE(State(ID_QUOTE_TREND_SCREEN).enabled);

    ASSERT_TRUE(Pick({"视图类型", "历史走势画面"}));
    EXPECT_EQ(node->m_nPageViewType, PageViewType::HistoryChart);
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nZoom, 0) << "the chart back in its cell";
    ASSERT_NE(ChartOfNode(), nullptr);
    ASSERT_NE(ChartOfNode()->ViewInfo(), nullptr);
    EXPECT_EQ(ChartOfNode()->ViewInfo()->m_nCycle, DATATYPE_DAY);
    ASSERT_FALSE(ChartOfNode()->ViewInfo()->m_aPane.empty());
    EXPECT_EQ(ChartOfNode()->ViewInfo()->m_aPane[0].m_nIndexId, INDICATOR_MA) << "the day's K-lines";

    ASSERT_TRUE(Pick({"返    回"}));
    EXPECT_EQ(node->m_nPageViewType, PageViewType::QuoteList);
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(node)), nullptr) << "the quote list";
}

TEST_F(ChartScreensApp, EscapeOnTheTickPageLeavesForTheQuoteList) {
    Start();
    ASSERT_TRUE(Pick({"视图类型", "TIK走势画面"}));
    ASSERT_EQ(node->m_nPageViewType, PageViewType::Tick);
    ChartOfNode()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return node->m_nPageViewType == PageViewType::QuoteList; }));
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(node)), nullptr);
}

TEST_F(ChartScreensApp, ADoubleClickOnAChartInShortcutSet2LeavesForTheQuoteList) {
    Start();
    ASSERT_EQ(frame->Dialogs().ShortcutVersion(), 2);
    ChartOfNode()->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(40, 40));
    ASSERT_TRUE(ProcessEventsUntil([&] { return node->m_nPageViewType == PageViewType::QuoteList; }));
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(node)), nullptr);
}

// The cycles and the pane and display settings of the chart's own menu act
// on the chart whose menu was opened.
TEST_F(ChartScreensApp, TheChartMenusCyclesAndSettingsActOnTheChart) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    CDrawViewInfo& info = *chart->ViewInfo();
    struct Step {
        std::vector<std::string> path;
        std::function<bool(int before)> changed;
        std::function<int()> value;
    };
    const auto cycle = [&] { return info.m_nCycle; };
    const auto shownBars = [&] { return info.m_nView7; };
    const Step steps[] = {
        {{"分析周期", "TIK"}, [&](int) { return cycle() == DATATYPE_TICK; }, cycle},
        {{"分析周期", "日线"}, [&](int) { return cycle() == DATATYPE_DAY; }, cycle},
        {{"画面操作", "放大图形"}, [&](int before) { return shownBars() < before; }, shownBars},
        // More bars asked for than the sixty there are: the chart shows them all.
        {{"画面操作", "缩小图形"}, [&](int before) { return shownBars() != before && shownBars() >= 60; }, shownBars},
        {{"画面操作", "显示隐藏栅格"}, [&](int before) { return info.m_byView10 != before; }, [&] { return int{info.m_byView10}; }},
        {{"画面操作", "十字光标"}, [&](int before) { return info.m_byView11 != before; }, [&] { return int{info.m_byView11}; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path.back());
        const int before = step.value();
        ASSERT_TRUE(Pick(step.path)) << "offered and enabled";
        EXPECT_TRUE(step.changed(before)) << "was " << before << ", now " << step.value();
    }
}

// The tick history the pool wrote for the tick page's code reaches its chart,
// which binds the page's panel again: the list shows the series.
TEST_F(ChartScreensApp, TheTickPagesListShowsItsCodesArrivedTicks) {
    Start();
    ASSERT_TRUE(Pick({"视图类型", "TIK走势画面"}));
    ASSERT_EQ(node->m_nPageViewType, PageViewType::Tick);
    auto* container = dynamic_cast<CChartContainer*>(frame->PageBook().ShownFrame()->ViewOf(node));
    ASSERT_NE(container, nullptr);
    auto* panel = dynamic_cast<CRightView*>(container->Panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->TickList(), nullptr);
    ASSERT_TRUE(WriteTickSeries("00700", 3, 37000));
    ASSERT_NE(panel->TickList()->Total(), 3);
    auto block = std::make_unique<char[]>(7);
    std::strncpy(block.get(), "00700", 6);
    frame->PostMessage(WM_DATA_DOWNLOADED, DATATYPE_TICK, 0, Payload(std::move(block)));
    EXPECT_TRUE(ProcessEventsUntil([&] { return panel->TickList()->Total() == 3; })) << panel->TickList()->Total();
}
