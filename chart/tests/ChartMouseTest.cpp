// The chart's mouse and keys on a bound view: the crosshair is an overlay of
// the paint (inverted, so drawn twice it is gone), it stands at the centre
// of the bar under the pointer, presses select panes and drag their
// borders, the keys zoom and move the keyboard cursor, and nothing moves
// while the pages cycle.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartFormats.h"
#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Drives a bound chart view with mouse, wheel, key, scroll and command messages and checks the
// state and the pixels that result. Open writes a day series, sets up three panes and composes the
// chart; Move, Press and Key then send messages straight to the view, while the wheel test also
// runs the event queue. Tests read the cursor bar, the pane rectangles and the visible range, or
// compare copies of the buffers. Where a test writes the visible range itself, it calls DrawBuffer
// before it goes on.
class ChartMouse : public ChartViewFixture {
protected:
    void Open(int bars = 200) {
        WriteBars(SERIES_DAY, RisingDays(bars));
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
        view->DrawBuffer();
    }
    const PANE& Pane(int i) const { return chart->m_aPane[static_cast<size_t>(i)]; }
    // The offsets count from the plot's top left corner and are not clamped, so they have to fit
    // the pane's size.
    Point InPane(int i, int dx = 40, int dy = 30) const {
        return Point{Pane(i).m_rcPlot.left + dx, Pane(i).m_rcPlot.top + dy};
    }
    void Move(Point p) { view->SendMessage(WM_MOUSEMOVE, 0, MakeLParam(p.x, p.y)); }
    void Press(uint32_t number, Point p) { view->SendMessage(number, 0, MakeLParam(p.x, p.y)); }
    void Key(uint32_t key) { view->SendMessage(WM_KEYDOWN, key, 0); }
    // UpdateWindow paints at once instead of at the next event, and the returned copy keeps the
    // picture while later paints overwrite the buffer.
    Bitmap Painted() {
        view->Invalidate(false);
        view->UpdateWindow();
        return view->BackBuffer();
    }
    // Compares only the area the two pictures share; a difference in size alone counts as 0.
    static int Differing(const Bitmap& a, const Bitmap& b) {
        int count = 0;
        for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
            for (int x = 0; x < std::min(a.Width(), b.Width()); ++x) count += a.GetPixel(x, y) != b.GetPixel(x, y);
        return count;
    }
};

}  // namespace

TEST_F(ChartMouse, TheCrosshairDrawnTwiceLeavesThePictureAsItWas) {
    Open();
    chart->m_byView11 = 1;
    Move(InPane(0));
    const Bitmap before = view->CompositionBuffer();
    Bitmap canvas = before;
    DeviceContext dc(canvas);
    const Point at = InPane(0, 50, 50);
    view->DrawCrosshair(dc, at);
    EXPECT_GT(Differing(canvas, before), 100) << "the cross shows";
    // Twenty pixels below the crossing only the vertical line passes; the next check moves aside
    // the same way for the horizontal one.
    EXPECT_NE(canvas.GetPixel(at.x, at.y + 20), before.GetPixel(at.x, at.y + 20)) << "the vertical line";
    EXPECT_NE(canvas.GetPixel(at.x + 20, at.y), before.GetPixel(at.x + 20, at.y)) << "the horizontal line";
    view->DrawCrosshair(dc, at);
    EXPECT_EQ(Differing(canvas, before), 0) << "drawn again it is gone";

    chart->m_byView11 = 0;
    Bitmap untouched = before;
    DeviceContext off(untouched);
    view->DrawCrosshair(off, at);
    EXPECT_EQ(Differing(untouched, before), 0) << "with the crosshair off nothing is drawn";
}

TEST_F(ChartMouse, TheCrossStandsOnTheBarUnderThePointerAndGoesWhenThePointerLeavesTheBars) {
    Open();
    chart->m_byView11 = 1;
    const Point pointer = InPane(0, 47, 60);
    Move(pointer);
    // The expected index is taken from the chart's own spacing and visible range and counts from
    // the start of the series, not from the first bar shown.
    const int expected = BarIndexAt(Rect{Pane(0).m_rcPlot.left, Pane(0).m_rcPlot.top, Pane(0).m_rcPlot.right,
                                         Pane(0).m_rcPlot.bottom},
                                    pointer, chart->m_fView8, chart->m_nView5, chart->m_nView4, chart->m_nView6);
    ASSERT_GE(expected, 0);
    EXPECT_EQ(view->m_nCursorBar, expected);
    EXPECT_EQ(view->CursorPoint().x, CrossX(expected, chart->m_nView4, chart->m_fView8, chart->m_nView5,
                                            Pane(0).m_rcPlot.left))
        << "the bar's centre, not the pointer";
    EXPECT_EQ(view->CursorPoint().y, pointer.y);
    const Bitmap shown = Painted();
    const Bitmap& composed = view->CompositionBuffer();
    const Point cross = view->CursorPoint();
    // The cross is in view coordinates while the composition begins at the chart rectangle: if
    // that starts at x 60, view x 160 is buffer x 100.
    const Point inBuffer{cross.x - view->ChartRect().left, cross.y + 15 - view->ChartRect().top};
    EXPECT_NE(shown.GetPixel(cross.x, cross.y + 15), composed.GetPixel(inBuffer.x, inBuffer.y))
        << "the paint shows the cross over the composition";
    EXPECT_FALSE(view->CursorTimeText().empty()) << "a time label for the bar";

    Move(Point{2, 2});
    EXPECT_EQ(view->m_nCursorBar, -1);
    EXPECT_EQ(view->LastCursorBar(), -1);
    // Two paints in a row must match: an inverted cross left in a buffer would show in one and
    // vanish in the next.
    EXPECT_EQ(Differing(Painted(), Painted()), 0);
}

