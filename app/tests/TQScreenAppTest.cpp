// The TQ screen in the running terminal: the shipped page TQ opens its two
// charts on the first TQ code, its code list subscribed and its web cell on
// the community's client page; the feed's trades reach the tiles, a click
// on a tile moves both charts to its code, the "自选" tab shows the
// self-select codes, and F10 on the time-sharing chart shows it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarButtonClick.h"
#include "HongKongScreenFixture.h"
#include "app/TQPanes.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "feed/CurrentViewOfCode.h"
#include "hkscreen/TQStockView.h"
#include "hkscreen/TQTimeView.h"
#include "market/DrawViewInfo.h"
#include "market/ManageHistoryData.h"
#include "pages/PageViewType.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/PaneLayout.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "webpanels/CNewHtmlView.h"

using namespace platform::ui;

namespace {

constexpr int kTileTop = 21;
constexpr uint32_t kReturnButton = 33657;

std::unique_ptr<CTree> Leaf(int type, int width, int height) {
    auto node = std::make_unique<CTree>();
    node->m_nPageViewType = type;
    node->m_rcPane = {0, 0, width, height};
    return node;
}

std::unique_ptr<CTree> Split(int splitType, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second, int width,
                             int height) {
    auto node = Leaf(PageViewType::Blank, width, height);
    AdoptChildren(*node, splitType, std::move(first), std::move(second));
    return node;
}

// A user's TQ page in "用户页面": the root's columns hold `first` and `second`;
// the cell of `activeType` is the active one; `zoomed`: saved showing it alone.
void WriteUserTQPage(const std::string& name, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second,
                     int activeType, bool zoomed = false) {
    auto root = Split(2, std::move(first), std::move(second), 1200, 700);
    root->m_nPageViewType = PageViewType::TQRoot;
    root->m_nZoom = zoomed ? 1 : 0;
    ForEachNode(root.get(), [&](CTree& node) {
        if (node.IsLeaf() && node.m_nPageViewType == activeType) node.m_bActive = 1;
    });
    AssignNodeKeys(*root);
    PlacePanes(*root);
    ASSERT_TRUE(WritePageTemplateFile("TPT\\CUSTOM_TPT\\" + name + ".TPT", *root, {}));
}

// The time-sharing chart over the day chart.
std::unique_ptr<CTree> TQCharts() {
    return Split(1, Leaf(PageViewType::TQTimeSharingChart, 500, 350), Leaf(PageViewType::TQDayChart, 500, 350), 500,
                 700);
}
constexpr int kRowPitch = CTQStockView::kRowPitch;

class TQScreenApp : public HongKongScreenApp {
protected:
    void SetUp() override {
        HongKongScreenApp::SetUp();
        platform::ProfileWriteString("setup.ini", "TQSTOCK", "StockCode", "00700,00005,00388,");
        platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", "02800,");
        platform::ProfileWriteString("server.ini", "WEB SITES", "Community", "127.0.0.1:1");
    }
    // Opens the shipped page; false when it did not open as the TQ page.
    bool OpenPage() {
        OpenShippedPageView("TQ");
        CTree* root = frame->PageBook().ShownRoot();
        return root && root->m_nPageViewType == PageViewType::TQRoot && frame->PageBook().ShownPageName() == "TQ.TPT";
    }
    // The view of the page's cell of `type`.
    Window* Cell(int type) {
        CTree* found = nullptr;
        ForEachNode(frame->PageBook().ShownRoot(), [&](CTree& node) {
            if (node.IsLeaf() && node.m_nPageViewType == type) found = &node;
        });
        return found && frame->PageBook().ShownFrame() ? frame->PageBook().ShownFrame()->ViewOf(found) : nullptr;
    }
    CDrawGraphView* Chart(int type) { return dynamic_cast<CDrawGraphView*>(Cell(type)); }
    // F10 on the time-sharing chart: the zoomed page's active cell; null
    // when the page did not zoom.
    CTree* ZoomWithF10() {
        CDrawGraphView* time = Chart(PageViewType::TQTimeSharingChart);
        if (!time) return nullptr;
        TypeIntoWindow(*time, "", VK_F10);
        ProcessPendingEvents();
        CTree* root = frame->PageBook().ShownRoot();
        return root && root->m_nZoom != 0 ? SearchActive(root) : nullptr;
    }
    CTQStockView* List() { return dynamic_cast<CTQStockView*>(Cell(PageViewType::TQCodeList)); }
    static std::string ChartCode(CDrawGraphView* chart) {
        return chart && chart->ViewInfo() ? chart->ViewInfo()->m_strCode : std::string();
    }
    // Pixels of text in the price band of tile `row`: any but the tile's.
    static int PricePixels(const CTQStockView& list, int row) {
        const Bitmap image = RenderClientArea(list);
        const int top = kTileTop + kRowPitch * row;
        int count = 0;
        for (int y = top + 35; y < top + 58; ++y)
            for (int x = 0; x < image.Width(); ++x) count += image.GetPixel(x, y) != Rgb(46, 46, 46);
        return count;
    }
};

}  // namespace

