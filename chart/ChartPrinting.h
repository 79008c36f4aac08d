#pragma once
// How a chart's picture is laid over printed pages: the printer pixels a
// screen pixel takes, the part of the picture one page holds, and the pages
// across and down; page p shows its tile, row by row.
#include "platform/ui/Geometry.h"

struct PrintLayout {
    int scale = 1;       // printer pixels a screen pixel
    int pageWidth = 0;   // screen pixels a page holds
    int pageHeight = 0;
    int pagesAcross = 1;
    int pagesDown = 1;
    int linesPerPage = 0;  // text lines a page holds; 0 for a chart's picture
    int Pages() const { return pagesAcross * pagesDown; }
};

// The scale that fits the client area on one page; a client larger than
// the printable area prints at scale 1 over several pages, an empty one on
// one empty page.
PrintLayout ComputePrintLayout(platform::ui::Size printable, int clientWidth, int clientHeight);
// The part of the picture page `page` (from 1) shows, in screen pixels.
platform::ui::Rect PrintTileOf(const PrintLayout& layout, int page);
// A text page of `lines` lines `lineHeight` high and `textWidth` wide (80
// columns): the width fills the page, the lines run down over the pages,
// each line on some page; an empty text prints one empty page.
PrintLayout ComputeTextPrintLayout(platform::ui::Size printable, int textWidth, int lineHeight, int lines);
