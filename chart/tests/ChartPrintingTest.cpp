// Printing a chart: the scale and pages for a client and a printable area,
// the tile each page shows, and the chart printed into a PDF: one page when
// it fits, four tiles of a picture two pages wide and two high.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"
#include "chart/ChartPrinting.h"
#include "drawing/Graph.h"
#include "drawing/GraphMapping.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/Printing.h"

using platform::ui::Size;

namespace {

// The pages of a PDF file: its page objects.
int PdfPages(const std::string& path) {
    // A file that can't be read counts as empty text, so the caller sees 0 pages and fails its
    // expectation instead of dereferencing an empty optional.
    const std::string bytes = platform::ReadWholeFile(path).value_or("");
    // The class [^s] keeps out the page tree's own "/Type /Pages" object, which would add one to
    // the count. It needs one character after "Page", and \s* accepts the key and the name with or
    // without white space between them.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

}  // namespace

TEST(ChartPrintLayout, TheScaleFitsTheClientOrSpreadsItOverPages) {
    struct Case {
        const char* name;
        Size printable;
        int width, height;
        int scale, pageWidth, pageHeight, across, down;
    };
    // The scale is the whole number of times the client fits both ways: 1700 / 800 gives 2 and
    // 2300 / 600 gives 3, so 2, and a page then shows 850 x 1150 client pixels. Below one fit the
    // scale stays 1 and the pages are rounded up: 800 over 300 takes 3 across. An empty client or
    // printable area still gives one page.
    const Case cases[] = {
        {"fits twice over", {1700, 2300}, 800, 600, 2, 850, 1150, 1, 1},
        {"fits once", {900, 700}, 800, 600, 1, 900, 700, 1, 1},
        {"wider and higher than a page", {500, 400}, 800, 600, 1, 500, 400, 2, 2},
        {"three pages across", {300, 700}, 800, 600, 1, 300, 700, 3, 1},
        {"an empty client", {900, 700}, 0, 600, 1, 900, 700, 1, 1},
        {"no printable area", {0, 0}, 800, 600, 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const PrintLayout layout = ComputePrintLayout(c.printable, c.width, c.height);
        EXPECT_EQ(layout.scale, c.scale) << c.name;
        EXPECT_EQ(layout.pageWidth, c.pageWidth) << c.name;
        EXPECT_EQ(layout.pageHeight, c.pageHeight) << c.name;
        EXPECT_EQ(layout.pagesAcross, c.across) << c.name;
        EXPECT_EQ(layout.pagesDown, c.down) << c.name;
    }
}

TEST(ChartPrintLayout, PagesShowTheirTilesRowByRow) {
    const PrintLayout layout = ComputePrintLayout({500, 400}, 800, 600);
    ASSERT_EQ(layout.Pages(), 4);
    // A tile has the full page size even where it runs past the picture: the second column ends at
    // 1000 although the client is 800 wide, and the second row at 800 although it is 600 high.
    EXPECT_EQ(PrintTileOf(layout, 1), (Rect{0, 0, 500, 400}));
    EXPECT_EQ(PrintTileOf(layout, 2), (Rect{500, 0, 1000, 400}));
    EXPECT_EQ(PrintTileOf(layout, 3), (Rect{0, 400, 500, 800})) << "the lower left";
    EXPECT_EQ(PrintTileOf(layout, 4), (Rect{500, 400, 1000, 800})) << "the lower right";
}

class ChartPrinting : public ChartViewFixture {
protected:
    // Printed in the screen's colours unless a test says otherwise.
    void SetUp() override {
        ChartViewFixture::SetUp();
        g_bDefaultPrint = 0;
    }
    void Open(int width, int height) {
        WriteBars(SERIES_DAY, RisingDays(60));
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView(width, height);
        Bind();
        view->OnCycleDay();
        view->DrawBuffer();
    }
    std::string Pdf() const { return platform::ResolvePath("print.pdf").string(); }
};

TEST_F(ChartPrinting, APictureTwoPagesWideAndHighPrintsFourTiles) {
    Open(1000, 1300);
    // With the scroll bar on, the printed picture is 10 pixels shorter than the view, and the
    // height checked below would not be 1300.
    node.m_byScrollBar = 0;
    const Bitmap picture = view->PrintPicture();
    ASSERT_EQ(picture.Width(), 1000);
    ASSERT_EQ(picture.Height(), 1300);
    // The pages as the printer gets them, at 72 dots an inch: an A4 page
    // holds less than the picture each way.
    std::vector<Bitmap> pages;
    platform::ui::PrintDocument document = view->MakePrintDocument();
    // The original callback is copied out before document.page is replaced. A wrapper that called
    // document.page itself would call itself without end.
    const platform::ui::PrintPage paint = document.page;
    document.page = [&](Bitmap& page, int number) {
        paint(page, number);
        pages.push_back(page);
    };
    ASSERT_TRUE(platform::ui::PrintToPdf("print.pdf", document));
    // Read after the job, because the layout depends on the page size that the printer hands to
    // it.
    const PrintLayout layout = view->LastPrintLayout();
    ASSERT_EQ(layout.pagesAcross, 2);
    ASSERT_EQ(layout.pagesDown, 2);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(PdfPages(Pdf()), 4);
    // Each page shows its tile of the picture, and no two tiles are alike.
    auto block = [](const Bitmap& image, int left, int top) {
        std::vector<ColorRef> pixels;
        // Every third pixel of a 160 x 120 block, 54 by 40 samples, is enough to tell tiles apart
        // without comparing whole pages.
        for (int y = top; y < top + 120; y += 3)
            for (int x = left; x < left + 160; x += 3) pixels.push_back(image.GetPixel(x, y));
        return pixels;
    };
    std::vector<std::vector<ColorRef>> shown;
    for (int number = 1; number <= 4; ++number) {
        // The same offset (40, 60) is used on the page and inside the tile, so the comparison is
        // pixel for pixel and relies on scale 1. An A4 page is at most 595 x 842 here, so even the
        // last tile's block ends by (795, 1022), inside the 1000 x 1300 picture.
        const Rect tile = PrintTileOf(layout, number);
        shown.push_back(block(pages[static_cast<size_t>(number - 1)], 40, 60));
        EXPECT_EQ(shown.back(), block(picture, tile.left + 40, tile.top + 60)) << "page " << number;
    }
    // A blank picture would pass the comparison above, since empty blocks match empty tiles.
    // Comparing the six pairs with each other shows that the blocks hold different content.
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) EXPECT_NE(shown[a], shown[b]) << a + 1 << " and " << b + 1;
}

TEST_F(ChartPrinting, AChartThatFitsPrintsOnePageAndOneWithoutSeriesOnlyItsBackground) {
    Open(400, 300);
    node.m_byScrollBar = 1;
    EXPECT_EQ(view->PrintPicture().Height(), 290) << "the scroll bar's 10 pixels are not printed";
    ASSERT_TRUE(platform::ui::PrintToPdf("print.pdf", view->MakePrintDocument()));
    EXPECT_EQ(PdfPages(Pdf()), 1);
    EXPECT_EQ(view->LastPrintLayout().Pages(), 1);

    chart->m_aDayBars.clear();
    // The fixture starts on skin 1. Under skin 0 the background expected below is the fixed
    // Rgb(255, 255, 230), not a colour of the test palette.
    g_nSkinType = 0;
    const Bitmap empty = view->PrintPicture();
    Canvas blank(empty.Width(), empty.Height(), Rgb(255, 255, 230));
    EXPECT_TRUE(empty == blank.bitmap) << "an empty chart prints its background alone";
}

namespace {

// The pages of a job as the printer gets them, through a PDF file.
class CapturedJob {
public:
    // The wrapper stored in document_ captures this, so a job must stay where it was built: a
    // copy's pages would still be added to the original's list. The local paint is captured by
    // value because it ends with the constructor.
    explicit CapturedJob(CDrawGraphView& view) : document_(view.MakePrintDocument()) {
        const platform::ui::PrintPage paint = document_.page;
        document_.page = [this, paint](Bitmap& page, int number) {
            paint(page, number);
            pages.push_back(page);
        };
    }
    // The list is not cleared first, so a second call would append its pages to those of the
    // first.
    bool Print() { return platform::ui::PrintToPdf("print.pdf", document_); }
    std::vector<Bitmap> pages;

private:
    platform::ui::PrintDocument document_;
};

// Black and white count as grey too, since their three channels are equal. Rgb(40, 40, 40) passes
// and Rgb(90, 40, 20) does not.
bool IsGrey(ColorRef color) {
    return platform::ui::RedOf(color) == platform::ui::GreenOf(color) &&
           platform::ui::GreenOf(color) == platform::ui::BlueOf(color);
}

// The right and bottom edges are exclusive, and the area is clipped to the image on all four
// sides, so an area wholly outside it counts 0.
int CountIn(const Bitmap& image, const Rect& area, ColorRef color) {
    int count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.Height()); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.Width()); ++x)
            count += image.GetPixel(x, y) == color;
    return count;
}

}  // namespace

