// The free painters, each into a bitmap of its own over a pane's geometry:
// where the bars, columns, sticks and curves stand and which colour rules
// they follow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "ChartViewFixture.h"
#include "chart/BarGeometry.h"
#include "chart/PricePainters.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "platform/Paths.h"
#include "platform/ui/NumberedBitmap.h"

namespace {

// A pane set by hand over a chart's data, with no window: 9-pixel bars with
// a 1-pixel gap from bar 0, 200 pixels high at the bitmap's top left.
class Painters : public ChartDataFixture {
protected:
    // The base set-up comes first because Show writes into its chart. A test that doesn't call
    // Show itself gets bars 0 to 29 and a range of 0..100, which is 0.5 a pixel.
    void SetUp() override {
        ChartDataFixture::SetUp();
        Show(0, 30, 100, 0);
    }
    // Sets the first visible bar, the count of visible bars, the bar width and the gap, but leaves
    // the bars themselves alone. A value stands at y = (maximum - value) / valuePerPixel: in
    // 0..100 the value 50 is at row 100. The scale assumes 200 rows, so a test that gives the pane
    // another height must set valuePerPixel again.
    void Show(int first, int shown, double maximum, double minimum) {
        chart->m_nView4 = first;
        chart->m_nView6 = shown;
        chart->m_fView8 = 9.0f;
        chart->m_nView5 = 1;
        pane.rect = Rect{0, 0, 400, 200};
        pane.maximum = maximum;
        pane.minimum = minimum;
        pane.valuePerPixel = static_cast<float>(maximum - minimum) / 200;
    }
    // The pane with the chart's visible bars as they stand now.
    PaneGeometry Pane() const {
        // The pitch and the bar count are filled into a copy on each call, so a test may change
        // the chart's width, gap or count after Show and the next paint follows.
        PaneGeometry shown = pane;
        shown.pitch = BarPitch{chart->m_nView4, chart->m_fView8, chart->m_nView5, pane.rect.left};
        shown.barsOnScreen = chart->m_nView6;
        return shown;
    }
    PaneInk Ink() const { return PaneInk{palette, printBlack}; }
    // An indicator's pane as the chart paints it: the bars first where its kind wants them.
    void Paint(DeviceContext& dc, int id, const void* block) {
        // The block travels as an untyped pointer, so the compiler can't catch a block that
        // doesn't belong to the id: INDICATOR_RSI needs the RSI block, INDICATOR_TIK the vector of
        // ticks.
        PaintIndicatorPane(dc, Pane(), *TraitsOf(id), block, &chart->m_aDayBars, Ink(), g_nBarStyle);
    }
    // The mode is given by the test, 0 for candles and 1 for open-high-low-close bars, where Paint
    // passes the global bar style instead.
    void Bars(DeviceContext& dc, int barMode) { DrawPriceBars(dc, Pane(), chart->m_aDayBars, palette, barMode); }
    // Hands over the palette and no ink, so printBlack can't reach this painter.
    void Averages(DeviceContext& dc, const AverageSignals& signals = {}) {
        DrawPriceAverages(dc, Pane(), chart->m_aDayBars, chart->m_IndexMA, palette, signals);
    }
    // Replaces the chart's bars and sets the visible count to their number, overriding the count
    // given to Show. Call it after Show, and set volumes after it, as each bar starts with volume
    // 0.
    void Candles(std::initializer_list<std::array<int32_t, 4>> openHighLowClose) {
        chart->m_aDayBars.clear();
        for (const auto& [open, high, low, close] : openHighLowClose) {
            stock bar{};
            bar.open = open;
            bar.high = high;
            bar.low = low;
            bar.close = close;
            bar.volume = 0;
            chart->m_aDayBars.push_back(bar);
        }
        chart->m_nView6 = static_cast<int32_t>(chart->m_aDayBars.size());
    }
    // Holds for 9-pixel bars with a 1-pixel gap, counted from bar 0 at the left edge, so
    // neighbouring centres are 10 pixels apart. A test that scrolls or narrows the bars builds a
    // BarPitch of its own.
    static int Centre(int bar) { return BarPitch{0, 9.0f, 1, 0}.Centre(bar); }

    PaneGeometry pane;
    bool printBlack = false;
    Canvas canvas{400, 300, Rgb(0, 0, 0)};
};

// A check tells which palette slot a painter used by the pixel's colour alone, so the slots
// compared in a test need colours that differ.
constexpr ColorRef kRise = SlotColor(7);
constexpr ColorRef kFall = SlotColor(99);
constexpr ColorRef kFlat = SlotColor(9);
constexpr ColorRef kBlack = Rgb(0, 0, 0);

}  // namespace

