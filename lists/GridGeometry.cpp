#include "lists/GridGeometry.h"

#include <algorithm>
#include <numeric>

namespace grid {

namespace {

int HeightOf(int logicalHeight) { return static_cast<int>(-static_cast<double>(logicalHeight) * 1.4); }

}  // namespace

int RowHeight(const platform::ui::Font& quoteFont) {
    // NOTE: a font whose height gives no pixel row would divide every row
    // computation by zero; one pixel keeps the grid drawable.
    return std::max(1, HeightOf(quoteFont.height));
}

int TitleHeight(const platform::ui::Font& quoteFont, bool titleRowShown) {
    if (!titleRowShown) return 0;
    return std::max(0, HeightOf((quoteFont.height - 14) / 2));
}

int FirstVisibleRow(int top, int titleHeight, int rowHeight) {
    return std::max(0, (top - titleHeight) / std::max(1, rowHeight));
}

int OpenRowEnd(int first, int clientHeight, int rowHeight) { return first + clientHeight / std::max(1, rowHeight) + 1; }

int RowTop(int k, int first, int titleHeight, int rowHeight) { return titleHeight + (k - first) * rowHeight; }

std::vector<ColumnSpan> ShownColumns(std::span<const int> widths, int columnCount, int columnScroll) {
    std::vector<ColumnSpan> shown;
    const int count = std::min<int>(columnCount, static_cast<int>(widths.size()));
    int x = 0;
    for (int i = 0; i < count; ++i) {
        if (i >= 3 && columnScroll >= 1 && i - 2 <= columnScroll) continue;
        shown.push_back({i, x, widths[static_cast<size_t>(i)]});
        x += widths[static_cast<size_t>(i)];
    }
    return shown;
}

int TotalWidth(std::span<const int> widths, int columnCount) {
    const auto count = static_cast<size_t>(std::clamp<int>(columnCount, 0, static_cast<int>(widths.size())));
    return std::accumulate(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(count), 0);
}

platform::ui::Rect CellTextRect(const ColumnSpan& column, int columnCount, int top, int bottom) {
    const int margin = column.index == columnCount - 1 ? kLastColumnMargin : kColumnMargin;
    return {column.left + 10 - margin, top, column.Right() - margin, bottom};
}

int ColumnAtPoint(const std::vector<ColumnSpan>& shown, int x, int columnScroll) {
    for (const ColumnSpan& column : shown) {
        if (columnScroll >= 1 && column.index < 3) continue;
        if (column.left < x && x < column.Right()) return column.index;
    }
    return -1;
}

int ColumnEdgeAt(const std::vector<ColumnSpan>& shown, int x) {
    for (const ColumnSpan& column : shown)
        if (column.Right() - 2 < x && x < column.Right() + 2) return column.index;
    return -1;
}

PrintLayout PrintLayoutOf(platform::ui::Size printable, int dotsPerInch, int contentWidth, int contentHeight) {
    PrintLayout layout;
    // NOTE: a printer under 90 dots an inch would give scale 0, which
    // divides the page; it prints one dot a view unit.
    layout.scale = std::max(dotsPerInch / 90, 1);
    // NOTE: the page's units are cut, not rounded, so a tile never reaches
    // past the printable area and loses its edge.
    layout.pageWidth = std::max(printable.width / layout.scale, 1);
    layout.pageHeight = std::max(printable.height / layout.scale, 1);
    const auto pagesOver = [](int content, int page) { return std::max((content + page - 1) / page, 1); };
    layout.pagesAcross = pagesOver(contentWidth, layout.pageWidth);
    layout.pagesDown = pagesOver(contentHeight, layout.pageHeight);
    return layout;
}

}  // namespace grid
