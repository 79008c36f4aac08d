/*
 * Turns two lists of codes into rows of tiles, paints them through an off-screen bitmap and hands
 * a clicked code to the page's charts. MakeTQStockView creates the window and fills the lists;
 * BindPane then builds the default rows from them, so that order matters. Building rows also
 * registers their codes in m_codes under the window's handle, and a quote message for a shown code
 * repaints the list. Painting starts at m_nTopRow, which scrolling derives from a pixel offset
 * within m_nScrollRange, a value that painting itself sets. m_nTab decides which rows ShownRows
 * gives to painting, scrolling and clicks.
 */
#include "hkscreen/TQStockView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "hkscreen/KelmPageColors.h"
#include "lists/CustomCodes.h"
#include "lists/GridColors.h"
#include "market/GB_ControlData.h"
#include "market/Records.h"
#include "market/Stock.h"
#include "pages/ScreenSwitch.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/Payload.h"
#include "platform/ui/ScrollCodes.h"

using namespace platform::ui;

namespace {

constexpr const char* kPicture = "IMAGE\\TQ\\qrcode.bmp";
constexpr int kPictureLeft = 15;
constexpr int kScrollWidth = 10;
constexpr int kFirstTileTop = 21;
// Field ids that DrawRow has a case for. Each case has its own rectangle, so the order here does
// not affect where a field appears; a new id also needs a case there.
constexpr int kShownColumns[] = {2, 7, 20, 21};
constexpr ColorRef kShownTabColour = Rgb(233, 13, 50);
constexpr ColorRef kOtherTabColour = Rgb(128, 128, 128);
constexpr ColorRef kEmptyTile = Rgb(32, 32, 32);
constexpr ColorRef kTile = Rgb(46, 46, 46);
constexpr ColorRef kSelectionFrame = Rgb(147, 147, 147);
constexpr ColorRef kNameOnSkin8 = Rgb(240, 248, 136);
constexpr ColorRef kPriceRise = Rgb(255, 52, 49);
constexpr ColorRef kPriceFall = Rgb(0, 230, 0);
constexpr ColorRef kChangeRise = Rgb(167, 36, 36);
constexpr ColorRef kChangeFall = Rgb(5, 150, 6);
constexpr int kUnchangedEntry = 9;
constexpr int kBackgroundEntry = 0;

Font SongTi(int height, int weight = FW_NORMAL) {
    Font font;
    font.face = "宋体";
    font.height = height;
    font.weight = weight;
    return font;
}

ColorRef SkinTextColour() {
    switch (g_nSkinType) {
    case 0: case 7: return Rgb(0, 0, 0);
    case 1: return Rgb(255, 255, 255);
    default: return GridColorsOf(g_nSkinType).cellText;
    }
}

// A field without a value becomes an empty string, which draws as nothing and which DrawRow's atof
// reads as 0.
std::string CellText(const CStock& stock, int id) { return std::string(TrimRight(stock.GetFieldText(id).value_or(""))); }

// The seven bytes start as zeros and at most six are filled, so the block always ends in a zero:
// "00001" leaves two of them, a six-character code leaves one. Longer codes are cut to six.
std::unique_ptr<char[]> CodeBlock(const std::string& code) {
    auto block = std::make_unique<char[]>(7);
    std::memcpy(block.get(), code.data(), std::min<size_t>(code.size(), 6));
    return block;
}

}  // namespace

CTQStockView::CTQStockView() {
    m_nColumnIds.fill(-1);
    SetBackgroundColor(Rgb(0, 0, 0));
}

CTQStockView::~CTQStockView() = default;

int CTQStockView::OnCreate() {
    if (Window::OnCreate() == -1) return -1;
    m_ScrollSkin = LoadNumberedBitmap(kScrollSkin);
    m_wndScroll.CreateBar(this, this, true, kScrollBarId);
    // The bar gets a pointer into m_ScrollSkin, so that member must keep its bitmap while the bar
    // uses it. A skin that fails to load gives the bar null.
    m_wndScroll.SetBitmap(m_ScrollSkin ? &*m_ScrollSkin : nullptr);
    m_wndScroll.Show(ShowCommand::Hide);
    return 0;
}

void CTQStockView::OnDestroy() {
    // The codes were registered with this window's handle, so they are withdrawn before the base
    // class handles the destruction.
    m_codes.RemoveAll();
    Window::OnDestroy();
}