TEST_F(TQScreenApp, TheShippedPageOpensItsChartsOnTheFirstCodeAndSubscribesItsList) {
    ASSERT_TRUE(OpenPage());
    CDrawGraphView* time = Chart(PageViewType::TQTimeSharingChart);
    CDrawGraphView* day = Chart(PageViewType::TQDayChart);
    ASSERT_NE(time, nullptr);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(ChartCode(time), "00700");
    EXPECT_EQ(time->ViewInfo()->m_nCycle, DATATYPE_TIME_SHARING);
    EXPECT_EQ(ChartCode(day), "00700");
    EXPECT_EQ(day->ViewInfo()->m_nCycle, DATATYPE_DAY);
    CTQStockView* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ShownRows().size(), 3u);
    for (const char* code : {"00700", "00005", "00388"})
        EXPECT_TRUE(ProcessEventsUntil([&] { return TheStore().GetCodeActive(code) == 1; })) << code << " subscribed";
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("00388"), 1);
    auto* web = dynamic_cast<CCNewHtmlView*>(Cell(PageViewType::TQWeb));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->CurrentAddress(), "http://127.0.0.1:1/clientindex?source=client") << "a guest's client page";
}

TEST_F(TQScreenApp, ATradeOfAListedCodeReachesItsTile) {
    ASSERT_TRUE(OpenPage());
    CTQStockView* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("00388") == 1; }));
    ProcessPendingEvents();
    EXPECT_EQ(PricePixels(*list, 2), 0) << "no trade of 00388 yet";
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00388", {{1, "385000"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    EXPECT_TRUE(ProcessEventsUntil([&] { return PricePixels(*list, 2) > 0; })) << "the tile shows its new price";
}

TEST_F(TQScreenApp, AClickOnATileMovesBothChartsToItsCode) {
    ASSERT_TRUE(OpenPage());
    CTQStockView* list = List();
    ASSERT_NE(list, nullptr);
    SendPointer(*list, WM_LBUTTONDOWN, Point{40, kTileTop + kRowPitch + 40});
    EXPECT_EQ(list->SelectedRow(), 1);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ChartCode(Chart(PageViewType::TQTimeSharingChart)) == "00005" && ChartCode(Chart(PageViewType::TQDayChart)) == "00005"; }))
        << ChartCode(Chart(PageViewType::TQTimeSharingChart)) << " " << ChartCode(Chart(PageViewType::TQDayChart));
    EXPECT_EQ(Chart(PageViewType::TQTimeSharingChart)->ViewInfo()->m_nCycle, DATATYPE_TIME_SHARING) << "each chart keeps its cycle";
    EXPECT_EQ(Chart(PageViewType::TQDayChart)->ViewInfo()->m_nCycle, DATATYPE_DAY);
}

TEST_F(TQScreenApp, TheSelfSelectTabShowsTheCustomCodesSubscribed) {
    ASSERT_TRUE(OpenPage());
    CTQStockView* list = List();
    ASSERT_NE(list, nullptr);
    const int width = list->ClientRect().Width();
    SendPointer(*list, WM_LBUTTONDOWN, Point{width - 20, 8});
    EXPECT_EQ(list->Tab(), 1);
    ASSERT_EQ(list->ShownRows().size(), 1u);
    EXPECT_STREQ(list->ShownRows()[0].m_szCode, "02800");
    EXPECT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "collected again";
}

TEST_F(TQScreenApp, F10OnTheTimeSharingChartShowsItAloneOverThePagesBackground) {
    ASSERT_TRUE(OpenPage());
    CDrawGraphView* time = Chart(PageViewType::TQTimeSharingChart);
    ASSERT_NE(time, nullptr);
    TypeIntoWindow(*time, "", VK_F10);
    ProcessPendingEvents();
    CTree* root = frame->PageBook().ShownRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->m_nZoom, 0);
    CTree* active = SearchActive(root);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::TQTimeSharingChart);
    auto* alone = dynamic_cast<CTQTimeView*>(frame->PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(alone, nullptr) << "the page's only view";
    const Bitmap image = RenderClientArea(*alone);
    const ColorRef back = frame->PageBook().ShownFrame()->m_Colors.m_PageColor[0];
    EXPECT_EQ(image.GetPixel(10, 10), back);
    EXPECT_EQ(image.GetPixel(image.Width() - 5, image.Height() - 5), back);
}

