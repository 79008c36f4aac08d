// The chart's own commands in the running terminal: training replays the
// start chart and ends when another page shows; the history bar list takes
// the chart's cell and gives it back with its cycle and panes; the keys
// zoom the cell, step its codes, leave a home page and swap the screens.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ChartMenuPick.h"
#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "ShippedPageOpener.h"
#include "app/ChartPeriodCommands.h"
#include "app/DevaApp.h"
#include "app/FeedSession.h"
#include "app/MainFrame.h"
#include "chart/ChartFormats.h"
#include "chart/ChartMessages.h"
#include "chart/DlgTrainMode.h"
#include "pages/PageViewType.h"
#include "common/controls/BitmapButton.h"
#include "chart/DrawGraphView.h"
#include "chart/FloatingTip.h"
#include "chart/HistoryDataView.h"
#include "chart/TrainingMode.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/QuoteFieldTitles.h"
#include "market/Stock.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

std::vector<stock> Days(int count) {
    std::vector<stock> bars;
    for (int i = 0; i < count; ++i) {
        stock bar{};
        bar.year = 2023;
        bar.month = static_cast<uint8_t>(1 + i / 28);
        bar.day = static_cast<uint8_t>(1 + i % 28);
        bar.open = bar.high = bar.low = bar.close = 1000 + i;
        // Beyond 32 bits: the list shows them whole.
        bar.volume = 5000000000LL + i;
        bar.amount = 7000000000LL;
        bars.push_back(bar);
    }
    return bars;
}

// A chart on 56 days of its own.
CDrawGraphView* ChartOnDays(CDrawGraphView* chart) {
    if (!chart || !chart->ViewInfo()) return nullptr;
    tagQUOTE_SNAPSHOT snapshot{};
    if (!TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode(chart->ViewInfo()->m_strCode)), &snapshot))
        return nullptr;
    int32_t markers[3] = {};
    if (TheStore().WriteSeriesFile(Days(56), snapshot, SERIES_DAY, 0, markers) != 1) return nullptr;
    chart->OnCycleDay();
    return chart;
}

CDrawGraphView* StartChartOnDays(CMainFrame& frame) { return ChartOnDays(frame.PageBook().ActiveChart()); }

class ChartCommandsFrameTest : public GuestTerminalTest {
protected:
    // The start chart on 56 days of its own.
    void StartOnDays() {
        ASSERT_NO_FATAL_FAILURE(StartApp());
        chart = ChartOnDays(chart);
        ASSERT_NE(chart, nullptr);
    }
};

}  // namespace

