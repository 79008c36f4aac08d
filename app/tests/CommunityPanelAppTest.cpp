// The community panel beside the chart in the running terminal: the
// real-time and time-sharing pages build it, bind it to their code and the
// agent's trades reach its tick list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "account/LoginState.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "pages/PageTemplate.h"
#include "pages/RealTimeView.h"
#include "pages/TikListCtrl.h"
#include "pages/TimeView.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/Payload.h"
#include "platform/ui/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "webpanels/NewRightView.h"

using namespace platform::ui;

namespace {

constexpr int kLiveSection = 15;

// A chart pane of `type` on `code` with the real-time page's two panes.
std::unique_ptr<CTree> ChartPane(int type, const char* code, int decimals) {
    auto node = std::make_unique<CTree>();
    node->m_nPageViewType = type;
    node->m_rcPane = {0, 0, 500, 700};
    std::strncpy(node->m_szCode, code, 6);
    node->m_nDecimal = decimals;
    auto info = std::make_unique<CDrawViewInfo>();
    info->m_strCode = code;
    info->m_nCycle = DATATYPE_DAY;
    node->SetDrawViewInfo(std::move(info));
    return node;
}

// The only page of `section`: a real-time page of 00700 beside a
// time-sharing page of 000001.
bool WriteChartPages(int section) {
    CTree root;
    root.m_nSplitType = 2;
    root.m_rcPane = {0, 0, 1000, 700};
    root.m_pFirstChild = ChartPane(5, "00700", 3);
    root.m_pSecondChild = ChartPane(19, "000001", 2);
    root.m_pFirstChild->m_pParent = root.m_pSecondChild->m_pParent = &root;
    root.m_pFirstChild->m_bActive = 1;
    AssignNodeKeys(root);
    const std::optional<std::string> image = SavePageTemplate(root, {});
    return image && platform::WriteWholeFile("TPT\\CUSTOM_TPT\\PANEL.TPT", *image) &&
           platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class" + std::to_string(section + 1), "PANEL.TPT.C,");
}

bool OpenChartPages(CMainFrame& frame) {
    if (!WriteChartPages(CMainFrame::kStartSection) || !frame.CloseSectionPages(frame.m_nSection)) return false;
    frame.OpenPageTabs(CMainFrame::kStartSection, "PANEL.TPT");
    return frame.m_pCurRoot && frame.m_pCurFrame;
}

class CommunityPanelApp : public DevaAppTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        for (const char* file : {"TimeCodeType.ini", "NameShorterForm.txt"})
            std::filesystem::copy_file(ShippedInstallFolder() / file, install.Path() / file);
    }
    template <class Host>
    CNewRightView* PanelOf(CMainFrame& frame, CTree* node) {
        auto* host = dynamic_cast<Host*>(frame.m_pCurFrame->ViewOf(node));
        return host ? dynamic_cast<CNewRightView*>(host->SidePanel()) : nullptr;
    }
};

TEST_F(CommunityPanelApp, TheChartPagesPanelsShowTheirCodesQuoteBoxAndTicksAndALiveTradeAddsARow) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(OpenChartPages(frame));
    ProcessPendingEvents();

    CNewRightView* realTime = PanelOf<CRealTimeView>(frame, frame.m_pCurRoot->m_pFirstChild.get());
    CNewRightView* timeSharing = PanelOf<CTimeView>(frame, frame.m_pCurRoot->m_pSecondChild.get());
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
    std::vector<TIK> ticks(3);
    for (int i = 0; i < 3; ++i) {
        ticks[i] = TIK{};
        ticks[i].year = 2026;
        ticks[i].month = 12;
        ticks[i].day = 15;
        ticks[i].hour = 9;
        ticks[i].minute = 40;
        ticks[i].second = static_cast<uint8_t>(i);
        ticks[i].price = 37000 + i;
    }
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(FindCodeInfo("00700"), &snapshot));
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteTikFile(ticks, snapshot, 0, markers), 1);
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
    frame.SendMessage(WM_COMMAND, MakeWParam(11003, 0), 0);
    UserTypeFlag = 0;
    ProcessPendingEvents();
    ASSERT_EQ(frame.m_nSection, kLiveSection);
    ASSERT_NE(frame.m_pCurRoot, nullptr);
    CNewRightView* realTime = PanelOf<CRealTimeView>(frame, frame.m_pCurRoot->m_pFirstChild.get());
    CNewRightView* timeSharing = PanelOf<CTimeView>(frame, frame.m_pCurRoot->m_pSecondChild.get());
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
    realTime->SendMessage(WM_COMMAND, MakeWParam(CNewRightView::kQuoteTabCommand, 0), 0);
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

}  // namespace
