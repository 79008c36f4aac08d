// The community panel beside the chart in the running terminal: the
// real-time and time-sharing pages build it, bind it to their code and the
// agent's trades reach its tick list.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <mutex>
#include <tuple>
#include <filesystem>
#include <memory>
#include <string>

#include "CommunityPanelApp.h"
#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "TickSeriesFile.h"
#include "account/LoginState.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "pages/PageViewType.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "pages/PageTemplate.h"
#include "chart/DrawGraphView.h"
#include "drawing/Graph.h"
#include "indicators/IndicatorCatalogue.h"
#include "pages/RealTimeView.h"
#include "pages/TikListCtrl.h"
#include "pages/TimeView.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/Payload.h"
#include "platform/ui/TestSupport.h"
#include "testing/CommunityServicePeer.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "webpanels/CommunityService.h"
#include "webpanels/NewRightView.h"
#include "webpanels/ZbptList.h"

using namespace platform::ui;

namespace {

bool OpenChartPages(CMainFrame& frame) {
    if (!WriteChartPages(CMainFrame::kStartSection) || !frame.PageBook().CloseSectionPages(frame.PageBook().Section())) return false;
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, "PANEL.TPT");
    return frame.PageBook().ShownRoot() && frame.PageBook().ShownFrame();
}


TEST_F(CommunityPanelApp, TheChartPagesPanelsShowTheirCodesQuoteBoxAndTicksAndALiveTradeAddsARow) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenChartPages(frame));
    ProcessPendingEvents();

    CNewRightView* realTime = PanelOf<CRealTimeView>(frame, frame.PageBook().ShownRoot()->m_pFirstChild.get());
    CNewRightView* timeSharing = PanelOf<CTimeView>(frame, frame.PageBook().ShownRoot()->m_pSecondChild.get());
    ASSERT_NE(realTime, nullptr) << "the real-time page's right pane is the community panel";
    ASSERT_NE(timeSharing, nullptr);
    struct Case {
        CNewRightView* panel;
        const char* code;
        int kind;  // by the shipped TimeCodeType.ini: stocks and indices have the small box
    };
    for (const Case& c : {Case{realTime, "00700", 2}, Case{timeSharing, "000001", 2}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.panel->Code(), c.code);
        EXPECT_EQ(c.panel->TickKind(), c.kind);
        const CStock& stock = *FindCodeInfo(c.code)->m_pStock;
        EXPECT_FALSE(c.panel->Name().empty());
        EXPECT_EQ(c.panel->Name(), stock.GetFieldText(2).value_or(""));
        ASSERT_EQ(c.panel->FieldTexts().size(), 8u);
        EXPECT_EQ(c.panel->FieldTexts()[0], stock.GetFieldText(7).value_or("?")) << "最新";
        EXPECT_EQ(c.panel->FieldTexts()[3], stock.GetFieldText(21).value_or("?") + "%") << "涨跌幅";
        EXPECT_FALSE(c.panel->TradeMode()) << "outside the live-trading section";
        EXPECT_EQ(c.panel->TickList()->WindowRect().top - c.panel->WindowRect().top, 144);
    }

    // The panel's pixels: the tick titles' band under the small box, the list below it.
    const Bitmap picture = RenderClientArea(*realTime);
    EXPECT_EQ(picture.GetPixel(realTime->ClientRect().Width() - 5, 130), Rgb(68, 68, 68));

    // A trade of 00700 from the agent reaches the real-time page's panel and not the other.
    const int before = realTime->TickList()->GetItemCount();
    const int otherBefore = timeSharing->TickList()->GetItemCount();
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return realTime->TickList()->GetItemCount() > before; })) << TodaysLog();
    EXPECT_EQ(realTime->TickList()->GetItemText(0, 0), "10:30:00");
    EXPECT_EQ(realTime->TickList()->GetItemText(0, 1), "38.500") << "the instrument's three decimals";
    EXPECT_EQ(realTime->FieldTexts()[0], FindCodeInfo("00700")->m_pStock->GetFieldText(7).value_or("?"));
    EXPECT_EQ(timeSharing->TickList()->GetItemCount(), otherBefore);

    // The tick history of 00700 arrives: the frame tells the panel (kind 1), the page binds it again and
    // the list shows the series.
    ASSERT_TRUE(WriteTickSeries("00700", 3, 37000));
    auto block = std::make_unique<char[]>(7);
    std::strncpy(block.get(), "00700", 6);
    frame.PostMessage(WM_DATA_DOWNLOADED, DATATYPE_TICK, 0, Payload(std::move(block)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return realTime->TickList()->GetItemCount() == 3; })) << TodaysLog();
    EXPECT_EQ(realTime->TickList()->GetItemText(0, 1), "37.002") << "the newest of the series on top";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(CommunityPanelApp, InTheLiveTradingSectionTheRealTimePagesPanelOpensOnItsTradeTabAndTheTimeSharingOneStaysPlain) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(WriteChartPages(kLiveSection));
    // A user with the module's right opens the live-trading section.
    UserTypeFlag = 1;
    // No control opens the live section: its only one, the dialog bar's 直播 button, is hidden.
    frame.SendMessage(WM_COMMAND, MakeWParam(11003, 0), 0);
    UserTypeFlag = 0;
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().Section(), kLiveSection);
    ASSERT_NE(frame.PageBook().ShownRoot(), nullptr);
    CNewRightView* realTime = PanelOf<CRealTimeView>(frame, frame.PageBook().ShownRoot()->m_pFirstChild.get());
    CNewRightView* timeSharing = PanelOf<CTimeView>(frame, frame.PageBook().ShownRoot()->m_pSecondChild.get());
    ASSERT_NE(realTime, nullptr);
    ASSERT_NE(timeSharing, nullptr);

    EXPECT_TRUE(realTime->TradeMode());
    EXPECT_FALSE(realTime->QuoteTabShown()) << "the binding in the trading mode opens the trade tab";
    EXPECT_FALSE(realTime->TickList()->IsVisible());
    EXPECT_FALSE(timeSharing->TradeMode()) << "a time-sharing page never shows the tab bar";
    EXPECT_TRUE(timeSharing->QuoteTabShown());

    // The trade tab's rules and the tab bar's two halves at the foot.
    ProcessPendingEvents();
    const Bitmap tradeTab = RenderClientArea(*realTime);
    const int width = realTime->ClientRect().Width();
    const int height = realTime->ClientRect().Height();
    ASSERT_GT(height, 470);
    for (const int y : {40, 90, 340, 445}) EXPECT_EQ(tradeTab.GetPixel(width / 3, y), Rgb(178, 0, 0)) << y;
    EXPECT_EQ(tradeTab.GetPixel(8, height - 12), Rgb(44, 44, 44)) << "行情 shown normal";
    EXPECT_EQ(tradeTab.GetPixel(width / 2 + 8, height - 12), Rgb(178, 0, 0)) << "交易 shown selected";

    // 行情: the quote box and the list come back, the tab bar stays.
    ClickShownButton(*realTime, CNewRightView::kQuoteTabCommand);
    ProcessPendingEvents();
    EXPECT_TRUE(realTime->QuoteTabShown());
    EXPECT_TRUE(realTime->TickList()->IsVisible());
    const Bitmap quoteTab = RenderClientArea(*realTime);
    EXPECT_NE(quoteTab.GetPixel(width / 3, 445), Rgb(178, 0, 0));
    EXPECT_EQ(quoteTab.GetPixel(8, height - 12), Rgb(178, 0, 0)) << "行情 shown selected";
    EXPECT_EQ(realTime->TickList()->WindowRect().bottom, realTime->WindowRect().bottom - CNewRightView::kTabBarHeight)
        << "the list stops above the tab bar";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(CommunityPanelApp, TheShippedLiveSectionOpensItsRealTimePageWithThePanelOnItsTradeTab) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    UserTypeFlag = 1;
    // No control opens the live section: its only one, the dialog bar's 直播 button, is hidden.
    frame.SendMessage(WM_COMMAND, MakeWParam(11003, 0), 0);
    UserTypeFlag = 0;
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().Section(), kLiveSection);
    EXPECT_EQ(frame.PageBook().ShownPageName(), "LIVE.TPT");
    ASSERT_NE(frame.PageBook().ShownRoot(), nullptr);
    EXPECT_EQ(frame.PageBook().ShownRoot()->m_nPageViewType, PageViewType::RealTime);
    CNewRightView* panel = PanelOf<CRealTimeView>(frame, frame.PageBook().ShownRoot());
    ASSERT_NE(panel, nullptr) << "the shipped page holds the real-time chart beside the panel";
    EXPECT_TRUE(panel->TradeMode());
    EXPECT_FALSE(panel->QuoteTabShown());

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// 30 day bars of 00700 up to 2026-12-15, so that a trader's trades of those days have bars to stand on.
void WriteDayBars() {
    std::vector<stock> bars;
    for (int i = 0; i < 30; ++i) {
        stock bar{};
        bar.year = 2026;
        bar.month = static_cast<uint8_t>(i < 15 ? 11 : 12);
        bar.day = static_cast<uint8_t>(i < 15 ? 16 + i : i - 14);
        bar.open = bar.close = 385000 + i * 100;
        bar.high = bar.close + 5000;
        bar.low = bar.close - 5000;
        bar.volume = 1000;
        bars.push_back(bar);
    }
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(FindCodeInfo("00700"), &snapshot));
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteSeriesFile(bars, snapshot, SERIES_DAY, 0, markers), 1);
}