class ChartPrintJobs : public ChartPrinting {
protected:
    void TearDown() override {
        // The answer set by a test may capture that test's locals by reference, so it is removed
        // before the next test can reach it.
        platform::ui::SetPrintAnswerForTests(nullptr);
        ChartPrinting::TearDown();
    }
    // The chart printed on one page under the program's colour rule.
    Bitmap PrintedPage(int blackAndWhite) {
        // The flag stays set after the call. Failures are reported with EXPECT because ASSERT
        // can't be used in a function that returns a value; callers that read pixels must be ready
        // for an empty bitmap.
        g_bDefaultPrint = blackAndWhite;
        CapturedJob job(*view);
        EXPECT_TRUE(job.Print());
        EXPECT_EQ(job.pages.size(), 1u);
        return job.pages.empty() ? Bitmap() : job.pages.front();
    }
    // A 400 x 300 day chart of averages over an RSI pane, without a scroll bar.
    void OpenPricesAndRsi() {
        WriteBars(SERIES_DAY, RisingDays(60));
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 200}, {INDICATOR_RSI, 100}});
        CreateView(400, 300);
        // Unlike Open, this leaves the composition undrawn, so a test that compares the screen
        // calls DrawBuffer itself.
        node.m_byScrollBar = 0;
        Bind();
        view->OnCycleDay();
    }
};

