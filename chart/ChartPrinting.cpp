// The chart's printing: the page layout, the print and preview commands and
// the pictures of the pages.
#include "chart/ChartPrinting.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Printing.h"

using namespace platform::ui;

namespace {

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 1; }

bool IsGrey(ColorRef color) { return RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color); }

// NOTE: what a skin paints in its own colours (grids, frames, marks) prints
// black; greys, white and the kept colours stay.
void KeepBlackAndWhite(Bitmap& picture, const std::vector<ColorRef>& kept) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const ColorRef color = picture.GetPixel(x, y);
            if (!IsGrey(color) && std::find(kept.begin(), kept.end(), color) == kept.end())
                picture.SetPixel(x, y, Rgb(0, 0, 0));
        }
}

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

PrintLayout ComputeTextPrintLayout(Size printable, int textWidth, int lineHeight, int lines) {
    PrintLayout layout;
    if (textWidth <= 0 || lineHeight <= 0 || printable.width <= 0 || printable.height <= 0) {
        layout.pageWidth = std::max(printable.width, 0);
        layout.pageHeight = std::max(printable.height, 0);
        layout.linesPerPage = 1;
        return layout;
    }
    // NOTE: as for the chart, a text wider than the page prints at scale 1,
    // and a page holds at least one line, so every line is printed.
    layout.scale = std::max(printable.width / textWidth, 1);
    layout.pageWidth = textWidth;
    layout.pageHeight = std::max(printable.height / layout.scale, 1);
    layout.linesPerPage = std::max(layout.pageHeight / lineHeight - 1, 1);
    layout.pagesDown = std::max(CeilDiv(lines, layout.linesPerPage), 1);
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
    if (m_pPalette->m_bPrintScheme) return ChartBackground(*m_pPalette);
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
    m_bPrinting = true;
    {
        DeviceContext dc(picture);
        OnDraw(dc);
    }
    if (m_pPalette->m_bPrintScheme) {
        std::vector<ColorRef> kept;
        for (int slot : kPrintKeptSlots) kept.push_back(m_pPalette->Color(slot));
        KeepBlackAndWhite(picture, kept);
        // The drawn objects keep their own colours on the page.
        DeviceContext again(picture);
        PaintGraphs(again);
    }
    m_bPrinting = false;
    return picture;
}

Bitmap CDrawGraphView::BlackAndWhitePicture() {
    // NOTE: the dark skins' black background would swallow the black ink:
    // the job paints with the print scheme, the screen's comes back at once.
    const CChartPalette print = BlackAndWhitePrintPalette(*m_pPalette);
    const CChartPalette* screen = std::exchange(m_pPalette, &print);
    DrawBuffer();
    Bitmap picture = PrintPicture();
    m_pPalette = screen;
    return picture;
}

void CDrawGraphView::StoreTextMetrics(CDrawViewInfo& info) {
    Bitmap scratch(1, 1, Rgb(0, 0, 0));
    DeviceContext dc(scratch);
    dc.SelectFont(m_lfChart);
    const TextMetrics metrics = dc.GetTextMetrics();
    info.m_nTextCharWidth = metrics.averageCharWidth;
    info.m_nTextLineHeight = metrics.height + metrics.externalLeading;
    // NOTE: the platform's metrics carry no pitch flag: a face whose widest
    // character is wider than its average counts as of variable pitch,
    // whose columns are half as wide again.
    const bool variablePitch = metrics.maxCharWidth > metrics.averageCharWidth;
    info.m_nTextWidth = 80 * (variablePitch ? metrics.averageCharWidth * 3 / 2 : metrics.averageCharWidth);
}

int CDrawGraphView::OnBeginPrinting(Size printable) {
    m_bPrintBlack = g_bDefaultPrint;
    CDrawViewInfo* info = ViewInfo();
    if (info && TextPageShown()) {
        m_bmpPrint = Bitmap();
        m_PrintLayout = ComputeTextPrintLayout(printable, info->m_nTextCharWidth * 80, info->m_nTextLineHeight,
                                               static_cast<int>(info->m_astrText.size()));
        return m_PrintLayout.Pages();
    }
    m_bmpPrint = m_bPrintBlack ? BlackAndWhitePicture() : PrintPicture();
    m_PrintLayout = ComputePrintLayout(printable, m_bmpPrint.Width(), m_bmpPrint.Height());
    return m_PrintLayout.Pages();
}

Bitmap CDrawGraphView::PrintTextPage(int number) const {
    const PrintLayout& layout = m_PrintLayout;
    Bitmap picture(std::max(layout.pageWidth, 1), std::max(layout.pageHeight, 1), Rgb(255, 255, 255));
    const CDrawViewInfo* info = ViewInfo();
    if (!info || info->m_nTextLineHeight <= 0) return picture;
    DeviceContext dc(picture);
    dc.SelectFont(m_lfChart);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(0, 0, 0));
    const size_t first = static_cast<size_t>(number - 1) * static_cast<size_t>(layout.linesPerPage);
    for (size_t i = first; i < info->m_astrText.size() && i < first + static_cast<size_t>(layout.linesPerPage); ++i)
        dc.TextOut(0, static_cast<int>(i - first) * info->m_nTextLineHeight, info->m_astrText[i]);
    return picture;
}

void CDrawGraphView::OnPrint(Bitmap& page, int number) {
    const PrintLayout& layout = m_PrintLayout;
    DeviceContext dc(page);
    if (layout.linesPerPage > 0) {
        // NOTE: the text page prints its own lines, a page's worth each,
        // where a tile of the chart's picture would show nothing of them.
        const Bitmap text = PrintTextPage(number);
        dc.StretchBlt(Rect::FromSize(0, 0, text.Width() * layout.scale, text.Height() * layout.scale), text,
                      Rect::FromSize(0, 0, text.Width(), text.Height()), SRCCOPY);
        return;
    }
    // The last tiles may reach past the picture: only what it has is drawn.
    Rect tile = PrintTileOf(layout, number);
    tile.right = std::min(tile.right, m_bmpPrint.Width());
    tile.bottom = std::min(tile.bottom, m_bmpPrint.Height());
    if (tile.IsEmpty()) return;
    dc.StretchBlt(Rect::FromSize(0, 0, tile.Width() * layout.scale, tile.Height() * layout.scale), m_bmpPrint, tile,
                  SRCCOPY);
}

void CDrawGraphView::OnEndPrinting() {
    const bool wasBlack = m_bPrintBlack != 0;
    m_bPrintBlack = 0;
    m_bmpPrint = Bitmap();
    if (!wasBlack || TextPageShown()) return;
    DrawBuffer();
    if (Exists()) {
        Invalidate(true);
        UpdateWindow();
    }
}

PrintDocument CDrawGraphView::MakePrintDocument() {
    PrintDocument document;
    document.title = m_pCode ? *m_pCode : std::string();
    document.begin = [this](Size printable, int) { return OnBeginPrinting(printable); };
    document.page = [this](Bitmap& page, int number) { OnPrint(page, number); };
    document.end = [this] { OnEndPrinting(); };
    return document;
}

void CDrawGraphView::OnPrintCommand() {
    // NOTE: the chart reads the chosen set through its hook, as its keys do.
    const int set = ShortcutSet();
    if (set == 2 || set == 3) OnFilePrint();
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
