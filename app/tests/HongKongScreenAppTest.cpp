// The Hong Kong screen in the running terminal: the shipped page opens it on
// the fund 02800, it registers for the fund's Hong Kong data and subscribes
// it, and Esc and the history command turn its page into a quote list and a
// chart of the fund.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HongKongScreenFixture.h"
#include "PageMenuPick.h"
#include "app/DevaApp.h"
#include "app/HongKongPosts.h"
#include "pages/PageViewType.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HongKongPackets.h"
#include "app/MainFrame.h"
#include "app/OpenPage.h"
#include "chart/DrawGraphView.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/HongKongGoods.h"
#include "platform/ui/Messaging.h"
#include "pages/DrawGraphDoc.h"
#include "feed/FeedMessages.h"
#include "hkscreen/KelmMessages.h"
#include "hkscreen/KelmView.h"
#include "lists/MyStockView.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "pages/ChildFrame.h"
#include "pages/QuoteListColumns.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;


TEST_F(HongKongScreenApp, TheShippedPageShowsTheFundInSevenPanesRegisteredAndSubscribed) {
    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr) << "the page's pane is the Hong Kong screen";
    EXPECT_EQ(frame->PageBook().ShownPageName(), "HK.TPT");
    EXPECT_STREQ(screen->ShownCode(), "02800");
    EXPECT_STREQ(screen->SecondCode(), "27001") << "the fund's warrant, from the shipped goods file";
    for (Window* pane : std::vector<Window*>{&screen->QuotePanel(), &screen->Levels(), &screen->Ticks(),
                                             &screen->Brokers(), &screen->Values(), &screen->Chart(),
                                             &screen->LinkedCodes()}) {
        ASSERT_TRUE(pane->Exists());
        EXPECT_EQ(dynamic_cast<CKelmPane*>(pane)->Screen(), screen);
    }
    EXPECT_EQ(screen->SplitterAt(CKelmView::kS0).Pane(0), &screen->QuotePanel());
    // What the panes show of the fund and its warrant from the start.
    EXPECT_EQ(screen->QuotePanel().Code(), "02800");
    ASSERT_EQ(screen->LinkedCodes().Items().size(), 1u);
    EXPECT_EQ(screen->LinkedCodes().Items()[0].substr(0, 5), "27001") << "the grid lists the warrant";
    EXPECT_EQ(screen->Values().Code(), "27001") << "the value pane shows the second code";
    EXPECT_EQ(screen->Values().Kind(), 1) << "as a warrant";

    const std::vector<tagManagerGoodsAndLinked> registrations = TheHongKongGoods().Registrations();
    EXPECT_TRUE(std::any_of(registrations.begin(), registrations.end(), [&](const tagManagerGoodsAndLinked& entry) {
        return entry.window == screen->Handle().id && std::string(entry.code) == "02800";
    })) << "the screen's window receives the fund's blocks";
    const std::vector<VIEW_CODE> codes = screen->Codes().Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes[0].dataTypes, (std::vector<int>{17, 1, 0, 12}));
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("02800"), 1);
}