TEST_F(TQScreenApp, AfterALoginAShownWebPaneGoesToItsAddressWithTheNewUserId) {
    ASSERT_TRUE(OpenPage());
    CChildFrame* page = frame->PageBook().ShownFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(RefreshWebUserId(*page, "http://127.0.0.1:1/pc?uid=old", "U1")) << "the active cell is a chart";
    auto* web = dynamic_cast<CCNewHtmlView*>(OpenShippedPageView("WEB"));
    ASSERT_NE(web, nullptr);
    page = frame->PageBook().ShownFrame();
    EXPECT_FALSE(RefreshWebUserId(*page, "http://127.0.0.1:1/pc", "U1")) << "an address without uid=";
    EXPECT_TRUE(RefreshWebUserId(*page, "http://127.0.0.1:1/pc?uid=old&x=1", "U 1&y"));
    EXPECT_EQ(web->CurrentAddress(), "http://127.0.0.1:1/pc?uid=U%201%26y") << "the id ends the address, encoded";
}

// The day chart's eleven cycle buttons, in a row along its top, each
// clicked where it stands: the chart loads that cycle and the button shows
// pressed; the time-sharing chart keeps its own.
TEST_F(TQScreenApp, EachCycleButtonOfTheDayChartLoadsItsCycleAndShowsPressed) {
    ASSERT_TRUE(OpenPage());
    struct Case {
        const char* text;
        int cycle;
        int minutes;
    };
    const Case cases[CDrawGraphView::kCycleButtonCount] = {
        {"cycle_m5", DATATYPE_MIN5, 0},     {"cycle_m15", DATATYPE_MIN15, 0},   {"cycle_m30", DATATYPE_MIN30, 0},
        {"cycle_m60", DATATYPE_MIN60, 0},   {"cycle_m180", DATATYPE_MIN180, 0}, {"cycle_m240", DATATYPE_ANY_MINUTES, 240},
        {"cycle_day", DATATYPE_DAY, 0},     {"cycle_week", DATATYPE_WEEK, 0},   {"cycle_month", DATATYPE_MONTH, 0},
        {"cycle_quarter", DATATYPE_QUARTER, 0}, {"cycle_year", DATATYPE_YEAR, 0},
    };
    // From the week on, so that the day's button is clicked off another cycle.
    for (int step = 0; step < CDrawGraphView::kCycleButtonCount; ++step) {
        const int i = (step + 7) % CDrawGraphView::kCycleButtonCount;
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        CDrawGraphView* day = Chart(PageViewType::TQDayChart);
        ASSERT_NE(day, nullptr);
        const CBitmapButton& button = day->CycleButton(i);
        ASSERT_TRUE(button.IsVisible());
        EXPECT_EQ(button.Text(), c.text);
        EXPECT_EQ(day->ScreenToClient(button.WindowRect().TopLeft()), (Point{25 * i, 0}));
        // A press and release on the chart where the button stands.
        const Point middle{25 * i + 12, 10};
        SendPointer(*day, WM_LBUTTONDOWN, middle);
        SendPointer(*day, WM_LBUTTONUP, middle);
        ProcessPendingEvents();
        ASSERT_NE(Chart(PageViewType::TQDayChart), nullptr);
        EXPECT_EQ(Chart(PageViewType::TQDayChart)->ViewInfo()->m_nCycle, c.cycle);
        if (c.minutes) EXPECT_EQ(Chart(PageViewType::TQDayChart)->ViewInfo()->m_nView16, c.minutes);
        EXPECT_EQ(Chart(PageViewType::TQDayChart)->PressedCycleButton(), i);
        EXPECT_EQ(ChartCode(Chart(PageViewType::TQDayChart)), "00700") << "the same instrument";
        EXPECT_EQ(Chart(PageViewType::TQTimeSharingChart)->ViewInfo()->m_nCycle, DATATYPE_TIME_SHARING);
    }
}

// The root splitter's first column after its bar is dragged to the left edge.
int DragColumnsBarLeft(CTalvoSplitter& columns) {
    const Rect client = columns.ClientRect();
    const Point bar{columns.PaneSizes().at(0) + CTalvoSplitter::kBarWidth / 2, client.Height() / 2};
    DragPointer(columns, bar, Point{40, bar.y});
    ProcessPendingEvents();
    return columns.PaneSizes().at(0);
}