std::string Today(const char* clock) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d ", &local);
    return std::string(text) + clock;
}

std::vector<const CZbptValue*> TradeMarkers(CDrawGraphView& chart) {
    std::vector<const CZbptValue*> markers;
    for (const CDrawnObject* object : *chart.GraphTool().BoundList())
        if (auto* marker = dynamic_cast<const CZbptValue*>(object)) markers.push_back(marker);
    return markers;
}

bool AskedFor(const CCommunityServicePeer& peer, const std::string& name, const std::string& key, const std::string& value) {
    for (const CommunityPeerRequest& request : peer.Requests()) {
        const auto found = request.fields.find(key);
        if (request.name == name && request.signatureGood && found != request.fields.end() && found->second == value)
            return true;
    }
    return false;
}

TEST_F(CommunityPanelApp, TheTradeTabShowsTheCommunitysLadderSummaryAndTradesAndATradersTradesStayMarkedOnTheChart) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    CCommunityServicePeer community(platform::ProfileGetString("server.ini", "ZBPTCFG", "SignWord", "", 64));
    ASSERT_TRUE(community.Start());
    platform::ProfileWriteString("server.ini", "ZBPTCFG", "InterFace", community.InterFace());
    community.SetLevels("00700", {{"380.000", "2", "10"}, {"381.000", "8", "3"}});
    community.SetSummary("00700", {"0.65", "1.00", "42"});
    community.SetTrades("00700", {{"laowang", "2", "1", "", "TX", "1", Today("10:00:00"), "385.000", "", "L001"}});
    community.SetTraderTrades("00700", "L001",
                              {{"", "11", "2026-12-01 10:00:00", "386.000", "1", "1"},
                               {"11", "12", "2026-12-08 14:00:00", "390.000", "0", "2"}});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    WriteDayBars();
    ASSERT_TRUE(WriteChartPages(kLiveSection));
    UserTypeFlag = 1;
    // No control opens the live section: its only one, the dialog bar's 直播 button, is hidden.
    frame.SendMessage(WM_COMMAND, MakeWParam(11003, 0), 0);
    UserTypeFlag = 0;
    ASSERT_NE(frame.PageBook().ShownRoot(), nullptr);
    auto* page = dynamic_cast<CRealTimeView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    ASSERT_NE(page, nullptr);
    auto* panel = dynamic_cast<CNewRightView*>(page->SidePanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->QuoteTabShown());

    // The trade tab asked for the live report, the summary and (its timer) the trades.
    const auto reportsIn = [panel] {
        std::lock_guard lock(LiveReportLock());
        return panel->Service()->LiveReportsLocked().size();
    };
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return reportsIn() == 2 && !panel->Service()->TradeSummary().empty() && !panel->TradeList()->NewestShownTime().empty();
    }, 15000)) << TodaysLog();
    EXPECT_TRUE(AskedFor(community, "getLiveReport", "tradeType", "3")) << "平仓 first";
    EXPECT_TRUE(AskedFor(community, "getLiveReport", "code", "00700"));
    EXPECT_EQ(panel->TradeList()->List().GetCount(), 1);
    ProcessPendingEvents();
    const Bitmap tab = RenderClientArea(*panel);
    const int width = panel->ClientRect().Width();
    // The higher price on top: sellers lead (cyan); the lower one below: buyers lead over the whole scale (red).
    EXPECT_EQ(tab.GetPixel(width - 75, 110), Rgb(0, 255, 255));
    EXPECT_NE(tab.GetPixel(12, 110), Rgb(0, 255, 255)) << "8 of 10 leaves the left fifth empty";
    EXPECT_EQ(tab.GetPixel(12, 140), Rgb(255, 0, 0));
    // Seven lines of 12 pixels from 345: the sixth (empty) leaves its band dark, the seventh (the count) shows.
    const auto yellowIn = [&tab, width](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x) {
                const ColorRef pixel = tab.GetPixel(x, y);
                if (RedOf(pixel) > 150 && GreenOf(pixel) > 150 && BlueOf(pixel) < 80) return true;
            }
        return false;
    };
    EXPECT_TRUE(yellowIn(345, 357)) << "the summary's yellow text";
    EXPECT_FALSE(yellowIn(345 + 5 * 12 + 2, 345 + 6 * 12 - 2));
    EXPECT_TRUE(yellowIn(345 + 6 * 12, 433)) << "the summary's seventh line, the count, fits its box";

    // 开仓: the live report is asked for again with trade type 1.
    ClickShownButton(*panel, CNewRightView::kOpenTypeCommand);
    EXPECT_EQ(panel->TradeType(), '1');
    ASSERT_TRUE(ProcessEventsUntil([&] { return AskedFor(community, "getLiveReport", "tradeType", "1"); }));

    // The live-trade list's "LEFT" asks for the trader's trades: they are marked on the chart.
    CDrawGraphView& chart = *page->Chart();
    auto login = std::make_unique<char[]>(30);
    std::strncpy(login.get(), "L001", 29);
    ASSERT_TRUE(panel->PostMessage(WM_ZBPT_USER_TRADES, 0, 0, Payload(std::move(login))));
    ASSERT_TRUE(ProcessEventsUntil([&] { return TradeMarkers(chart).size() == 2; }, 15000)) << TodaysLog();
    EXPECT_TRUE(AskedFor(community, "getNewTradeInfos", "loginCode", "L001"));
    EXPECT_EQ(TradeMarkers(chart)[1]->m_strText, "(1)买开 ") << "the opening, placed last";
    EXPECT_EQ(TradeMarkers(chart)[0]->m_strText, "(1)卖平 ") << "its closing carries its number";
    ProcessPendingEvents();
    const auto markerPixels = [&chart] {
        const Bitmap picture = RenderClientArea(chart);
        int count = 0;
        for (const CZbptValue* marker : TradeMarkers(chart))
            for (int x = marker->m_Point[1].x; x < marker->m_Point[2].x; ++x)
                for (int y = marker->m_Point[1].y; y < marker->m_Point[2].y; ++y) count += picture.GetPixel(x, y) == kLabelBoxColor;
        return count;
    };
    EXPECT_GT(markerPixels(), 20) << "the markers' label boxes show on the chart";

    // The same code again (a code change that keeps it) places the marks again: the binding takes the
    // panel back to its trade tab, from the quote tab too.
    const auto sameCode = [page] {
        auto block = std::make_unique<char[]>(7);
        std::strncpy(block.get(), "00700", 6);
        EXPECT_TRUE(page->PostMessage(WM_CHANGE_CODE, 0, 0, Payload(std::move(block))));
        ProcessPendingEvents();
    };
    chart.RemoveTradeMarkers();
    sameCode();
    EXPECT_EQ(TradeMarkers(chart).size(), 2u);
    EXPECT_TRUE(chart.m_bTradePointsShown);
    EXPECT_GT(markerPixels(), 20);
    ClickShownButton(*panel, CNewRightView::kQuoteTabCommand);
    ASSERT_TRUE(panel->QuoteTabShown());
    chart.RemoveTradeMarkers();
    sameCode();
    EXPECT_FALSE(panel->QuoteTabShown());
    EXPECT_EQ(TradeMarkers(chart).size(), 2u);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