bool CTQStockView::BindPane(const PaneBinding& pane) {
    AttachNode(&pane.NodeAs<CTree>());
    return true;
}

void CTQStockView::AttachNode(CTree* node) {
    LoadDefaultRows();
    // Four ids go to the front of the 70 entries and the rest stay -1, which DrawRow takes as the
    // end of the columns.
    m_nColumnIds.fill(-1);
    std::copy(std::begin(kShownColumns), std::end(kShownColumns), m_nColumnIds.begin());
    m_pNode = node;
    if (node) m_font = node->m_lfFont;
}

// Refreshes only the code strings and the bar; the tiles change when LoadDefaultRows or
// LoadCustomRows runs afterwards, as SwitchTab does.
void CTQStockView::LoadTabCodes(int tab) {
    m_nTopRow = 0;
    std::vector<std::string>& codes = TabCodes(tab);
    if (tab == 0)
        codes = TQCodesOf(TQSetupValue("StockCode"));
    else
        LoadCustomCodes(codes);
    if (!m_wndScroll.Exists()) return;
    m_wndScroll.SetScrollInfo(0, 100, 10, 0);
    // Counts one row more than there are codes: in a client 900 high, 8 codes need 819 and fit,
    // while 9 need 910 and do not. A maximum of 9 makes OnVScroll's limit of maximum - 9 hold the
    // thumb at 0; 109 lets it reach 100, as a percentage.
    const bool fits = kRowPitch * (static_cast<int>(codes.size()) + 1) < ClientRect().Height();
    m_wndScroll.SetScrollInfo(0, fits ? 9 : 109, 10, 0);
}

void CTQStockView::LoadRows(const std::vector<std::string>& codes, std::vector<tagSTOCK_INFO>& rows) {
    rows.clear();
    rows.shrink_to_fit();
    rows.reserve(codes.size());
    for (const std::string& code : codes) {
        // Codes missing from the code table are dropped, so there can be fewer rows than codes and
        // a row's index need not match its index in the code list.
        if (FindCodeIndex(code.c_str()) < 0) continue;
        tagSTOCK_INFO row;
        // Copies at most seven bytes, which is why the readers of m_szCode pass a length of 7 to
        // FixedFieldText.
        std::memcpy(row.m_szCode, code.data(), std::min<size_t>(code.size(), 7));
        row.m_pInfo = FindCodeInfo(code);
        rows.push_back(row);
    }
    if (rows.empty()) return;
    // Both tabs share m_codes, so a load that finds rows replaces whatever the other tab had
    // registered. A row without stock data is still listed but registers nothing.
    m_codes.RemoveAll();
    for (const tagSTOCK_INFO& row : rows)
        if (row.m_pInfo && row.m_pInfo->m_pStock)
            m_codes.AddCode({CellText(*row.m_pInfo->m_pStock, 1), {DATATYPE_SNAPSHOT}, this, Handle().id});
}

void CTQStockView::LoadDefaultRows() { LoadRows(m_Lists.stockCodes, m_DefaultRows); }

void CTQStockView::LoadCustomRows() { LoadRows(m_Lists.customCodes, m_CustomRows); }

void CTQStockView::InvalidateList() {
    // The bottom stops at the picture band, so a quote update does not make the picture repaint.
    const int bottom = std::min(16 + kRowPitch * static_cast<int>(ShownRows().size()), ClientRect().Height() - kPictureBand);
    InvalidateRect(Rect{0, 16, ClientRect().Width(), bottom}, true);
}

void CTQStockView::PlaceScrollBar() {
    const Rect client = ClientRect();
    const int listHeight = client.Height() - kPictureBand;
    // Compares with m_nRowsPerPage, so that count has to be up to date first; OnSize computes it
    // before calling here. A list that exactly fills the page gets no bar.
    if (listHeight > kScrollWidth && static_cast<int>(ShownRows().size()) > m_nRowsPerPage) {
        // NOTE: the bar is the view's own child, at the same place along the
        // list's right edge, so it goes with the view.
        m_wndScroll.Move(Rect{client.Width() - kScrollWidth, kHeaderHeight, client.Width(), listHeight});
        m_wndScroll.Show(ShowCommand::Show);
    } else {
        m_wndScroll.Show(ShowCommand::Hide);
    }
}