TEST_F(ChartMouse, TheLabelsShowTheBarsTimeAndTheValueAtThePointer) {
    Open();
    chart->m_byView11 = 1;
    Move(InPane(0, 40, 100));
    ASSERT_GE(view->m_nCursorBar, 0);
    const stock& bar = (*view->Bars())[static_cast<size_t>(view->m_nCursorBar)];
    EXPECT_EQ(view->CursorTimeText(), std::to_string(bar.year) + "." + std::to_string(bar.month) + "." +
                                          std::to_string(bar.day))
        << "a day bar";
    const std::string value = view->CursorValueText(InPane(0, 40, 100));
    ASSERT_FALSE(value.empty());
    const double shown = std::stod(value);
    // Stored prices are whole hundredths, so 1000 to 3000 reads 10.00 to 30.00; an unscaled value
    // would land far outside these bounds.
    EXPECT_GT(shown, 9.0) << value;
    EXPECT_LT(shown, 31.0) << "the pane's prices in two decimals: " << value;
}

TEST_F(ChartMouse, APressSelectsThePaneAndOnABorderDragsItWithinTwentyPixels) {
    Open();
    Press(WM_LBUTTONDOWN, InPane(1));
    EXPECT_EQ(chart->m_nCurPane, 1);
    EXPECT_EQ(chart->m_nCurIndex, INDICATOR_VOL);
    Press(WM_LBUTTONUP, InPane(1));

    const int border = Pane(2).m_rcAlloc.top;
    const int upperTop = Pane(1).m_rcAlloc.top;
    // One pixel below the border already lies in pane 2, yet it is near enough to grab the border
    // shared with pane 1.
    Press(WM_LBUTTONDOWN, Point{200, border + 1});
    EXPECT_TRUE(view->DraggingBorder());
    EXPECT_EQ(chart->m_nCurPane, 2) << "the pane holding the point is selected too";
    // The pointer asks for a pane 1 of 3 pixels; the border stops at 20 instead, and the lower
    // edge of pane 1 moves with the top of pane 2.
    Move(Point{200, upperTop + 3});
    Press(WM_LBUTTONUP, Point{200, upperTop + 3});
    EXPECT_FALSE(view->DraggingBorder());
    EXPECT_EQ(Pane(2).m_rcAlloc.top, upperTop + 20) << "clamped 20 pixels below the upper pane's top";
    EXPECT_EQ(Pane(1).m_rcAlloc.bottom, upperTop + 20);
}

TEST_F(ChartMouse, TheRightPressSelectsThePaneBeforeTheMenuAndTheReleaseOffersIt) {
    Open();
    // Stays -1 as long as the handler has not been called.
    Point offered{-1, -1};
    view->SetRightClickHandler([&](Point p) { offered = p; });
    Press(WM_RBUTTONUP, InPane(2));
    EXPECT_EQ(offered.x, -1) << "a release without its press offers nothing";
    Press(WM_RBUTTONDOWN, InPane(2));
    EXPECT_EQ(chart->m_nCurPane, 2);
    Press(WM_RBUTTONUP, InPane(2));
    EXPECT_EQ(offered.x, InPane(2).x);
}

