/*
 * Draws a list of trade messages and answers the mouse over them. The owner adds rows with
 * AddItem; DrawItem works out where a row's header and text lie and stores that with the row, and
 * the mouse handlers use those rectangles to underline text, place two buttons and mark a trade.
 * OnMouseMove keeps the row under the pointer in m_nHoverRow, which the button commands read
 * later. Trades themselves come from the panel, so without m_pPanel the list still draws and
 * highlights but shows no row buttons and marks nothing.
 */
#include "webpanels/ZbListBox.h"

#include <utility>

#include "common/PercentEncode.h"
#include "platform/IniFile.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Messages.h"
#include "webpanels/CommunityPanel.h"
#include "webpanels/CommunityServices.h"

using namespace platform::ui;

namespace {

// NOTE: one underlined text block in the whole program, as the lists share
// it; the list is kept with the row, since each list repaints its own rows.
struct Highlight {
    CZbListBox* list = nullptr;
    int row = -1;
};
Highlight gHighlight;

constexpr size_t kMostLoginCode = 29;
constexpr size_t kMostDetailAddress = 256;
constexpr int kRightButtonGap = 8;
constexpr int kLeftButtonShift = 22;

struct LabelPart {
    const char* code;
    const char* text;
};
// Codes compared with strType: "1" is a buy, "0" a sell.
constexpr LabelPart kSides[] = {{"1", "买"}, {"0", "卖"}};
// Codes compared with strTradeType: open, pending, close and cancel. The two trailing spaces are
// part of the label.
constexpr LabelPart kKinds[] = {{"1", "开  "}, {"2", "挂  "}, {"3", "平  "}, {"4", "撤  "}};

Rect Shifted(const Rect& rect, Point origin) {
    if (rect.IsEmpty()) return Rect{};
    return rect.Offset(origin.x, origin.y);
}

}  // namespace

CZbListBox::CZbListBox() {
    m_Font.face = "宋体";
    m_Font.height = -13;
    m_Font.weight = FW_NORMAL;
}

CZbListBox::~CZbListBox() {
    // gHighlight outlives the lists, and another list's UpdateHighlight calls through its pointer,
    // so a list that goes away must take itself out.
    if (gHighlight.list == this) gHighlight = Highlight{};
}

int CZbListBox::OnCreate() {
    if (ListBox::OnCreate() == -1) return -1;
    SetListColor(kBackColor);
    HandleRowMouse();
    return 0;
}

void CZbListBox::OnDestroy() {
    if (gHighlight.list == this) gHighlight = Highlight{};
    m_mapItems.clear();
    ListBox::OnDestroy();
}

// Rows are keyed by the count before the insertion: with three rows present the new one is 3. This
// holds as long as AddString appends. The data goes into the map first, so that it is there when
// the list asks for the row to be drawn.
int CZbListBox::AddItem(std::string_view listText, tagZbListItem row) {
    const int index = GetCount();
    m_mapItems[index] = std::move(row);
    AddString(listText);
    return index;
}

void CZbListBox::ResetItems() {
    // NOTE: clearing the rows cannot fail here, so there is no failure to report.
    m_mapItems.clear();
    if (gHighlight.list == this) gHighlight = Highlight{};
    // The old row number would otherwise point at an unrelated row after a refill, and
    // HoveredLoginCode would return that row's code.
    m_nHoverRow = -1;
    ResetContent();
}

// Null for a row without data, including -1. The pointer refers into m_mapItems and is invalid
// once ResetItems or OnDestroy has cleared it.
const tagZbListItem* CZbListBox::Item(int row) const {
    const auto found = m_mapItems.find(row);
    return found == m_mapItems.end() ? nullptr : &found->second;
}

Rect CZbListBox::HeaderRectOf(int row) const {
    const tagZbListItem* item = Item(row);
    return item ? Shifted(item->rcHeader, GetItemRect(row).TopLeft()) : Rect{};
}

Rect CZbListBox::TextRectOf(int row) const {
    const tagZbListItem* item = Item(row);
    return item ? Shifted(item->rcText, GetItemRect(row).TopLeft()) : Rect{};
}

const CZbListBox* CZbListBox::HighlightedList() { return gHighlight.list; }

int CZbListBox::HighlightedRow() { return gHighlight.row; }

