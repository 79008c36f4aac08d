/*
 * Draws a strip of equally wide tabs and turns mouse input into calls on the owning news view. The
 * tab width, the number of rows and the strip's height are worked out afresh from the captions and
 * the available width, so nothing has to be kept in step when tabs change. Painting and hit
 * testing both go through ItemRect and therefore agree on where a tab lies.
 */
#include "news/New_Tab.h"

#include <algorithm>

#include "chart/DrawGraphView.h"
#include "common/controls/PromptMessage.h"
#include "news/NewsView.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kStripBack = 0x323232;
constexpr ColorRef kNormalTab = 0xB4B4B4;
constexpr ColorRef kSelectedTab = 0x800000;
constexpr int kTextPadding = 12;

Font TabFont(bool selected) {
    Font font;
    font.height = -12;
    font.face = "宋体";
    font.weight = selected ? 600 : FW_NORMAL;
    return font;
}

}  // namespace

void CNew_Tab::DeleteAllItems() {
    m_Items.clear();
    // With the selection at -1, the next InsertItem selects the first tab again.
    m_nSelected = -1;
    if (Exists()) Invalidate(false);
}

void CNew_Tab::InsertItem(const std::string& text) {
    m_Items.push_back(text);
    // A freshly filled strip has its first tab selected.
    if (m_nSelected < 0) m_nSelected = 0;
    if (Exists()) Invalidate(false);
}

std::string CNew_Tab::ItemText(int index) const {
    if (index < 0 || index >= GetItemCount()) return {};
    return m_Items[static_cast<size_t>(index)];
}

// Moves the selection without telling the owner, unlike a click. An index out of range is ignored.
void CNew_Tab::SetCurSel(int index) {
    if (index < 0 || index >= GetItemCount()) return;
    m_nSelected = index;
    if (Exists()) Invalidate(false);
}

// Measures with the heavier font of a selected tab, so selecting a tab never changes the width.
// The one-pixel bitmap supplies a device context without needing the window.
int CNew_Tab::NaturalTabWidth() const {
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(TabFont(true));
    int width = m_nMinWidth;
    for (const std::string& item : m_Items) width = std::max(width, dc.GetTextExtent(item).width + kTextPadding);
    return width;
}

int CNew_Tab::TabsPerRow(int width) const { return std::max(1, width / NaturalTabWidth()); }

int CNew_Tab::RowsFor(int width) const {
    const int count = GetItemCount();
    if (count == 0 || width <= 0) return 1;
    const int perRow = TabsPerRow(width);
    // Rounds up: 7 tabs at 3 a row take (7 + 2) / 3 = 3 rows.
    return (count + perRow - 1) / perRow;
}

bool CNew_Tab::WrapsAt(int width) const {
    const int rows = RowsFor(width);
    // As many rows as tabs would mean one tab a row; that case falls back to a single row.
    return rows >= 2 && rows < GetItemCount();
}

// Each row takes 20 with a gap of 2 below it, and the last gap is dropped: 3 rows make 58.
int CNew_Tab::BandHeightFor(int width) const { return WrapsAt(width) ? RowsFor(width) * kStripHeight - 2 : kBandHeight; }

int CNew_Tab::TabWidth() const {
    const int natural = NaturalTabWidth();
    const int count = GetItemCount();
    const int width = ClientRect().Width();
    if (count == 0 || width <= 0 || WrapsAt(width)) return natural;
    // Four tabs of natural width 60 in a strip of 100 get 25 each; in a strip of 60 they stop at
    // the minimum, 21 by default, and run past the edge.
    return std::min(natural, std::max(m_nMinWidth, width / count));
}

Rect CNew_Tab::ItemRect(int index) const {
    const int width = TabWidth();
    const int strip = ClientRect().Width();
    if (!WrapsAt(strip)) return Rect{index * width, 0, (index + 1) * width, ClientRect().Height()};
    const int perRow = TabsPerRow(strip);
    const int row = index / perRow;
    const int column = index % perRow;
    // With 3 tabs of width 60 a row, index 4 lands in row 1, column 1: 60 to 120 across, 20 to 38
    // down.
    return Rect{column * width, row * kStripHeight, (column + 1) * width, (row + 1) * kStripHeight - 2};
}

int CNew_Tab::HitTest(Point point) const {
    if (point.y < 0 || point.y >= ClientRect().Height()) return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (ItemRect(i).Contains(point)) return i;
    return -1;
}

void CNew_Tab::OnPaint(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kStripBack);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetItemCount(); ++i) {
        const bool selected = i == m_nSelected && IsTemplateTab(i);
        Rect rect = ItemRect(i);
        // The pixel given up on the right lets the strip's colour show as a divider.
        rect.right -= 1;
        dc.FillSolidRect(rect, selected ? kSelectedTab : kNormalTab);
        DrawStateSaver saved(dc);
        dc.SelectFont(TabFont(selected));
        dc.SetTextColor(selected ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
        dc.DrawText(m_Items[static_cast<size_t>(i)], rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void CNew_Tab::OnLButtonDown(uint32_t, Point point) {
    if (AutoCycling()) return;
    const int hit = HitTest(point);
    if (hit < 0 || hit == m_nSelected) return;
    // Set before the owner is called, so that GetCurSel already gives the new tab inside
    // SelectTab.
    m_nSelected = hit;
    Invalidate(false);
    if (m_pOwner) m_pOwner->SelectTab(hit);
}

void CNew_Tab::OnRButtonDown(uint32_t, Point point) {
    // The index check comes first because ItemRect doesn't check its argument.
    if (!IsTemplateTab(m_nSelected) || !ItemRect(m_nSelected).Contains(point)) return;
    if (PromptChoice("确定要删除吗?", "警告") != IDOK) return;
    if (m_pOwner) m_pOwner->DeleteTab(m_nSelected);
}

void CNew_Tab::OnLButtonDblClk(uint32_t, Point) {
    // Acts on the selected tab, wherever in the strip the double-click falls.
    if (m_nSelected < 0 || !m_pOwner) return;
    if (m_pOwner->GetTabKind(m_nSelected) == 2) {
        m_pOwner->SearchNews();
        return;
    }
    m_pOwner->EditNewsTabs();
}
