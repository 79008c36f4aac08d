#pragma once
// A list box of texts. With LBS_NOTIFY a selection the user makes reaches
// the parent as LBN_SELCHANGE and a double click as LBN_DBLCLK.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/OwnerDraw.h"

namespace platform::ui {

class DeviceContext;
class ListBoxModel;

inline constexpr int LB_ERR = -1;

// A row of a list filled at once.
struct ListBoxRow {
    std::string text;  // GBK
    uintptr_t data = 0;
};

// Rows made as they are drawn or read: their count and the maker of a row's
// text (GBK). A row's item data is 0 until set on it.
struct ListBoxRowSource {
    int count = 0;
    std::function<std::string(int index)> text;
};

class ListBox : public Control {
public:
    int AddString(std::string_view gbk);
    int InsertString(int index, std::string_view gbk);
    int DeleteString(int index);
    void ResetContent();
    // The rows replaced at once (sorted under LBS_SORT as one by one); the old
    // rows leave through DeleteItem. NOTE: one model reset, not a row's
    // insertion each: a search's thousands of matches show in one step.
    void ResetContent(std::vector<ListBoxRow> rows);
    // The rows replaced at once by a source's; the old rows leave through
    // DeleteItem. Only the rows with data set on them leave through
    // DeleteItem in turn. Under LBS_SORT every row is made and sorted at once.
    // NOTE: a search's thousands of matches cost their count, not a text each.
    void ResetContent(ListBoxRowSource source);
    // Whether the rows are a source's still (no row inserted or deleted since).
    bool RowsFromSource() const;
    int GetCount() const;
    // Under LBS_MULTIPLESEL the row with the caret; SetCurSel leaves that
    // row alone selected.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Under LBS_MULTIPLESEL a click or the space bar turns a row's selection
    // over, and the arrows move the caret alone. -1 for every row.
    int SetSel(int index, bool select);
    bool GetSel(int index) const;
    int GetSelCount() const;
    // The row the caret is on (the last one clicked); LB_ERR for none.
    int GetCaretIndex() const;
    // The caret moved to the row, its selection as it was.
    int SetCaretIndex(int index);
    std::string GetText(int index) const;
    int FindStringExact(std::string_view gbk) const;
    void SetItemData(int index, uintptr_t data);
    uintptr_t GetItemData(int index) const;
    // Freezes the list's drawing while it is refilled.
    void SetRedraw(bool redraw);
    // The colour of the list's area where no row is drawn.
    void SetListColor(ColorRef color);
    // Under LBS_MULTICOLUMN the rows run down a column and on into the next;
    // every column is this wide.
    void SetColumnWidth(int width);
    // The row's height: what MeasureItem answered unless set here.
    int SetItemHeight(int index, int height);
    int GetItemHeight(int index) const;
    // The row under a client point; LB_ERR for none.
    int ItemFromPoint(Point point) const;
    // Where the row is now, in client coordinates; empty for no such row.
    Rect GetItemRect(int index) const;
    // From here on the pointer's presses and moves over the rows reach the
    // list's own mouse handlers first, in client coordinates; what they leave
    // to the default still selects and scrolls.
    void HandleRowMouse();

    // An owner-drawn list (LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE) draws
    // each row through DrawItem, on a context over the row's own image whose
    // rectangle starts at (0, 0); its rows are MeasureItem high.
    virtual void DrawItem(DeviceContext& dc, const DrawItemInfo& item);
    virtual int MeasureItem(int index);
    // An item is leaving the list (deleted, reset or the window destroyed).
    virtual void DeleteItem(int index, uintptr_t itemData);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void OnDestroy() override;
    // A row is about to be inserted among a source's rows or deleted from
    // them, which then become the list's own with their texts and the data
    // set on them: what a subclass keeps of the source's it takes now.
    virtual void OnSourceRowsKept() {}
    // Under LBS_OWNERDRAWVARIABLE: whether MeasureItem answers one height for
    // every row, so that while no row has a height set the rows are laid out
    // without each being asked (a refill of thousands of rows in a shown list).
    virtual bool MeasuresRowsAlike() const { return false; }

private:
    // The rows while the list's widget is there, else null.
    ListBoxModel* Model() const { return Widget() ? model_ : nullptr; }
    void DeleteItems(int first, int last);
    // The source's rows made the list's own before one is inserted or deleted.
    void KeepSourceRows(ListBoxModel& model);
    // The view told whether its rows are all one height: `alike` and the
    // list's rows measured alike, or not owner-drawn of variable heights.
    void SetRowsAlike(bool alike);
    // NOTE: kept from the widget's making: each row's look-up asked the
    // widget for its model through Qt's casts.
    ListBoxModel* model_ = nullptr;
    bool programChangesSelection_ = false;
    bool rowMouseHandled_ = false;
};

}  // namespace platform::ui
