// The view's binding to a page node, its layout and font, and the code it loads.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ChartViewFixture.h"
#include "chart/ChartCell.h"
#include "chart/ChartMessages.h"
#include "common/controls/DlgWarn1.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ModalAnswer.h"

namespace {

using ChartBinding = ChartViewFixture;

// Heights come from the allocated rectangles in pane order, so a test can compare the whole split
// at once.
std::vector<int> PaneHeights(const CDrawViewInfo& chart) {
    std::vector<int> heights;
    for (const PANE& pane : chart.m_aPane) heights.push_back(pane.m_rcAlloc.bottom - pane.m_rcAlloc.top);
    return heights;
}

// The drawn height of "文" in the node's font of that height, which the
// strip's height follows.
int DrawnHeight(const CChartNode& node, int height) {
    // The font is copied, so measuring another height leaves the node's own font alone.
    platform::ui::Font font = node.m_lfFont;
    font.height = height;
    // The one-pixel bitmap only provides a device context to measure with; nothing is drawn on it.
    platform::ui::Bitmap scratch(1, 1);
    platform::ui::DeviceContext dc(scratch);
    dc.SelectFont(font);
    return std::abs(dc.GetTextExtent("文").height);
}

}  // namespace

TEST_F(ChartBinding, ANodeWithoutChartDataLeavesTheViewUnbound) {
    // The chart data is removed before binding, so Bind() must refuse the node instead of keeping
    // one whose data pointer is null.
    node.m_pViewInfo = nullptr;
    CreateView();
    Bind();
    EXPECT_EQ(view->Node(), nullptr);
}

TEST_F(ChartBinding, BindingLoadsTheNodesCycleFromTheSeriesFiles) {
    WriteBars(SERIES_DAY, RisingDays(30));
    Panes({{INDICATOR_MA, 100}});
    CreateView();
    Bind();
    ASSERT_EQ(view->Node(), &node);
    // The current series is a pointer into the chart's own day array, not a copy, so a change to
    // that array shows through it.
    EXPECT_EQ(chart->m_pCurBars, &chart->m_aDayBars);
    EXPECT_EQ(chart->m_aDayBars.size(), 30u);
    // A 5-day average over 30 bars has 30 - 5 + 1 = 26 values.
    EXPECT_EQ(chart->m_IndexMA[0].m_arValue.size(), 26u) << "the indicators are computed on binding";
}

TEST_F(ChartBinding, AnNMinuteNodeIsBoundAtTwoHundredFortyMinutes) {
    chart->m_nCycle = DATATYPE_ANY_MINUTES;
    // The 45 is there to be overwritten: binding resets N to 240 whatever the node held.
    chart->m_nView16 = 45;
    CreateView();
    Bind();
    EXPECT_EQ(chart->m_nView16, 240);
    EXPECT_EQ(chart->m_pCurBars, chart->m_apCycleBars[CYCLE_SLOT_MIN_N].get());
}

TEST_F(ChartBinding, SnapshotAndListCyclesLoadNoSeries) {
    CreateView();
    // One view is bound again for each cycle. The current series stays null for these cycles, so
    // code that reads it must check first.
    for (int cycle : {17, 18, 19}) {
        chart->m_nCycle = cycle;
        Bind();
        EXPECT_EQ(chart->m_pCurBars, nullptr) << cycle;
    }
}

TEST_F(ChartBinding, ADisplayCountWiderThanTheBarAreaIsClamped) {
    CreateView(400, 300);
    Bind();
    // The first Bind() accepted the node. The count is raised afterwards and clamped by the second
    // Bind() to the 400-pixel width less the scale and 20 pixels.
    chart->m_nView7 = 100000;
    Bind();
    EXPECT_EQ(chart->m_nView7, 400 - view->ScaleWidth() - 20);
}

