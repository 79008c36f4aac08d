/*
 * Lists text items in a grid that fills column by column and scrolls sideways, and turns mouse
 * actions on them into messages. SetTreeNode empties the list for a new instrument and SetCodeList
 * then appends its items. OnPaint measures the font, computes m_Layout and from it sets the scroll
 * size; hit tests use the layout of that last paint. A click selects an item and posts its code to
 * the owner, a double click asks the screen to change to it, and hovering shows a tip. All
 * scrolling goes through ScrollTo, which keeps m_nScrollX within the content.
 */
#include "hkscreen/SubKelmView7.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "common/HalfWidth.h"
#include "common/TextTrim.h"
#include "common/controls/MyScrollBar1.h"
#include "feed/ConverterServices.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/KelmMessages.h"
#include "hkscreen/KelmLayout.h"
#include "hkscreen/KelmLook.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/Stock.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/Payload.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kHorzBarId = 1;
constexpr int kTipWidth = 120;
constexpr int kTipHeight = 36;

// The code of an item: its first five characters, without blanks.
std::string ItemCode(const std::string& item) {
    // An item shorter than five characters is taken whole. For example "123  HK" is cut to "123  "
    // and gives "123".
    return std::string(TrimRight(std::string_view(item).substr(0, 5)));
}

}  // namespace

// Worked example: a client of 300 by 219 and a sample of 58 by 16 give 200 pixels for rows, 12
// rows and cells 60 wide, so 5 columns fit. 30 items need (30 + 11) / 12 = 3 columns and do not
// scroll; 70 items need 6, which makes the content 360 wide.
KelmGridLayout KelmGridLayout::Compute(Size client, Size sample, int itemCount) {
    KelmGridLayout layout;
    layout.rowsHeight = client.height - 19;
    layout.contentWidth = client.width;
    layout.cellWidth = sample.width + 2;
    layout.rowHeight = sample.height;
    layout.rows = layout.rowHeight > 0 ? layout.rowsHeight / layout.rowHeight : 0;
    layout.visibleColumns = layout.cellWidth > 0 ? client.width / layout.cellWidth : 0;
    // Without rows or items there is nothing to divide by or to scroll. setsScrollSize is switched
    // on only below, so OnPaint then leaves the scroll size as it was.
    if (layout.rows <= 0 || itemCount <= 0) return layout;
    layout.columnsNeeded = (itemCount + layout.rows - 1) / layout.rows;
    layout.setsScrollSize = true;
    if (layout.visibleColumns < layout.columnsNeeded) {
        layout.contentWidth = layout.columnsNeeded * layout.cellWidth;
        layout.scrollSize = {layout.contentWidth, client.height};
    } else {
        // One pixel less than the client, so the content never counts as wider than the pane and
        // SetScrollSizes hides the bar.
        layout.scrollSize = {client.width - 1, client.height};
    }
    return layout;
}

// Takes a point with the scroll position already added. With 12 rows of 16 pixels and cells 60
// wide, a point 40 pixels below the caption's height at x 130 is row 2, column 2, so item 2 + 2 *
// 12 = 26, or -1 if there are not that many items.
int KelmGridLayout::HitTest(Point logical, int itemCount) const {
    if (rowHeight <= 0 || cellWidth <= 0 || rows <= 0) return -1;
    if (logical.y <= kCaptionHeight || logical.y >= kCaptionHeight + rows * rowHeight || logical.x <= 0) return -1;
    const int row = (logical.y - kCaptionHeight) / rowHeight;
    const int column = logical.x / cellWidth;
    const int index = row + column * rows;
    return index < itemCount ? index : -1;
}

// The reverse of HitTest: with 12 rows, item 26 is column 26 / 12 = 2 and row 26 % 12 = 2. The
// checks on rows avoid a division by zero.
Rect KelmGridLayout::CellRect(int index) const {
    const int column = rows > 0 ? index / rows : 0;
    const int row = rows > 0 ? index % rows : 0;
    return Rect{column * cellWidth, kCaptionHeight + row * rowHeight, (column + 1) * cellWidth,
                kCaptionHeight + (row + 1) * rowHeight};
}

CSubKelmView7::CSubKelmView7() = default;
CSubKelmView7::~CSubKelmView7() = default;