TEST_F(ChartPrintJobs, BlackAndWhiteTurnsTheIndicatorLinesBlackAndTheScreenColoursComeBackAfter) {
    OpenPricesAndRsi();
    view->DrawBuffer();
    const Bitmap screen = view->CompositionBuffer();

    const Bitmap colours = PrintedPage(0);
    const Bitmap black = PrintedPage(1);
    ASSERT_EQ(colours.Width(), black.Width());
    // The 400 pixel wide picture fits once across an A4 page at 72 dots an inch, about 595 dots,
    // so page and view coordinates are the same.
    const Rect picture = Rect::FromSize(0, 0, 400, 300);
    int changed = 0;
    int notBlack = 0;
    for (int y = 0; y < picture.bottom; ++y)
        for (int x = 0; x < picture.right; ++x)
            if (colours.GetPixel(x, y) != black.GetPixel(x, y)) {
                // Only pixels that differ between the two pages are judged, which leaves room for
                // lines that keep their colour. The count guards against two identical pages
                // passing unnoticed.
                ++changed;
                notBlack += !IsGrey(black.GetPixel(x, y));
            }
    EXPECT_GT(changed, 200) << "the lines changed colour";
    EXPECT_EQ(notBlack, 0) << "and every one that changed is black, grey or the white page";
    // The price pane's averages keep their colours.
    const Rect prices = Rect::FromSize(view->ChartRect().left, view->ChartRect().top, 400, 200);
    // Slot 10 shows Rgb(10, 245, 70), which no other slot of the test palette has, so these pixels
    // can be told from those of other slots. The check that some exist keeps the equality below
    // from being 0 against 0.
    const int averages = CountIn(colours, prices, SlotColor(10));
    EXPECT_GT(averages, 0);
    EXPECT_EQ(CountIn(black, prices, SlotColor(10)), averages);
    EXPECT_EQ(view->m_bPrintBlack, 0) << "the job is over";
    EXPECT_TRUE(view->CompositionBuffer() == screen) << "the chart is back in its screen colours";
}

