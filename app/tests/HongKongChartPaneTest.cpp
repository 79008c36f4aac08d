// The Hong Kong screen's chart pane in the running terminal: its mode
// buttons show their captions under the skin the terminal starts with, and
// its time-sharing page follows the fund's quotes from the feed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HongKongScreenFixture.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/OpenPage.h"
#include "common/controls/SkinPalette.h"
#include "feed/ConverterServices.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/KelmView.h"
#include "hkscreen/SubKelmView6.h"
#include "market/ManageHistoryData.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"

using namespace platform::ui;

namespace {

// These tests open the shipped page in the running terminal and look at its chart pane. One
// repaints each mode button and counts pixels in the caption colour. The other sends a clock
// packet and two trades through the peer, then follows the price from the stored snapshot to the
// pane's head strip and on to the chart's minute bars. Each stage is awaited before it is checked,
// because the data arrives through the event loop. SetUp fills the screen pointer that both tests
// use, and a null there ends the test before its body runs.
class HongKongChartPane : public HongKongScreenApp {
protected:
    void SetUp() override {
        HongKongScreenApp::SetUp();
        screen = OpenShippedPage();
        ASSERT_NE(screen, nullptr) << "the shipped page opens the Hong Kong screen";
    }
    // Only exact matches count, so pixels blended with the background by smoothed text are left
    // out.
    static int CountColour(const Bitmap& image, ColorRef colour) {
        int count = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) count += image.GetPixel(x, y) == colour;
        return count;
    }
    // Turns the stored whole-number price into a decimal one by dividing by ten once per decimal
    // place: 25150 with 3 decimals gives 25.15. A failed read gives 0, which keeps the waits on a
    // minimum price going.
    static float SnapshotPrice(const char* code) {
        tagQUOTE_SNAPSHOT snapshot{};
        int index = -1;
        if (!ConverAccessSnapshot(code, &snapshot, kSnapshotRead, &index)) return 0;
        float price = static_cast<float>(snapshot.latestPrice);
        for (int i = 0; i < snapshot.decimals; ++i) price /= 10;
        return price;
    }

    CKelmView* screen = nullptr;
};

}  // namespace

TEST_F(HongKongChartPane, TheModeButtonsPaintTheirCaptionsWithTheFirstDown) {
    CSubKelmView6& pane = screen->Chart();
    const SkinPaletteColors& skin = SkinPalette();
    ASSERT_NE(skin.upText, skin.buttonFace) << "a caption can show on the face";
    for (int i = 0; i < CSubKelmView6::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        CQXToggleButton* button = pane.Button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Text(), hk_titles::kChartTabTitles[static_cast<size_t>(i)]);
        button->Invalidate();
        button->UpdateWindow();
        // The caption's colour depends on the button's state, so the pressed button is searched
        // for a different colour from the others.
        const ColorRef caption = button->m_bDown ? skin.downText : skin.upText;
        EXPECT_GT(CountColour(button->BackBuffer(), caption), 10) << "the caption's pixels";
        EXPECT_EQ(button->m_bDown != 0, i == 0);
    }
}

TEST_F(HongKongChartPane, TheTimeChartsHeadStripAndMinutesFollowTheFundsQuotes) {
    CSubKelmView6& pane = screen->Chart();
    ASSERT_EQ(pane.Mode(), CSubKelmView6::kTimeChart);
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("02800", {{1, "25100"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)) +
                                StuffFrame(TradePacket("02800", {{1, "25150"}, {3, "5"}, {5, "950"}}, "103100", 0x4B)));
    // The limit lies between the two trades, 25.10 and 25.15, so the first trade alone cannot end
    // the wait.
    ASSERT_TRUE(ProcessEventsUntil([] { return SnapshotPrice("02800") > 25.12f; }, 10000)) << TodaysLog();
    ASSERT_TRUE(ProcessEventsUntil([&] { return pane.QuoteValues().lastPrice > 25.12f; }, 10000))
        << "the head strip takes the quote";
    EXPECT_FLOAT_EQ(pane.QuoteValues().lastPrice, SnapshotPrice("02800"));
    const CDrawViewInfo* info = pane.Chart().Info();
    ASSERT_NE(info, nullptr);
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    // Read after the second trade has arrived, so its date is the one the last minute bar must
    // carry.
    ASSERT_TRUE(ConverAccessSnapshot("02800", &snapshot, kSnapshotRead, &index));
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            if (info->m_aMinBars.empty()) return false;
            const stock& last = info->m_aMinBars.back();
            return last.year == snapshot.year && last.month == snapshot.month && last.day == snapshot.day;
        },
        10000))
        << "today's bar from the feed reaches the chart data";
    EXPECT_EQ(info->m_aMinBars.back().minute, 31) << "the second trade's minute";
    // Compares addresses: the chart must draw from the minute vector itself, not from another
    // series with equal contents.
    EXPECT_EQ(info->m_pCurBars, &info->m_aMinBars);
}
