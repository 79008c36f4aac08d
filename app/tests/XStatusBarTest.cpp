/*
 * Checks the status bar at the bottom of the main window: scrolling texts and bitmaps, the ring of
 * headlines, clicks, the connection animation, progress panes and the painted result.
 * MarqueeBarTest puts a bar on a plain window that counts the clicks passed on, while
 * MarqueePaneUpdates uses the bar of a real main frame. Scroll steps, timer messages and update
 * messages are sent by hand, so the tests can count them exactly. Painting is checked by reading
 * pixels from the bar's back buffer. The guest flag, the screen and the clock are global, so tests
 * that change them depend on their being reset.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "account/LoginState.h"
#include "market/CodeBookMarkets.h"
#include "app/MarqueeStatus.h"
#include "app/StatusPanes.h"
#include "app/tests/FrameFixture.h"
#include "news/NewsWebShow.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// The position in this array is the pane index used throughout: 0 to 2 are the tickers, 3 the
// headlines, 4 the network, 5 the date and 6 the time.
constexpr uint32_t kIndicators[] = {105, 62109, 62110, 62108, 106, 103, 104};

// A stored line is a key of fixed length followed by the title. The key is not displayed, so tests
// compare stored lines with Line(...) and pane texts with the bare title.
std::string Line(const std::string& title) { return std::string(CHeadlineRing::kKeyLength, 'K') + title; }

// The bar's window: it counts the clicks the bar passes on.
class ClickCountingWindow : public Window {
public:
    int leftClicks = 0;
    int rightClicks = 0;

protected:
    void OnLButtonDown(uint32_t, Point) override { ++leftClicks; }
    void OnRButtonDown(uint32_t, Point) override { ++rightClicks; }
};

// A marquee bar on a top-level window, its seven panes as the frame sets them.
class MarqueeBarTest : public ::testing::Test {
protected:
    // The strings have to be written and reloaded before the bar is created, because creation
    // fails for an indicator without a string.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(platform::WriteWholeFile("strings.txt", "105\t欢迎使用衡川分析系统\n62109\t行情1\n62110\t行情2\n"
                                                            "62108\tnews marquee\n106\t连接服务器\n103\tz\n104\tTime\n"));
        ReloadStringTable();
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 800, 100), WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(bar.CreateStatusBar(&owner, kIndicators, 7, 0));
        // The tickers and the headline pane get fixed widths. Panes 4 to 6 keep the widths they
        // were created with.
        for (int i = 0; i < 3; ++i) bar.SetPaneWidth(i, 60);
        bar.SetPaneWidth(3, 300);
        g_bGuestLogin = 0;
    }
    void TearDown() override {
        owner.Destroy();
        // One click test ends with the flag at 1, which would otherwise reach later tests in the
        // same process.
        g_bGuestLogin = 0;
    }
    int Width(const std::string& text) const { return bar.HeadlineTextWidth(text); }
    // Forces a repaint at once and hands out the bar's own buffer, not a copy. Pixels to be
    // compared between two paintings must be read before the next call.
    const Bitmap& Painted() {
        bar.Invalidate();
        bar.UpdateWindow();
        return bar.BackBuffer();
    }
    // A one-colour bitmap in the install folder's numbered bitmaps.
    void WriteNumberedBitmap(uint32_t id, int width, int height, ColorRef color) {
        // The file becomes RES\900.bmp for id 900, which a bitmap pane then names by the text
        // "900".
        std::filesystem::create_directories(install.Path() / "RES");
        ASSERT_TRUE(Bitmap(width, height, color).SaveFile("RES\\" + std::to_string(id) + ".bmp"));
    }

    // The news windows are children of the bar. The list is a snapshot, so a caller may destroy
    // windows while going through it, but the pointers are of no use afterwards.
    std::vector<CNewsWebShow*> NewsWindows() const {
        std::vector<CNewsWebShow*> windows;
        for (Window* child : bar.Children())
            if (auto* news = dynamic_cast<CNewsWebShow*>(child)) windows.push_back(news);
        return windows;
    }

    // The order of these members matters: the folder is made first and removed last, and the bar
    // object goes before its owner.
    platform::ScopedInstallFolder install;
    ClickCountingWindow owner;
    CMarqueeStatus bar;
};

}  // namespace

TEST_F(MarqueeBarTest, ScrollTimerRunsOnlyWhileAPaneIsAnimated) {
    EXPECT_FALSE(bar.IsScrollTimerRunning());
    // The scroll flag alone makes the difference: the same mode without it, two lines down, stops
    // the timer again.
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    EXPECT_TRUE(bar.IsScrollTimerRunning());
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT);
    EXPECT_FALSE(bar.IsScrollTimerRunning());
}

TEST_F(MarqueeBarTest, RepeatedTextOffsetRunsUpToItsWidthAndStartsAgainAtOne) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    bar.SetPaneTexts(3, "headline", "");
    // Repeated copies are set two blanks apart, so the pattern repeats after the width of the text
    // with those blanks.
    const int period = Width("headline  ");
    ASSERT_GT(period, 0);
    for (int tick = 1; tick <= period; ++tick) {
        bar.ScrollTick();
        ASSERT_EQ(bar.PaneInfo(3).horizontalOffset, tick);
    }
    // An offset of a full period looks the same as 0, so the next step is 1. Going to 0 instead
    // would show the same picture for two ticks.
    bar.ScrollTick();
    EXPECT_EQ(bar.PaneInfo(3).horizontalOffset, 1);
}

TEST_F(MarqueeBarTest, UnrepeatedTextReentersFromTheRightEdge) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_HSCROLL);
    bar.SetPaneTexts(3, "headline", "");
    const int width = Width("headline");
    // The loop makes width + 1 ticks: the first width of them push the text out on the left, and
    // the last one sets the offset to minus the pane width, which places the text just beyond the
    // right edge.
    for (int tick = 0; tick <= width; ++tick) bar.ScrollTick();
    EXPECT_EQ(bar.PaneInfo(3).horizontalOffset, -bar.ItemRect(3).Width());
}

TEST_F(MarqueeBarTest, AQueuedHeadlineTakesItsSlotOnTheTickAfterTheSlotScrolledOut) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    // Titles long enough that the ring is wider than the pane: a slot that
    // left on the left does not show again on the right.
    const std::string filler(30, 'x');
    // AddHeadline gives 1 when the line went into the ring and 0 when it had to queue. These lines
    // fill every slot, so the next one has to wait.
    for (int i = 0; i < CHeadlineRing::kCapacity; ++i)
        EXPECT_EQ(bar.AddHeadline(Line("t" + std::to_string(i) + filler), false), 1);
    EXPECT_EQ(bar.PaneInfo(3).enabledText, bar.JoinHeadlines());
    EXPECT_EQ(bar.AddHeadline(Line("newest"), false), 0);
    bar.ScrollTick();
    EXPECT_EQ(bar.Headlines().QueuedCount(), 1u) << "slot 0 is still in sight";
    // Scroll until slot 0 has left the pane on the left.
    const int slotWidth = Width(CHeadlineRing::FormatHeadline(Line("t0" + filler)));
    while (bar.PaneInfo(3).horizontalOffset < slotWidth && bar.Headlines().QueuedCount() == 1) bar.ScrollTick();
    // The loop above may stop exactly when slot 0 has gone out but before the queue was served;
    // the replacement then takes one more tick.
    if (bar.Headlines().QueuedCount() == 1) bar.ScrollTick();
    EXPECT_EQ(bar.Headlines().QueuedCount(), 0u);
    // The new line overwrites slot 0 in place, the other slots stay, and the pane's text is joined
    // anew from the ring.
    EXPECT_EQ(bar.Headlines().Lines()[0], Line("newest"));
    EXPECT_EQ(bar.PaneInfo(3).enabledText, bar.JoinHeadlines());
}

TEST_F(MarqueeBarTest, PointingAtTheHeadlinesStopsThemUntilThePointerLeaves) {
    bar.SetPaneMode(3, PANE_TEXT | PANE_REPEAT | PANE_HSCROLL);
    const Rect headline = bar.ItemRect(3);
    const Point inside{headline.left + 5, headline.top + 3};
    // Moving over the pane takes the scroll flag out of its mode, which is why the tick below
    // leaves the offset alone. WM_MOUSELEAVE puts the flag back.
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
    // The offset is still 0, so three pixels into the pane is the first headline. The result is
    // the whole stored line with its key, not the displayed title.
    EXPECT_TRUE(bar.HeadlineLineAtPoint(headline.left + 3, headline.top + 3, line));
    EXPECT_EQ(line, Line("09:30 first"));
    g_bGuestLogin = 1;
    // The same point as above now fails, so the guest flag alone decides.
    EXPECT_FALSE(bar.HeadlineLineAtPoint(headline.left + 3, headline.top + 3, line));
}

TEST_F(MarqueeBarTest, SetHeadlinesShowsTheNewLinesFromTheirStart) {
    // One line more than the ring holds, so one is left in the queue when the lines are replaced.
    for (int i = 0; i < CHeadlineRing::kCapacity + 1; ++i) bar.AddHeadline(Line("old" + std::to_string(i)), false);
    // Gives the pane a disabled text, so that its clearing by SetHeadlines can be seen.
    bar.SetPaneTexts(3, bar.PaneInfo(3).enabledText, "disabled");
    const std::vector<std::string> lines = {Line("10:00 A &amp; B"), Line("10:05 second")};
    bar.SetHeadlines(lines);
    EXPECT_EQ(bar.Headlines().Lines(), lines);
    EXPECT_EQ(bar.Headlines().RingIndex(), 0);
    // The key is gone, &amp; has become a plain &, and four blanks follow each title, the last one
    // included.
    EXPECT_EQ(bar.PaneInfo(3).enabledText, "10:00 A & B    10:05 second    ");
    EXPECT_EQ(bar.PaneInfo(3).disabledText, "");
    EXPECT_EQ(bar.Headlines().QueuedCount(), 1u) << "the waiting line still waits";
}

TEST_F(MarqueeBarTest, ALeftClickOnAHeadlineOpensItsNewsWindowAndIsPassedOn) {
    // A fixed work area of 1000 by 760 makes the position computable: a window of 900 by 640
    // centred in it has its corner at (1000 - 900) / 2 = 50 and (760 - 640) / 2 = 60.
    SetScreenForTests(Size{1000, 800}, Rect{0, 0, 1000, 760});
    bar.SetHeadlines({Line("10:00 A &amp; B"), Line("10:05 second")});
    const Rect headline = bar.ItemRect(3);
    // windows is the number of news windows open after the click, forwarded the number of clicks
    // the owner received. The two are independent: a click beside the headlines opens nothing but
    // is still passed on, while a guest's click does neither.
    struct Case {
        const char* what;
        int guest;
        Point point;
        size_t windows;
        int forwarded;
    } cases[] = {
        {"on the first headline", 0, {headline.left + 3, headline.top + 3}, 1, 1},
        {"on a ticker pane", 0, {bar.ItemRect(0).left + 3, headline.top + 3}, 0, 1},
        {"after the last headline", 0, {headline.left + 3 + Width("10:00 A & B    10:05 second  "), headline.top + 3},
         0, 1},
        {"by a guest", 1, {headline.left + 3, headline.top + 3}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_bGuestLogin = c.guest;
        owner.leftClicks = 0;
        // Windows of the case before would be counted again, so they are destroyed and their
        // events handled before the next click.
        for (CNewsWebShow* window : NewsWindows()) window->Destroy();
        ProcessPendingEvents();
        bar.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(c.point.x, c.point.y));
        EXPECT_EQ(NewsWindows().size(), c.windows);
        EXPECT_EQ(owner.leftClicks, c.forwarded);
    }
    g_bGuestLogin = 0;
    bar.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(headline.left + 3, headline.top + 3));
    ASSERT_EQ(NewsWindows().size(), 1u);
    CNewsWebShow& window = *NewsWindows().front();
    // The window's title is the headline without its time and with the entity decoded.
    EXPECT_EQ(window.TitleText(), "A & B");
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.ClientRect().Extent(), (Size{900, 640}));
    EXPECT_EQ(window.WindowRect().TopLeft(), (Point{50, 60})) << "centred on the work area";
    window.Destroy();
    ProcessPendingEvents();
    ResetScreenForTests();
}

TEST_F(MarqueeBarTest, ARightClickIsPassedOnUnlessPagesCycle) {
    bool cycling = false;
    // The bar asks this function when a click comes in, so changing the variable between cases is
    // enough.
    bar.SetPageCyclingSource([&] { return cycling; });
    const Rect ticker = bar.ItemRect(0);
    const Rect headline = bar.ItemRect(3);
    struct Case {
        bool cycling;
        Point point;
        int forwarded;
    } cases[] = {
        {false, {ticker.left + 3, ticker.top + 3}, 1},
        {false, {headline.left + 3, headline.top + 3}, 1},
        {true, {ticker.left + 3, ticker.top + 3}, 0},
        {true, {headline.left + 3, headline.top + 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycling " << c.cycling << " at " << c.point.x);
        cycling = c.cycling;
        owner.rightClicks = 0;
        bar.SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(c.point.x, c.point.y));
        EXPECT_EQ(owner.rightClicks, c.forwarded);
    }
}

TEST_F(MarqueeBarTest, ConnectionImageCyclesFiveFramesWhileLinked) {
    bar.SetConnectionState(1);
    EXPECT_EQ(bar.ConnectionFrame(), 1);
    EXPECT_TRUE(bar.IsConnectionTimerRunning());
    // State 1 starts at frame 1, four timer messages lead to frame 5, and the fifth message wraps
    // back to 1.
    for (int tick = 2; tick <= 5; ++tick) {
        bar.SendMessage(WM_TIMER, XStatusBar::kConnectionTimer);
        EXPECT_EQ(bar.ConnectionFrame(), tick);
    }
    bar.SendMessage(WM_TIMER, XStatusBar::kConnectionTimer);
    EXPECT_EQ(bar.ConnectionFrame(), 1);
    bar.SetConnectionState(0);
    EXPECT_FALSE(bar.IsConnectionTimerRunning());
    // A timer message may still arrive after the state has changed; it must not move the frame.
    bar.SendMessage(WM_TIMER, XStatusBar::kConnectionTimer);
    EXPECT_EQ(bar.ConnectionFrame(), 1) << "the animation stops outside state 1";
}

TEST_F(MarqueeBarTest, APaneWithoutTextsOfItsOwnShowsItsBaseText) {
    // This sets the base text, which is separate from the enabled and disabled texts of
    // SetPaneTexts. Those stay empty here, so the pane has to fall back on the base text.
    bar.SetPaneText(6, "12:00:00");
    bar.SetPaneMode(6, PANE_TEXT);
    bar.SetPaneWidth(6, 80);
    bar.SetPaneBackColors(6, Rgb(0, 0, 0), Rgb(0, 0, 0));
    bar.SetPaneTextColors(6, Rgb(255, 255, 255), Rgb(255, 255, 255));
    bar.UpdateWindow();
    // Shrinking by two pixels leaves out the pane's frame, whose light edge could be mistaken for
    // text. One pure white pixel on black is then proof enough, whatever the font.
    const Rect pane = bar.ItemRect(6).Inflate(-2, -2);
    bool lit = false;
    for (int x = pane.left; x < pane.right && !lit; ++x)
        for (int y = pane.top; y < pane.bottom && !lit; ++y) lit = bar.BackBuffer().GetPixel(x, y) == Rgb(255, 255, 255);
    EXPECT_TRUE(lit);
}

TEST_F(MarqueeBarTest, APaneOutsideTheBarIsAnError) {
    // The seven panes are 0 to 6, so 7 is the first index outside.
    EXPECT_THROW(bar.PaneInfo(7), std::out_of_range);
}

TEST_F(MarqueeBarTest, PanesTakeTheirIndicatorStringsAndAMissingStringFailsTheBar) {
    EXPECT_EQ(bar.GetPaneText(3), "news marquee");
    EXPECT_EQ(bar.GetPaneId(3), 62108u);
    // SetUp gives pane 4 no width, so it still has the one taken from its string.
    EXPECT_EQ(bar.GetPaneWidth(4), bar.GetTextWidth("连接服务器"));
    int boxes = 0;
    // The failure reports itself in a box, which is answered here so that it does not hold up the
    // test. The answer ends with this scope.
    ScopedModalAnswer answer([&](Window&) {
        ++boxes;
        return IDOK;
    });
    // 105 is in the string file and 99999 is not, so one bad indicator is enough to fail the whole
    // bar.
    const uint32_t unknown[] = {105, 99999};
    XStatusBar other;
    EXPECT_FALSE(other.CreateStatusBar(&owner, unknown, 2, 0));
    EXPECT_EQ(boxes, 1);
}

TEST_F(MarqueeBarTest, APaneHasAProgressControlOnlyInProgressMode) {
    bar.SetPaneWidth(1, 80);
    // The state is saved while the pane is still a text pane, so restoring it below must also
    // remove the progress control.
    bar.SavePaneState(1);
    bar.SetPaneMode(1, PANE_PROGRESS | PANE_SMOOTH);
    ProgressBar* control = bar.PaneProgressCtrl(1);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Parent(), &bar);
    EXPECT_EQ(control->ControlId(), XStatusBar::kProgressControlId);
    EXPECT_TRUE(control->Style() & PBS_SMOOTH);
    // The control is put in place during painting, so its rectangle can be checked only after
    // this.
    Painted();
    const Rect expected = bar.ItemRect(1).Inflate(1, 1);
    EXPECT_EQ(bar.ScreenToClient(control->WindowRect().TopLeft()), expected.TopLeft());
    EXPECT_EQ(control->WindowRect().Extent(), expected.Extent());
    bar.SetPaneMode(1, PANE_PROGRESS);
    EXPECT_EQ(bar.PaneProgressCtrl(1), control) << "an existing control is kept";

    // Copying a pane's data leaves the control behind: the copy has the mode but a null pointer,
    // so two records do not share one control.
    const XPaneInfo copy = bar.PaneInfo(1);
    EXPECT_EQ(copy.progress, nullptr);
    EXPECT_EQ(copy.mode, PANE_PROGRESS);
    bar.RestorePaneState(1);
    EXPECT_EQ(bar.PaneProgressCtrl(1), nullptr) << "the restored text pane has no control";
    EXPECT_EQ(bar.PaneInfo(1).mode, PANE_TEXT);

    bar.SetPaneMode(2, PANE_PROGRESS);
    ASSERT_NE(bar.PaneProgressCtrl(2), nullptr);
    // The other direction: saved as a progress pane, then turned to text, which drops the control.
    // Restoring must provide one again, though not necessarily the same object.
    bar.SavePaneState(2);
    bar.SetPaneMode(2, PANE_TEXT);
    EXPECT_EQ(bar.PaneProgressCtrl(2), nullptr);
    bar.RestorePaneState(2);
    EXPECT_EQ(bar.PaneInfo(2).mode, PANE_PROGRESS);
    EXPECT_NE(bar.PaneProgressCtrl(2), nullptr) << "a restored progress pane has its control again";
}

TEST_F(MarqueeBarTest, BitmapPanesPlaceTheirBitmapByMode) {
    constexpr ColorRef kRed = Rgb(255, 0, 0);
    // At 5 by 4 pixels the bitmap is smaller than the pane, so the three sampled points tell where
    // it was placed.
    WriteNumberedBitmap(900, 5, 4, kRed);
    // The flags say whether the top left corner, the bottom right corner and the middle of the
    // pane are red. Stretching and tiling cover all three. A number may carry a leading #, while
    // "9x" or an id without a file draws nothing.
    struct Case {
        const char* name;
        uint32_t mode;
        const char* enabledText;
        uint32_t style;
        bool topLeft, bottomRight, middle;
    } cases[] = {
        {"aligned top left", PANE_BITMAP, "900", 0, true, false, false},
        {"aligned bottom right", PANE_BITMAP | DT_RIGHT | DT_BOTTOM, "#900", 0, false, true, false},
        {"centred", PANE_BITMAP | DT_CENTER | DT_VCENTER, "900", 0, false, false, true},
        {"stretched", PANE_BITMAP | PANE_STRETCH, "900", 0, true, true, true},
        {"tiled", PANE_BITMAP | PANE_REPEAT, "900", 0, true, true, true},
        {"disabled, no disabled bitmap", PANE_BITMAP | PANE_STRETCH, "900", SBPS_DISABLED, false, false, false},
        {"missing bitmap", PANE_BITMAP | PANE_STRETCH, "901", 0, false, false, false},
        {"not a number", PANE_BITMAP | PANE_STRETCH, "9x", 0, false, false, false},
    };
    bar.SetPaneWidth(1, 60);
    bar.SetPaneBackColors(1, Rgb(0, 0, 0), Rgb(0, 0, 0));
    for (const Case& c : cases) {
        // Mode, texts and style are all set for each case, so nothing is left over from the one
        // before.
        bar.SetPaneMode(1, c.mode);
        bar.SetPaneTexts(1, c.enabledText, "");
        bar.SetPaneStyle(1, c.style);
        const Bitmap& image = Painted();
        // One pixel on each side belongs to the frame; the bitmap must stay within the rest.
        const Rect inner = bar.ItemRect(1).Inflate(-1, -1);
        const Point middle{(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2};
        EXPECT_EQ(image.GetPixel(inner.left, inner.top) == kRed, c.topLeft) << c.name;
        EXPECT_EQ(image.GetPixel(inner.right - 1, inner.bottom - 1) == kRed, c.bottomRight) << c.name;
        EXPECT_EQ(image.GetPixel(middle.x, middle.y) == kRed, c.middle) << c.name;
        // This point is the top right corner of the frame, which even a stretched or tiled bitmap
        // must not reach.
        EXPECT_NE(image.GetPixel(inner.right, inner.top - 1), kRed) << c.name << ": drawn outside the pane";
    }
}

TEST_F(MarqueeBarTest, AScrollingBitmapStepsUpToItsWidthAndATextPaneDoesNotMove) {
    WriteNumberedBitmap(900, 5, 4, Rgb(255, 0, 0));
    bar.SetPaneMode(1, PANE_BITMAP | PANE_REPEAT | PANE_HSCROLL);
    bar.SetPaneTexts(1, "900", "");
    EXPECT_TRUE(bar.IsScrollTimerRunning());
    // The period is the bitmap's own width of 5, without the gap that repeated text has. The sixth
    // tick therefore gives 1.
    for (int tick = 1; tick <= 5; ++tick) {
        bar.ScrollTick();
        ASSERT_EQ(bar.PaneInfo(1).horizontalOffset, tick);
    }
    bar.ScrollTick();
    EXPECT_EQ(bar.PaneInfo(1).horizontalOffset, 1);
    EXPECT_EQ(bar.PaneInfo(0).horizontalOffset, 0);
}

TEST_F(MarqueeBarTest, PaneFramesFollowTheirStyles) {
    bar.SetPaneStyle(0, SBPS_POPOUT);
    bar.SetPaneStyle(1, SBPS_NORMAL);
    bar.SetPaneStyle(2, SBPS_NOBORDERS);
    const Bitmap& image = Painted();
    // Takes the colours in the order top, left, bottom, right, at the middle of the edges and so
    // clear of the corners, where two colours meet.
    const auto edges = [&](int pane) {
        const Rect r = bar.ItemRect(pane);
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        return std::array<ColorRef, 4>{image.GetPixel(midX, r.top), image.GetPixel(r.left, midY),
                                       image.GetPixel(midX, r.bottom - 1), image.GetPixel(r.right - 1, midY)};
    };
    const auto raised = edges(0), sunken = edges(1), none = edges(2);
    // Row 0 lies above the panes, so it shows the bar's bare face.
    const ColorRef face = image.GetPixel(bar.ItemRect(0).left, 0);
    EXPECT_EQ(raised[0], raised[1]) << "top and left share the light";
    EXPECT_EQ(raised[2], raised[3]) << "bottom and right share the shadow";
    EXPECT_NE(raised[0], raised[2]);
    EXPECT_EQ(sunken[0], raised[2]) << "a sunken frame swaps the colours";
    EXPECT_EQ(sunken[2], raised[0]);
    EXPECT_NE(none[0], raised[0]);
    EXPECT_NE(none[0], raised[2]);
    EXPECT_NE(face, raised[0]);
}

TEST_F(MarqueeBarTest, TheSizeGripIsLeftOutWhileTheOwnerIsMaximised) {
    // Reads two pixels of one column near the right end: the lower one is where the grip is drawn,
    // the upper one is plain face. They differ only if the grip is there. The client area is asked
    // for on each call because maximising changes it.
    const auto gripPixel = [&] {
        const Rect client = bar.ClientRect();
        const Bitmap& image = Painted();
        return std::pair{image.GetPixel(client.right - 2, client.bottom - 1),
                         image.GetPixel(client.right - 2, 0)};
    };
    owner.Show(ShowCommand::Show);
    const auto [normalGrip, normalFace] = gripPixel();
    EXPECT_NE(normalGrip, normalFace);
    owner.Show(ShowCommand::ShowMaximized);
    // The window may report its new state only after events have been handled, and painting before
    // that could still show the grip.
    ASSERT_TRUE(ProcessEventsUntil([&] { return owner.IsMaximized(); }));
    const auto [maximisedGrip, maximisedFace] = gripPixel();
    EXPECT_EQ(maximisedGrip, maximisedFace);
}

TEST_F(MarqueeBarTest, HitTestFindsThePaneUnderAPoint) {
    for (int pane = 0; pane < bar.PaneCount(); ++pane) {
        const Rect r = bar.ItemRect(pane);
        // A pane without width contains no point that could be hit.
        if (r.Width() == 0) continue;
        EXPECT_EQ(bar.HitTestPane(Point{r.left, r.top}), pane);
        // Right and bottom are exclusive, so the last pixel of a pane is one less than each.
        EXPECT_EQ(bar.HitTestPane(Point{r.right - 1, r.bottom - 1}), pane);
    }
    EXPECT_EQ(bar.HitTestPane(Point{bar.ItemRect(6).right + 5, 5}), -1);
    EXPECT_EQ(bar.HitTestPane(Point{bar.ItemRect(0).left, 0}), -1) << "above the panes";
}

namespace {

// The frame's own bottom bar, refreshed as the clock tick asks for it.
class MarqueePaneUpdates : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
    }
    // SendMessage returns after the handler has run, so the panes are up to date when Tick
    // returns.
    void Tick() { frame->SendMessage(WM_IDLEUPDATECMDUI); }
};

}  // namespace

TEST_F(MarqueePaneUpdates, TheUpdateEnablesTheHeadlineNetworkDateAndTimePanes) {
    CMarqueeStatus& bar = frame->MarqueeBar();
    // The panes are disabled first, since otherwise they might be enabled already and the test
    // would show nothing. Pane 0 is the control: it has to stay disabled.
    for (int pane = 3; pane <= 6; ++pane) bar.EnablePane(pane, false);
    bar.EnablePane(0, false);
    Tick();
    for (int pane = 3; pane <= 6; ++pane) EXPECT_FALSE(bar.GetPaneStyle(pane) & SBPS_DISABLED) << pane;
    EXPECT_TRUE(bar.GetPaneStyle(0) & SBPS_DISABLED) << "a ticker pane is not the update's";
}

TEST_F(MarqueePaneUpdates, TheTimePaneSwitchedOffShowsTheProductName) {
    CMarqueeStatus& bar = frame->MarqueeBar();
    // The clock is stopped, so the text computed in the check matches the one the tick put in the
    // pane even if a second passes in between.
    platform::SetClockForTests(platform::NowSeconds());
    Tick();
    EXPECT_EQ(bar.GetPaneText(6), TimePaneText());
    bar.m_nTimePaneMode = 0;
    Tick();
    EXPECT_EQ(bar.GetPaneText(6), "衡川");
    // The pane is fitted to the name with two pixels to spare.
    EXPECT_EQ(bar.GetPaneWidth(6), bar.GetTextWidth("衡川") + 2);
    platform::ResetClockForTests();
}

TEST_F(MarqueePaneUpdates, TheBarFollowsTheFramesPageCycling) {
    // No tick is sent in this test: the bar has to report the page book's setting as soon as it
    // changes, in both directions.
    frame->PageBook().SetAutoCycle(1);
    EXPECT_TRUE(frame->MarqueeBar().IsPageCycling());
    frame->PageBook().SetAutoCycle(0);
    EXPECT_FALSE(frame->MarqueeBar().IsPageCycling());
}
