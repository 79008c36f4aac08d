#pragma once
// A plain list of an instrument's trades that its owner fills row by row:
// titled columns without a header, the newest row on top, cells coloured as
// the tick list colours them. The community panel beside a chart keeps one.
#include <string>
#include <vector>

#include "pages/TikListView.h"
#include "platform/ui/Window.h"

class CTikListCtrl : public platform::ui::Window {
public:
    static constexpr int kRowHeight = 16;

    // The titles the cells are coloured by: 2 and 3 time and price, 6 and
    // 7 also the volume; any other kind none.
    void SetTitleSet(int kind);
    const std::vector<std::string>& TitleSet() const { return m_Titles; }
    void SetKind(int kind) { m_nKind = kind; }
    int Kind() const { return m_nKind; }
    void SetColors(const TickListColors& colors) { m_Colors = colors; }

    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    void InsertColumn(int column, const std::string& title, int width, bool rightAligned);
    void DeleteColumn(int column);
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    const std::string& ColumnTitle(int column) const;

    int GetItemCount() const { return static_cast<int>(m_Rows.size()); }
    // The row goes before `row`; a row beyond the end is appended.
    void InsertItem(int row, const std::string& text);
    void SetItemText(int row, int column, const std::string& text);
    // Empty outside the rows or columns.
    std::string GetItemText(int row, int column) const;
    void DeleteItem(int row);
    void DeleteAllItems();
    // While off, changes paint nothing until it is on again.
    void SetRedraw(bool on);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    struct Column {
        std::string title;
        int width;
        bool rightAligned;
    };
    void Changed();
    uint32_t AlignmentOf(const std::string& title, const Column& column) const;

    std::vector<std::string> m_Titles;
    std::vector<Column> m_Columns;
    std::vector<std::vector<std::string>> m_Rows;
    int m_nKind = -1;
    bool m_bRedraw = true;
    TickListColors m_Colors{platform::ui::Rgb(255, 255, 255), platform::ui::Rgb(255, 0, 0), platform::ui::Rgb(0, 255, 0)};
};