TEST_F(ChartMouse, UpAndDownZoomByFortyBarsAndTheWheelTurnsIntoThem) {
    Open(1000);
    chart->m_nView7 = 100;
    chart->m_nView4 = 500;
    view->DrawBuffer();
    ASSERT_EQ(chart->m_nView6, 100);
    Key(VK_UP);
    EXPECT_EQ(chart->m_nView7, 60);
    EXPECT_EQ(chart->m_nView6, 60) << "the composition shows 60 bars";
    // Zooming holds the right edge: 500 + 100 and 540 + 60 both end at bar 600, and zooming out
    // returns the same way.
    EXPECT_EQ(chart->m_nView4, 540);
    Key(VK_DOWN);
    EXPECT_EQ(chart->m_nView7, 100);
    EXPECT_EQ(chart->m_nView4, 500);

    view->SendMessage(WM_MOUSEWHEEL, MakeWParam(0, static_cast<uint16_t>(120)), 0);
    // The wheel's effect is read after the queue has run, unlike that of a key sent directly.
    ProcessPendingEvents();
    EXPECT_EQ(chart->m_nView7, 60) << "a notch up zooms in";
    view->SendMessage(WM_MOUSEWHEEL, MakeWParam(0, static_cast<uint16_t>(30)), 0);
    ProcessPendingEvents();
    EXPECT_EQ(chart->m_nView7, 60) << "a fine wheel step does nothing";

    Key(VK_HOME);
    EXPECT_EQ(chart->m_nView4, 0);
    Key(VK_END);
    EXPECT_EQ(chart->m_nView4 + chart->m_nView6, 1000);
}

TEST_F(ChartMouse, TheKeyboardCursorMovesOnlyWithTheCrosshairAndSnapsToTheClose) {
    Open();
    Key(VK_LEFT);
    EXPECT_EQ(view->m_nCursorBar, -1) << "crosshair off: the key is swallowed";
    Key(VK_F3);
    ASSERT_TRUE(view->CrosshairOn());
    // The first press only places the cursor, at the last bar shown; the second one moves it.
    Key(VK_LEFT);
    const int last = chart->m_nView4 + chart->m_nView6 - 1;
    EXPECT_EQ(view->m_nCursorBar, last) << "without a cursor the keys start at the last bar shown";
    Key(VK_LEFT);
    EXPECT_EQ(view->m_nCursorBar, last - 1);
    EXPECT_EQ(view->CursorValue(), (*view->Bars())[static_cast<size_t>(last - 1)].close) << "the bar's close";
    Key(VK_RIGHT);
    EXPECT_EQ(view->m_nCursorBar, last);
    Key(VK_F3);
    EXPECT_FALSE(view->CrosshairOn());
}

TEST_F(ChartMouse, F12SwitchesTheKeysOffAndOnAndCyclingPagesSwallowsThem) {
    Open(1000);
    chart->m_nView7 = 100;
    view->DrawBuffer();
    Key(VK_F12);
    Key(VK_UP);
    EXPECT_EQ(chart->m_nView7, 100) << "keys off";
    Key(VK_F12);
    Key(VK_UP);
    EXPECT_EQ(chart->m_nView7, 60) << "F12 again switches them on";

    // The stub stays in place to the end of the test, so checks that need working keys belong
    // above it.
    TheChartServices().isAutoCycling = [] { return true; };
    Key(VK_DOWN);
    EXPECT_EQ(chart->m_nView7, 60) << "no key while the pages cycle";
    Press(WM_LBUTTONDOWN, InPane(2));
    EXPECT_EQ(chart->m_nCurPane, 0) << "no click either";
}

TEST_F(ChartMouse, DeleteRemovesTheCurrentPaneButNeverThePricePanesAverages) {
    Open();
    chart->m_nCurPane = 0;
    Key(VK_DELETE);
    EXPECT_EQ(chart->m_aPane.size(), 3u) << "pane 0 with MA stays";
    // Read before the deletion, since pane 2 is gone afterwards.
    const int bottom = Pane(2).m_rcAlloc.bottom;
    chart->m_nCurPane = 2;
    Key(VK_DELETE);
    ASSERT_EQ(chart->m_aPane.size(), 2u);
    EXPECT_EQ(Pane(1).m_rcAlloc.bottom, bottom) << "the neighbour covers both";
    // Index 2 would point past the two panes left, so the selection moves up to the last one.
    EXPECT_EQ(chart->m_nCurPane, 1);
}

TEST_F(ChartMouse, ShortcutLettersAreTakenOnlyWithAFirstParameterOfZero) {
    Open();
    chart->m_nCurPane = 1;
    const int flag = Pane(1).m_nFlag;
    view->SendMessage(WM_SHORTCUT_KEY, 1, 'K');
    EXPECT_EQ(Pane(1).m_nFlag, flag);
    view->SendMessage(WM_SHORTCUT_KEY, 0, 'k');
    EXPECT_NE(Pane(1).m_nFlag, flag) << "the overlay switch flips";
}