void CSubKelmView7::SetTreeNode(CTree* node, Window* owner) {
    // The owner is stored before the node is checked, so it changes even when the node cannot be
    // used and the old items stay.
    m_Owner = owner ? owner->Handle() : WindowHandle{};
    if (!node || !node->DrawViewInfo()) return;
    m_pNode = node;
    m_strCode = node->DrawViewInfo()->m_strCode;
    const int index = ConverGetCodeIndex(m_strCode.c_str());
    const tagALL_CODE_INFO* record = index >= 0 ? GetCodeInfoAt(index) : nullptr;
    m_strName = record && record->m_pStock ? record->m_pStock->GetFieldText(2).value_or("") : std::string();
    // NOTE: the items and layout go with every binding, also to a code the
    // store does not know, so no earlier instrument's items stay listed.
    m_Items.clear();
    m_Layout = KelmGridLayout{};
    // The first item counts as selected from the start, without a click and without a message to
    // the owner.
    m_nSelected = 0;
    ScrollTo(0);
    Invalidate(false);
}

// Appends to the items already there; only SetTreeNode empties them. At most count items are
// taken, so "A1,B2,C3" with count 2 gives A1 and B2, while with count 5 the last two passes find
// nothing and add nothing. Two commas in a row give an empty item.
void CSubKelmView7::SetCodeList(const char* text, int count) {
    if (!text || !*text || count <= 0) return;
    const std::string list(text);
    size_t p = 0;
    for (int i = 0; i < count; ++i) {
        const size_t comma = list.find(',', p);
        if (comma != std::string::npos && comma > 0) {
            m_Items.push_back(list.substr(p, comma - p));
            p = comma + 1;
        } else if (p < list.size()) {
            m_Items.push_back(list.substr(p));
            p = list.size();
        }
    }
    Invalidate(false);
}

int CSubKelmView7::HitTest(Point client) const {
    if (client.y <= KelmGridLayout::kCaptionHeight) return -1;
    if (client.y >= KelmGridLayout::kCaptionHeight + m_Layout.rows * m_Layout.rowHeight || client.x <= 0) return -1;
    const Rect area = ViewRect();
    Point logical = client;
    // The grid is laid out in content coordinates: scrolled by 60, a client x of 10 is 70 in the
    // content and so falls in column 1 of 60 pixel cells.
    if (client.x < area.right && client.y < area.bottom) logical.x += m_nScrollX;
    return m_Layout.HitTest(logical, static_cast<int>(m_Items.size()));
}

int CSubKelmView7::OnCreate() {
    if (CKelmPane::OnCreate() < 0) return -1;
    // A small start value that needs no scrolling; it holds until a paint with items sets the real
    // size.
    m_ScrollSize = {10, 10};
    m_BarSkin = LoadNumberedBitmap(kelm_layout::kScrollBarSkin);
    m_pHorzBar = std::make_unique<CMyScrollBar1>();
    m_pHorzBar->CreateBar(this, this, false, kHorzBarId);
    // The bar gets a pointer into m_BarSkin, so the bitmap has to stay in the member while the bar
    // uses it. A skin that did not load is passed as null.
    m_pHorzBar->SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    const Rect client = ClientRect();
    // A pane created with an empty client area gets no tip window, which is why the other methods
    // ask whether the tip exists before using it.
    if (client.Width() != 0 || client.Height() != 0) {
        m_ToolTip.Create(this, Rect::FromSize(0, 0, kTipWidth, kTipHeight), WS_POPUP);
        m_ToolTip.SetText("");
    }
    return 0;
}

void CSubKelmView7::OnSize(uint32_t type, int width, int height) {
    CKelmPane::OnSize(type, width, height);
    // The content size stays the same, but the bar's place, its page and the furthest scroll
    // position depend on the new client width.
    SetScrollSizes(m_ScrollSize);
}

void CSubKelmView7::SetScrollSizes(Size size) {
    m_ScrollSize = size;
    const Rect client = ClientRect();
    const bool wider = size.width > client.Width();
    if (m_pHorzBar && m_pHorzBar->Exists()) {
        const int thickness = std::max(m_pHorzBar->CellSize(), 1);
        m_pHorzBar->Move(Rect{0, client.bottom - thickness, client.right, client.bottom});
        // The range ends at the last content pixel and the page is the client width. Content 360
        // wide in a client of 300 gives a range of 0 to 359 and a furthest position of 60, the
        // same limit ScrollTo computes.
        m_pHorzBar->SetScrollInfo(0, std::max(size.width - 1, 0), client.Width(), m_nScrollX, false);
        m_pHorzBar->Show(wider ? ShowCommand::Show : ShowCommand::Hide);
    }
    // Pulls the position back when the content has shrunk or the pane has grown past it.
    ScrollTo(m_nScrollX);
}