TEST_F(ChartPrintJobs, BlackAndWhitePrintsBlackOnWhiteOnEverySkinAndTheScreenKeepsItsColours) {
    OpenPricesAndRsi();
    // Colours no scheme gives a slot: the skins' own backgrounds, grids and
    // scale texts.
    const ColorRef saved[] = {g_crChartBack, g_crChartGrid, g_crScaleText};
    // Each of these three colours has unequal channels, so any of them left on a black and white
    // page fails IsGrey and is counted as coloured.
    g_crChartBack = Rgb(10, 20, 30);
    g_crChartGrid = Rgb(90, 40, 20);
    g_crScaleText = Rgb(200, 180, 20);
    std::vector<ColorRef> kept;
    for (int slot : kPrintKeptSlots) kept.push_back(palette.Color(slot));
    for (int skin = 0; skin <= 8; ++skin) {
        SCOPED_TRACE(skin);
        g_nSkinType = skin;
        // The screen is redrawn under the new skin first, so that the composition after the job is
        // compared with the same skin's colours.
        view->DrawBuffer();
        const Bitmap screen = view->CompositionBuffer();
        const Bitmap page = PrintedPage(1);
        // A failed job returns an empty bitmap, so the size is asserted before 400 x 300 pixels
        // are read from the page.
        ASSERT_GE(page.Width(), 400);
        ASSERT_GE(page.Height(), 300);
        const Rect picture = Rect::FromSize(0, 0, 400, 300);
        int coloured = 0;
        for (int y = 0; y < picture.bottom; ++y)
            for (int x = 0; x < picture.right; ++x) {
                const ColorRef pixel = page.GetPixel(x, y);
                coloured += !IsGrey(pixel) && std::find(kept.begin(), kept.end(), pixel) == kept.end();
            }
        EXPECT_EQ(coloured, 0) << "only black, greys, white and the averages' colours";
        const int area = picture.Width() * picture.Height();
        // More than 60000 of the 120000 pixels must be white, and the check for black pixels after
        // it keeps an empty white page from passing.
        EXPECT_GT(CountIn(page, picture, Rgb(255, 255, 255)), area / 2) << "a white page";
        EXPECT_GT(CountIn(page, picture, Rgb(0, 0, 0)), 200) << "in black ink";
        EXPECT_EQ(view->m_bPrintBlack, 0);
        EXPECT_TRUE(view->CompositionBuffer() == screen) << "the screen's colours come back";
    }
    g_crChartBack = saved[0];
    g_crChartGrid = saved[1];
    g_crScaleText = saved[2];
}