TEST_F(Painters, CandlesFollowTheirDirection) {
    // Range 90..140 over 200 pixels: 0.25 a pixel.
    Show(0, 3, 140, 90);
    // One rising, one falling and one unchanged bar, judged by the bar's own open and close. With
    // y = (140 - price) / 0.25, a price of 120 stands at row 80, 100 at row 160 and 110 at row
    // 120.
    Candles({{100, 125, 95, 120}, {120, 122, 98, 100}, {110, 115, 105, 110}});
    Bars(*canvas.dc, 0);
    // The rising body spans y 80..160 between x 0 and 9 and is hollow.
    EXPECT_EQ(canvas.At(0, 100), kRise);
    EXPECT_EQ(canvas.At(8, 100), kRise);
    EXPECT_EQ(canvas.At(2, 100), kBlack) << "a rising candle is hollow";
    EXPECT_EQ(canvas.At(4, 70), kRise) << "its upper shadow reaches the high at y 60";
    EXPECT_EQ(canvas.At(4, 170), kRise) << "its lower shadow reaches the low at y 180";
    EXPECT_EQ(canvas.At(4, 55), kBlack);
    EXPECT_EQ(canvas.At(12, 100), kFall) << "a falling candle is filled";
    EXPECT_EQ(canvas.At(22, 120), kFlat) << "an unchanged bar is a line at its price";
    // Column 22 lies beside the bar's centre at x 24, where the shadow runs from row 100 (high
    // 115) to row 140 (low 105). Probed at the centre, the row under the line would show the
    // shadow.
    EXPECT_EQ(canvas.At(22, 121), kBlack);
}

TEST_F(Painters, WithSkinSevenARisingCandleIsFilled) {
    g_nSkinType = 7;
    Show(0, 1, 140, 90);
    Candles({{100, 125, 95, 120}});
    Bars(*canvas.dc, 0);
    // The same pixel of the same candle is black in the test above, where the body is hollow.
    EXPECT_EQ(canvas.At(2, 100), kRise);
}

TEST_F(Painters, OpenHighLowCloseBarsTickTheOpenLeftAndTheCloseRight) {
    Show(0, 1, 140, 90);
    Candles({{100, 125, 95, 120}});
    Bars(*canvas.dc, 1);
    EXPECT_EQ(canvas.At(4, 100), kRise) << "the bar runs from high to low";
    EXPECT_EQ(canvas.At(1, 160), kRise) << "the open at y 160, to the left";
    // Each tick's row is probed on the other side too; a tick drawn right across the bar would
    // pass the check before this one.
    EXPECT_EQ(canvas.At(7, 160), kBlack);
    EXPECT_EQ(canvas.At(7, 80), kRise) << "the close at y 80, to the right";
    EXPECT_EQ(canvas.At(1, 80), kBlack);
}

TEST_F(Painters, TheExtremeMarkersGoToTheFirstHighestAndLowestBars) {
    // 300 pixels for 75..150: 0.25 a pixel, room for the markers above and below.
    Show(0, 3, 150, 75);
    pane.rect = Rect{0, 0, 400, 300};
    // 75 over 300 rows. Show has worked out 75 / 200 for its own height, which no longer fits the
    // rectangle.
    pane.valuePerPixel = 0.25f;
    // Bars 0 and 1 share the high of 125, and bars 0 and 2 share the low of 95, so both markers
    // have a tie to settle.
    Candles({{100, 125, 95, 120}, {110, 125, 100, 105}, {110, 115, 95, 110}});
    Bars(*canvas.dc, 0);
    const ColorRef marker = SlotColor(4);
    // Bar 0's high stands at y 100 and its low at y 220.
    EXPECT_EQ(canvas.At(5, 99), marker) << "the high marker goes up and to the right";
    EXPECT_NE(canvas.At(Centre(1) + 1, 99), marker) << "the tie goes to the earlier bar";
    EXPECT_EQ(canvas.At(5, 221), marker) << "the low marker goes down and to the right";
}

TEST_F(Painters, OneBarOnScreenHasNoExtremeMarkers) {
    // At 0.2 a pixel the high of 125 is at row 25 and the low of 95 at row 175. That leaves 25
    // rows free on either side, so the markers are missing because of the bar count and not for
    // want of room.
    Show(0, 1, 130, 90);
    Candles({{100, 125, 95, 120}});
    Bars(*canvas.dc, 0);
    EXPECT_EQ(canvas.CountOf(SlotColor(4)), 0);
}

