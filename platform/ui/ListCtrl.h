#pragma once
// A report list: rows of texts under titled columns, each row with a number
// of the program's and, with check boxes on, a box in its first column. A
// click in the list (a box ticked or a row chosen) reaches the parent as
// NM_CLICK; the list losing the focus as NM_KILLFOCUS. A derived list may
// colour rows as they paint and answer clicks on the column titles.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

namespace platform::ui {

inline constexpr uint32_t NM_CLICK = 0xFFFE;
inline constexpr uint32_t NM_KILLFOCUS = 0xFFF8;

// A row's colours as it paints; untouched, the row keeps the list's own.
struct ListItemColors {
    bool custom = false;
    ColorRef text = 0;
    ColorRef back = 0;
};

class HeaderCtrl;

class ListCtrl : public Control {
public:
    // The column titles shown by this header in place of the list's own: it
    // is made a child over the rows, carries the columns' titles, widths and
    // alignment, and sizing a title there sizes its column. Once, with the
    // list made and before its columns; the header stays the caller's.
    bool SetHeader(HeaderCtrl& header);
    enum class Align { Left, Center };
    void InsertColumn(int column, std::string_view title, int width, Align align = Align::Left);
    int GetColumnWidth(int column) const;
    void SetCheckBoxes(bool on);
    void SetGridLines(bool on);
    // The row goes at `row` (the count or beyond appends); its index.
    int InsertItem(int row, std::string_view gbk);
    bool SetItemText(int row, int column, std::string_view gbk);
    std::string GetItemText(int row, int column) const;
    bool DeleteItem(int row);
    void DeleteAllItems();
    int GetItemCount() const;
    bool GetCheck(int row) const;
    void SetCheck(int row, bool checked);
    // The first selected row; -1 for none.
    int GetFirstSelected() const;
    void SelectItem(int row);
    void SetItemData(int row, uintptr_t data);
    uintptr_t GetItemData(int row) const;

    // A click on the title of the column.
    virtual void OnColumnClick(int column);
    // Asked for every row each time it paints.
    virtual void OnItemPrePaint(int row, ListItemColors& colors) const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    bool checkBoxes_ = false;
    HeaderCtrl* header_ = nullptr;  // Not owned.
    int headerHeight_ = 0;
};

}  // namespace platform::ui
