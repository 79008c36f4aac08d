// The chart's printing: the page layout, the print and preview commands and
// the pictures of the pages.
#include "chart/ChartPrinting.h"

#include <algorithm>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Printing.h"

using namespace platform::ui;

namespace {

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 1; }

}  // namespace

PrintLayout ComputePrintLayout(Size printable, int clientWidth, int clientHeight) {
    PrintLayout layout;
    if (clientWidth <= 0 || clientHeight <= 0 || printable.width <= 0 || printable.height <= 0) {
        layout.pageWidth = std::max(printable.width, 0);
        layout.pageHeight = std::max(printable.height, 0);
        return layout;
    }
    // NOTE: the scale is guarded: 0 (a client larger than the page) prints
    // at one printer pixel a screen pixel, over as many pages as it takes.
    layout.scale = std::max(std::min(printable.height / clientHeight, printable.width / clientWidth), 1);
    layout.pageWidth = std::max(printable.width / layout.scale, 1);
    layout.pageHeight = std::max(printable.height / layout.scale, 1);
    layout.pagesAcross = CeilDiv(clientWidth, layout.pageWidth);
    layout.pagesDown = CeilDiv(clientHeight, layout.pageHeight);
    return layout;
}

Rect PrintTileOf(const PrintLayout& layout, int page) {
    const int across = std::max(layout.pagesAcross, 1);
    const int row = CeilDiv(page, across);
    const int column = (page - 1) % across + 1;
    return Rect::FromSize((column - 1) * layout.pageWidth, (row - 1) * layout.pageHeight, layout.pageWidth,
                          layout.pageHeight);
}

ColorRef CDrawGraphView::PrintBackground() const {
    if (g_nSkinType == 0) return Rgb(255, 255, 230);
    if (g_nSkinType == 7) return m_pPalette->Color(0);
    return Rgb(0, 0, 0);
}

Bitmap CDrawGraphView::PrintPicture() {
    const Rect client = ClientRect();
    m_nMarginBottom = (m_pTreeNode && m_pTreeNode->m_byScrollBar ? 10 : 0) + (m_bShowNewsPanel ? 135 : 0);
    // NOTE: the picture starts in the background colour, so nothing of a
    // former content shows where the layers leave it uncovered.
    Bitmap picture(std::max(client.Width(), 1), std::max(client.Height() - m_nMarginBottom, 1), PrintBackground());
    const bool hasSeries = (m_pBars && !m_pBars->empty()) || (m_pTicks && !m_pTicks->empty());
    if (!hasSeries) return picture;
    DeviceContext dc(picture);
    OnDraw(dc);
    return picture;
}

PrintDocument CDrawGraphView::MakePrintDocument() {
    PrintDocument document;
    document.title = m_pCode ? *m_pCode : std::string();
    auto picture = std::make_shared<Bitmap>();
    auto layout = std::make_shared<PrintLayout>();
    document.begin = [this, picture, layout](Size printable) {
        *picture = PrintPicture();
        *layout = ComputePrintLayout(printable, picture->Width(), picture->Height());
        m_PrintLayout = *layout;
        return layout->Pages();
    };
    document.page = [picture, layout](Bitmap& page, int number) {
        // The last tiles may reach past the picture: only what it has is drawn.
        Rect tile = PrintTileOf(*layout, number);
        tile.right = std::min(tile.right, picture->Width());
        tile.bottom = std::min(tile.bottom, picture->Height());
        if (tile.IsEmpty()) return;
        DeviceContext dc(page);
        dc.StretchBlt(Rect::FromSize(0, 0, tile.Width() * layout->scale, tile.Height() * layout->scale), *picture,
                      tile, SRCCOPY);
    };
    return document;
}

void CDrawGraphView::OnFilePrint() {
    if (Exists()) PrintWithDialog(*this, MakePrintDocument());
}

void CDrawGraphView::OnFilePrintPreview() {
    if (!Exists()) return;
    m_bPrintPreview = true;
    PrintPreview(*this, MakePrintDocument());
    m_bPrintPreview = false;
}