TEST_F(ChartMouse, TheCursorPanelGivesTheBarAgainstThePreviousCloseAndTheFirstBarHasNone) {
    // With a first close of c the closes become c, c and c - 20, and the last open c + 10, which
    // gives one unchanged, one rising and one falling value.
    std::vector<stock> bars = RisingDays(3);
    bars[1].close = bars[0].close;  // unchanged
    bars[2].close = bars[1].close - 20;  // falling
    bars[2].open = bars[1].close + 10;
    WriteBars(SERIES_DAY, bars);
    Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
    CreateView();
    Bind();
    view->LoadCode("AU");
    CDrawGraphView::TextList texts;
    ASSERT_EQ(view->FormatCursorBar(texts, 0), 9);
    EXPECT_EQ(texts[0], "2023/1/1");
    EXPECT_EQ(texts[4][0], '0') << "the first bar has no bar before it";
    EXPECT_EQ(texts[5], "00.00");
    EXPECT_EQ(texts[6], "00.00%");
    ASSERT_EQ(view->FormatCursorBar(texts, 1), 9);
    EXPECT_EQ(texts[4][0], '0') << "an unchanged close";
    ASSERT_EQ(view->FormatCursorBar(texts, 2), 9);
    EXPECT_EQ(texts[1][0], '1') << "an open above the previous close";
    EXPECT_EQ(texts[4][0], '2') << "a close below it";
    // Texts 1, 4, 5 and 6 begin with a direction digit: 0 for unchanged or nothing to compare, 1
    // above the previous close, 2 below it. This one is direction 2 followed by -0.20, a change of
    // -20 hundredths.
    EXPECT_EQ(texts[5], "2-0.20");
    // Both prices are in the same unit, so the quotient needs no scaling: -20 on a close of 1000
    // gives -2.00%.
    EXPECT_EQ(texts[6], FormatText("2%.2f%%", -20.0 / bars[1].close * 100.0));
    EXPECT_EQ(texts[7], std::to_string(bars[2].volume));
    EXPECT_EQ(view->FormatCursorBar(texts, 3), 0) << "past the series";
    EXPECT_EQ(view->FormatCursorBar(texts, -1), 0);

    // The panel fills the top of the scale column only while the crosshair is on a bar.
    view->m_nCursorBar = 2;
    view->DrawBuffer();
    // The cursor is on a bar but the crosshair is off, so this counts what the scale column holds
    // in that colour without the panel.
    const int without = InRect(Rect{0, 0, view->ScaleWidth(), 300}, palette.m_crPanel);
    chart->m_byView11 = 1;
    view->DrawBuffer();
    EXPECT_GT(InRect(Rect{0, 0, view->ScaleWidth(), 300}, palette.m_crPanel), without + 1000);
}

TEST_F(ChartMouse, TheScrollBarFollowsTheVisibleBarsAndItsStepsScrollTheChart) {
    Open(1000);
    chart->m_nView7 = 100;
    chart->m_nView4 = 500;
    view->Show(ShowCommand::Show);
    view->DrawBuffer();
    const CMyScrollBar1& bar = view->ScrollBar();
    EXPECT_TRUE(bar.IsVisible());
    // Positions run from 0 to 999 for 1000 bars. With a page of 100 the last full page starts at
    // 999 - 100 + 1 = 900, so the thumb at 950 below is ignored rather than moved back to 900.
    EXPECT_EQ(bar.GetScrollInfo().maximum, 999);
    EXPECT_EQ(bar.GetScrollInfo().page, 100);
    EXPECT_EQ(bar.GetScrollInfo().position, 500);
    EXPECT_EQ(bar.WindowRect().Height(), bar.CellSize());

    view->SendMessage(WM_HSCROLL, MakeWParam(SB_PAGEUP, 0), 0);
    EXPECT_EQ(chart->m_nView4, 400);
    EXPECT_EQ(bar.GetScrollInfo().position, 400) << "the bar follows";
    view->SendMessage(WM_HSCROLL, MakeWParam(SB_THUMBTRACK, 250), 0);
    EXPECT_EQ(chart->m_nView4, 250);
    view->SendMessage(WM_HSCROLL, MakeWParam(SB_THUMBTRACK, 950), 0);
    EXPECT_EQ(chart->m_nView4, 250) << "no thumb past the last page";

    view->SendMessage(WM_COMMAND, ID_TOGGLE_SCROLL_BAR, 0);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(node.m_byScrollBar, 0);
    EXPECT_EQ(view->MarginBottom(), 0) << "the chart takes the bar's room";
    view->SendMessage(WM_COMMAND, ID_TOGGLE_SCROLL_BAR, 0);
    EXPECT_TRUE(bar.IsVisible());
}

TEST_F(ChartMouse, AChartWithoutBarsShowsAScrollBarOfAHundredAndTen) {
    Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
    CreateView();
    Bind();
    view->DrawBuffer();
    ASSERT_EQ(chart->m_nView6, 0);
    // 0 to 109 are 110 positions; with a page of 10 the last one the bar can take is 100.
    EXPECT_EQ(view->ScrollBar().GetScrollInfo().maximum, 109);
    EXPECT_EQ(view->ScrollBar().GetScrollInfo().page, 10);
    EXPECT_EQ(view->ScrollBar().GetScrollInfo().position, 0);
}
