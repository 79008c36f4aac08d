// The grid's arithmetic: heights from fonts, visible rows, the column layout
// under a column scroll and what a point of the title row hits; the flash
// classes and the self-select value rules.
#include <gtest/gtest.h>

#include "lists/CellFlashClass.h"
#include "lists/CustomCodes.h"
#include "lists/GridColors.h"
#include "lists/GridGeometry.h"

// Feeds tables of worked inputs to the grid's free functions and compares the results, with no
// window or fixture behind them. ShownColumns lays out the columns, and its spans are what
// ColumnAtPoint and ColumnEdgeAt then search; FirstVisibleRow gives the row that OpenRowEnd counts
// from. The later cases check printed pages, the fields a flash kind repaints, the sign of a
// change text and the comma-ended self-select value. No test leaves anything behind for the next.
TEST(GridGeometry, RowAndTitleHeightsFollowTheQuoteFont) {
    struct Case {
        int height;
        // The non-zero sizes give 1.4 times the size, cut to a whole number: 14 gives 19.6 and so
        // 19, 15 gives 21. A size of zero still gives a row height of 1.
        int row;
        int title;
    };
    // The three heights of the font command, and a height that gives no row.
    const Case cases[] = {{-14, 19, 19}, {-26, 36, 28}, {-46, 64, 42}, {0, 1, 9}, {-15, 21, 19}};
    for (const Case& c : cases) {
        platform::ui::Font font;
        font.height = c.height;
        EXPECT_EQ(grid::RowHeight(font), c.row) << c.height;
        EXPECT_EQ(grid::TitleHeight(font, true), c.title) << c.height;
        EXPECT_EQ(grid::TitleHeight(font, false), 0) << "a hidden title row takes no height";
    }
}

TEST(GridGeometry, VisibleRowsFromTheTopAndTheClientHeight) {
    struct Case {
        int top, title, row, clientHeight;
        // The first row is (top - title) / row, cut and held at zero: (64 - 25) / 20 is 1. The end
        // is exclusive, first + clientHeight / row + 1, so 1 + 10 + 1 is 12; the added one covers
        // a row that is only partly in view.
        int first, openEnd;
    };
    const Case cases[] = {
        {0, 25, 20, 200, 0, 11},    // above the first row
        {25, 25, 20, 200, 0, 11},   // the first row at the top
        {65, 25, 20, 200, 2, 13},   // two rows scrolled away
        {64, 25, 20, 200, 1, 12},   // part of the second row still above
        {0, 0, 20, 0, 0, 1},        // no client area
        {100, 0, 1000, 10, 0, 1},   // rows taller than the window
    };
    for (const Case& c : cases) {
        const int first = grid::FirstVisibleRow(c.top, c.title, c.row);
        EXPECT_EQ(first, c.first) << c.top;
        EXPECT_EQ(grid::OpenRowEnd(first, c.clientHeight, c.row), c.openEnd) << c.top;
    }
    // Row 5 stands three rows below first row 2: 25 + 3 * 20 is 85.
    EXPECT_EQ(grid::RowTop(5, 2, 25, 20), 85);
}

TEST(GridGeometry, AColumnScrollHidesTheScrollableColumnsAfterTheFixedThree) {
    const int widths[] = {10, 20, 30, 40, 50, 60};
    // The scroll of 2 skips columns 3 and 4, so column 5 follows the fixed ones at 10 + 20 + 30 =
    // 60. Once scrolled, a span's place in the result is no longer its column index.
    const auto shown = grid::ShownColumns(widths, 6, 2);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].index, 5) << "columns 3 and 4 hide";
    EXPECT_EQ(shown[3].left, 60) << "and take no space";
    EXPECT_EQ(grid::ShownColumns(widths, 6, 0).size(), 6u);
    EXPECT_EQ(grid::ShownColumns(widths, 0, 0).size(), 0u);
    EXPECT_EQ(grid::TotalWidth(widths, 6), 210);
    EXPECT_EQ(grid::TotalWidth(widths, 70), 210) << "a count past the widths is cut";
}

