/*
 * Keeps a grid of text cells and paints it as coloured rows. Columns and rows are stored apart, so
 * a row may hold fewer or more cells than there are columns, and reading a missing cell gives an
 * empty text. Edits of columns, rows and cells end in Changed, which asks for a repaint unless
 * SetRedraw has turned that off. OnPaint matches the columns to the titles chosen by SetTitleSet,
 * and a cell's title helps decide its colour and alignment.
 */
#include "pages/TikListCtrl.h"

#include <algorithm>

#include "market/QuoteFieldTitles.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

void CTikListCtrl::SetTitleSet(int kind) {
    m_Titles.clear();
    if (kind == 2 || kind == 3) m_Titles = TitleTexts(TickListTitle);
    if (kind == 6 || kind == 7) m_Titles = TitleTexts(TickVolumeTitle);
}

void CTikListCtrl::InsertColumn(int column, const std::string& title, int width, bool rightAligned) {
    // A column out of range is clamped: -1 inserts in front, a too large one at the end.
    const size_t at = std::min(static_cast<size_t>(std::max(column, 0)), m_Columns.size());
    m_Columns.insert(m_Columns.begin() + static_cast<std::ptrdiff_t>(at), Column{title, width, rightAligned});
    // The cells behind the new column move with their columns; a row too short to reach it gets
    // the empty cell at its own end.
    for (auto& row : m_Rows) row.insert(row.begin() + static_cast<std::ptrdiff_t>(std::min(at, row.size())), std::string());
    Changed();
}

void CTikListCtrl::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount()) return;
    m_Columns.erase(m_Columns.begin() + column);
    for (auto& row : m_Rows)
        if (static_cast<size_t>(column) < row.size()) row.erase(row.begin() + column);
    Changed();
}

void CTikListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount()) return;
    m_Columns[static_cast<size_t>(column)].width = width;
    Changed();
}

int CTikListCtrl::GetColumnWidth(int column) const {
    return column >= 0 && column < GetColumnCount() ? m_Columns[static_cast<size_t>(column)].width : 0;
}

const std::string& CTikListCtrl::ColumnTitle(int column) const {
    // Static, so the reference returned for a bad column stays valid.
    static const std::string none;
    return column >= 0 && column < GetColumnCount() ? m_Columns[static_cast<size_t>(column)].title : none;
}

void CTikListCtrl::InsertItem(int row, const std::string& text) {
    const size_t at = std::min(static_cast<size_t>(std::max(row, 0)), m_Rows.size());
    // At least one cell even without columns, since the text goes into cell 0.
    std::vector<std::string> cells(std::max<size_t>(m_Columns.size(), 1));
    cells[0] = text;
    m_Rows.insert(m_Rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(cells));
    Changed();
}

void CTikListCtrl::SetItemText(int row, int column, const std::string& text) {
    if (row < 0 || row >= GetItemCount() || column < 0) return;
    std::vector<std::string>& cells = m_Rows[static_cast<size_t>(row)];
    // The row may grow past the last column; OnPaint does not draw such cells until a column
    // exists for them.
    if (static_cast<size_t>(column) >= cells.size()) cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
    Changed();
}

std::string CTikListCtrl::GetItemText(int row, int column) const {
    if (row < 0 || row >= GetItemCount() || column < 0) return {};
    const std::vector<std::string>& cells = m_Rows[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : std::string();
}

void CTikListCtrl::DeleteItem(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    m_Rows.erase(m_Rows.begin() + row);
    Changed();
}

void CTikListCtrl::DeleteAllItems() {
    m_Rows.clear();
    Changed();
}

void CTikListCtrl::SetRedraw(bool on) {
    // Turning it on also repaints once, to show what changed meanwhile.
    m_bRedraw = on;
    Changed();
}

void CTikListCtrl::Changed() {
    // The list can be filled before its window exists. OnPaint fills the whole client area itself.
    if (m_bRedraw && Exists()) Invalidate(false);
}

uint32_t CTikListCtrl::AlignmentOf(const std::string& title, const Column& column) const {
    if (title == "时间") return DT_LEFT;
    if (title == "最新价") return m_nKind == 2 || m_nKind == 3 ? DT_LEFT : DT_RIGHT;
    // With these two titles handled, the column's own flag matters only where the title is empty.
    return column.rightAligned || !title.empty() ? DT_RIGHT : DT_LEFT;
}

void CTikListCtrl::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    // Its own scheme: black rows on a black ground.
    dc.FillSolidRect(client, Rgb(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    // A copy of the current font, so only the face changes and the size stays.
    Font font = dc.CurrentFont();
    font.face = "System";
    DrawStateSaver saved(dc);
    dc.SelectFont(font);
    const size_t titles = m_Titles.size();
    for (size_t row = 0; row < m_Rows.size(); ++row) {
        const int top = static_cast<int>(row) * kRowHeight;
        if (top >= client.bottom) break;
        int left = 0;
        for (size_t column = 0; column < m_Columns.size(); ++column) {
            const Column& each = m_Columns[column];
            // NOTE: cells sit 3 pixels left of their column, but the first one keeps
            // its first character inside the list.
            const Rect cell{column == 0 ? 0 : left - 3, top, left + each.width - 3, top + kRowHeight};
            // Advanced before the empty test, so an empty cell still takes up its width. Widths 50
            // and 60 give cells from 0 to 47 and 47 to 107.
            left += each.width;
            const std::string text = GetItemText(static_cast<int>(row), static_cast<int>(column));
            if (text.empty()) continue;
            // The titles repeat across the columns with one untitled column after each set: with 3
            // titles, columns 0 to 2 and 4 to 6 have them and column 3 has none. The + 1 also
            // avoids dividing by zero without titles.
            const std::string title = column % (titles + 1) < titles ? m_Titles[column % (titles + 1)] : std::string();
            // Empty for the last row, where GetItemText finds no row below.
            const std::string below = GetItemText(static_cast<int>(row) + 1, static_cast<int>(column));
            dc.SetTextColor(TickCellColor(TickTitleOf(title), text, below, m_Colors));
            // The volume's first character marks the side and is not drawn.
            const std::string shown = title == "成交量" ? text.substr(1) : text;
            dc.DrawText(shown, cell, AlignmentOf(title, each) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
    }
}