TEST_F(ChartBinding, TheTitleModeSetsTheTitleHeightAndTheTopMargin) {
    // The height is not -14, because a 14-pixel font is replaced by a smaller one and would not
    // match the measured height.
    node.m_lfFont.height = -20;
    CreateView();
    struct Case {
        int mode, titleHeight, marginTop;
    };
    const int cy = DrawnHeight(node, -20);
    ASSERT_GE(cy, 20) << "a line of text is at least the font's height";
    // The sum is truncated as a whole. With a drawn height of 24, the wide title is 55.2 + 6 = 61
    // pixels and the narrow one 31.2 + 6 = 37.
    const int wide = static_cast<int>(cy * 2.3 + 6);
    const int narrow = static_cast<int>(cy * 1.3 + 6);
    // Mode 2 keeps the wide title height but reserves no space above the chart, so the two results
    // must be checked separately.
    for (const Case& c : {Case{0, wide, wide}, Case{1, narrow, narrow}, Case{2, wide, 0}}) {
        chart->m_nView15 = c.mode;
        Bind();
        EXPECT_EQ(view->TitleHeight(), c.titleHeight) << "mode " << c.mode;
        EXPECT_EQ(view->MarginTop(), c.marginTop) << "mode " << c.mode;
    }
}

TEST_F(ChartBinding, ANodeFontOfFourteenPixelsIsUsedAtTwelve) {
    node.m_lfFont.height = -14;
    chart->m_nView15 = 0;
    CreateView();
    Bind();
    // The node asks for 14 pixels, but the expected height is worked out from the text drawn at
    // 12.
    EXPECT_EQ(view->TitleHeight(), static_cast<int>(DrawnHeight(node, -12) * 2.3 + 6));
}

TEST_F(ChartBinding, WithoutScrollBarAndNewsPanelThereIsNoBottomMargin) {
    // The view's switch and the node's flag are changed together, both off and then both on. The
    // margin follows at the next Bind().
    view->m_bShowScrollBar = false;
    node.m_byScrollBar = 0;
    CreateView();
    Bind();
    EXPECT_EQ(view->MarginBottom(), 0);
    view->m_bShowScrollBar = true;
    node.m_byScrollBar = 1;
    Bind();
    EXPECT_EQ(view->MarginBottom(), 10);
}

TEST_F(ChartBinding, ResizedPanesKeepTheirProportionsAndTheLastTakesTheRest) {
    // With no scroll bar there is no bottom margin, so the pane heights add up to the full client
    // height of 200.
    view->m_bShowScrollBar = false;
    node.m_byScrollBar = 0;
    Panes({{INDICATOR_MA, 100}, {INDICATOR_VOL, 50}, {INDICATOR_MACD, 50}});
    CreateView(800, 200);
    view->Show(platform::ui::ShowCommand::Show);
    Bind();
    ASSERT_EQ(PaneHeights(*chart), (std::vector<int>{100, 50, 50}));
    // The heights scale by 301 / 200 and are truncated: 150.5 gives 150 and 75.25 gives 75. The
    // last pane takes 301 - 225 = 76, so no pixel is left over at the bottom.
    view->Move(Rect{0, 0, 800, 301});
    EXPECT_EQ(PaneHeights(*chart), (std::vector<int>{150, 75, 76}));
    EXPECT_EQ(chart->m_aPane.back().m_rcAlloc.bottom, 301);
}

TEST_F(ChartBinding, AClientSmallerThanTheMarginsChangesNoLayout) {
    Panes({{INDICATOR_MA, 100}});
    CreateView(800, 300);
    Bind();
    const Rect chartRect = view->ChartRect();
    // A height of 5 is less than the margins need. The layout returns early and keeps the old
    // rectangle instead of storing a negative one.
    view->RecalcLayout(0, 800, 5);
    EXPECT_EQ(view->ChartRect(), chartRect);
}

TEST_F(ChartBinding, LoadingAKnownCodeFillsTheCodeListAndTheInstrumentsFields) {
    CreateView();
    Bind();
    view->LoadCode("AU");
    EXPECT_EQ(chart->m_strCode, "AU");
    EXPECT_EQ(chart->m_strMarket, "SHFE");
    EXPECT_EQ(chart->m_nViewShort, 2);
    ASSERT_EQ(view->Codes().Codes().size(), 1u);
    // The data types come from loading the code; the test adds none itself.
    EXPECT_EQ(view->Codes().Codes()[0].dataTypes, (std::vector<int>{DATATYPE_SNAPSHOT, DATATYPE_DAY}));
}

