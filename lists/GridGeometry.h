#pragma once
// The quote grid's arithmetic, apart from its drawing: row and title heights
// from the font, the visible rows, where each column lies and what a point
// of the title row hits. The painter and the mouse handlers share it.
#include <span>
#include <vector>

#include "chart/ChartPrinting.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace grid {

// The margin a cell's text keeps from its right edge.
constexpr int kLastColumnMargin = 25;
constexpr int kColumnMargin = 5;

// Row height of the quote font: -(height) x 1.4, truncated; at least 1.
int RowHeight(const platform::ui::Font& quoteFont);
// Title height of the quote font's title font; 0 while the title row hides.
int TitleHeight(const platform::ui::Font& quoteFont, bool titleRowShown);

// First visible data row: max(0, (top - title) div row).
int FirstVisibleRow(int top, int titleHeight, int rowHeight);
// The open end of the visible rows before it is cut at the row count.
int OpenRowEnd(int first, int clientHeight, int rowHeight);
// The top of screen row `k` when `first` is the first visible row.
int RowTop(int k, int first, int titleHeight, int rowHeight);

struct ColumnSpan {
    int index = 0;  // column index in the grid
    int left = 0;
    int width = 0;
    int Right() const { return left + width; }
};

// The columns shown, left to right: 0, 1 and 2 always; while `columnScroll`
// is 1 or more, columns 3 to columnScroll + 2 hide and take no space.
std::vector<ColumnSpan> ShownColumns(std::span<const int> widths, int columnCount, int columnScroll);
// Sum of the widths of the first `columnCount` columns.
int TotalWidth(std::span<const int> widths, int columnCount);
// A cell's text rectangle in the band [top, bottom).
platform::ui::Rect CellTextRect(const ColumnSpan& column, int columnCount, int top, int bottom);

// The column under x on the title row: both edges excluded; -1 for none.
// A scrolled grid offers only its shown scrollable columns.
int ColumnAtPoint(const std::vector<ColumnSpan>& shown, int x, int columnScroll);
// The column whose right edge lies within one pixel of x; -1 for none.
int ColumnEdgeAt(const std::vector<ColumnSpan>& shown, int x);

// The grid's pages on a printer: a view unit takes dotsPerInch div 90
// printer dots (at least 1); pages across and down cover the content.
PrintLayout PrintLayoutOf(platform::ui::Size printable, int dotsPerInch, int contentWidth, int contentHeight);

}  // namespace grid