TEST(GridGeometry, TitleRowHitsExcludeEdgesAndAScrolledGridOffersOnlyItsScrollableColumns) {
    const int widths[] = {50, 50, 50, 50, 50};
    const auto all = grid::ShownColumns(widths, 5, 0);
    // Column 3 is skipped, so column 4 covers 150 to 200 here, against 200 to 250 in the
    // unscrolled layout.
    const auto scrolled = grid::ShownColumns(widths, 5, 1);
    struct Case {
        int x;
        bool isScrolled;
        int column;
        int edge;
    };
    // An edge answers for its own point and one to each side: 49, 50 and 51 give edge 0, while 252
    // is too far from 250. The point on an edge belongs to no column, and the left border at 0 is
    // no edge. Scrolled, x 10 lies in fixed column 0 and gives -1.
    const Case cases[] = {
        {0, false, -1, -1},   {1, false, 0, -1},   {49, false, 0, 0},  {50, false, -1, 0}, {51, false, 1, 0},
        {249, false, 4, 4},   {251, false, -1, 4}, {252, false, -1, -1},
        {10, true, -1, -1},   {160, true, 4, -1},  {200, true, -1, 4},
    };
    for (const Case& c : cases) {
        const auto& shown = c.isScrolled ? scrolled : all;
        EXPECT_EQ(grid::ColumnAtPoint(shown, c.x, c.isScrolled ? 1 : 0), c.column) << c.x;
        EXPECT_EQ(grid::ColumnEdgeAt(shown, c.x), c.edge) << c.x;
    }
}

TEST(GridGeometry, TheLastColumnKeepsTheWiderMargin) {
    const grid::ColumnSpan middle{0, 100, 50};
    const grid::ColumnSpan last{2, 100, 50};
    // A span is index, left and width. A middle column loses 5 on each side. The last one's text
    // ends 25 before its right border at 150 and starts at 85, left of the column's own 100, so
    // both texts stay 40 wide.
    EXPECT_EQ(grid::CellTextRect(middle, 3, 0, 20), (platform::ui::Rect{105, 0, 145, 20}));
    EXPECT_EQ(grid::CellTextRect(last, 3, 0, 20), (platform::ui::Rect{85, 0, 125, 20}));
}