TEST_F(ChartBinding, AnUnknownCodeIsRefusedBeforeAnythingChanges) {
    CreateView();
    Bind();
    view->LoadCode("AU");
    int historyRequests = 0;
    // The hook captures a local by reference, so it must not stay in the shared services after
    // this test. ChartTestState.cpp lists TheChartServices() among the state that is put back.
    TheChartServices().requestHistory = [&](CDrawGraphView&, int) { ++historyRequests; };
    // OnChangeCode() reports the refusal as 0. LoadCode() is checked through the chart instead,
    // which must still hold AU.
    EXPECT_EQ(view->OnChangeCode(0, "ZZ"), 0);
    view->LoadCode("ZZ");
    EXPECT_EQ(chart->m_strCode, "AU");
    EXPECT_TRUE(view->Codes().HoldsCode("AU"));
    EXPECT_EQ(historyRequests, 0);
}

TEST_F(ChartBinding, AChangedCodeAsksForItsHistoryAndTheSameCodeDoesNot) {
    CreateView();
    Bind();
    std::vector<int> modes;
    TheChartServices().requestHistory = [&](CDrawGraphView&, int mode) { modes.push_back(mode); };
    chart->m_strCode = "000001";
    // The trailing blanks are dropped before the code is stored, so the next call with AU counts
    // as the same code.
    EXPECT_EQ(view->OnChangeCode(0, "AU  "), 1);
    EXPECT_EQ(chart->m_strCode, "AU");
    // The same code still answers 1, as a success, but sends no request, so modes holds the single
    // 0 of the first call.
    EXPECT_EQ(view->OnChangeCode(0, "AU"), 1);
    EXPECT_EQ(modes, (std::vector<int>{0}));
}

TEST_F(ChartBinding, TheCodeChangeMessageTakesPostedBorrowedAndMissingCodes) {
    CreateView();
    Bind();
    chart->m_strCode = "000001";
    auto block = std::make_unique<char[]>(7);
    // Three bytes copy the two letters and the terminating zero, which the receiver needs to find
    // the end of the text.
    std::memcpy(block.get(), "AU", 3);
    // The payload takes ownership of the block, because the posted message is handled after this
    // call has returned.
    view->PostMessage(WM_CHANGE_CODE, 0, 0, platform::ui::Payload(std::move(block)));
    // The posted message waits in the queue until the events are processed; checking the code
    // earlier would find the old one.
    platform::ui::ProcessPendingEvents();
    EXPECT_EQ(chart->m_strCode, "AU");
    // The code is set back so that the next message makes a visible change.
    chart->m_strCode = "000001";
    const char borrowed[] = "AU";
    // The flag marks the text as the sender's. A local array is enough, because SendMessage
    // returns after the handler has finished with it.
    EXPECT_EQ(view->SendMessage(WM_CHANGE_CODE, kChangeCodeBorrowed, reinterpret_cast<platform::ui::LParam>(borrowed)), 1);
    EXPECT_EQ(chart->m_strCode, "AU");
    // No payload and a null pointer mean there is no code to load, and the handler answers 0.
    EXPECT_EQ(view->SendMessage(WM_CHANGE_CODE, 0, 0), 0);
}

TEST_F(ChartBinding, AChartCellOutlivesItsViewsWindow) {
    WriteBars(SERIES_DAY, RisingDays(40));
    platform::ui::Window parent;
    ASSERT_TRUE(parent.Create(nullptr, Rect{0, 0, 600, 400}, platform::ui::WS_POPUP));
    CChartCell cell("AU", DATATYPE_DAY);
    ASSERT_TRUE(cell.Create(&parent, parent.ClientRect()));
    EXPECT_EQ(cell.ViewInfo().m_aPane.size(), 3u);
    EXPECT_EQ(cell.ViewInfo().m_aPane[1].m_nIndexId, INDICATOR_VOL);
    EXPECT_EQ(cell.ViewInfo().m_aPane[2].m_nIndexId, INDICATOR_MACD);
    EXPECT_EQ(cell.ViewInfo().m_aDayBars.size(), 40u);
    EXPECT_FALSE(cell.ViewInfo().m_IndexMACD.m_arDif.empty());
    // Destroying the parent takes the child window with it. Pending events are then processed, so
    // that any cleanup left in the queue is done before the check.
    parent.Destroy();
    platform::ui::ProcessPendingEvents();
    // The cell's view pointer is cleared when the window goes, so callers must allow for null
    // while the chart data is still usable.
    EXPECT_EQ(cell.View(), nullptr) << "the view went with its window";
    EXPECT_EQ(cell.ViewInfo().m_strCode, "AU") << "the chart data stays with the cell";
}

