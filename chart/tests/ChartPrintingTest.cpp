// Printing a chart: the scale and pages for a client and a printable area,
// the tile each page shows, and the chart printed into a PDF: one page when
// it fits, four tiles of a picture two pages wide and two high.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "ChartViewFixture.h"
#include "chart/ChartPrinting.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/Printing.h"

using platform::ui::Size;

namespace {

// The pages of a PDF file: its page objects.
int PdfPages(const std::string& path) {
    const std::string bytes = platform::ReadWholeFile(path).value_or("");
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
    EXPECT_EQ(PrintTileOf(layout, 1), (Rect{0, 0, 500, 400}));
    EXPECT_EQ(PrintTileOf(layout, 2), (Rect{500, 0, 1000, 400}));
    EXPECT_EQ(PrintTileOf(layout, 3), (Rect{0, 400, 500, 800})) << "the lower left";
    EXPECT_EQ(PrintTileOf(layout, 4), (Rect{500, 400, 1000, 800})) << "the lower right";
}

class ChartPrinting : public ChartViewFixture {
protected:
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
    node.m_byScrollBar = 0;
    const Bitmap picture = view->PrintPicture();
    ASSERT_EQ(picture.Width(), 1000);
    ASSERT_EQ(picture.Height(), 1300);
    // The pages as the printer gets them, at 72 dots an inch: an A4 page
    // holds less than the picture each way.
    std::vector<Bitmap> pages;
    platform::ui::PrintDocument document = view->MakePrintDocument();
    const platform::ui::PrintPage paint = document.page;
    document.page = [&](Bitmap& page, int number) {
        paint(page, number);
        pages.push_back(page);
    };
    ASSERT_TRUE(platform::ui::PrintToPdf("print.pdf", document));
    const PrintLayout layout = view->LastPrintLayout();
    ASSERT_EQ(layout.pagesAcross, 2);
    ASSERT_EQ(layout.pagesDown, 2);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(PdfPages(Pdf()), 4);
    // Each page shows its tile of the picture, and no two tiles are alike.
    auto block = [](const Bitmap& image, int left, int top) {
        std::vector<ColorRef> pixels;
        for (int y = top; y < top + 120; y += 3)
            for (int x = left; x < left + 160; x += 3) pixels.push_back(image.GetPixel(x, y));
        return pixels;
    };
    std::vector<std::vector<ColorRef>> shown;
    for (int number = 1; number <= 4; ++number) {
        const Rect tile = PrintTileOf(layout, number);
        shown.push_back(block(pages[static_cast<size_t>(number - 1)], 40, 60));
        EXPECT_EQ(shown.back(), block(picture, tile.left + 40, tile.top + 60)) << "page " << number;
    }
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
    g_nSkinType = 0;
    const Bitmap empty = view->PrintPicture();
    Canvas blank(empty.Width(), empty.Height(), Rgb(255, 255, 230));
    EXPECT_TRUE(empty == blank.bitmap) << "an empty chart prints its background alone";
}