TEST_F(ChartCommandsFrameTest, TrainingReplaysTheStartChartWithItsDialogAndEndsWhenAnotherPageShows) {
    ASSERT_NO_FATAL_FAILURE(StartOnDays());
    CMainFrame& frame = *this->frame;
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_EQ(info.m_pCurBars->size(), 56u);

    CommandState state;
    state.id = ID_TRAIN_MODE;
    ASSERT_TRUE(UpdateChartViewCommand(state));
    EXPECT_TRUE(state.enabled);
    ASSERT_TRUE(PickFromChartMenu(*chart, ID_TRAIN_MODE));
    ASSERT_TRUE(g_bTrainMode);
    ASSERT_EQ(g_pTrainView, chart);
    CDlgTrainMode& dialog = *chart->TrainDialog();
    EXPECT_TRUE(dialog.IsVisible());
    // The spin buttons show their arrows, and the band at the top names the dialog.
    for (uint32_t id : {CDlgTrainMode::kStepUp, CDlgTrainMode::kStepDown, CDlgTrainMode::kSpeedUp,
                        CDlgTrainMode::kSpeedDown}) {
        auto* spin = dynamic_cast<CBitmapButton*>(dialog.Item(id));
        ASSERT_NE(spin, nullptr) << id;
        EXPECT_TRUE(spin->HasBitmaps()) << id << " draws its pictures, not its text";
    }
    EXPECT_EQ(dialog.Text(), "训练模式");
    // White on the band: the caption's letters at its left, none beyond them.
    const Bitmap shown = RenderClientArea(dialog);
    const auto whiteIn = [&shown](int left, int right) {
        int white = 0;
        for (int y = 3; y < 26; ++y)
            for (int x = left; x < right; ++x) white += shown.GetPixel(x, y) == Rgb(255, 255, 255);
        return white;
    };
    EXPECT_GT(whiteIn(3, 120), 20) << "the caption is written on the band";
    EXPECT_EQ(whiteIn(160, shown.Width() - 3), 0) << "the band itself is drawn";
    EXPECT_TRUE(UpdateChartViewCommand(state));
    EXPECT_FALSE(state.enabled) << "one chart trains at a time";

    ClickButton(dialog, CDlgTrainMode::kFastBack);
    ClickButton(dialog, CDlgTrainMode::kFastBack);
    EXPECT_EQ(info.m_pCurBars->size(), 50u);
    EXPECT_EQ(dialog.ItemText(CDlgTrainMode::kDateEdit), "2023-02-22") << "the last bar left";
    // The replay's timer as it fires in the running terminal.
    chart->SendMessage(WM_TIMER, kTrainTimerId, 0);
    EXPECT_EQ(info.m_pCurBars->size(), 51u);
    EXPECT_EQ(info.m_pCurBars->back().close, 1050);

    ASSERT_GE(frame.PageBook().Pages().size(), 2u) << "the start opens more than one page";
    int other = 0;
    while (frame.PageBook().Pages()[static_cast<size_t>(other)]->m_bIsSel == 1) ++other;
    frame.PageBook().ShowWind(static_cast<WParam>(other));
    ProcessPendingEvents();
    EXPECT_FALSE(g_bTrainMode) << "showing another page ends training";
    EXPECT_EQ(g_pTrainView, nullptr);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(info.m_pCurBars->size(), 56u) << "the chart has its whole series again";
}

TEST_F(ChartCommandsFrameTest, TheHistoryListTakesTheChartsCellAndGivesItBackWithTheChartsState) {
    ASSERT_NO_FATAL_FAILURE(StartOnDays());
    CMainFrame& frame = *this->frame;
    CChartNode& node = *chart->Node();
    CDrawViewInfo& info = *chart->ViewInfo();
    chart->OnCycleWeek();
    ASSERT_EQ(info.m_nCycle, DATATYPE_WEEK);
    ASSERT_GE(info.m_aPane.size(), 2u);
    info.SetPaneIndicator(1, INDICATOR_RSI);
    const size_t panes = info.m_aPane.size();

    ASSERT_TRUE(PickFromChartMenu(*chart, ID_HISTORY_LIST));
    ProcessPendingEvents();
    EXPECT_EQ(node.m_nPageViewType, PageViewType::HistoryList);
    EXPECT_GT(frame.PageBook().ShownFrame()->PageMenu().ItemCount(), 0) << "the rebuilt page has its menu";
    auto* list = dynamic_cast<CHistoryDataView*>(frame.PageBook().ShownFrame()->ActiveView());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Columns().size(), 7u);
    ASSERT_EQ(list->Rows().size(), info.m_pCurBars->size()) << "a row a week";
    // Newest on top, the 64-bit volume whole after its flag digit.
    EXPECT_EQ(list->Rows().front()[5].substr(1), std::to_string(info.m_pCurBars->back().volume));
    EXPECT_GT(info.m_pCurBars->back().volume, INT32_MAX);

    list->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    ProcessPendingEvents();
    EXPECT_EQ(node.m_nPageViewType, PageViewType::HistoryChart);
    CDrawGraphView* again = frame.PageBook().ActiveChart();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ViewInfo(), &info) << "the same chart data";
    EXPECT_EQ(info.m_nCycle, DATATYPE_WEEK) << "the chart comes back on its cycle";
    EXPECT_EQ(info.m_aPane.size(), panes);
    EXPECT_EQ(info.m_aPane[1].m_nIndexId, INDICATOR_RSI) << "and with its panes' indicators";

    // The pane menu's commands reach the chart of the rebuilt page.
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *frame.PageBook().ActiveChart(),
                                 {"视图类型", "列表方式显示历史数据"}));
    ProcessPendingEvents();
    EXPECT_EQ(node.m_nPageViewType, PageViewType::HistoryList) << "the list again, from the page's menu";
    dynamic_cast<CHistoryDataView&>(*frame.PageBook().ShownFrame()->ActiveView()).ReturnToChart();
    ProcessPendingEvents();
    again = frame.PageBook().ActiveChart();
    ASSERT_NE(again, nullptr);

    // The frame's print preview pages the chart that came back (drawn, not shown, under a test).
    SetModalAnswerForTests([](Window&) { return IDCANCEL; });
    ASSERT_EQ(again->LastPrintLayout().pageWidth, 0) << "nothing paged before";
    ASSERT_TRUE(PickMenuBarItemOf(frame, ID_FILE_PRINT_PREVIEW));
    EXPECT_GT(again->LastPrintLayout().pageWidth, 0) << "the pages were laid out";
    EXPECT_EQ(again->LastPrintLayout().Pages(), 1) << "the chart fits a page";
    EXPECT_FALSE(again->IsPrintPreviewRunning());
}