TEST_F(Painters, AHighMarkerNearTheRightEdgePointsLeft) {
    Show(0, 3, 150, 75);
    pane.rect = Rect{0, 0, 30, 300};
    pane.valuePerPixel = 0.25f;
    // The highest bar is the last of three in a pane 30 pixels wide. Its centre is at x 24 and its
    // high of 125 at row 100, which leaves 5 columns to its right, so the marker is looked for one
    // column to the left.
    Candles({{100, 110, 95, 105}, {110, 111, 100, 105}, {100, 125, 96, 120}});
    Bars(*canvas.dc, 0);
    EXPECT_EQ(canvas.At(Centre(2) - 1, 99), SlotColor(4));
}

TEST_F(Painters, VolumeColumnsShowTheCloseAgainstThePreviousClose) {
    Show(0, 4, 200, 0);
    // The closes run 100, 110, 90, 90, so bar 1 rises and bar 2 falls against the bar before. The
    // range is 1 a pixel: the volumes 100, 200 and 50 set below reach up to rows 100, 0 and 150.
    Candles({{100, 100, 100, 100}, {100, 110, 100, 110}, {100, 100, 90, 90}, {90, 90, 90, 90}});
    chart->m_aDayBars[0].volume = 100;
    chart->m_aDayBars[1].volume = 200;
    chart->m_aDayBars[2].volume = 50;
    chart->m_aDayBars[3].volume = 0;
    // Without values the two volume averages draw no line that could cross a probed pixel.
    chart->m_IndexVOL.m_Line[0].m_arValue.clear();
    chart->m_IndexVOL.m_Line[1].m_arValue.clear();
    Paint(*canvas.dc, INDICATOR_VOL, &chart->m_IndexVOL);
    const ColorRef rising = SlotColor(23);
    EXPECT_EQ(canvas.At(4, 150), kFall) << "the first bar has no previous close and is filled falling";
    EXPECT_EQ(canvas.At(10, 100), rising) << "a rising column is an outline";
    EXPECT_EQ(canvas.At(14, 100), kBlack);
    EXPECT_EQ(canvas.At(24, 175), kFall);
    EXPECT_EQ(canvas.At(24, 140), kBlack) << "the falling column's top is at volume 50";
    EXPECT_EQ(canvas.At(34, 199), kBlack) << "a bar without volume has no column";
}