void CSubKelmView7::ScrollTo(int position) {
    const int most = std::max(m_ScrollSize.width - ClientRect().Width(), 0);
    const int next = std::clamp(position, 0, most);
    // OnPaint reaches this through SetScrollSizes; without the early return every paint would ask
    // for another one.
    if (next == m_nScrollX) return;
    m_nScrollX = next;
    if (m_pHorzBar && m_pHorzBar->Exists()) m_pHorzBar->SetScrollPos(next);
    Invalidate(false);
}

void CSubKelmView7::OnHScroll(int code, int position) {
    InvalidateRect(Rect{0, 0, ClientRect().Width(), KelmGridLayout::kCaptionHeight}, false);
    // At least one pixel, so a line step still moves while no cell width is known. The targets
    // below may lie outside the content, as SB_BOTTOM's does, because ScrollTo limits them.
    const int line = std::max(m_Layout.cellWidth, 1);
    const int page = std::max(ClientRect().Width(), 1);
    switch (code) {
    case SB_LINELEFT: ScrollTo(m_nScrollX - line); break;
    case SB_LINERIGHT: ScrollTo(m_nScrollX + line); break;
    case SB_PAGELEFT: ScrollTo(m_nScrollX - page); break;
    case SB_PAGERIGHT: ScrollTo(m_nScrollX + page); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(m_ScrollSize.width); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(position); break;
    default: break;
    }
}

LResult CSubKelmView7::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_HSCROLL) {
        OnHScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    return CKelmPane::OnMessage(number, wParam, lParam);
}