TEST_F(ChartCommandsFrameTest, TheIntradayChartTakesTheCellAndLeavesTheChartsPictureForTheCache) {
    ASSERT_NO_FATAL_FAILURE(StartOnDays());
    CChartNode& node = *chart->Node();
    const std::string code = chart->ViewInfo()->m_strCode;
    const Rect client = chart->ClientRect();
    const std::string picture = "TEMP\\" + code + "_DAY.BMP";
    ASSERT_FALSE(platform::FileExists(picture));

    ASSERT_TRUE(PickFromChartMenu(*chart, ID_INTRADAY_CHART));
    ProcessPendingEvents();
    EXPECT_EQ(node.m_nPageViewType, PageViewType::TimeSharing) << "the cell shows the time-sharing page";
    const std::string bytes = platform::ReadWholeFile(picture).value_or("");
    ASSERT_GE(bytes.size(), 54u) << "the chart's picture is in the cache";
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    int32_t width = 0, height = 0;
    std::memcpy(&width, bytes.data() + 18, 4);
    std::memcpy(&height, bytes.data() + 22, 4);
    EXPECT_EQ(width, client.Width());
    EXPECT_EQ(height, client.Height());
    EXPECT_NE(platform::ProfileGetString("setup.ini", "SCREEN", "Num", "").size(), 0u) << "and the cache knows it";
}

TEST_F(ChartCommandsFrameTest, TheStartChartsKeysZoomItsCellStepItsCodesAndItsMenusFillTheSelfSelectList) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    CMainFrame& frame = *this->frame;
    auto& node = static_cast<CTree&>(*chart->Node());
    CTree* root = &node;
    while (root->Parent()) root = root->Parent();
    ASSERT_TRUE(root->IsSplit()) << "the start page has several cells";
    ASSERT_NE(frame.PageBook().ShownPage(), nullptr);
    const size_t images = frame.PageBook().ShownPage()->BackCount();

    // F10 zooms the page to the chart's cell and back, each step undoable.
    TypeIntoWindow(*chart, "", VK_F10);
    ProcessPendingEvents();
    EXPECT_EQ(root->m_nZoom, 1);
    EXPECT_EQ(frame.PageBook().ShownPage()->BackCount(), images + 1);
    chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Node(), &node) << "the zoomed page shows the same cell";
    EXPECT_EQ(chart->ClientRect().Width(), frame.PageBook().ShownFrame()->ClientRect().Width()) << "alone on the page";
    TypeIntoWindow(*chart, "", VK_F10);
    ProcessPendingEvents();
    EXPECT_EQ(root->m_nZoom, 0);
    chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_LT(chart->ClientRect().Width(), frame.PageBook().ShownFrame()->ClientRect().Width()) << "among the others again";

    // PageDown and PageUp step through the cell's codes.
    const std::string first = chart->CodeText();
    const std::string other = first == "00700" ? "000001" : "00700";
    std::string padded = first;
    padded.resize(6, ' ');
    std::string otherPadded = other;
    otherPadded.resize(6, ' ');
    node.m_CodeList = {padded, otherPadded};
    TypeIntoWindow(*chart, "", VK_NEXT);
    ProcessPendingEvents();
    EXPECT_EQ(chart->CodeText(), other);
    TypeIntoWindow(*chart, "", VK_PRIOR);
    ProcessPendingEvents();
    EXPECT_EQ(chart->CodeText(), first);

    // "加入自选" is not on a full chart's menu: the time-sharing pane's test
    // below picks it where a user finds it.

    // Esc steps a home page back, and no other.
    frame.PageBook().PushPageHistory(0);
    const size_t before = frame.PageBook().ShownPage()->BackCount();
    frame.PageBook().SetShownPageName("行情");
    TypeIntoWindow(*chart, "", VK_ESCAPE);
    ProcessPendingEvents();
    EXPECT_EQ(frame.PageBook().ShownPage()->BackCount(), before);
    frame.PageBook().SetShownPageName("首页");
    TypeIntoWindow(*chart, "", VK_ESCAPE);
    ProcessPendingEvents();
    EXPECT_EQ(frame.PageBook().ShownPage()->BackCount(), before - 1);
}