TEST_F(HongKongScreenApp, TheGoodsTablesBlocksReachTheScreensPanesThroughTheTerminalsPoster) {
    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    // The start's snapshot job is over: its batch reloads the screen before
    // the blocks below, not between them.
    const CDrawGraphDoc* document = frame->Document();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return document->LastKind() == CDrawGraphDoc::kSnapshotBatchKind && document->LastCode().empty();
    }));
    // The feed's records fill the goods tables, which post their blocks to
    // the screen registered for the fund.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(BrokerQueuePacket("02800", 'B', {"1234", "6003"}, 0x22)) +
                                StuffFrame(FiveLevelsPacket("02800", 'A', {{"12K", "7"}}, 0x23)) +
                                StuffFrame(TickPacket("02800", "10:30", 'U', 2000, "25.350", 0x24)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return screen->Ticks().Ticks().size() == 1; })) << "the trade, the last record";
    // NOTE: the share quote block's trade count has no feed record (the
    // feed's share value record fills another field), so it is posted as
    // the goods tables post their blocks.
    auto quote = std::make_unique<HK_SHARE_QUOTE_BLOCK>();
    std::memcpy(quote->code, "02800", 5);
    quote->share.shareValue = 4321;
    ASSERT_TRUE(PostHongKongBlock(screen->Handle().id, kShareQuoteBlock, quote.release()));
    ProcessPendingEvents();
    EXPECT_EQ(screen->QuotePanel().RightText(22), "4321") << "the share value in the quote panel";
    ASSERT_FALSE(screen->Brokers().SideB().empty());
    EXPECT_STREQ(screen->Brokers().SideB()[0].brokerId, "1234");
    EXPECT_EQ(screen->Brokers().SideB()[0].text, "演示证券") << "the broker by its name";
    EXPECT_EQ(screen->Levels().Ask().quantities[0], 12000);
    EXPECT_STREQ(screen->Ticks().Ticks()[0].time, "10:30");
    EXPECT_EQ(screen->Ticks().Ticks()[0].volume, 2000);

    // A batch of snapshots, as the snapshot job writes it and the history
    // pool announces it, reloads the screen's quote from the store and the
    // tables: the new price shows and the feed's levels and queues stay.
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_EQ(TheStore().AccessSnapshot("02800", &snapshot, 1, nullptr), 1);
    snapshot.latestPrice += 1234;
    ASSERT_EQ(TheStore().AccessSnapshot("02800", &snapshot, 0, nullptr), 1);
    std::vector<std::string> before;
    for (int row = 1; row <= kPanelRowCount; ++row) before.push_back(screen->QuotePanel().RightText(row));
    FeedUpdateBlock batch;
    batch.SetValue(CDrawGraphDoc::kSnapshotBatchValue);
    frame->PostMessage(WM_FEED_UPDATE, 0, CDrawGraphDoc::kSnapshotBatchKind,
                       Payload(std::make_unique<FeedUpdateBlock>(batch)));
    const auto shown = [&] {
        std::vector<std::string> now;
        for (int row = 1; row <= kPanelRowCount; ++row) now.push_back(screen->QuotePanel().RightText(row));
        return now;
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return shown() != before; })) << "the screen reloaded its quote";
    EXPECT_EQ(screen->Levels().Ask().quantities[0], 12000);
    ASSERT_FALSE(screen->Brokers().SideB().empty());
    EXPECT_STREQ(screen->Brokers().SideB()[0].brokerId, "1234");
}

TEST_F(HongKongScreenApp, EscTurnsThePageIntoAQuoteList) {
    CTree* active = SwitchedPane([](CKelmView& screen) { screen.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); });
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::QuoteList);
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(active->m_nListMode, 1) << "a row of the list opens the quote screen";
    EXPECT_EQ(grid->ColumnCount(), 17) << "the list shows the usual columns";
    EXPECT_EQ(grid->Widths()[0], kUsualColumnWidth);
    ASSERT_FALSE(grid->Codes().empty()) << "and the fund's row";
    EXPECT_EQ(grid->Codes().front().substr(0, 5), "02800");
    EXPECT_FALSE(grid->Rows().empty());
}

TEST_F(HongKongScreenApp, APanesHistoryCommandTurnsThePageIntoADayChartOfTheFund) {
    CTree* active = SwitchedPane([this](CKelmView& screen) {
        ASSERT_TRUE(PickPageMenuItemOf(*frame->PageBook().ShownFrame(), screen.Chart(), ID_HISTORY_SCREEN));
    });
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::HistoryChart);
    auto* chart = dynamic_cast<CDrawGraphView*>(frame->PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ViewInfo()->m_strCode, "02800");
    EXPECT_EQ(chart->ViewInfo()->m_nCycle, DATATYPE_DAY);
}

TEST_F(HongKongScreenApp, TheQuotePageMessageTurnsThePageIntoTheFundsTradeDetailPage) {
    CTree* active = SwitchedPane([](CKelmView& screen) { screen.PostMessage(WM_KELM_QUOTE_PAGE); });
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::QuoteBoard);
    auto* detail = dynamic_cast<CXGView*>(frame->PageBook().ShownFrame()->ViewOf(active));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Node(), active);
    EXPECT_STREQ(active->m_szCode, "02800");
}