void CZbListBox::DrawItem(DeviceContext& dc, const DrawItemInfo& drawn) {
    const auto found = m_mapItems.find(drawn.itemID);
    if (found == m_mapItems.end()) return;
    tagZbListItem& item = found->second;
    const Rect& row = drawn.rcItem;
    dc.FillSolidRect(row, kBackColor);
    DrawStateSaver saved(dc);
    dc.SelectFont(m_Font);
    dc.SetTextColor(kTextColor);
    dc.SetBkMode(TRANSPARENT);

    const std::string header = item.strTime + "    " + item.strDearName;
    const int headerHeight = dc.GetTextExtent(header).height;
    // The header's height is measured, so the text below moves with the font. For a row from 0 to
    // 80 and a header 16 high, the header spans 3 to 19 and the text 27 to 75.
    item.rcHeader = Rect{row.left, row.top + 3, row.right, row.top + 3 + headerHeight};
    item.rcText = Rect{row.left, item.rcHeader.bottom + 8, row.right, row.bottom - 5};
    dc.DrawText(header, item.rcHeader, DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);

    const bool highlighted = gHighlight.list == this && gHighlight.row == drawn.itemID;
    if (highlighted) {
        // A copy is underlined, so m_Font stays plain for the rows drawn after this one.
        Font underlined = m_Font;
        underlined.underline = true;
        dc.SelectFont(underlined);
        dc.SetTextColor(kHighlightColor);
    }
    // NOTE: the installed face's lines are taller than the named one's; the
    // last line may reach into the bottom margin rather than be cut off.
    dc.DrawText(item.strTrade, item.rcText, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);

    dc.SelectPen(Pen{PS_SOLID, 1, kLineColor});
    dc.MoveTo(row.left, row.bottom - 1);
    dc.LineTo(row.right, row.bottom - 1);
}

bool CZbListBox::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kBackColor);
    return true;
}

void CZbListBox::CreateRowButtons() {
    const struct {
        // A reference to the member itself, so the loop below fills m_pLeftButton and
        // m_pRightButton.
        std::unique_ptr<CBitmapButton>& button;
        const char* caption;
        uint32_t id;
        uint32_t image;
    } buttons[] = {
        {m_pLeftButton, "LEFT", ID_USER_TRADES, kUserTradesImage},
        {m_pRightButton, "RIGHT", ID_USER_DETAIL, kUserDetailImage},
    };
    for (const auto& b : buttons) {
        b.button = std::make_unique<CBitmapButton>();
        // Created without WS_VISIBLE: the buttons stay hidden until PlaceRowButtons has given them
        // a row.
        b.button->Create(this, Rect::FromSize(0, 0, kButtonWidth, kButtonHeight), WS_CHILD | BS_OWNERDRAW, b.id);
        b.button->SetText(b.caption);
        b.button->LoadBitmaps(b.image, b.image, b.image);
    }
}

void CZbListBox::HideRowButtons() {
    if (m_pLeftButton) m_pLeftButton->Show(ShowCommand::Hide);
    if (m_pRightButton) m_pRightButton->Show(ShowCommand::Hide);
}

void CZbListBox::PlaceRowButtons(int row) {
    if (!m_pPanel || !m_pLeftButton || !m_pRightButton) return;
    const Rect header = HeaderRectOf(row);
    // NOTE: no row under the pointer (or one not drawn yet) has no header to sit on.
    if (m_pPanel->CurrentTradeTrends().empty() || header.IsEmpty()) {
        HideRowButtons();
        return;
    }
    // Both buttons stand on the header's lower edge. With header.right = 300 the right one ends at
    // 292 and the left one 22 further in, at 270.
    const int right = header.right - kRightButtonGap;
    const int top = header.bottom - kButtonHeight;
    m_pRightButton->Move(Rect{right - kButtonWidth, top, right, header.bottom});
    m_pLeftButton->Move(Rect{right - kLeftButtonShift - kButtonWidth, top, right - kLeftButtonShift, header.bottom});
    for (CBitmapButton* button : {m_pLeftButton.get(), m_pRightButton.get()}) {
        button->Show(ShowCommand::Show);
        button->Invalidate();
    }
}

void CZbListBox::RedrawRow(int row) {
    const Rect place = GetItemRect(row);
    if (!place.IsEmpty()) InvalidateRect(place);
}