// The time-sharing pane's menu carries "加入自选" (the full chart's has none):
// picked there, it writes the pane's code to the self-select list.
TEST_F(ChartCommandsFrameTest, TheTimeSharingPanesAddToSelfSelectWritesItsCode) {
    ASSERT_NO_FATAL_FAILURE(StartOnDays());
    CMainFrame& frame = *this->frame;
    CChartNode& node = *chart->Node();
    std::string padded = chart->ViewInfo()->m_strCode;
    padded.resize(6, ' ');
    ASSERT_TRUE(PickFromChartMenu(*chart, ID_INTRADAY_CHART));
    ProcessPendingEvents();
    ASSERT_EQ(node.m_nPageViewType, PageViewType::TimeSharing);

    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", "");
    CChildFrame* page = frame.PageBook().ShownFrame();
    ASSERT_NE(page, nullptr);
    // The right click goes to the chart inside the pane's container.
    auto* container = dynamic_cast<CChartContainer*>(page->ActiveView());
    ASSERT_NE(container, nullptr);
    CDrawGraphView* shown = container->Chart();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(PickPageMenuItemOf(*page, *shown, ID_ADD_TO_CUSTOM)) << "the pane's menu offers it";
    ProcessPendingEvents();
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", ""), padded + ",");
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "CUSTOM_CODES", "Codes", ""), padded + ",");
}

// F5 turns the chart's pane into the trade detail in place; the keys that
// follow go to the new screen, so Escape leaves it without a click first.
TEST_F(ChartCommandsFrameTest, TheScreenF5OpensInThePaneTakesTheNextKeys) {
    ASSERT_NO_FATAL_FAILURE(StartOnDays());
    CMainFrame& frame = *this->frame;
    auto* node = dynamic_cast<CTree*>(chart->Node());
    ASSERT_NE(node, nullptr);
    frame.SetForegroundWindow();
    chart->SetFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Window::FocusedWindow() == chart; }));
    TypeIntoWindow(*chart, "", VK_F5);
    ProcessPendingEvents();
    ASSERT_EQ(node->m_nPageViewType, PageViewType::QuoteBoard) << "the trade detail";
    Window* detail = frame.PageBook().ShownFrame()->ViewOf(node);
    ASSERT_NE(detail, nullptr);
    Window* focused = Window::FocusedWindow();
    while (focused && focused != detail) focused = focused->Parent();
    EXPECT_EQ(focused, detail) << "the keys go to the new screen";
    const int before = node->m_nPageViewType;
    TypeIntoWindow(*Window::FocusedWindow(), "", VK_ESCAPE);
    ProcessPendingEvents();
    EXPECT_NE(node->m_nPageViewType, before) << "Escape leaves the trade detail";
}

TEST_F(ChartCommandsFrameTest, SetThreesF5TurnsTheTimeSharingPageIntoTheQuoteTrendPageAndBack) {
    ASSERT_NO_FATAL_FAILURE(StartOnDays());
    CMainFrame& frame = *this->frame;
    CChartNode& node = *chart->Node();
    ASSERT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_SHORTCUT_SET_30));
    ASSERT_TRUE(PickFromChartMenu(*chart, ID_INTRADAY_CHART));
    ProcessPendingEvents();
    ASSERT_EQ(node.m_nPageViewType, PageViewType::TimeSharing);
    for (int expected : {5, 19}) {
        // The page's chart pane, inside its container.
        chart = nullptr;
        for (CDrawGraphView* shown : frame.PageBook().ShownFrame()->ChartViews())
            if (shown->Node() == &node) chart = shown;
        ASSERT_NE(chart, nullptr);
        TypeIntoWindow(*chart, "", VK_F5);
        ProcessPendingEvents();
        EXPECT_EQ(node.m_nPageViewType, expected);
    }
    EXPECT_TRUE(PickMenuBarItemOf(frame, CMainFrame::ID_SHORTCUT_SET_20));
}

