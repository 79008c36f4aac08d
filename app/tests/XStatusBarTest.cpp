#include <gtest/gtest.h>

#include <string>

#include "account/LoginState.h"
#include "market/CodeBookMarkets.h"
#include "app/MarqueeStatus.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kIndicators[] = {105, 62109, 62110, 62108, 106, 103, 104};

std::string Line(const std::string& title) { return std::string(CHeadlineRing::kKeyLength, 'K') + title; }

// A marquee bar on a top-level window, its seven panes as the frame sets them.
class MarqueeBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 800, 100), WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(bar.CreateStatusBar(&owner, kIndicators, 7, 0));
        for (int i = 0; i < 3; ++i) bar.SetPaneWidth(i, 60);
        bar.SetPaneWidth(3, 300);
        g_bGuestLogin = 0;
    }
    void TearDown() override {
        owner.Destroy();
        g_bGuestLogin = 0;
    }
    int Width(const std::string& text) const { return bar.HeadlineTextWidth(text); }

    platform::ScopedInstallFolder install;
    Window owner;
    CMarqueeStatus bar;
};

}  // namespace

TEST_F(MarqueeBarTest, ScrollTimerRunsOnlyWhileAPaneIsAnimated) {
    EXPECT_FALSE(bar.IsScrollTimerRunning());
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    EXPECT_TRUE(bar.IsScrollTimerRunning());
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT);
    EXPECT_FALSE(bar.IsScrollTimerRunning());
}

TEST_F(MarqueeBarTest, RepeatedTextOffsetRunsUpToItsWidthAndStartsAgainAtOne) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    bar.SetPaneTexts(3, "headline", "");
    const int period = Width("headline  ");
    ASSERT_GT(period, 0);
    for (int tick = 1; tick <= period; ++tick) {
        bar.ScrollTick();
        ASSERT_EQ(bar.PaneInfo(3).horizontalOffset, tick);
    }
    bar.ScrollTick();
    EXPECT_EQ(bar.PaneInfo(3).horizontalOffset, 1);
}

TEST_F(MarqueeBarTest, UnrepeatedTextReentersFromTheRightEdge) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_HSCROLL);
    bar.SetPaneTexts(3, "headline", "");
    const int width = Width("headline");
    for (int tick = 0; tick <= width; ++tick) bar.ScrollTick();
    EXPECT_EQ(bar.PaneInfo(3).horizontalOffset, -bar.ItemRect(3).Width());
}

TEST_F(MarqueeBarTest, AQueuedHeadlineTakesItsSlotOnTheTickAfterTheSlotScrolledOut) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    // Titles long enough that the ring is wider than the pane: a slot that
    // left on the left does not show again on the right.
    const std::string filler(30, 'x');
    for (int i = 0; i < CHeadlineRing::kCapacity; ++i)
        EXPECT_EQ(bar.AddHeadline(Line("t" + std::to_string(i) + filler), false), 1);
    EXPECT_EQ(bar.PaneInfo(3).enabledText, bar.JoinHeadlines());
    EXPECT_EQ(bar.AddHeadline(Line("newest"), false), 0);
    bar.ScrollTick();
    EXPECT_EQ(bar.Headlines().QueuedCount(), 1u) << "slot 0 is still in sight";
    // Scroll until slot 0 has left the pane on the left.
    const int slotWidth = Width(CHeadlineRing::FormatHeadline(Line("t0" + filler)));
    while (bar.PaneInfo(3).horizontalOffset < slotWidth && bar.Headlines().QueuedCount() == 1) bar.ScrollTick();
    if (bar.Headlines().QueuedCount() == 1) bar.ScrollTick();
    EXPECT_EQ(bar.Headlines().QueuedCount(), 0u);
    EXPECT_EQ(bar.Headlines().Lines()[0], Line("newest"));
    EXPECT_EQ(bar.PaneInfo(3).enabledText, bar.JoinHeadlines());
}

TEST_F(MarqueeBarTest, PointingAtTheHeadlinesStopsThemUntilThePointerLeaves) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    const Rect headline = bar.ItemRect(3);
    const Point inside{headline.left + 5, headline.top + 3};
    bar.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(inside.x, inside.y));
    EXPECT_FALSE(bar.PaneInfo(3).mode & PANE_HSCROLL);
    const int offset = bar.PaneInfo(3).horizontalOffset;
    bar.ScrollTick();
    EXPECT_EQ(bar.PaneInfo(3).horizontalOffset, offset);
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_TRUE(bar.PaneInfo(3).mode & PANE_HSCROLL);
}

TEST_F(MarqueeBarTest, AClickFindsTheLineOfTheHeadlineUnlessTheUserIsAGuest) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    bar.AddHeadline(Line("09:30 first"), false);
    const Rect headline = bar.ItemRect(3);
    std::string line;
    EXPECT_TRUE(bar.HeadlineLineAtPoint(headline.left + 3, headline.top + 3, line));
    EXPECT_EQ(line, Line("09:30 first"));
    g_bGuestLogin = 1;
    EXPECT_FALSE(bar.HeadlineLineAtPoint(headline.left + 3, headline.top + 3, line));
}

TEST_F(MarqueeBarTest, ConnectionImageCyclesFiveFramesWhileLinked) {
    bar.SetConnectionState(1);
    EXPECT_EQ(bar.ConnectionFrame(), 1);
    for (int tick = 2; tick <= 5; ++tick) {
        bar.SendMessage(WM_TIMER, XStatusBar::kConnectionTimer);
        EXPECT_EQ(bar.ConnectionFrame(), tick);
    }
    bar.SendMessage(WM_TIMER, XStatusBar::kConnectionTimer);
    EXPECT_EQ(bar.ConnectionFrame(), 1);
    bar.SetConnectionState(0);
    bar.SendMessage(WM_TIMER, XStatusBar::kConnectionTimer);
    EXPECT_EQ(bar.ConnectionFrame(), 1) << "the animation stops outside state 1";
}

TEST_F(MarqueeBarTest, APaneWithoutTextsOfItsOwnShowsItsBaseText) {
    bar.SetPaneText(6, "12:00:00");
    bar.SetPaneMode(6, PANE_TEXT);
    bar.SetPaneWidth(6, 80);
    bar.SetPaneBackColors(6, Rgb(0, 0, 0), Rgb(0, 0, 0));
    bar.SetPaneTextColors(6, Rgb(255, 255, 255), Rgb(255, 255, 255));
    bar.UpdateWindow();
    const Rect pane = bar.ItemRect(6).Inflate(-2, -2);
    bool lit = false;
    for (int x = pane.left; x < pane.right && !lit; ++x)
        for (int y = pane.top; y < pane.bottom && !lit; ++y) lit = bar.BackBuffer().GetPixel(x, y) == Rgb(255, 255, 255);
    EXPECT_TRUE(lit);
}

TEST_F(MarqueeBarTest, APaneOutsideTheBarIsAnError) {
    EXPECT_THROW(bar.PaneInfo(7), std::out_of_range);
}
