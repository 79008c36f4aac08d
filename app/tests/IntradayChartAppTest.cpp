// The intraday chart (当日走势) through the real frame against the history
// server peer and the agent: the chart's pane turned into it by its menu
// shows today's minutes as the code's time-sharing chart has them, and
// typing in it opens the keyboard wizard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HistoryTerminalFixture.h"
#include "PageMenuPick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "history/ToolOfNewHistoryServer.h"
#include "lists/KeyBoardDlg.h"
#include "market/ChartLinks.h"
#include "market/DrawViewInfo.h"
#include "market/Records.h"
#include "pages/ChildFrame.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HistoryServerPeer.h"

using namespace platform::ui;

namespace {

constexpr const char* kCode = "00700";

// A terminal whose history server holds today's minutes of 00700 from the
// afternoon, 14:59 to 15:58, with the feed's clock at 15:59.
class IntradayChartAppTest : public HistoryTerminalTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        history.SetBars(kCode, SERIES_MINUTE,
                        CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20261217155800", 60, 38000, 7));
        StartAt("20261217", 15, 59);
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    // The shown page's active chart turned into the intraday chart by its
    // menu's "视图类型 → 进入当日走势"; null when a step fails.
    CTodayView* IntradayOfActiveChart() {
        CDrawGraphView* chart = Frame().PageBook().ActiveChart();
        CChildFrame* page = Frame().PageBook().ShownFrame();
        if (!chart || !page || !chart->ViewInfo() || chart->ViewInfo()->m_strCode != kCode) return nullptr;
        CTree* node = SearchActive(Frame().PageBook().ShownRoot());
        if (!PickFromPageMenu(*page, *chart, {"视图类型", "进入当日走势"})) return nullptr;
        return dynamic_cast<CTodayView*>(Frame().PageBook().ShownFrame()->ViewOf(node));
    }
};

// Today's slots that hold a priced bar, as (hh:mm, close).
std::vector<std::pair<int, int32_t>> TodaysBars(const CTodayView& today) {
    std::vector<std::pair<int, int32_t>> bars;
    const std::vector<TodaySlot>& slots = today.Slots();
    for (size_t i = static_cast<size_t>(today.TodayStart()); i < slots.size(); ++i)
        if (slots[i].hasBar && IsTodayPrice(slots[i].bar.close)) bars.emplace_back(slots[i].hour * 100 + slots[i].minute, slots[i].bar.close);
    return bars;
}

// The day's priced minutes of the code as its time-sharing chart reads them.
std::vector<std::pair<int, int32_t>> TimeSharingBars() {
    CDrawViewInfo info;
    info.m_strCode = kCode;
    info.m_strMarket = "HKEX";
    info.GetTimeData();
    info.UpdateTimeFromStore();
    std::vector<std::pair<int, int32_t>> bars;
    for (const stock& bar : info.m_aTimeBars)
        if (bar.year == 2026 && bar.month == 12 && bar.day == 17 && IsTodayPrice(bar.close)) bars.emplace_back(bar.hour * 100 + bar.minute, bar.close);
    return bars;
}

}  // namespace

TEST_F(IntradayChartAppTest, TheIntradayChartShowsTodaysMinutesAsTheTimeSharingChartOfItsCodeHasThem) {
    CTodayView* today = IntradayOfActiveChart();
    ASSERT_NE(today, nullptr);
    ASSERT_TRUE(today->Loaded());
    ASSERT_TRUE(ProcessEventsUntil([&] { return JobsDone() && !TimeSharingBars().empty(); })) << TodaysLog();
    ASSERT_TRUE(ProcessEventsUntil([&] { return TodaysBars(*today).size() >= 60; })) << TodaysLog();
    EXPECT_EQ(TodaysBars(*today), TimeSharingBars());
    ASSERT_FALSE(TodaysBars(*today).empty());
    EXPECT_EQ(TodaysBars(*today).front().first, 1459) << "from the first minute of the day the server holds, not from the minute the chart opened";

    // A trade at 15:59 adds the minute it falls in.
    peers->Agent().SendToClient(StuffFrame(TradePacket(kCode, {{1, "38777"}, {3, "5"}, {5, "900"}}, "155905", 0x5C)));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        const auto bars = TodaysBars(*today);
        return !bars.empty() && bars.back() == std::pair<int, int32_t>{1559, 38777};
    })) << TodaysLog();
}

TEST_F(IntradayChartAppTest, TypingInTheIntradayChartOpensTheKeyboardWizardWithTheCharacter) {
    CTodayView* today = IntradayOfActiveChart();
    ASSERT_NE(today, nullptr);
    CKeyBoardDlg* wizard = Frame().SideBar().KeyboardWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_FALSE(wizard->IsVisible());

    TypeIntoWindow(*today, "0");
    ASSERT_TRUE(wizard->IsVisible());
    EXPECT_EQ(wizard->EditBox().Text(), "0");
    TypeIntoWindow(wizard->EditBox(), "1810");
    ASSERT_GE(wizard->List().GetCount(), 1);
    EXPECT_EQ(wizard->List().GetText(0), "小米集团-W");
    TypeIntoWindow(wizard->EditBox(), "", VK_RETURN);
    EXPECT_FALSE(wizard->IsVisible());
    EXPECT_TRUE(ProcessEventsUntil([&] {
        CTree* node = SearchActive(Frame().PageBook().ShownRoot());
        return node && std::string(node->m_szCode, strnlen(node->m_szCode, 6)) == "01810";
    })) << "the chart's pane takes the chosen code";
}