// Expects m_nHoverRow to be up to date. Moving onto new text redraws the row that loses the
// underline, which may belong to another list, and the row that gains it; staying on the same row
// redraws nothing, which spares a repaint on each mouse move.
void CZbListBox::UpdateHighlight(bool overText) {
    if (overText) {
        if (gHighlight.list == this && gHighlight.row == m_nHoverRow) return;
        if (gHighlight.list) gHighlight.list->RedrawRow(gHighlight.row);
        gHighlight = Highlight{this, m_nHoverRow};
        RedrawRow(m_nHoverRow);
    } else if (gHighlight.list == this) {
        // The row is invalidated before the reset, because its number is lost afterwards. The
        // painting comes later and then finds no highlight.
        RedrawRow(gHighlight.row);
        gHighlight = Highlight{};
    }
}

void CZbListBox::OnMouseMove(uint32_t flags, Point point) {
    if (!m_pLeftButton) CreateRowButtons();
    // Set first, since the hit test, UpdateHighlight and the later button commands depend on it.
    // While the pointer is over a row button, mouse messages go to that button and the row stays
    // remembered.
    m_nHoverRow = ItemFromPoint(point);
    const bool overText = m_nHoverRow >= 0 && TextRectOf(m_nHoverRow).Contains(point);
    SetCursor(overText ? CursorShape::Hand : CursorShape::Arrow);
    UpdateHighlight(overText);
    PlaceRowButtons(m_nHoverRow);
    ListBox::OnMouseMove(flags, point);
}

// The label is the side followed by the kind: type "1" with trade type "3" gives "买平  ". An
// unknown side adds no text, while an unknown trade type is labelled as such.
tagZbptPoint CZbListBox::MarkOf(const tagTradeTrendData& trade) {
    tagZbptPoint mark;
    mark.time = trade.strInputTime;
    mark.price = trade.strPrice;
    for (const LabelPart& side : kSides)
        if (trade.strType == side.code) mark.label = side.text;
    const char* kind = "未知类型  ";
    for (const LabelPart& part : kKinds)
        if (trade.strTradeType == part.code) kind = part.text;
    mark.label += kind;
    return mark;
}

void CZbListBox::MarkTradeOfRow(int row) {
    const TradeTrends& trends = m_pPanel->CurrentTradeTrends();
    // NOTE: the rows are the trends newest first; an array changed since the
    // fill may no longer hold the row's trade, and then nothing is marked.
    const long index = static_cast<long>(trends.size()) - 1 - row;
    if (row < 0 || index < 0 || index >= static_cast<long>(trends.size())) return;
    m_pPanel->MarkSingleTrade(MarkOf(trends[static_cast<size_t>(index)]));
}

void CZbListBox::OnLButtonDown(uint32_t flags, Point point) {
    const int row = ItemFromPoint(point);
    if (row == 0) PlaceRowButtons(0);
    SetFocus();
    if (m_pPanel && row >= 0 && TextRectOf(row).Contains(point)) MarkTradeOfRow(row);
    ListBox::OnLButtonDown(flags, point);
}

// Left empty without a call to the base, so a double click has no effect of its own in this list.
void CZbListBox::OnLButtonDblClk(uint32_t, Point) {}

std::string CZbListBox::HoveredLoginCode() const {
    const tagZbListItem* item = Item(m_nHoverRow);
    return item ? item->strLoginCode : std::string();
}

bool CZbListBox::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case ID_USER_TRADES:
        Invalidate();
        // The code is cut to its first 29 characters; with no row remembered it is empty and the
        // panel is still asked.
        if (m_pPanel) m_pPanel->AskTradersTrades(HoveredLoginCode().substr(0, kMostLoginCode));
        return true;
    case ID_USER_DETAIL: {
        Invalidate();
        // NOTE: the login code comes from the service's reply; encoded, it
        // cannot change the address beyond its own query value.
        const std::string address =
            platform::ProfileGetString("server.ini", "ZBPTCFG", "DetailAddr", "", kMostDetailAddress) +
            PercentEncode(HoveredLoginCode());
        // The function may be unset; the command then counts as handled but opens no window.
        if (const auto& show = CommunityServices::Get().showWebWindow) show(kDetailTitle, address);
        return true;
    }
    default: return ListBox::OnCommand(id, notifyCode);
    }
}