TEST_F(ChartCommandsFrameTest, AnotherPageAndTheNewsSwitchLeaveNoDataTipBehind) {
    ASSERT_NO_FATAL_FAILURE(StartOnDays());
    CMainFrame& frame = *this->frame;
    CChildFrame* page = frame.PageBook().ShownFrame();
    CMyTipWnd& tip = page->ChartTip();
    const auto feed = [&] {
        tip.SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(chart), 5);
        ASSERT_TRUE(tip.Shown());
        ASSERT_EQ(tip.View(), chart);
    };
    // Another page shown: the old page's tip goes.
    feed();
    ASSERT_GE(frame.PageBook().Pages().size(), 2u);
    int start = 0;
    while (frame.PageBook().Pages()[static_cast<size_t>(start)]->m_bIsSel != 1) ++start;
    frame.PageBook().ShowWind(static_cast<WParam>(start == 0 ? 1 : 0));
    ProcessPendingEvents();
    EXPECT_FALSE(tip.Shown());
    EXPECT_EQ(tip.View(), nullptr);
    frame.PageBook().ShowWind(static_cast<WParam>(start));
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().ShownFrame(), page);
    // The news switch of the page frame, on the chart's pane.
    feed();
    ASSERT_TRUE(PickMenuBarItemOf(frame, 32883));
    EXPECT_FALSE(tip.Shown());
    EXPECT_EQ(tip.View(), nullptr);
}

TEST_F(ChartCommandsFrameTest, CtrlLeftAndRightScrollTheStartChartsQuoteStripThroughItsTitlesWhileTheCrossIsOn) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    auto& node = static_cast<CTree&>(*chart->Node());
    node.m_TitleList = {"代码", "最新价", "涨跌", "成交量"};
    node.m_nFirstTitle = 0;
    // The strip of two lines, titles over values.
    chart->ViewInfo()->m_nView15 = 0;
    chart->UpdateFont();
    const auto firstShown = [&] {
        chart->Invalidate(false);
        chart->UpdateWindow();
        return chart->StripItems().empty() ? std::string() : chart->StripItems().front().title;
    };
    ASSERT_EQ(firstShown(), "代码");

    // The cross off: Ctrl+Left is no cursor key and scrolls nothing.
    ASSERT_FALSE(chart->CrosshairOn());
    PressKeyWithControl(*chart, VK_LEFT);
    ProcessPendingEvents();
    EXPECT_EQ(node.m_nFirstTitle, 0);

    TypeIntoWindow(*chart, "", VK_F3);
    ProcessPendingEvents();
    ASSERT_TRUE(chart->CrosshairOn());
    struct Step {
        uint32_t key;
        int first;
        const char* shown;
    };
    const Step steps[] = {
        {VK_LEFT, 1, "最新价"}, {VK_LEFT, 2, "涨跌"}, {VK_LEFT, 3, "成交量"}, {VK_LEFT, 3, "成交量"},
        {VK_RIGHT, 2, "涨跌"},  {VK_RIGHT, 1, "最新价"}, {VK_RIGHT, 0, "代码"}, {VK_RIGHT, 0, "代码"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.key == VK_LEFT ? "Ctrl+Left to " : "Ctrl+Right to ") + step.shown);
        const int cursorBar = chart->m_nCursorBar;
        PressKeyWithControl(*chart, step.key);
        ProcessPendingEvents();
        EXPECT_EQ(node.m_nFirstTitle, step.first);
        EXPECT_EQ(firstShown(), step.shown);
        EXPECT_EQ(chart->m_nCursorBar, cursorBar) << "the cross stays where it was";
    }
    // Without Ctrl the same key moves the cross, and the strip stays.
    TypeIntoWindow(*chart, "", VK_LEFT);
    ProcessPendingEvents();
    EXPECT_EQ(node.m_nFirstTitle, 0);
}