TEST_F(ChartPrintJobs, ADrawnObjectIsPrintedPlainlyInItsOwnColour) {
    // A grey chart (skin 7 takes the page's background), on which a line
    // drawn in XOR would change its colour.
    g_nSkinType = 7;
    // Over black an XOR would leave the line's colour as it is and prove nothing. Over this grey
    // Rgb(250, 10, 200) would turn into Rgb(210, 34, 224), which CountIn would not find.
    palette.m_crColors[0] = Rgb(40, 40, 40);
    WriteBars(SERIES_DAY, RisingDays(60));
    chart->m_nCycle = DATATYPE_DAY;
    Panes({{INDICATOR_MA, 300}});
    CreateView(400, 300);
    node.m_byScrollBar = 0;
    Bind();
    view->OnCycleDay();
    view->DrawBuffer();
    const ColorRef lineColour = Rgb(250, 10, 200);
    std::unique_ptr<CGraph> line = MakeGraphForTool(kToolHorLine, false);
    ASSERT_NE(line, nullptr);
    line->m_strCode = chart->m_strCode;
    line->m_nPane = 0;
    line->m_crColor = lineColour;
    line->m_LgPoint[0][0] = line->m_LgPoint[0][1] = 30;
    // Halfway up the price pane.
    GraphMapping prices;
    ASSERT_TRUE(view->GraphPaneMapping(0, prices));
    // The height is given as a value, not a pixel, so the middle row of the pane is converted back
    // through the pane's mapping. This puts the line inside the pane whatever price range the bars
    // span.
    line->m_LgPoint[1][0] = line->m_LgPoint[1][1] = YToValue(prices, (prices.draw.top + prices.draw.bottom) / 2);
    // The pointer is taken before release() empties the unique_ptr and the chart's list takes the
    // object; it is how the test reaches the line afterwards.
    CGraph* placed = line.get();
    chart->m_lstGraph.push_back(line.release());

    for (int blackAndWhite : {0, 1}) {
        SCOPED_TRACE(blackAndWhite);
        const Bitmap page = PrintedPage(blackAndWhite);
        // The object joined the chart after the last DrawBuffer, so its row is read once the page
        // has been printed.
        const int y = placed->GetPoint(0).y;
        ASSERT_GT(y, placed->m_BoundRect.top);
        ASSERT_LT(y, placed->m_BoundRect.bottom);
        const Rect row = Rect{view->ChartRect().left, y, view->ChartRect().right, y + 1};
        // NOTE: on screen the line is XORed over the chart; printed it is
        // its own colour all along the pane.
        EXPECT_GT(CountIn(page, row, lineColour), row.Width() / 2);
        EXPECT_EQ(CountIn(page, Rect::FromSize(0, 0, 400, 300), lineColour), CountIn(page, row, lineColour))
            << "nowhere else";
    }
}

TEST(ChartPrintLayout, ATextPageFillsThePageWidthAndRunsItsLinesDownThePages) {
    struct Case {
        const char* name;
        Size printable;
        int textWidth, lineHeight, lines;
        int scale, pageHeight, linesPerPage, pages;
    };
    // The height holds one line fewer than would fit: 1100 / 20 is 55, but 54 are expected, so 55
    // lines need a second page. A page takes at least one line even when the line is taller than
    // it. Without font metrics the ten lines give one page, not ten.
    const Case cases[] = {
        {"twice as wide", {1600, 2200}, 800, 20, 100, 2, 1100, 54, 2},
        {"exactly one page of lines", {800, 1100}, 800, 20, 54, 1, 1100, 54, 1},
        {"one line more", {800, 1100}, 800, 20, 55, 1, 1100, 54, 2},
        {"no lines: one empty page", {800, 1100}, 800, 20, 0, 1, 1100, 54, 1},
        {"wider than the page", {500, 1100}, 800, 20, 60, 1, 1100, 54, 2},
        {"lines taller than the page", {800, 30}, 800, 40, 3, 1, 30, 1, 3},
        {"no font metrics", {800, 1100}, 0, 0, 10, 1, 1100, 1, 1},
    };
    for (const Case& c : cases) {
        const PrintLayout layout = ComputeTextPrintLayout(c.printable, c.textWidth, c.lineHeight, c.lines);
        EXPECT_EQ(layout.scale, c.scale) << c.name;
        EXPECT_EQ(layout.pageHeight, c.pageHeight) << c.name;
        EXPECT_EQ(layout.linesPerPage, c.linesPerPage) << c.name;
        EXPECT_EQ(layout.Pages(), c.pages) << c.name;
        // Text is not tiled sideways: 800 wide text on a page 500 wide still gets one page across,
        // at scale 1.
        EXPECT_EQ(layout.pagesAcross, 1) << c.name;
    }
}