// Fills the strip up to right but centres the title within one client width starting at shift.
// OnPaint copies the image from that same offset, so the title stays in place while the grid
// scrolls beneath it.
void CSubKelmView7::DrawCaption(DeviceContext& dc, int right, int shift) {
    const CPageColors& colours = KelmLookOf(*this);
    dc.FillSolidRect(Rect{0, 0, right, KelmGridLayout::kCaptionHeight}, KelmColour(kelm_palette::kCodeCaptionBack));
    dc.SelectFont(colours.m_KelmFont[kelm_font::kCodeCaption]);
    dc.SetTextColor(KelmColour(kelm_palette::kCodeCaptionText));
    const int width = ClientRect().Width();
    dc.DrawText(hk_titles::kLinkedTitle, Rect{shift, 0, shift + width, KelmGridLayout::kCaptionHeight},
                DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
}

Rect CSubKelmView7::ViewRect() const {
    Rect view = ClientRect();
    // A shown scroll bar takes its strip off the bottom, as a scroll view's does.
    if (m_pHorzBar && m_pHorzBar->Exists() && m_pHorzBar->IsVisible())
        view.bottom = std::max(view.top, view.bottom - m_pHorzBar->CellSize());
    return view;
}

void CSubKelmView7::OnPaint(DeviceContext& dc) {
    const Rect client = ViewRect();
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) return;
    const Font& textFont = KelmLookOf(*this).m_KelmFont[kelm_font::kCodeText];
    dc.SelectFont(textFont);
    const int count = static_cast<int>(m_Items.size());
    m_Layout = KelmGridLayout::Compute(Size{w, h}, dc.GetTextExtent(kSampleItem), count);
    // Has to come before m_nScrollX is used below, since it may move the scroll position.
    if (m_Layout.setsScrollSize) SetScrollSizes(m_Layout.scrollSize);
    // The content is drawn in logical coordinates and shown from the scroll
    // position on; the caption stays over the visible part.
    const int width = std::max(w + m_nScrollX, m_Layout.contentWidth);
    // The image reaches at least w pixels past the scroll position, so the copy at the end never
    // reads beyond its right edge, even when the content is narrower.
    Bitmap content(width, h, KelmColour(kelm_palette::kCodeBack));
    DeviceContext grid(content);
    grid.SetBkMode(TRANSPARENT);
    DrawCaption(grid, width, m_nScrollX);
    const ColorRef line = KelmColour(kelm_palette::kGrid);
    for (int k = 1; k <= m_Layout.ColumnLineCount(); ++k) {
        const int x = k * m_Layout.cellWidth;
        grid.FillSolidRect(Rect{x, KelmGridLayout::kCaptionHeight, x + 1, h}, line);
    }
    grid.SelectFont(textFont);
    for (int i = 0; m_Layout.rows > 0 && i < count; ++i) {
        const Rect cell = m_Layout.CellRect(i);
        const bool selected = i == m_nSelected;
        if (selected) grid.FillSolidRect(cell, KelmColour(kelm_palette::kCodeSelectedBack));
        grid.SetTextColor(KelmColour(selected ? kelm_palette::kCodeSelectedText : kelm_palette::kCodeText));
        grid.DrawText(m_Items[static_cast<size_t>(i)], cell, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    }
    dc.BitBlt(0, 0, w, h, content, m_nScrollX, 0, SRCCOPY);
    // The height of a shown scroll bar is not part of the image, so the strip behind it is filled
    // separately.
    if (h < ClientRect().Height()) dc.FillSolidRect(Rect{0, h, w, ClientRect().Height()}, KelmColour(kelm_palette::kCodeBack));
}

void CSubKelmView7::OnLButtonDown(uint32_t flags, Point point) {
    const int index = HitTest(point);
    if (index >= 0) {
        m_nSelected = index;
        const std::string& item = m_Items[static_cast<size_t>(index)];
        // The code is the item without its last two characters; an item of two characters or fewer
        // gives an empty code.
        const std::string code = item.size() > 2 ? item.substr(0, item.size() - 2) : std::string();
        auto block = std::make_unique<char[]>(8);
        std::memset(block.get(), 0, 8);
        CopyCode(code.c_str(), block.get());
        // The address is taken before the block is moved into the payload, since the pointer is
        // empty afterwards. Without an owner nothing is posted and the block is freed here.
        const WParam at = reinterpret_cast<WParam>(block.get());
        // NOTE: the block travels as the message's payload, which frees it.
        if (m_Owner) platform::ui::PostMessage(m_Owner, WM_KELM_CODE_SELECTED, at, 0, Payload(std::move(block)));
        Invalidate(false);
        UpdateWindow();
    }
    CKelmPane::OnLButtonDown(flags, point);
}

void CSubKelmView7::OnLButtonDblClk(uint32_t flags, Point point) {
    const int index = HitTest(point);
    if (index >= 0) {
        m_nSelected = index;
        const std::string code = ItemCode(m_Items[static_cast<size_t>(index)]);
        char padded[7];
        // The store is asked with the code padded by blanks to six characters, so "123" is looked
        // up as "123   ". The message below carries the code without the padding.
        std::snprintf(padded, sizeof padded, "%-6.6s", code.c_str());
        Window* screen = Screen();
        if (ConverGetCodeIndex(padded) >= 0 && screen) {
            auto block = std::make_unique<char[]>(7);
            std::memset(block.get(), 0, 7);
            std::strncpy(block.get(), code.c_str(), 6);
            screen->PostMessage(WM_CHANGE_CODE, 0, 0, Payload(std::move(block)));
        }
    }
    CKelmPane::OnLButtonDblClk(flags, point);
}

// The index must come from a successful HitTest, as it is not checked here. An item whose name is
// not found shows an empty second line.
void CSubKelmView7::ShowTip(int index, Point point) {
    const std::string& item = m_Items[static_cast<size_t>(index)];
    const char* name = TheHongKongGoods().GetGoodsName(ItemCode(item));
    m_ToolTip.SetText(item + "\r\n" + (name ? ToHalfWidth(name) : std::string()));
    if (!m_ToolTip.Exists()) return;
    // The tip is a popup window and is placed in screen coordinates, a little right of and below
    // the pointer so that it does not cover the item.
    const Point at = ClientToScreen(Point{point.x + 12, point.y + 18});
    m_ToolTip.Move(Rect::FromSize(at.x, at.y, kTipWidth, kTipHeight));
    m_ToolTip.Show(ShowCommand::Show);
    m_ToolTip.Invalidate(true);
}

void CSubKelmView7::OnMouseMove(uint32_t flags, Point point) {
    const int index = HitTest(point);
    if (index >= 0) {
        ShowTip(index, point);
        // Asked for again on each move over an item, because a leave notice is given only once per
        // request. Without it the tip would stay up when the pointer goes straight from an item
        // out of the pane.
        TrackMouseLeave();
    } else if (m_ToolTip.Exists()) {
        m_ToolTip.Show(ShowCommand::Hide);
    }
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
}

void CSubKelmView7::OnMouseLeave() {
    if (m_ToolTip.Exists()) m_ToolTip.Show(ShowCommand::Hide);
    CKelmPane::OnMouseLeave();
}