// A click on the history list, as on any pane, makes its cell the page's
// active one (the other cell's click takes it back); a code sent to it is
// kept in its cell.
TEST_F(GuestTerminalTest, AClickOnTheHistoryListMakesItsCellTheActiveOneAndItsCellKeepsTheCodeSentToIt) {
    StartApp();
    CMainFrame& frame = *this->frame;
    ASSERT_NE(StartChartOnDays(frame), nullptr);
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *frame.PageBook().ActiveChart(),
                                 {"视图类型", "列表方式显示历史数据"}));
    ProcessPendingEvents();
    CChildFrame& page = *frame.PageBook().ShownFrame();
    auto* list = dynamic_cast<CHistoryDataView*>(page.ActiveView());
    ASSERT_NE(list, nullptr);
    Window* quotes = page.ViewOf(frame.PageBook().ShownRoot()->m_pSecondChild.get());
    ASSERT_NE(quotes, nullptr) << "the start page's quote list beside it";
    for (Window* pane : {quotes, static_cast<Window*>(list)}) {
        SendPointer(*pane, WM_LBUTTONDOWN, {40, 60});
        SendPointer(*pane, WM_LBUTTONUP, {40, 60});
        ProcessPendingEvents();
        EXPECT_EQ(page.ActiveView(), pane);
    }

    // A code typed into the side bar's box goes to the list, whose cell
    // keeps the new code and its decimals for the page's file.
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "查看", "边  栏"));
    TypeIntoWindow(frame.SideBar().CodeEntryBox(), "zgyd");
    TypeIntoWindow(frame.SideBar().CodeEntryBox(), "", VK_RETURN);
    CTree& cell = *frame.PageBook().ShownRoot()->m_pFirstChild;
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::string(cell.m_szCode) == "00941"; })) << cell.m_szCode;
    const tagALL_CODE_INFO* mobile = FindCodeInfo("00941");
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(cell.m_nDecimal, mobile->m_pStock->GetDecimals());
    EXPECT_EQ(cell.m_pViewInfo->m_strCode, "00941") << "the list shows the new instrument's bars";
}

// A code of another exchange typed while the list is shown: the list reads
// that exchange's files, and Esc brings the chart back on the new code with
// its own decimals.
TEST_F(GuestTerminalTest, ACodeOfAnotherExchangeTypedIntoTheHistoryListKeepsItsExchangeAndDecimalsForTheChart) {
    StartApp();
    CMainFrame& frame = *this->frame;
    ASSERT_NE(StartChartOnDays(frame), nullptr);
    const tagALL_CODE_INFO* shanghai = FindCodeInfo("000001");
    const tagALL_CODE_INFO* tencent = FindCodeInfo("00700");
    ASSERT_TRUE(shanghai && shanghai->m_pStock && tencent && tencent->m_pStock);
    const int decimals = shanghai->m_pStock->GetDecimals();
    ASSERT_NE(decimals, tencent->m_pStock->GetDecimals()) << "the two instruments show prices differently";
    ASSERT_EQ(shanghai->m_pStock->GetFieldText(FIELD_EXCHANGE).value_or(""), "SHSE");
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(shanghai, &snapshot));
    int32_t markers[3] = {};
    constexpr size_t kShanghaiDays = 30;
    ASSERT_EQ(TheStore().WriteSeriesFile(Days(kShanghaiDays), snapshot, SERIES_DAY, 0, markers), 1);

    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *frame.PageBook().ActiveChart(),
                                 {"视图类型", "列表方式显示历史数据"}));
    ProcessPendingEvents();
    auto* list = dynamic_cast<CHistoryDataView*>(frame.PageBook().ShownFrame()->ActiveView());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Rows().size(), 56u) << "腾讯控股's days";

    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "查看", "边  栏"));
    ASSERT_NE(shanghai->m_pDetail, nullptr);
    const std::string initials(shanghai->m_pDetail->initials, strnlen(shanghai->m_pDetail->initials, sizeof shanghai->m_pDetail->initials));
    TypeIntoWindow(frame.SideBar().CodeEntryBox(), initials);
    TypeIntoWindow(frame.SideBar().CodeEntryBox(), "", VK_RETURN);
    CTree& cell = *frame.PageBook().ShownRoot()->m_pFirstChild;
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::string(cell.m_szCode) == "000001"; })) << cell.m_szCode << " after " << initials;
    EXPECT_EQ(cell.m_pViewInfo->m_strMarket, "SHSE");
    EXPECT_EQ(cell.m_pViewInfo->m_nViewShort, decimals);
    ASSERT_EQ(list->Rows().size(), kShanghaiDays) << "the new instrument's days, read from its exchange's folder";
    EXPECT_EQ(list->Rows().front()[4], FormatScaledPrice(Days(kShanghaiDays).back().close, decimals));

    list->SetFocus();
    TypeIntoWindow(*list, "", VK_ESCAPE);
    ProcessPendingEvents();
    CDrawGraphView* again = frame.PageBook().ActiveChart();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ViewInfo()->m_strCode, "000001");
    EXPECT_EQ(again->ViewInfo()->m_nViewShort, decimals) << "the chart shows the new code with its decimals";
    ASSERT_NE(again->ViewInfo()->m_pCurBars, nullptr);
    EXPECT_EQ(again->ViewInfo()->m_pCurBars->size(), kShanghaiDays);
}