TEST(GridGeometry, PrintedPagesCoverTheContentAtTheScaleOfThePrintersResolution) {
    struct Case {
        const char* name;
        platform::ui::Size printable;
        int dotsPerInch, width, height;
        int scale, pageWidth, pageHeight, across, down;
    };
    // The scale is dots / 90, cut but at least 1. A page's units are the printable dots over the
    // scale, cut, and the page counts round up to at least 1. For 550 by 350 at 270 dots the scale
    // is 3 and a page 600 / 3 = 200, so 3 across and 2 down.
    const Case cases[] = {
        {"500 units high on a page of 200: three down", {600, 600}, 270, 150, 500, 3, 200, 200, 1, 3},
        {"three across and two down", {600, 600}, 270, 550, 350, 3, 200, 200, 3, 2},
        {"exactly one page", {600, 600}, 270, 200, 200, 3, 200, 200, 1, 1},
        {"one unit over", {600, 600}, 270, 201, 200, 3, 200, 200, 2, 1},
        {"the scale is the whole number of 90ths", {600, 600}, 179, 600, 600, 1, 600, 600, 1, 1},
        {"180 dots: two a unit", {600, 600}, 180, 600, 600, 2, 300, 300, 2, 2},
        {"under 90 dots: one a unit, not zero", {400, 300}, 72, 500, 500, 1, 400, 300, 2, 2},
        {"the page's units are cut", {601, 602}, 300, 201, 201, 3, 200, 200, 2, 2},
        {"an empty grid prints one page", {600, 600}, 300, 0, 0, 3, 200, 200, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintLayout layout = grid::PrintLayoutOf(c.printable, c.dotsPerInch, c.width, c.height);
        EXPECT_EQ(layout.scale, c.scale);
        EXPECT_EQ(layout.pageWidth, c.pageWidth);
        EXPECT_EQ(layout.pageHeight, c.pageHeight);
        EXPECT_EQ(layout.pagesAcross, c.across);
        EXPECT_EQ(layout.pagesDown, c.down);
    }
    // Pages run row by row: page 3 of three across is the first row's last,
    // page 4 the second row's first.
    const PrintLayout layout = grid::PrintLayoutOf({600, 600}, 270, 550, 350);
    EXPECT_EQ(PrintTileOf(layout, 3), platform::ui::Rect::FromSize(400, 0, 200, 200));
    EXPECT_EQ(PrintTileOf(layout, 4), platform::ui::Rect::FromSize(0, 200, 200, 200));
}

TEST(CellFlashClass, EachKindRepaintsItsFields) {
    struct Case {
        int kind, field, commodityType;
        bool repaints;
    };
    // The commodity type decides for field 7 of kind 15: type 3 repaints it, type 0 does not.
    const Case cases[] = {
        {1, 7, 0, true},    {1, 3, 0, false},   {1, 69, 0, true},  {14, 3, 0, true},   {14, 7, 0, false},
        {15, 7, 0, false},  {15, 7, 3, true},   {15, 14, 0, true}, {16, 25, 0, true},  {17, 43, 0, true},
        {17, 44, 0, false}, {21, 39, 0, true},  {22, 55, 0, true}, {23, 68, 0, true},  {23, 69, 0, false},
        {24, 69, 0, true},  {24, 68, 0, false}, {2, 7, 0, false},  {20, 1, 0, false},  {1, 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlashRepaintsField(c.kind, c.field, c.commodityType), c.repaints)
            << "kind " << c.kind << " field " << c.field;
    EXPECT_TRUE(FlashFieldsOf(99).empty());
}

TEST(GridColors, SignOfTheChangeText) {
    EXPECT_EQ(SignOfChange("  +1.25"), 1);
    EXPECT_EQ(SignOfChange("-0.5"), -1);
    EXPECT_EQ(SignOfChange("0.00"), 0);
    EXPECT_EQ(SignOfChange(""), 0);
    // A leading minus is not enough for a fall; dashes without a number count as no change.
    EXPECT_EQ(SignOfChange("---"), 0);
}

TEST(CustomCodes, TheSelfSelectPageWritesItsFirstSixCodesTrimmed) {
    EXPECT_EQ(SelfSelectValue({}), "");
    EXPECT_EQ(SelfSelectValue({"A  ", "B", "C", "D", "E", "F", "G", "H", "I", "J"}), "A,B,C,D,E,F,");
}

TEST(CustomCodes, AddingToTheSelfSelectValue) {
    struct Case {
        std::string value;
        std::string item;
        std::string result;
    };
    // The item brings its own comma and nothing is put before it, so "A" becomes "AX,". With six
    // codes held, the last is dropped and the new one goes to the front. A code already present
    // leaves the value alone, and whole codes are compared, so "AX," does not count as holding X.
    const Case cases[] = {
        {"", "X,", "X,"},
        {"A", "X,", "AX,"},
        {"A,B,C,D,E,", "X,", "A,B,C,D,E,X,"},
        {"A,B,C,D,E,F,", "X,", "X,A,B,C,D,E,"},
        {"A,B,C,D,E,F,,,", "X,", "X,A,B,C,D,E,"},
        {"X,B,", "X,", "X,B,"},
        {"A,X,", "X,", "A,X,"},
        {"AX,", "X,", "AX,X,"},
    };
    for (const Case& c : cases) EXPECT_EQ(AddToSelfSelect(c.value, c.item), c.result) << c.value;
}
