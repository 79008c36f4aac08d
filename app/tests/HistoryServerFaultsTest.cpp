// History servers that hold their replies or do not answer, met through the
// running terminal against the history server peer: the status bar says
// that history is not coming, the next server of the list is asked, and a
// server down at login leaves the person's pages theirs to close and edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BarButtonClick.h"
#include "GuestTerminalFixture.h"
#include "PageMenuPick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/MarqueeStatus.h"
#include "app/SavePage.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "common/controls/DlgWarn1.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/DrawViewInfo.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "pages/WindowTabCtrl.h"
#include "platform/IniFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/HistoryServerPeer.h"

using namespace platform::ui;

namespace {

constexpr const char* kCode = "00700";
constexpr const char* kNoHistory = "历史数据服务器无响应";
constexpr const char* kRefusal = "正在初始化此页面数据";

// The guest's terminal with the history-server list each test gives; a
// history try ends after one second without a byte.
class HistoryServerFaultsTest : public GuestTerminalTest {
protected:
    void SetUp() override {
        GuestTerminalTest::SetUp();
        platform::ProfileWriteString("setup.ini", "HISTORY", "SilenceSeconds", "1");
    }
    void StartTerminal(const std::vector<std::string>& historyServers) {
        std::string list;
        for (const std::string& entry : historyServers) list += (list.empty() ? "" : ",") + entry;
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "HistoryList", list);
        StartApp();
    }
    static void ServeMinutes(CHistoryServerPeer& peer) {
        peer.SetBars(kCode, SERIES_MINUTE,
                     CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20261215102900", 300, 38000, 1));
    }
    static bool JobsDone() { return HistoryClient().m_TaskList.Count() == 0; }
    static size_t ChartLength(CDrawGraphView& chart) {
        const CDrawViewInfo* info = chart.ViewInfo();
        return info && info->m_pCurBars ? info->m_pCurBars->size() : 0;
    }
    std::string LinkPaneText() const {
        return frame->MarqueeBar().GetPaneText(XStatusBar::kConnectionPane);
    }
    // The person's click on the cycle bar's 1-minute button.
    void ChooseOneMinuteCycle() {
        PressFrameBarButton(*frame, frame->ToolBars().TimeCycleBar(), ID_FRAME_CYCLE_MIN1);
    }
};

// A server that sends 12 bytes of a reply head and holds the socket: before,
// every wait after the first byte was half an hour, the workers stopped one
// after another and the status bar said nothing.
TEST_F(HistoryServerFaultsTest, AServerHoldingItsReplyAfter12BytesIsSaidInTheStatusBarUntilHistoryComes) {
    CHistoryServerPeer held;
    ServeMinutes(held);
    held.SetFault(CHistoryServerPeer::Fault::HoldAfterBytes, 12);
    ASSERT_TRUE(held.Start());
    StartTerminal({held.Entry()});
    EXPECT_TRUE(ProcessEventsUntil([&] { return LinkPaneText() == kNoHistory; }, 30000)) << TodaysLog();

    held.SetFault(CHistoryServerPeer::Fault::None);
    ChooseOneMinuteCycle();
    EXPECT_TRUE(ProcessEventsUntil([&] { return ChartLength(*chart) > 0 && LinkPaneText().empty(); }, 30000))
        << TodaysLog();
}

// With a held server first in the list, each request leaves it after one
// try and the next server fills the chart.
TEST_F(HistoryServerFaultsTest, AServerHoldingItsReplyIsLeftForTheNextServerOfTheList) {
    CHistoryServerPeer held, answering;
    ServeMinutes(held);
    ServeMinutes(answering);
    held.SetFault(CHistoryServerPeer::Fault::HoldAfterBytes, 12);
    ASSERT_TRUE(held.Start());
    ASSERT_TRUE(answering.Start());
    StartTerminal({held.Entry(), answering.Entry()});
    ChooseOneMinuteCycle();
    EXPECT_TRUE(ProcessEventsUntil([&] { return JobsDone() && ChartLength(*chart) > 0; }, 30000)) << TodaysLog();
    EXPECT_GT(answering.RequestCount(), 0u);
    EXPECT_TRUE(LinkPaneText().empty());
}

// The item of the right-clicked view's menu that the texts lead to.
bool PickByTexts(Window& view, std::vector<std::string> texts) {
    return RightClickPickingFromMenu(view, [&](const Menu& menu) { return ItemByTexts(menu, texts); });
}

// A history server that does not answer at login: before, the first news
// download's no-answer end never counted as ended, so 删除窗口, the tab's
// 删除 and 关闭页面 answered "正在初始化此页面数据" for the whole session.
TEST_F(HistoryServerFaultsTest, AHistoryServerSilentAtLoginLeavesThePagesToThePerson) {
    CHistoryServerPeer silent;
    silent.SetFault(CHistoryServerPeer::Fault::Silence);
    ASSERT_TRUE(silent.Start());
    StartTerminal({silent.Entry()});
    ASSERT_TRUE(ProcessEventsUntil([] { return JobsDone(); }, 30000));
    std::vector<std::string> prompts;
    ScopedModalAnswer answer([&](Window& window) {
        if (auto* save = dynamic_cast<CSavePage*>(&window)) save->SetItemText(CSavePage::IDC_NAME, "mine");
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) prompts.push_back(box->m_strMessage);
        return IDOK;
    });
    CPageBook& book = frame->PageBook();
    const auto chartView = [&]() -> Window* { return book.ActiveChart(); };
    ASSERT_NE(chartView(), nullptr);
    ASSERT_TRUE(PickByTexts(*chartView(), {"最近浏览", "页面另存"}));
    ASSERT_EQ(book.ShownPageName(), "MINE.TPT");
    const size_t pages = book.Pages().size();