void CTQStockView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    // Only whole tiles count: a height of 800 leaves 555 above the picture band, which is 6 rows.
    // The lower bound of 0 covers windows shorter than the band.
    m_nRowsPerPage = std::max(0, (height - kPictureBand) / kRowPitch);
    Invalidate(true);
    if (width > 0 && height > 0) PlaceScrollBar();
    m_nTopRow = 0;
    m_nScrollOffset = 0;
    if (m_wndScroll.Exists()) m_wndScroll.SetScrollPos(0);
}

bool CTQStockView::OnEraseBackground(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width();
    const int height = client.Height();
    const ColorRef back = KelmPageColorsOf(*this).m_PageColor[kBackgroundEntry];
    // The bar starts below the header and OnPaint leaves its strip out of the copy, so the corner
    // above the bar has to be filled here. The list area is not erased, because OnPaint covers it
    // from its bitmap.
    if (m_wndScroll.IsVisible()) dc.FillSolidRect(Rect{width - kScrollWidth, 0, width, kHeaderHeight}, back);
    dc.FillSolidRect(Rect{0, height - kPictureBand, width, height}, back);
    // 265 is the picture band of 245 plus the header of 20. A height of 800 gives a page of 535,
    // which holds five whole tiles, so a sixth code sets a range in pixels, 546, instead of the
    // fixed 9.
    const int page = height - 265;
    const int codes = static_cast<int>(TabCodes(m_nTab).size());
    if (page > 0 && codes > page / kRowPitch)
        m_wndScroll.SetScrollInfo(m_nTab == 0 ? 1 : 0, kRowPitch * codes, page, m_wndScroll.GetScrollInfo().position, false);
    else
        m_wndScroll.SetScrollInfo(0, 9, std::max(page, 0), m_wndScroll.GetScrollInfo().position, false);
    return true;
}

void CTQStockView::OnPaint(DeviceContext& dc) {
    // NOTE: without its picture the cell shows only its erased background.
    const std::optional<Bitmap> picture = Bitmap::LoadFile(kPicture);
    if (!picture) return;
    const Rect client = ClientRect();
    const int width = client.Width();
    const int height = client.Height();
    dc.BitBlt(kPictureLeft, height - picture->Height(), picture->Width(), picture->Height(), *picture, 0, 0, SRCCOPY);
    m_nRowsPerPage = std::max(0, (height - kPictureBand) / kRowPitch);
    // OnVScroll clamps its offset to this range, so until the first paint with a picture every
    // scroll ends at offset 0.
    m_nScrollRange = height - kPictureBand;
    const int listHeight = height - kPictureBand;
    if (width <= 0 || listHeight <= 0) return;
    // Tiles are composed off screen and copied in one step, so the window does not show the black
    // fill between them. The copy stops at listHeight, which cuts a partly visible last tile at
    // the picture band.
    Bitmap buffer(width, height);
    DeviceContext memory(buffer);
    DrawTiles(memory, width);
    const bool scrolled = static_cast<int>(ShownRows().size()) > m_nRowsPerPage;
    dc.BitBlt(0, 0, scrolled ? width - kScrollWidth : width, listHeight, buffer, 0, 0, SRCCOPY);
}