TEST_F(Painters, MacdSticksStandOnTheZeroRow) {
    // DIF from bar 1 (long 2 - 1), DEA from bar 1 (2 + 1 - 2); range -25..25.
    Show(0, 4, 25, -25);
    Candles({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    INDEX_MACD& macd = chart->m_IndexMACD;
    macd.m_nShort = 1;
    macd.m_nLong = 2;
    macd.m_nSignal = 1;
    // The three elements belong to bars 1, 2 and 3. DEA is 0 throughout, so the sticks stand for
    // DIF itself: at 0.25 a pixel around row 100, a value of 10 is 40 rows high.
    macd.m_arDif = {10, -10, 0};
    macd.m_arDea = {0, 0, 0};
    Paint(*canvas.dc, INDICATOR_MACD, &macd);
    EXPECT_EQ(canvas.At(14, 80), SlotColor(19)) << "10 rises from y 100 to y 60";
    EXPECT_EQ(canvas.At(24, 120), kFall) << "-10 falls from y 100 to y 140";
    // Rows 95 and 105 are probed instead of row 100, where the DEA line runs and DIF ends, so that
    // a line can't be taken for a stick.
    for (int y : {95, 105}) EXPECT_EQ(canvas.At(34, y), kBlack) << "a value of 0 has no stick";
    EXPECT_EQ(canvas.At(14, 60), SlotColor(17)) << "DIF begins at bar 1";
    // One column right of bar 1's centre, clear of the stick that stands on the centre itself.
    EXPECT_EQ(canvas.At(15, 100), SlotColor(16)) << "DEA runs along 0";
}

TEST_F(Painters, EachCurveBeginsAtItsIndicatorsFirstBar) {
    // Every value 50 of a 0..100 range: each line is the row y 100.
    const IndicatorValues flat(40, 50.0f);
    Candles({});
    chart->m_aDayBars.assign(40, stock{});
    // The empty Candles call has set the count to 0; without this no bar would be on screen.
    chart->m_nView6 = 30;
    CDrawViewInfo& c = *chart;
    // The slot picks out one line of the indicator by its colour, and firstBar is the bar at whose
    // centre that line has to begin. The paint function sets the lengths and values that line
    // needs before it paints.
    struct Case {
        const char* name;
        int slot;
        int firstBar;
        std::function<void(DeviceContext&)> paint;
    };
    // Gives both lines the same flat values, so they share row 100. The unchecked line must not
    // cover the start of the checked one: for AR the lengths are 5 and 30, so AR begins at bar 4
    // and BR not before bar 29.
    auto lines2 = [&](INDEX_LINES<2>& block, int days0, int days1) {
        block.m_Line[0].m_nDays = days0;
        block.m_Line[1].m_nDays = days1;
        block.m_Line[0].m_arValue = block.m_Line[1].m_arValue = flat;
    };
    // The cases share one chart and nothing is reset between them, so a block keeps what an
    // earlier case put there: the ADXR case still has the ADX values of the case before. Lengths
    // are chosen so that the rules give different bars. With 3 and 5 the average of MTM begins at
    // 3 + 5 - 1 = 7, and with 3 MASS begins at 3 + 15 = 18.
    const std::vector<Case> cases = {
        {"RSI from its length", 33, 6, [&](DeviceContext& dc) { c.m_IndexRSI.m_nDays[0] = 6; c.m_IndexRSI.m_arRsi[0] = flat; Paint(dc, INDICATOR_RSI, &c.m_IndexRSI); }},
        {"VRSI from its length", 49, 4, [&](DeviceContext& dc) { c.m_IndexVRSI.m_nDays[1] = 4; c.m_IndexVRSI.m_arVrsi[1] = flat; Paint(dc, INDICATOR_VRSI, &c.m_IndexVRSI); }},
        {"W%R from its length - 1", 38, 9, [&](DeviceContext& dc) { c.m_IndexWMS.m_nDays[0] = 10; c.m_IndexWMS.m_arWr[0] = flat; Paint(dc, INDICATOR_WMS, &c.m_IndexWMS); }},
        {"KDJ's J from N - 1", 42, 8, [&](DeviceContext& dc) { c.m_IndexKDJ.m_nDays = 9; c.m_IndexKDJ.m_arJ = flat; Paint(dc, INDICATOR_KDJ, &c.m_IndexKDJ); }},
        {"KD in its own slots", 97, 4, [&](DeviceContext& dc) { c.m_IndexKD.m_nDays = 5; c.m_IndexKD.m_arD = flat; Paint(dc, INDICATOR_KD, &c.m_IndexKD); }},
        {"BIAS from N - 1", 44, 11, [&](DeviceContext& dc) { c.m_IndexBIAS.m_nDays[1] = 12; c.m_IndexBIAS.m_arBias[1] = flat; Paint(dc, INDICATOR_BIAS, &c.m_IndexBIAS); }},
        {"DMI's ADX from 2N", 31, 6, [&](DeviceContext& dc) { c.m_IndexDMI.m_nDays = 3; c.m_IndexDMI.m_arAdx = flat; Paint(dc, INDICATOR_DMI, &c.m_IndexDMI); }},
        {"DMI's ADXR from 3N", 32, 9, [&](DeviceContext& dc) { c.m_IndexDMI.m_nDays = 3; c.m_IndexDMI.m_arAdxr = flat; Paint(dc, INDICATOR_DMI, &c.m_IndexDMI); }},
        {"MTM's average from N + M - 1", 37, 7, [&](DeviceContext& dc) { c.m_IndexMTM.m_nDays = 3; c.m_IndexMTM.m_MaLine.m_nDays = 5; c.m_IndexMTM.m_arMtm = flat; c.m_IndexMTM.m_MaLine.m_arValue = flat; Paint(dc, INDICATOR_MTM, &c.m_IndexMTM); }},
        {"%BB from N - 1", 95, 9, [&](DeviceContext& dc) { c.m_IndexBB.m_nDays = 10; c.m_IndexBB.m_arValue = flat; Paint(dc, INDICATOR_PERCENT_BB, &c.m_IndexBB); }},
        {"a volume average from M - 1", 22, 9, [&](DeviceContext& dc) { lines2(c.m_IndexVOL, 5, 10); Paint(dc, INDICATOR_VOL, &c.m_IndexVOL); }},
        {"PSY from N - 1", 57, 5, [&](DeviceContext& dc) { lines2(c.m_IndexPSY, 12, 6); Paint(dc, INDICATOR_PSY, &c.m_IndexPSY); }},
        {"AR from N - 1", 58, 4, [&](DeviceContext& dc) { lines2(c.m_IndexARBR, 5, 30); Paint(dc, INDICATOR_ARBR, &c.m_IndexARBR); }},
        {"BR from N - 1, where its formula puts it", 59, 5, [&](DeviceContext& dc) { lines2(c.m_IndexARBR, 30, 6); Paint(dc, INDICATOR_ARBR, &c.m_IndexARBR); }},
        {"VR's first line from bar 0, one element a bar", 60, 0, [&](DeviceContext& dc) { lines2(c.m_IndexVR, 8, 3); Paint(dc, INDICATOR_VR, &c.m_IndexVR); }},
        {"OBV from N", 63, 6, [&](DeviceContext& dc) { lines2(c.m_IndexOBV, 3, 6); Paint(dc, INDICATOR_OBV, &c.m_IndexOBV); }},
        {"BBI's close line from N - 1", 65, 23, [&](DeviceContext& dc) { lines2(c.m_IndexBBI, 24, 24); Paint(dc, INDICATOR_BBI, &c.m_IndexBBI); }},
        {"TAPI from bar 0", 69, 0, [&](DeviceContext& dc) { c.m_IndexTAPI.m_arValue = flat; Paint(dc, INDICATOR_TAPI, &c.m_IndexTAPI); }},
        {"CDP's last level from bar 0", 74, 0, [&](DeviceContext& dc) { c.m_IndexCDP.m_Line[4].m_arValue = flat; Paint(dc, INDICATOR_CDP, &c.m_IndexCDP); }},
        {"DK's second line from N1 - 1", 78, 4, [&](DeviceContext& dc) { c.m_IndexDK.m_nDays1 = 5; c.m_IndexDK.m_arMa1 = flat; Paint(dc, INDICATOR_DK, &c.m_IndexDK); }},
        {"DK's third line from N2 - 1", 79, 9, [&](DeviceContext& dc) { c.m_IndexDK.m_nDays2 = 10; c.m_IndexDK.m_arMa2 = flat; Paint(dc, INDICATOR_DK, &c.m_IndexDK); }},
        {"MASS from N + 15, its last average's bar", 80, 18, [&](DeviceContext& dc) { c.m_IndexMASS.m_nDays = 3; c.m_IndexMASS.m_arValue = flat; Paint(dc, INDICATOR_MASS, &c.m_IndexMASS); }},
        {"CHO from the longer length - 1", 84, 5, [&](DeviceContext& dc) { c.m_IndexCHO.m_nDays1 = 6; c.m_IndexCHO.m_nDays2 = 3; c.m_IndexCHO.m_arValue = flat; Paint(dc, INDICATOR_CHO, &c.m_IndexCHO); }},
        {"SM from N - 1", 85, 8, [&](DeviceContext& dc) { c.m_IndexSM.m_nDays = 9; c.m_IndexSM.m_arValue = flat; Paint(dc, INDICATOR_SM, &c.m_IndexSM); }},
        {"SMI from 3N - 3", 86, 6, [&](DeviceContext& dc) { c.m_IndexSMI.m_nDays = 3; c.m_IndexSMI.m_arValue = flat; Paint(dc, INDICATOR_SMI, &c.m_IndexSMI); }},
        {"ZYP's volume line from bar 0", 88, 0, [&](DeviceContext& dc) { c.m_IndexZYPVolume.m_arValue = flat; Paint(dc, INDICATOR_ZYP_VOLUME, &c.m_IndexZYPVolume); }},
        {"OSC from N - 1", 89, 8, [&](DeviceContext& dc) { c.m_IndexOSC.m_nDays = 9; c.m_IndexOSC.m_arValue = flat; Paint(dc, INDICATOR_OSC, &c.m_IndexOSC); }},
        {"HOTPOINT from bar 0", 90, 0, [&](DeviceContext& dc) { c.m_IndexHOTPOINT.m_arValue = flat; Paint(dc, INDICATOR_HOTPOINT, &c.m_IndexHOTPOINT); }},
        {"MA-VBIAS from the longer length - 1", 94, 11, [&](DeviceContext& dc) { c.m_IndexMAVBIAS.m_nPair[1][0] = 12; c.m_IndexMAVBIAS.m_nPair[1][1] = 6; c.m_IndexMAVBIAS.m_arValue[1] = flat; Paint(dc, INDICATOR_MA_VBIAS, &c.m_IndexMAVBIAS); }},
        {"EXPMA from bar 0", 76, 0, [&](DeviceContext& dc) { lines2(c.m_IndexEXPMA, 12, 50); Paint(dc, INDICATOR_EXPMA, &c.m_IndexEXPMA); }},
        {"MIKE from N - 1", 83, 9, [&](DeviceContext& dc) { c.m_IndexMIKE.m_nDays = 10; c.m_IndexMIKE.m_arSr = flat; Paint(dc, INDICATOR_MIKE, &c.m_IndexMIKE); }},
        {"the BOLL middle line from N - 1", 45, 4, [&](DeviceContext& dc) { c.m_IndexBOLL.m_nDays = 5; c.m_IndexBOLL.m_arMid = flat; Paint(dc, INDICATOR_BOLL, &c.m_IndexBOLL); }},
    };
    for (const Case& c2 : cases) {
        // A new bitmap for each case, or row 100 would still hold the lines of the cases before.
        Canvas fresh;
        c2.paint(*fresh.dc);
        EXPECT_EQ(fresh.FirstInRow(100, SlotColor(c2.slot)), Centre(c2.firstBar)) << c2.name;
    }
}

TEST_F(Painters, ACurveStartsAtTheFirstVisibleBarAndEndsAtTheLastElement) {
    chart->m_aDayBars.assign(40, stock{});
    chart->m_nView4 = 10;
    chart->m_nView6 = 20;
    chart->m_IndexRSI.m_nDays[0] = 6;
    // Element 0 belongs to bar 6, the RSI's length, so the first visible bar, 10, takes element 4.
    // The values stop at bar 14, well before the last visible bar, 29.
    chart->m_IndexRSI.m_arRsi[0] = IndicatorValues(9, 50.0f);  // bars 6 to 14
    Paint(*canvas.dc, INDICATOR_RSI, &chart->m_IndexRSI);
    const BarPitch pitch{10, 9.0f, 1, 0};
    EXPECT_EQ(canvas.FirstInRow(100, SlotColor(33)), pitch.Centre(10));
    // Scanning from left to right and overwriting on each hit leaves the rightmost column of the
    // line.
    int last = -1;
    for (int x = 0; x < 400; ++x)
        if (canvas.At(x, 100) == SlotColor(33)) last = x;
    EXPECT_EQ(last, pitch.Centre(14) - 1) << "the line ends at bar 14, its end point left out";
}

TEST_F(Painters, AFlatRangeLeavesThePaneEmpty) {
    // Equal maximum and minimum make valuePerPixel 0, so no row can be worked out for a value and
    // the painters have to draw nothing at all.
    Show(0, 30, 50, 50);
    chart->m_aDayBars.assign(40, stock{});
    chart->m_IndexRSI.m_nDays[0] = 1;
    chart->m_IndexRSI.m_arRsi[0] = IndicatorValues(30, 50.0f);
    Paint(*canvas.dc, INDICATOR_RSI, &chart->m_IndexRSI);
    Paint(*canvas.dc, INDICATOR_VOL, &chart->m_IndexVOL);
    EXPECT_EQ(canvas.CountOf(kBlack), 400 * 300);
}

TEST_F(Painters, PrintingInBlackTurnsLinesBlackButNotTheColumnsOrTheAverages) {
    // On the usual black bitmap a line drawn in black could not be told from the background.
    Canvas white(400, 300, Rgb(255, 255, 255));
    Show(0, 3, 200, 0);
    Candles({{100, 100, 100, 100}, {100, 110, 100, 110}, {100, 110, 100, 120}});
    for (stock& bar : chart->m_aDayBars) bar.volume = 100;
    printBlack = true;
    // Length 0 lets the line begin at bar 0, so the three elements cover the three bars. At 1 a
    // pixel their value of 50 is row 150.
    chart->m_IndexRSI.m_nDays[0] = 0;
    chart->m_IndexRSI.m_arRsi[0] = {50, 50, 50};
    Paint(*white.dc, INDICATOR_RSI, &chart->m_IndexRSI);
    EXPECT_EQ(white.At(5, 150), Rgb(0, 0, 0));
    Paint(*white.dc, INDICATOR_VOL, &chart->m_IndexVOL);
    // Column 20 is the left edge of bar 2's column, which rises because 120 follows 110. The black
    // RSI line has already run through this row, so the colour found here comes from the volume
    // paint that followed it.
    EXPECT_EQ(white.At(20, 150), SlotColor(23)) << "the columns keep their colours";
}

TEST_F(Painters, SarMarksAreCirclesOnWideBarsAndPixelsOnNarrowOnes) {
    Show(0, 3, 200, 0);
    Candles({{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    chart->m_IndexSAR.m_nDays = 0;
    // The colour follows the mark's place against the close of 100: below it rising, above it
    // falling, level with it unchanged. The rows are 150, 50 and 100, and each check probes the
    // top of the circle, 4 rows higher.
    chart->m_IndexSAR.m_arValue = {50, 150, 100};  // below, above and at the close
    Paint(*canvas.dc, INDICATOR_SAR, &chart->m_IndexSAR);
    // Width 9: radius 4 around (centre, y).
    EXPECT_EQ(canvas.At(Centre(0), 150 - 4), kRise);
    EXPECT_EQ(canvas.At(Centre(1), 50 - 4), kFall);
    EXPECT_EQ(canvas.At(Centre(2), 100 - 4), kFlat);
    Canvas narrow;
    // Changed after Show, which always sets 9 and 1; Pane reads the new width and gap on the next
    // paint.
    chart->m_fView8 = 2.0f;
    chart->m_nView5 = 0;
    Paint(*narrow.dc, INDICATOR_SAR, &chart->m_IndexSAR);
    const BarPitch pitch{0, 2.0f, 0, 0};
    EXPECT_EQ(narrow.At(pitch.Centre(0), 150), kRise);
    EXPECT_EQ(narrow.At(pitch.Centre(0) + 1, 150), kRise) << "two pixels on a bar wider than one";
}

TEST_F(Painters, ATowerBarWithoutHeightIsALineInItsOwnColour) {
    Show(0, 1, 200, 0);
    Candles({{100, 100, 100, 100}});
    // Three equal values leave both boxes without height, so one line at row 100 is expected, in a
    // slot of its own.
    chart->m_IndexTOWER.m_arTower = {TOWER_AUX{100, 100, 100}};
    Paint(*canvas.dc, INDICATOR_TOWER, &chart->m_IndexTOWER);
    EXPECT_EQ(canvas.At(3, 100), SlotColor(68));
    EXPECT_EQ(canvas.CountOf(SlotColor(66)) + canvas.CountOf(SlotColor(67)), 0);
}

TEST_F(Painters, ATowerBarOutlinesItsUpperBoxAndFillsItsLowerOne) {
    Show(0, 1, 200, 0);
    Candles({{100, 100, 100, 100}});
    // At 1 a pixel the values 150, 120 and 60 are rows 50, 80 and 140: the first two bound the
    // upper box, the last two the lower one.
    chart->m_IndexTOWER.m_arTower = {TOWER_AUX{150, 120, 60}};
    Paint(*canvas.dc, INDICATOR_TOWER, &chart->m_IndexTOWER);
    EXPECT_EQ(canvas.At(0, 70), SlotColor(66)) << "box 1 spans y 50 to 80";
    EXPECT_EQ(canvas.At(4, 70), kBlack);
    EXPECT_EQ(canvas.At(4, 100), SlotColor(67)) << "box 2 spans y 80 to 140";
}

TEST_F(Painters, TheIntradayLineShowsASingleBarAsAPoint) {
    Show(0, 1, 200, 0);
    Candles({{100, 100, 100, 100}});
    Paint(*canvas.dc, INDICATOR_PRICE_AVERAGES, TraitsOf(INDICATOR_PRICE_AVERAGES)->block(*chart));
    // The next centre is 9 + 1 = 10 pixels away. The whole bitmap is counted, so a longer or
    // thicker stroke would fail as well.
    EXPECT_EQ(canvas.CountOf(SlotColor(98)), 10) << "from the centre to the next one, 10 pixels";
}

TEST_F(Painters, ThePriceAveragesKeepTheirColoursWhenPrintingAndWidenOnSkinSeven) {
    Show(0, 3, 200, 0);
    Candles({{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    // Empties every average first, so that the single line filled in below is the only one drawn.
    for (INDEX_LINE& line : chart->m_IndexMA) line.m_arValue.clear();
    chart->m_IndexMA[0].m_nDays = 1;
    chart->m_IndexMA[0].m_arValue = {100, 100, 100};
    printBlack = true;
    Averages(*canvas.dc);
    EXPECT_EQ(canvas.At(Centre(0), 100), SlotColor(10));
    EXPECT_EQ(canvas.At(Centre(0), 101), kBlack);
    // Set after the first bitmap is painted, so that one holds the ordinary width and the next one
    // the width under skin 7.
    g_nSkinType = 7;
    Canvas wide;
    Averages(*wide.dc);
    auto thickness = [](const Canvas& on) {
        int rows = 0;
        // Column 10 lies between the centres of bars 0 and 1, and the seven rows around row 100
        // leave space for a thicker line on either side.
        for (int y = 97; y <= 103; ++y) rows += on.At(10, y) == SlotColor(10);
        return rows;
    };
    EXPECT_EQ(thickness(canvas), 1);
    EXPECT_EQ(thickness(wide), 2);
}

TEST_F(Painters, TheTickLineEndsAtTheLastVisibleTicksCentre) {
    Show(0, 3, 200, 0);
    chart->m_aTik.clear();
    for (int i = 0; i < 3; ++i) {
        TIK tick{};
        tick.price = 100;
        chart->m_aTik.push_back(tick);
    }
    Paint(*canvas.dc, INDICATOR_TIK, &chart->m_aTik);
    EXPECT_EQ(canvas.FirstInRow(100, SlotColor(52)), Centre(0));
    // The line's end point is left out, so the last coloured column is the one before bar 2's
    // centre and the centre itself stays black.
    EXPECT_EQ(canvas.At(Centre(2) - 1, 100), SlotColor(52));
    EXPECT_EQ(canvas.At(Centre(2), 100), kBlack);
}

TEST_F(Painters, TheFirstTickVolumeIsUnchangedAndARiseIsAnOutline) {
    Show(0, 2, 200, 0);
    chart->m_aTik.clear();
    for (int32_t price : {100, 110}) {
        TIK tick{};
        tick.price = price;
        tick.volume = 100;
        chart->m_aTik.push_back(tick);
    }
    Paint(*canvas.dc, INDICATOR_TIK_VOLUME, &chart->m_aTik);
    // The first tick has no earlier price to compare with and counts as unchanged, whereas the
    // first daily volume column is filled as falling.
    EXPECT_EQ(canvas.At(4, 150), SlotColor(55));
    EXPECT_EQ(canvas.At(10, 150), SlotColor(53));
    EXPECT_EQ(canvas.At(14, 150), kBlack);
}

TEST_F(Painters, TheSixtyDayAverageCrossingTheHundredAndTwentyDayOneShowsTheShippedSignalIcons) {
    // The shipped pictures, in the test's install folder.
    const std::filesystem::path shipped = std::filesystem::path(std::getenv("DEVA_SOURCE_DIR")) / "install" / "RES";
    const std::filesystem::path res = std::filesystem::path(platform::InstallFolder()) / "RES";
    std::filesystem::create_directories(res);
    // copy_file throws when the target is already there, so the install folder must not hold these
    // icons yet. The copies have to be made before the bitmaps are loaded by number.
    for (const char* name : {"1213.bmp", "1214.bmp"}) std::filesystem::copy_file(shipped / name, res / name);
    const std::optional<Bitmap> up = platform::ui::LoadNumberedBitmap(1213), down = platform::ui::LoadNumberedBitmap(1214);
    ASSERT_TRUE(up && down) << "both icons are shipped";

    // 13 bars in 0..100 over 200 pixels; the 60 line rises through the flat
    // 120 line (y 60) at bar 3 and falls back through it at bar 9, each icon
    // clear of both lines.
    Show(0, 13, 100, 0);
    chart->m_aDayBars.assign(13, stock{});
    chart->m_nView6 = 13;
    // Resets whole lines, lengths and types included, so that the 60 and 120 lines below are the
    // only pair that can cross.
    for (INDEX_LINE& line : chart->m_IndexMA) line = INDEX_LINE{};
    INDEX_LINE& sixty = chart->m_IndexMA[0];
    sixty.m_nDays = 60;
    sixty.m_nMaType = 1;
    // Element i stands for bar i. Against the flat 70, the step from 50 to 90 crosses upwards at
    // bar 3, and the step from 90 to 30 crosses downwards at bar 9.
    sixty.m_arValue = {50, 50, 50, 90, 90, 90, 90, 90, 90, 30, 30, 30, 30};
    INDEX_LINE& long120 = chart->m_IndexMA[1];
    long120.m_nDays = 120;
    long120.m_nMaType = 1;
    long120.m_arValue = IndicatorValues(13, 70.0f);
    chart->m_nCycle = DATATYPE_MIN15;
    tagALL_CODE_INFO* record = FindCodeInfo("AU");
    ASSERT_NE(record, nullptr);
    // The record belongs to the code table and not to this test, so its exchange id is kept here
    // and put back after the paint; otherwise the changed id would stay in the table.
    const auto exchange = record->m_cExchangeId;
    record->m_cExchangeId = 159;
    AverageSignals signals;
    signals.shown = ShowsAverageSignals(record->m_cExchangeId, chart->m_nCycle);
    signals.arrows = true;
    Averages(*canvas.dc, signals);
    record->m_cExchangeId = exchange;

    struct Case {
        const char* what;
        const Bitmap& icon;
        Point at;
    };
    // y of 90 is 20 and of 30 is 140; the segment's middle, then +8 or -32.
    const Case cases[] = {
        {"up, below the segment from bar 3", *up, {Centre(3), 20 + 8}},
        {"down, above the segment from bar 9", *down, {Centre(9), 140 - 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int same = 0, coloured = 0;
        for (int y = 0; y < c.icon.Height(); ++y)
            for (int x = 0; x < c.icon.Width(); ++x) {
                const ColorRef pixel = c.icon.GetPixel(x, y);
                // The canvas is black too, so a black icon pixel would match whether the icon was
                // drawn or not.
                if (pixel == kBlack) continue;
                ++coloured;
                same += canvas.At(c.at.x + x, c.at.y + y) == pixel;
            }
        // Without this an icon that is entirely black would pass, as 0 matches would equal 0
        // coloured pixels.
        EXPECT_GT(coloured, 100) << "a picture, not a blank";
        EXPECT_EQ(same, coloured) << "every pixel of the icon where it belongs";
    }
}