TEST_F(HongKongScreenApp, TheFeedsHongKongRecordsOfTheFundShowInItsPanesAndStayThroughItsQuotes) {
    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(BrokerQueuePacket("02800", 'B', {"1234", "6003"}, 0x22)) +
                                StuffFrame(FiveLevelsPacket("02800", 'A', {{"12K", "7"}}, 0x23)) +
                                StuffFrame(TickPacket("02800", "10:30", 'U', 2000, "25.35", 0x24)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return screen->Ticks().Ticks().size() == 1; })) << "the trade, the last record";
    ASSERT_FALSE(screen->Brokers().SideB().empty());
    EXPECT_STREQ(screen->Brokers().SideB()[0].brokerId, "1234");
    EXPECT_EQ(screen->Brokers().SideB()[0].text, "演示证券") << "the broker by the name the goods files give";
    EXPECT_EQ(screen->Levels().Ask().quantities[0], 12000);
    EXPECT_STREQ(screen->Ticks().Ticks()[0].time, "10:30");
    EXPECT_EQ(screen->Ticks().Ticks()[0].flag, 'U');
    EXPECT_EQ(screen->Ticks().Ticks()[0].volume, 2000);
}

namespace {

struct ScreenMenuCase {
    uint32_t command;
    int viewType;
};

class HongKongScreenMenu : public HongKongScreenApp, public ::testing::WithParamInterface<ScreenMenuCase> {};

}  // namespace

TEST_P(HongKongScreenMenu, TheScreensContextMenuOffersItsThreeScreensAndEachTurnsThePage) {
    const ScreenMenuCase c = GetParam();
    bool offered = false;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        offered = menu.IsItemEnabled(c.command);
        return offered ? c.command : 0;
    });
    // A person's right click on the quote panel: the page frame shows the page's menu.
    CTree* active = SwitchedPane([](CKelmView& screen) {
        screen.QuotePanel().SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(20, 40));
        ProcessPendingEvents();
    });
    SetPopupAnswerForTests(nullptr);
    EXPECT_TRUE(offered);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, c.viewType);
}

INSTANTIATE_TEST_SUITE_P(Screens, HongKongScreenMenu,
                         ::testing::Values(ScreenMenuCase{ID_HISTORY_SCREEN, PageViewType::HistoryChart},
                                           ScreenMenuCase{ID_TRADE_DETAIL_SCREEN, PageViewType::QuoteBoard},
                                           ScreenMenuCase{ID_QUOTE_LIST_SCREEN, PageViewType::QuoteList}));

// History the pool wrote for the fund (ticks or days) makes the screen bind
// its panes again; another code's leaves it as it is.
TEST_F(HongKongScreenApp, ArrivedHistoryOfTheFundReloadsTheScreen) {
    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    const auto downloaded = [this](int dataType, const char* code) {
        auto block = std::make_unique<char[]>(7);
        std::memset(block.get(), 0, 7);
        std::memcpy(block.get(), code, std::strlen(code));
        frame->PostMessage(WM_DATA_DOWNLOADED, static_cast<WParam>(dataType), 0, Payload(std::move(block)));
        ProcessPendingEvents();
        ProcessPendingEvents();
    };
    struct Case {
        int dataType;
        const char* code;
        bool reloads;
    };
    for (const Case& c : {Case{DATATYPE_DAY, "00700", false}, Case{DATATYPE_MIN30, "02800", false},
                          Case{DATATYPE_DAY, "02800", true}, Case{DATATYPE_TICK, "02800", true}}) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.dataType));
        // A trade on screen, which a new binding of the panes clears.
        peers->Agent().SendToClient(StuffFrame(TickPacket("02800", "10:30", 'U', 2000, "25.350", 0x24)));
        ASSERT_TRUE(ProcessEventsUntil([&] { return !screen->Ticks().Ticks().empty(); }));
        // NOTE: every post the trade makes is handled before the download
        // arrives, so that none of them lands after the reload on a busy machine.
        ProcessEventsUntil([] { return false; }, 300);
        downloaded(c.dataType, c.code);
        EXPECT_EQ(screen->Ticks().Ticks().empty(), c.reloads);
    }
}
