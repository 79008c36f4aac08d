// The grid's printing: the print and preview commands, the picture of the
// whole list and its tiles on the pages.
#include <algorithm>
#include <utility>

#include "chart/ChartSettings.h"
#include "lists/MyStockView.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

Bitmap CMyStockView::PrintPicture() {
    UpdateMetrics();
    const int rows = static_cast<int>(m_Rows.size());
    m_nPaintedWidth = grid::TotalWidth(m_nWidths, m_nColumnCount);
    m_nPaintedHeight = m_nRowHeight * rows + m_nTitleHeight;
    const int width = std::max(m_nPaintedWidth, 1);
    const int height = std::max(m_nPaintedHeight, 1);
    Bitmap picture(width, height, Rgb(255, 255, 255));
    if (m_TitleFormats.empty()) return picture;
    GridColors colors = PaintColors();
    if (m_bPrintBlack) {
        // NOTE: ink on a dark skin's stripes would not show: black-and-white
        // paper takes the white skin's stripes and black text.
        const GridColors paper = GridColorsOf(7);
        colors.stripeA = paper.stripeA;
        colors.stripeB = paper.stripeB;
        colors.cellText = paper.cellText;
        colors.rightOfColumns = Rgb(255, 255, 255);
    }
    DeviceContext dc(picture);
    PaintContext context{dc,   colors, Rect::FromSize(0, 0, width, height), 0, rows, rows,
                         grid::ShownColumns(m_nWidths, m_nColumnCount, 0), m_bPrintBlack != 0};
    // NOTE: paper shows the steady cells: the screen's flashes and its
    // pressed row are left out and come back for the next paint.
    std::map<int, RowFlash> flashes = std::exchange(m_Flashes, {});
    const bool highlighted = std::exchange(m_bHighlightPainted, false);
    PaintRows(context);
    m_Flashes = std::move(flashes);
    m_bHighlightPainted = highlighted;
    return picture;
}

int CMyStockView::OnBeginPrinting(Size printable, int dotsPerInch) {
    m_bPrintBlack = g_bDefaultPrint;
    m_bmpPrint = PrintPicture();
    m_PrintLayout = grid::PrintLayoutOf(printable, dotsPerInch, m_bmpPrint.Width(), m_bmpPrint.Height());
    return m_PrintLayout.Pages();
}

void CMyStockView::OnPrint(Bitmap& page, int number) {
    const PrintLayout& layout = m_PrintLayout;
    // The last tiles may reach past the picture: only what it has is drawn.
    Rect tile = PrintTileOf(layout, number);
    tile.right = std::min(tile.right, m_bmpPrint.Width());
    tile.bottom = std::min(tile.bottom, m_bmpPrint.Height());
    if (tile.IsEmpty()) return;
    DeviceContext dc(page);
    dc.StretchBlt(Rect::FromSize(0, 0, tile.Width() * layout.scale, tile.Height() * layout.scale), m_bmpPrint, tile,
                  SRCCOPY);
}

void CMyStockView::OnEndPrinting() {
    m_bPrintBlack = 0;
    m_bmpPrint = Bitmap();
}

PrintDocument CMyStockView::MakePrintDocument() {
    PrintDocument document;
    const QuoteListServices& services = TheQuoteListServices();
    document.title = services.currentPageName ? services.currentPageName() : std::string();
    document.begin = [this](Size printable, int dotsPerInch) { return OnBeginPrinting(printable, dotsPerInch); };
    document.page = [this](Bitmap& page, int number) { OnPrint(page, number); };
    document.end = [this] { OnEndPrinting(); };
    return document;
}

void CMyStockView::OnPrintCommand() {
    const int set = ShortcutSet();
    if (set == 2 || set == 3) OnFilePrint();
}

void CMyStockView::OnFilePrint() {
    if (Exists()) PrintWithDialog(*this, MakePrintDocument());
}

void CMyStockView::OnFilePrintPreview() {
    if (!Exists()) return;
    m_bPrintPreview = true;
    PrintPreview(*this, MakePrintDocument());
    m_bPrintPreview = false;
}