    // 删除窗口 on a pane of the page.
    ASSERT_TRUE(PickByTexts(*chartView(), {"窗口操作", "横向拆分"}));
    CTree* blank = SearchActive(book.ShownRoot())->Parent()->m_pSecondChild.get();
    Window* blankView = book.ShownFrame()->ViewOf(blank);
    ASSERT_NE(dynamic_cast<CBlankView*>(blankView), nullptr);
    blankView->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(5, 5));
    blankView->SendMessage(WM_LBUTTONUP, 0, MakeLParam(5, 5));
    ASSERT_EQ(SearchActive(book.ShownRoot()), blank);
    ASSERT_TRUE(PickByTexts(*blankView, {"删除窗口"}));
    EXPECT_EQ(book.ShownFrame()->ChartViews().size(), 1u);
    EXPECT_EQ(book.ShownFrame()->ViewOf(blank), nullptr) << "the blank pane is gone";

    // The tab's 删除 on the person's page.
    CWindowTabCtrl& tabs = frame->PageTabs().Tabs();
    const int tab = tabs.GetCurSel();
    ASSERT_EQ(tabs.GetItemText(tab), "MINE");
    SetPopupAnswerForTests([](const Menu& menu) { return ItemByTexts(menu, {"删除"}); });
    const Rect rect = tabs.GetItemRect(tab);
    tabs.SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(rect.left + 4, rect.top + 4));
    tabs.SendMessage(WM_RBUTTONUP, 0, MakeLParam(rect.left + 4, rect.top + 4));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_EQ(book.Pages().size(), pages - 1);
    EXPECT_NE(book.ShownPageName(), "MINE.TPT");

    // 关闭页面 on the page shown then.
    ASSERT_NE(chartView(), nullptr);
    ASSERT_TRUE(PickByTexts(*chartView(), {"关闭页面(&C)"}));
    EXPECT_EQ(book.Pages().size(), pages - 2);
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), kRefusal), 0);
}

}  // namespace