// A web cell first in its columns keeps 400 pixels when its bar is dragged
// to the left edge.
TEST_F(TQScreenApp, AWebCellFirstInItsColumnsKeepsFourHundredPixelsWhenItsBarIsDraggedLeft) {
    WriteUserTQPage("WEBTQ", Leaf(PageViewType::TQWeb, 768, 700), TQCharts(), PageViewType::TQTimeSharingChart);
    ASSERT_NE(OpenListedPageView(*frame, PageGroupRow::User, "WEBTQ"), nullptr);
    ASSERT_NE(dynamic_cast<CCNewHtmlView*>(Cell(PageViewType::TQWeb)), nullptr);
    CTalvoSplitter* columns = frame->PageBook().ShownFrame()->SplitterOf(frame->PageBook().ShownRoot());
    ASSERT_NE(columns, nullptr);
    EXPECT_GE(columns->PaneSizes().at(0), 400);
    EXPECT_EQ(DragColumnsBarLeft(*columns), 400);
}

// A zoomed TQ page whose active cell is not the time-sharing chart shows
// that cell alone, bound as in the layout: the day chart after F10 on it,
// whose bar's 返回 brings the whole layout back, and the code list and the
// web cell of pages saved zoomed.
TEST_F(TQScreenApp, AZoomedTQPageShowsItsActiveCellAloneBoundAsInTheLayout) {
    struct Case {
        const char* page;
        int active;
        bool savedZoomed;  // else zoomed by F10 on the active chart
        std::function<void(Window*)> check;
    };
    const Case cases[] = {
        {"ZOOMDAY", PageViewType::TQDayChart, false,
         [](Window* view) {
             auto* chart = dynamic_cast<CDrawGraphView*>(view);
             ASSERT_NE(chart, nullptr);
             EXPECT_EQ(ChartCode(chart), "00700");
             EXPECT_EQ(chart->ViewInfo()->m_nCycle, DATATYPE_DAY);
             EXPECT_TRUE(chart->CycleButton(0).IsVisible()) << "with its cycle buttons";
         }},
        {"ZOOMLIST", PageViewType::TQCodeList, true,
         [](Window* view) {
             auto* list = dynamic_cast<CTQStockView*>(view);
             ASSERT_NE(list, nullptr);
             EXPECT_EQ(list->ShownRows().size(), 3u);
             for (const char* code : {"00700", "00005", "00388"})
                 EXPECT_TRUE(ProcessEventsUntil([&] { return TheStore().GetCodeActive(code) == 1; })) << code;
         }},
        {"ZOOMWEB", PageViewType::TQWeb, true,
         [](Window* view) {
             auto* web = dynamic_cast<CCNewHtmlView*>(view);
             ASSERT_NE(web, nullptr);
             EXPECT_EQ(web->CurrentAddress(), "http://127.0.0.1:1/clientindex?source=client");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        WriteUserTQPage(c.page, TQCharts(),
                        Split(2, Leaf(PageViewType::TQCodeList, 125, 700), Leaf(PageViewType::TQWeb, 575, 700), 700, 700),
                        c.active, c.savedZoomed);
        Window* opened = OpenListedPageView(*frame, PageGroupRow::User, c.page);
        ASSERT_NE(opened, nullptr);
        CTree* active = c.savedZoomed ? SearchActive(frame->PageBook().ShownRoot()) : ZoomWithF10();
        ASSERT_NE(active, nullptr);
        EXPECT_NE(frame->PageBook().ShownRoot()->m_nZoom, 0);
        EXPECT_EQ(active->m_nPageViewType, c.active);
        EXPECT_EQ(Cell(PageViewType::TQTimeSharingChart), nullptr) << "the active cell alone";
        Window* alone = frame->PageBook().ShownFrame()->ViewOf(active);
        c.check(alone);
        if (alone) EXPECT_EQ(alone->ClientRect().Width(), frame->PageBook().ShownFrame()->ClientRect().Width());
        if (c.savedZoomed) continue;

        ClickBarButton(*frame, kReturnButton);
        ASSERT_NE(frame->PageBook().ShownRoot(), nullptr);
        EXPECT_EQ(frame->PageBook().ShownRoot()->m_nZoom, 0);
        for (int type : {25, 26, 27, 28}) EXPECT_NE(Cell(type), nullptr) << type << " back in the layout";
    }
}