TEST_F(ChartPrintJobs, TheTextPagePrintsItsLinesAPagesWorthEach) {
    WriteBars(SERIES_DAY, RisingDays(60));
    chart->m_nCycle = DATATYPE_DAY;
    Panes({{INDICATOR_MA, 300}});
    CreateView(400, 300);
    Bind();
    ASSERT_GT(chart->m_nTextCharWidth, 0) << "the binding measured the chart font";
    ASSERT_GT(chart->m_nTextLineHeight, 0);
    EXPECT_GE(chart->m_nTextWidth, 80 * chart->m_nTextCharWidth);
    chart->m_byViewState = 1;
    // Odd lines hold letters and even ones are empty, so ink in a line tells whether its index is
    // odd.
    for (int i = 0; i < 120; ++i) chart->m_astrText.push_back(i % 2 ? "WWWWWWWW" : "");
    g_bDefaultPrint = 0;
    CapturedJob job(*view);
    ASSERT_TRUE(job.Print());
    const PrintLayout layout = view->LastPrintLayout();
    ASSERT_GT(layout.linesPerPage, 0);
    // Rounded up: at 54 lines a page, (120 + 53) / 54 gives 3 pages.
    const int pages = (120 + layout.linesPerPage - 1) / layout.linesPerPage;
    ASSERT_EQ(static_cast<int>(job.pages.size()), pages);
    ASSERT_GT(pages, 1);
    // Each page's first line is an empty one of the text, its second holds
    // letters, and the last page ends where the text does.
    const int lineHeight = chart->m_nTextLineHeight * layout.scale;
    auto inkInLine = [&](const Bitmap& page, int line) {
        const Rect band = Rect::FromSize(0, line * lineHeight, page.Width(), lineHeight);
        // CountIn clips at the page's bottom but the band's area does not, so a band running off
        // the page would count as ink. The line that the layout leaves spare on a page keeps the
        // band after the last line within it.
        return band.Width() * band.Height() - CountIn(page, band, Rgb(255, 255, 255));
    };
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p + 1);
        const int first = p * layout.linesPerPage;
        const int count = std::min(layout.linesPerPage, 120 - first);
        EXPECT_EQ(inkInLine(job.pages[static_cast<size_t>(p)], 0) > 0, first % 2 == 1);
        EXPECT_EQ(inkInLine(job.pages[static_cast<size_t>(p)], 1) > 0, first % 2 == 0);
        EXPECT_EQ(inkInLine(job.pages[static_cast<size_t>(p)], count), 0) << "nothing after the page's lines";
    }
}

TEST_F(ChartPrintJobs, ThePrintCommandAsksTheDialogOnlyUnderShortcutSetTwoOrThree) {
    WriteBars(SERIES_DAY, RisingDays(20));
    chart->m_nCycle = DATATYPE_DAY;
    Panes({{INDICATOR_MA, 300}});
    CreateView(400, 300);
    Bind();
    int asked = 0;
    platform::ui::SetPrintAnswerForTests([&](const platform::ui::PrintRequest& request) {
        EXPECT_EQ(request.kind, platform::ui::PrintDialogKind::Print);
        ++asked;
        // An empty choice stands for a cancelled dialog, so a set that asks goes no further than
        // the question.
        return std::optional<platform::ui::PrintChoice>();
    });
    struct Case {
        int set;
        bool asks;
    };
    for (const Case c : {Case{2, true}, Case{3, true}, Case{1, false}, Case{4, false}, Case{0, false}}) {
        // The case is captured by value because the function stays in the services after this pass
        // of the loop ends; the fixture resets the services in TearDown.
        TheChartServices().shortcutSet = [c] { return c.set; };
        asked = 0;
        // The command reports itself handled in every case, including when the dialog is
        // cancelled.
        EXPECT_TRUE(view->RunChartCommand(ID_FILE_PRINT));
        EXPECT_EQ(asked, c.asks ? 1 : 0) << "set " << c.set;
    }
}
