// A chart node of the time-sharing page on cycle 20, composed
// headless: its session marks, the day's window and bar pitch, the frame
// without slots or bars, the axis lines and the title line's texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "ChartViewFixture.h"
#include "chart/IntradaySessionGrid.h"
#include "chart/ChartKind.h"
#include "chart/TimeAxis.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr ColorRef kGrid = Rgb(66, 66, 6);  // skin 1, the axis lines of the time-sharing day
constexpr ColorRef kYellow = Rgb(255, 255, 0);

// "AU" trading 9:00-11:30 and 13:30-15:00 (242 slots) on Wednesday 2024-01-03.
class IntradayChart : public ChartViewFixture {
protected:
    // The series file, panes, MACD lengths and snapshot must be in place before Bind, which loads
    // and lays out from them. Tests that change the code or a display switch for the first layout
    // therefore do it before calling Open. An empty vector writes no file and leaves an existing
    // one alone.
    void Open(const std::vector<stock>& minutes, PaneChart pane = PaneChart{ChartKind::TimeSharingDay}) {
        if (!minutes.empty()) WriteBars(SERIES_TIME, minutes);
        node.pane = pane;
        // These short lengths let a run of 30 minutes produce MACD values, and they reappear in
        // the title as MACD(3, 6, 2).
        chart->m_IndexMACD.m_nShort = 3;
        chart->m_IndexMACD.m_nLong = 6;
        chart->m_IndexMACD.m_nSignal = 2;
        IntradayPanes({{INDICATOR_PRICE_AVERAGES, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        StoreSnapshot(110, 100);
        CreateView();
        Bind();
    }
    // The fixture's Panes fills the ordinary pane list. The result is copied to the intraday list
    // and the ordinary one emptied, so that the page can take its panes from the intraday list
    // alone.
    void IntradayPanes(const std::vector<std::pair<int, int>>& idsAndHeights) {
        Panes(idsAndHeights);
        chart->m_aIntradayPane = chart->m_aPane;
        chart->m_aPane.clear();
    }
    static std::vector<stock> Today(int count) { return MinuteRun(2024, 1, 3, 9, 0, count); }
    // The index is not checked; the layout made by Open has panes 0 to 2.
    const PANE& Pane(int index) const { return chart->m_aIntradayPane[static_cast<size_t>(index)]; }
    Rect Plot(int index) const {
        const PANE_RECT& r = Pane(index).m_rcPlot;
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    Rect Area() const { return AxisChartArea(view->ChartRect(), ChartKind::TimeSharingDay, view->ScaleWidth(), view->AxisHeight()); }
    // Turns a slot into the x of its axis line with the bar width and gap currently held by the
    // chart. Binding computes those two, so a call before Open would give a meaningless column.
    int SlotX(int slot) const {
        const int x = Area().left + AxisOffsetX(chart->m_fView8, chart->m_nView5, slot, 10);
        return x + AxisLineOffset(chart->m_fView8, x);
    }
    // The title line's texts over the pane's plot in the composition.
    std::vector<TitleText> Titles(int pane) {
        // The bitmap serves only to obtain a device context for the text functions; nothing is
        // read back from its pixel.
        Bitmap scratch(1, 1);
        DeviceContext dc(scratch);
        const TitleWords words = view->TitleWordsOf(true);
        // The plot is moved by the title words' origin, so the returned positions compare directly
        // with Plot's coordinates.
        const Rect plot = Plot(pane).Offset(-words.origin.x, -words.origin.y);
        return IntradayTitleTexts(dc, plot, static_cast<size_t>(pane), words);
    }
};

// The same instrument on one session, 09:00-15:00, with a daylight-saving zone.
class SingleSessionChart : public IntradayChart {
protected:
    // The constructor runs before SetUp in googletest, so the hours are already replaced when the
    // fixture prepares its data.
    SingleSessionChart() { sessions = "09:00-15:00"; }
    // Edits the instrument's shared record in place. The marks do not follow until
    // ComputeIntradaySessions runs again.
    void SetWindow(char zone, const char* start, const char* end) {
        tagALL_CODE_INFO* record = FindCodeInfo("AU");
        // A failed assertion here leaves this helper but not the calling test, which goes on with
        // the old window.
        ASSERT_TRUE(record && record->m_pDetail);
        record->m_pDetail->zoneLetter = zone;
        // "MM-DD" and its terminating zero fill each field.
        std::snprintf(record->m_pDetail->dstStart, sizeof record->m_pDetail->dstStart, "%s", start);
        std::snprintf(record->m_pDetail->dstEnd, sizeof record->m_pDetail->dstEnd, "%s", end);
    }
};

}  // namespace

TEST_F(IntradayChart, BindingLaysOutTheSessionMarksOfTheCode) {
    Open(Today(30));
    const std::vector<TIME_LABEL>& labels = view->TimeLabels();
    ASSERT_FALSE(labels.empty());
    // Hour and minute are joined into one number, so 9:00 compares as 900 and 15:00 as 1500.
    EXPECT_EQ(labels.front().hour * 100 + labels.front().minute, 900);
    EXPECT_EQ(labels.front().major, 1);
    EXPECT_EQ(labels.back().hour * 100 + labels.back().minute, 1500);
    EXPECT_EQ(labels.back().slot, 240) << "150 morning minutes, 90 afternoon ones";
    for (const TIME_LABEL& label : labels)
        EXPECT_FALSE(label.hour == 13 && label.minute == 30) << "the afternoon opening shares the lunch slot";
    // The slot count includes both ends of both sessions, 151 + 91 = 242. The marks end at 240
    // because they count elapsed minutes, with 11:30 and 13:30 both at slot 150.
    EXPECT_EQ(view->GetDaySlotCount("AU"), 242);
    EXPECT_EQ(chart->m_nIntradayCycle, DATATYPE_TIME_SHARING);
    EXPECT_EQ(Pane(0).m_nIndexId, INDICATOR_PRICE_AVERAGES);
}

TEST_F(IntradayChart, AnUnknownCodeKeepsTheMarksItHad) {
    Open(Today(30));
    const size_t before = view->TimeLabels().size();
    chart->m_strCode = "NOSUCH";
    // Recomputing with a code that cannot be found must return early, before the existing marks
    // are cleared.
    view->ComputeIntradaySessions();
    EXPECT_EQ(view->TimeLabels().size(), before);
}

TEST_F(IntradayChart, AClassOneCodeTradesRoundTheClock) {
    // AU stands in both classes, so the test also settles which one wins. The file has to exist
    // before the view below is constructed.
    ASSERT_TRUE(platform::WriteWholeFile(platform::InstallFolder() + "TimeCodeType.ini",
                                         "[1_TYPE]\r\nCODES=CL,AU,GC\r\n[2_TYPE]\r\nCODES=AU\r\n"));
    view = std::make_unique<CDrawGraphView>();  // reads the classes when made
    view->SetPalette(&palette);
    Open(Today(30));
    EXPECT_EQ(view->FindTimeCodeType("AU"), 1) << "the first class that lists the code";
    // The class overrides the instrument's own two sessions: 06:00 to 05:59 the next day is 1440
    // slots, numbered 0 to 1439.
    EXPECT_EQ(view->GetDaySlotCount("AU"), 1440);
    EXPECT_EQ(view->TimeLabels().front().hour, 6);
    EXPECT_EQ(view->TimeLabels().back().slot, 1439);
}

TEST_F(SingleSessionChart, DaylightSavingFollowsTheZoneAndItsWindowOnTheMarketDate) {
    struct Case {
        const char* what;
        char zone;
        const char* start;
        const char* end;
        int openHour;
    };
    // The date tested is January 3. A start later than the end, as in 10-01 to 03-31, means the
    // window wraps over the year's end and so contains it; 03-01 to 10-31 does not.
    const Case cases[] = {
        {"in the window", 'A', "01-01", "12-31", 8},
        {"a window over the new year", 'A', "10-01", "03-31", 8},
        {"out of the window", 'A', "03-01", "10-31", 9},
        {"zone Z never moves", 'Z', "01-01", "12-31", 9},
    };
    Open(Today(30));
    for (const Case& c : cases) {
        SetWindow(c.zone, c.start, c.end);
        view->ComputeIntradaySessions();
        EXPECT_EQ(view->TimeLabels().front().hour, c.openHour) << c.what;
        // The shift moves both ends together, so 08:00-14:00 still has the 360 minutes of
        // 09:00-15:00.
        EXPECT_EQ(view->TimeLabels().back().slot, 360) << c.what;
    }
}

TEST_F(IntradayChart, TheDayIsShownFromTheSessionsOpeningBar) {
    // Ten bars, 14:50 to 14:59, come first, so today's 9:00 bar has index 10.
    std::vector<stock> minutes = MinuteRun(2024, 1, 2, 14, 50, 10);  // yesterday's close
    const std::vector<stock> today = Today(30);
    minutes.insert(minutes.end(), today.begin(), today.end());
    Open(minutes);
    EXPECT_EQ(view->FindSessionOpenBar("AU"), 10);
    EXPECT_EQ(chart->m_nView4, 10) << "the first visible bar";
    EXPECT_EQ(chart->m_nView6, 30) << "only today's bars";
    // 0 is returned both for "not found" and for a match on the first bar, so callers cannot tell
    // the two apart.
    EXPECT_EQ(view->FindSessionOpenBar("NOSUCH"), 0);
    chart->m_nView6 = 0;
    EXPECT_EQ(view->FindSessionOpenBar("AU"), 0) << "no bars shown, no search";
}

TEST_F(IntradayChart, ASeriesWithoutTheOpeningMinuteStartsAtItsFirstBar) {
    // The run starts at 9:05, so no bar matches the 9:00 opening. The search falls back to index 0
    // and all 20 bars stay visible.
    Open(MinuteRun(2024, 1, 3, 9, 5, 20));
    EXPECT_EQ(view->FindSessionOpenBar("AU"), 0);
    EXPECT_EQ(chart->m_nView4, 0);
    EXPECT_EQ(chart->m_nView6, 20);
}

TEST_F(IntradayChart, EachSlotOfTheDayGetsAnEqualShareOfTheWidth) {
    Open(Today(30));
    // Only the left and right edges enter the calculation; the zeros fill the unused top and
    // bottom.
    const Rect alloc{Pane(0).m_rcAlloc.left, 0, Pane(0).m_rcAlloc.right, 0};
    const float available = static_cast<float>(alloc.right - 2 * view->ScaleWidth() - 10 - 10 - alloc.left);
    const float share = available / 242;
    // Below 2 pixels a slot could not hold both a bar and a gap of at least one pixel, so the
    // checks that follow would mean nothing.
    ASSERT_GE(share, 2.0f);
    // The gap is a whole number and the bar width takes the fraction. Their sum has to equal the
    // share exactly: an error of 0.1 pixel would put the last of 242 slots about 24 pixels off.
    const float pitch = chart->m_fView8 + static_cast<float>(chart->m_nView5);
    EXPECT_FLOAT_EQ(pitch, share) << "a bar and its gap fill the slot";
    EXPECT_GT(chart->m_nView5, 0);
}

TEST_F(IntradayChart, TheAxisDrawsEachMarkThroughAllThreePanes) {
    Open(Today(30));
    view->DrawBuffer();  // the lines run along the plots of the composition before
    const Rect price = Plot(0);
    const Rect volume = Plot(1);
    // 10:00 (slot 60) is an ordinary mark: a dotted line.
    const int dotted = InColumn(SlotX(60), price.top, price.bottom, kGrid);
    // A blank column would have almost no grid pixels and a solid one nearly all, so a count
    // between a quarter and three quarters of the height identifies a dotted line.
    EXPECT_GT(dotted, price.Height() / 4);
    EXPECT_LT(dotted, price.Height() * 3 / 4);
    EXPECT_GT(InColumn(SlotX(60), volume.top, volume.bottom, kGrid), volume.Height() / 4);
    // The opening is major: a solid line, 2 pixels wide.
    EXPECT_GT(InColumn(SlotX(0), price.top, price.bottom, kGrid), price.Height() * 9 / 10);
    // The close stands 10 pixels left of the area's right edge whatever its slot.
    const int closeX = Area().right - 10;
    EXPECT_GT(InColumn(closeX, price.top, price.bottom, kGrid), price.Height() * 9 / 10);
    // The major line would fill this column if the close were placed by its slot number; staying
    // under a quarter shows that it was moved.
    EXPECT_LT(InColumn(SlotX(240), price.top, price.bottom, kGrid), price.Height() / 4) << "not at its own slot";
}

TEST_F(IntradayChart, WithTheGridOffTheAxisDrawsNoLines) {
    // The switch is set before Open so that no composition is made with the grid on. Slots 0 and
    // 60 cover a major and an ordinary mark.
    chart->m_byView10 = 0;
    Open(Today(30));
    view->DrawBuffer();
    EXPECT_EQ(InColumn(SlotX(0), Plot(0).top, Plot(0).bottom, kGrid), 0);
    EXPECT_EQ(InColumn(SlotX(60), Plot(0).top, Plot(0).bottom, kGrid), 0);
}

TEST_F(IntradayChart, AMissingOrEmptyTimeSeriesShowsThePlaceholderScale) {
    struct Case {
        const char* what;
        bool writeEmptyFile;
    };
    // The order matters: the case without a file must come first, because the empty file written
    // for the second stays on disk.
    for (const Case& c : {Case{"no file", false}, Case{"a file without bars", true}}) {
        view = std::make_unique<CDrawGraphView>();
        view->SetPalette(&palette);
        if (c.writeEmptyFile) WriteRawFile(SERIES_TIME, SeriesFileBytes(2, 0, 0, 10000, std::vector<stock>{}));
        Open({});
        EXPECT_TRUE(chart->m_aTimeBars.empty()) << c.what;
        EXPECT_EQ(chart->m_nView6, 0) << c.what;
        for (int pane = 0; pane < 3; ++pane) {
            // A range scale of -1 marks a pane that has no values to scale. The plots are still
            // laid out, since the frame depends on the code's slots and not on its bars.
            EXPECT_EQ(Pane(pane).m_fRangeScale, -1.0f) << c.what << " " << pane;
            EXPECT_FALSE(Plot(pane).IsEmpty()) << c.what << " " << pane;
        }
        EXPECT_EQ(view->FindSessionOpenBar("AU"), 0) << c.what;
    }
}

TEST_F(IntradayChart, ACodeWithoutSlotsGetsNoFrame) {
    // The code is replaced before Open because binding lays out the plots. With no trading slots
    // they stay empty, unlike the case of a known code without bars.
    chart->m_strCode = "NOSUCH";
    Open({});
    for (int pane = 0; pane < 3; ++pane) EXPECT_TRUE(Plot(pane).IsEmpty()) << pane;
}

TEST_F(IntradayChart, ThePricePaneTitleIsSpacedInWholeCharacters) {
    Open(Today(30));
    const std::vector<TitleText> texts = Titles(0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "黄金");
    EXPECT_EQ(texts[1].text, "分时走势");
    EXPECT_EQ(texts[2].text, "均线");
    EXPECT_EQ(texts[0].color, Rgb(184, 184, 184));
    EXPECT_EQ(texts[1].color, Rgb(255, 255, 255));
    EXPECT_EQ(texts[2].color, kYellow);
    EXPECT_EQ(texts[0].x, Plot(0).left);
    // Two characters after the name (4 bytes) and after the cycle name (8 bytes).
    const int nameStep = texts[1].x - texts[0].x;
    const int cycleStep = texts[2].x - texts[1].x;
    // Two steps of zero would satisfy the proportion below, so a real distance is required first.
    ASSERT_GT(nameStep, 0);
    // The steps are 4 + 2 and 8 + 2 character widths. Multiplying crosswise avoids knowing the
    // width: at 8 pixels they are 48 and 80, and both products are 480.
    EXPECT_EQ(nameStep * 10, cycleStep * 6);
    EXPECT_LT(texts[0].y, Plot(0).top - 4) << "above the plot by a text line and 4 pixels";
    for (const auto& text : texts) EXPECT_EQ(text.y, texts[0].y);
}

TEST_F(IntradayChart, LowerPanesShowTheIndicatorNameAndMacdOnItsLastBar) {
    Open(Today(30));
    const std::vector<TitleText> volume = Titles(1);
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0].text, "成交量");
    EXPECT_EQ(volume[0].color, kYellow);
    EXPECT_EQ(volume[0].x, Plot(1).left);
    EXPECT_EQ(volume[0].y, Plot(1).top - 4) << "cycle name and \"dong\" stand equally high";

    // The crosshair on the first bar moves no MACD value.
    chart->m_byView11 = 1;
    view->m_nCursorBar = 5;
    const std::vector<TitleText> macd = Titles(2);
    // The two lists are filled separately, one for the last bar (-1) and one for bar 5, so that
    // the title can be matched to the first and shown to differ from the second.
    CDrawGraphView::TextList last;
    CDrawGraphView::TextList atCursor;
    int count = 0;
    ASSERT_EQ(view->FormatMACD(last, -1, &count, true), 3);
    count = 0;
    view->FormatMACD(atCursor, 5, &count, false);
    ASSERT_NE(atCursor[0], last[0]) << "the bars differ, so the test can tell them apart";
    ASSERT_EQ(macd.size(), 4u);
    EXPECT_EQ(macd[0].text, "MACD(3, 6, 2)");
    EXPECT_EQ(macd[0].color, Rgb(184, 184, 184));
    // The name and parameters occupy entry 0, so value j is title text j + 1.
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(macd[j + 1].text, last[j]) << j;
    EXPECT_EQ(macd[1].color, SlotColor(16));
    EXPECT_EQ(macd[2].color, SlotColor(17));
    // The third value is coloured by its sign. The number is parsed from behind the colon; above
    // zero takes slot 19, zero or below takes slot 20.
    EXPECT_EQ(macd[3].color, SlotColor(std::atof(last[2].c_str() + last[2].find(':') + 1) > 0 ? 19 : 20));
    // Each value two characters after the texts before it.
    const int charWidth = (macd[2].x - macd[1].x) / static_cast<int>(last[0].size() + 2);
    EXPECT_EQ(macd[1].x - macd[0].x, charWidth * static_cast<int>(macd[0].text.size() + 2));
    EXPECT_EQ(macd[3].x - macd[2].x, charWidth * static_cast<int>(last[1].size() + 2));
}

TEST_F(IntradayChart, TitlesOffOrAnUnknownCodeLeaveTheTitleLineEmpty) {
    chart->m_byView13 = 0;
    Open(Today(30));
    for (int pane = 0; pane < 3; ++pane) EXPECT_TRUE(Titles(pane).empty()) << pane;
    chart->m_byView13 = 1;
    // Titles are built from the chart's current state at each call, so neither a new bind nor a
    // redraw is needed here.
    chart->m_strCode = "NOSUCH";
    EXPECT_TRUE(Titles(0).empty());
}

TEST_F(IntradayChart, TheCompositionShowsTheTitlesWithoutPaneOutlines) {
    Open(Today(30));
    const Rect price = Plot(0);
    EXPECT_GT(InRect(Rect{price.left, price.top - 30, price.right, price.top - 4}, kYellow), 0)
        << "the indicator title in yellow";
    // Where other pages draw the outline, 8 pixels left of the plot, the column stays plain.
    const Rect volume = Plot(1);
    // The sample comes from the column under test, and the count must equal its full height
    // including the 4 pixels above the plot. A single pixel of another colour breaks the equality.
    const ColorRef plain = view->CompositionBuffer().GetPixel(volume.left - 8, volume.top + 5);
    EXPECT_EQ(InColumn(volume.left - 8, volume.top - 4, volume.bottom, plain), volume.Height() + 4);
}