// History arriving for a linked page's code reloads every chart of that page
// that shows it; the panes of the other open pages keep their own codes.
TEST_F(GuestTerminalTest, ArrivedHistoryOfALinkedPagesCodeReloadsItsChartsAndLeavesOtherPagesAlone) {
    StartApp();
    CMainFrame& frame = *this->frame;
    CDrawGraphView* const hiddenChart = chart;
    ASSERT_NE(OpenShippedPageView(frame, "CHARTS"), nullptr);
    CChildFrame& page = *frame.PageBook().ShownFrame();
    const std::vector<CDrawGraphView*> charts = page.ChartViews();
    ASSERT_EQ(charts.size(), 4u);
    CDrawGraphView* shanghai = nullptr;
    for (CDrawGraphView* each : charts)
        if (each->ViewInfo()->m_strCode == "000001") shanghai = each;
    ASSERT_NE(shanghai, nullptr) << "the page's 上证指数 chart";
    // Linked from that chart's menu: every chart of the page follows its code.
    ASSERT_TRUE(PickFromPageMenu(page, *shanghai, {"联动分析"}));
    ProcessPendingEvents();
    ASSERT_NE(frame.PageBook().ShownPage(), nullptr);
    ASSERT_EQ(frame.PageBook().ShownPage()->m_bLinked, 1);
    std::vector<CDrawGraphView*> dayCharts;
    for (CDrawGraphView* each : charts) {
        EXPECT_EQ(each->ViewInfo()->m_strCode, "000001");
        if (each->ViewInfo()->m_nCycle == DATATYPE_DAY) dayCharts.push_back(each);
    }
    ASSERT_EQ(dayCharts.size(), 2u);

    // The history pool's day file of the code, then its notice to the frame.
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(FindCodeInfo("000001"), &snapshot));
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteSeriesFile(Days(56), snapshot, SERIES_DAY, 0, markers), 1);
    auto block = std::make_unique<char[]>(7);
    std::memset(block.get(), 0, 7);
    std::memcpy(block.get(), "000001", 6);
    frame.PostMessage(WM_DATA_DOWNLOADED, DATATYPE_DAY, 0, Payload(std::move(block)));
    EXPECT_TRUE(ProcessEventsUntil([&] {
        return dayCharts[0]->ViewInfo()->m_pCurBars->size() == 56u && dayCharts[1]->ViewInfo()->m_pCurBars->size() == 56u;
    })) << dayCharts[0]->ViewInfo()->m_pCurBars->size() << " " << dayCharts[1]->ViewInfo()->m_pCurBars->size();
    EXPECT_EQ(hiddenChart->ViewInfo()->m_strCode, "00700") << "the start page, behind its tab, keeps its chart's code";
    EXPECT_FALSE(hiddenChart->IsVisible());
}