void CTQStockView::DrawTiles(DeviceContext& dc, int width) {
    const int listHeight = ClientRect().Height() - kPictureBand;
    dc.FillSolidRect(Rect{0, 0, width, listHeight}, Rgb(0, 0, 0));
    const int half = width / 2;
    dc.FillSolidRect(Rect{0, 0, half, kHeaderHeight}, m_nTab == 0 ? kShownTabColour : kOtherTabColour);
    dc.FillSolidRect(Rect{half, 0, width, kHeaderHeight}, m_nTab == 0 ? kOtherTabColour : kShownTabColour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(255, 255, 255));
    dc.SelectFont(SongTi(-12));
    dc.DrawText("默认", Rect{0, 0, half, kHeaderHeight}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText("自选", Rect{half, 0, width, kHeaderHeight}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const std::vector<tagSTOCK_INFO>& rows = ShownRows();
    // With no rows, blank tiles fill the page, as many as m_nRowsPerPage.
    if (rows.empty()) {
        for (int k = 0; k < m_nRowsPerPage; ++k) {
            const int top = kFirstTileTop + kRowPitch * k;
            dc.FillSolidRect(Rect{0, top, width, top + kTileHeight}, kEmptyTile);
        }
        return;
    }
    for (int row = m_nTopRow; row < static_cast<int>(rows.size()); ++row) {
        // Tiles start at 21, 112, 203 and so on, 90 high with a one-pixel gap. OnLButtonDown
        // inverts this placement, so change both together.
        const int top = kFirstTileTop + kRowPitch * (row - m_nTopRow);
        if (top >= listHeight) break;
        dc.FillSolidRect(Rect{0, top, width, top + kTileHeight}, kTile);
        // A selection belongs to the tab it was made on; the same row number on the other tab gets
        // no frame.
        if (row == m_nSelRow && m_nTab == m_nSelTab)
            dc.FrameRect(Rect{2, top, width - 2, top + kTileHeight}, Brush::Solid(kSelectionFrame));
        DrawRow(dc, rows[static_cast<size_t>(row)], top, width);
    }
}

void CTQStockView::DrawRow(DeviceContext& dc, const tagSTOCK_INFO& row, int top, int width) {
    if (!row.m_pInfo || !row.m_pInfo->m_pStock) return;
    const CStock& stock = *row.m_pInfo->m_pStock;
    // The sign of the change, field 20, colours the price, the change and the percentage alike and
    // picks the arrow. Text that is empty or not a number counts as 0 and takes the unchanged
    // colour with no arrow.
    const double sign = std::atof(CellText(stock, 20).c_str());
    const ColorRef unchanged = KelmPageColorsOf(*this).m_PageColor[kUnchangedEntry];
    const ColorRef price = sign > 0 ? kPriceRise : sign < 0 ? kPriceFall : unchanged;
    const ColorRef change = sign > 0 ? kChangeRise : sign < 0 ? kChangeFall : unchanged;
    const int half = width / 2;
    for (int id : m_nColumnIds) {
        if (id == -1) break;
        // Only the name keeps this colour, and on skin 8 not even that; the other fields set their
        // own below.
        dc.SetTextColor(SkinTextColour());
        const std::string text = CellText(stock, id);
        switch (id) {
        case 2:
            if (g_nSkinType == 8) dc.SetTextColor(kNameOnSkin8);
            dc.SelectFont(SongTi(-16));
            dc.DrawText(text, Rect{0, top + 7, width, top + 23}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            break;
        case 7:
            dc.SetTextColor(price);
            dc.SelectFont(SongTi(20, FW_BOLD));
            dc.DrawText(text + (sign > 0 ? "▲" : sign < 0 ? "▼" : ""), Rect{0, top + 35, width, top + 58},
                        DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
            break;
        case 20:
            dc.SetTextColor(change);
            dc.SelectFont(SongTi(-15));
            dc.DrawText(text, Rect{0, top + 69, half, top + 90}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            break;
        case 21:
            dc.SetTextColor(change);
            dc.SelectFont(SongTi(-15));
            dc.DrawText(text + "%", Rect{half, top + 69, width, top + 90}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            break;
        default: break;
        }
    }
}

// Moves a pixel offset, then derives both the top row and the thumb from it. With a range of 555,
// a thumb at 50 gives offset 277, top row 3 and a thumb position of 49. Integer division makes the
// list move by whole tiles.
void CTQStockView::OnVScroll(int code, int position) {
    switch (code) {
    case SB_LINEUP: m_nScrollOffset -= kRowPitch; break;
    case SB_LINEDOWN: m_nScrollOffset += kRowPitch; break;
    case SB_PAGEUP: m_nScrollOffset -= 10 * kRowPitch; break;
    case SB_PAGEDOWN: m_nScrollOffset += 10 * kRowPitch; break;
    case SB_TOP: m_nScrollOffset = 0; break;
    case SB_BOTTOM: m_nScrollOffset = m_nScrollRange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_nScrollOffset = position * m_nScrollRange / 100; break;
    default: return;
    }
    m_nScrollOffset = std::clamp(m_nScrollOffset, 0, std::max(m_nScrollRange, 0));
    const int rows = static_cast<int>(ShownRows().size());
    // The inner limit keeps the last page full: 10 rows at 6 per page never start beyond row 4.
    // When the rows fit on one page the difference is zero or negative and the outer bound gives
    // 0.
    m_nTopRow = std::max(0, std::min(m_nScrollOffset / kRowPitch, rows - m_nRowsPerPage));
    const CMyScrollBar1::ScrollInfo& info = m_wndScroll.GetScrollInfo();
    const int bar = m_nScrollRange > 0 ? m_nScrollOffset * 100 / m_nScrollRange : 0;
    m_wndScroll.SetScrollPos(std::max(info.minimum, std::min(bar, info.maximum - 9)));
    const Rect client = ClientRect();
    InvalidateRect(Rect{0, kHeaderHeight, client.Width(), client.Height()}, true);
}

// The order matters: the codes are read again first, the rows are built from them, and m_nTab
// changes last, so ShownRows switches to finished rows. The page's codes are collected after that,
// when m_codes already holds the new tab's entries.
void CTQStockView::SwitchTab(int tab) {
    LoadTabCodes(tab);
    if (tab == 0)
        LoadDefaultRows();
    else
        LoadCustomRows();
    m_nTab = tab;
    if (m_pNode && TheChartServices().collectPageCodes) TheChartServices().collectPageCodes(PageRoot(*m_pNode));
}

void CTQStockView::OnLButtonDown(uint32_t flags, Point point) {
    const Rect client = ClientRect();
    const int half = client.Width() / 2;
    if (point.y < kHeaderHeight) {
        if (point.x < half && m_nTab == 1) SwitchTab(0);
        else if (point.x >= half && m_nTab == 0) SwitchTab(1);
    } else if (point.y > kHeaderHeight && point.y < client.Height() - 205) {
        // Undoes the placement in DrawTiles: y 21 to 110 gives the first visible row, and y 111,
        // the gap, already counts as the next.
        const int row = (point.y - kHeaderHeight) / kRowPitch + m_nTopRow;
        const std::vector<tagSTOCK_INFO>& rows = ShownRows();
        // The click can land below the last tile, so the row is checked before indexing; the code
        // is then empty.
        const std::string code = row < static_cast<int>(rows.size())
                                     ? std::string(FixedFieldText(rows[static_cast<size_t>(row)].m_szCode, 7))
                                     : std::string();
        m_nSelTab = m_nTab;
        m_nSelRow = row;
        if (m_pNode) PostCodeToTQCharts(PageRoot(*m_pNode), code);
    }
    // A tab switch may have changed the number of rows, so whether the bar is needed is decided
    // again before repainting.
    PlaceScrollBar();
    Invalidate(true);
    UpdateWindow();
    Window::OnLButtonDown(flags, point);
}

LResult CTQStockView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    switch (number) {
    case WM_VSCROLL:
        // The low 16 bits of wParam carry the scroll code and the next 16 the thumb position.
        OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case WM_QUOTE_UPDATE: {
        const char* code = reinterpret_cast<const char*>(wParam);
        if (!code) return 1;
        const std::string_view updated = TrimRight(FixedFieldText(code, 6));
        // The first match is enough, since InvalidateList covers the whole list; a code that is
        // not on the shown tab causes no repaint.
        for (const tagSTOCK_INFO& row : ShownRows())
            if (TrimRight(FixedFieldText(row.m_szCode, 7)) == updated) {
                InvalidateList();
                break;
            }
        return 1;
    }
    default: return Window::OnMessage(number, wParam, lParam);
    }
}

void PostCodeToTQCharts(CTree& root, const std::string& code) {
    ForEachNode(&root, [&code](CTree& node) {
        if (node.m_nPageViewType != PageViewType::TQTimeSharingChart && node.m_nPageViewType != PageViewType::TQDayChart) return;
        // The cast gives null both for a node without a view and for a view of another class, and
        // such nodes are skipped. Each chart is posted its own block, so no two messages share
        // memory.
        if (auto* chart = dynamic_cast<CDrawGraphView*>(node.m_pView))
            chart->PostMessage(WM_CHANGE_CODE, 0, 0, Payload(CodeBlock(code)));
    });
}

PaneView* MakeTQStockView(CTree& node, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CTQStockView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    // Until creation succeeds the unique_ptr owns the view and frees it on the early return; after
    // that the window's lifetime setting takes over, so ownership is released here. The node and
    // the caller hold plain pointers.
    CTQStockView* list = view.release();
    node.m_pView = list;
    LoadTQCodeLists(list->CodeLists());
    return list;
}

// Its codes are its page's while its node is of its own type.
CViewOfCode* CTQStockView::ShownCodes() { return m_pNode && m_pNode->m_nPageViewType == PageViewType::TQCodeList ? &m_codes : nullptr; }