TEST_F(ChartBinding, BuffersThatCannotBeMadeStopTheLayoutWithAMessage) {
    Panes({{INDICATOR_MA, 100}});
    CreateView(800, 300);
    Bind();
    // Both rectangles are copied before the failing call, since the originals are what it might
    // change.
    const Rect chartRect = view->ChartRect();
    const PANE_RECT alloc = chart->m_aPane[0].m_rcAlloc;
    std::string shown;
    // The answer closes the warning box, which would otherwise wait for a user. The callback
    // records the message while the box still exists.
    platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& box) {
        if (auto* warning = dynamic_cast<CDlgWarn1*>(&box)) shown = warning->m_strMessage;
        return platform::ui::IDOK;
    });
    // This asks for 10,000,000,000 pixels, about 40 GB at four bytes each, so creating the buffers
    // fails.
    view->RecalcLayout(0, 100000, 100000);
    EXPECT_EQ(shown, "内存不足，不能初始化图形视图");
    // Buffers have to be made before the new layout is stored, or a failure would leave rectangles
    // that do not match them.
    EXPECT_EQ(view->ChartRect(), chartRect);
    EXPECT_EQ(chart->m_aPane[0].m_rcAlloc.bottom, alloc.bottom) << "the panes keep their rectangles";
}

TEST_F(ChartBinding, TheOverlayCommandNeedsAnIndicatorPaneOffTheTickPage) {
    Panes({{INDICATOR_MA, 100}, {INDICATOR_VOL, 50}});
    Bind();
    // One state object serves all the cases, so the handler has to set enabled to false as well as
    // to true: the third case follows an enabled one.
    platform::ui::CommandState state;
    state.id = ID_INDEX_OVERLAY;
    struct Case {
        int currentPane;
        PaneChart pane;
        bool enabled;
    };
    const PaneChart history{ChartKind::History}, tick{ChartKind::TickTrend};
    // The first pane is refused, the second is accepted on the history page only, and 5 lies
    // beyond the two panes and must not be used as an index.
    for (const Case& c : {Case{0, history, false}, Case{1, history, true}, Case{1, tick, false}, Case{5, history, false}}) {
        chart->m_nCurPane = c.currentPane;
        node.pane = c.pane;
        view->OnUpdateIndexOverlay(state);
        EXPECT_EQ(state.enabled, c.enabled) << "pane " << c.currentPane << " page " << static_cast<int>(c.pane.kind);
    }
}

// Chart data that never had a code loaded into it keeps -1 decimals: a chart
// bound to it shows its instrument's prices all the same (AU: 2 decimals).
TEST_F(ChartBinding, ABoundChartTakesItsInstrumentsDecimalsWhateverItsDataKept) {
    // The -1 stands for data that has no decimals yet; Bind() must replace it in both the view and
    // the chart.
    chart->m_nViewShort = -1;
    chart->m_nCycle = DATATYPE_TICK;
    CreateView();
    Bind();
    EXPECT_EQ(view->Decimals(), 2);
    EXPECT_EQ(chart->m_nViewShort, 2);
    EXPECT_DOUBLE_EQ(view->GetIndexScale(INDICATOR_TIK), 100) << "the tick axis' divisor";
    TIK tick{};
    tick.hour = 10;
    tick.price = 38038;
    tick.volume = 10;
    chart->m_aTik = {tick};
    CDrawGraphView::TextList texts;
    ASSERT_EQ(view->FormatCursorBar(texts, 0), 4);
    // The stored price 38038 divided by 100 gives 380.38, the second of the four texts.
    EXPECT_EQ(texts[1], "380.38") << "the cursor panel's price";
}
