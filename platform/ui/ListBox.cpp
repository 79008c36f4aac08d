/*
 * Puts a Windows-style list box on a QListView. The model behind it holds either the list's own
 * rows or a source that makes each text on request; adding, inserting or deleting a single row
 * first turns a source's rows into own ones. Owner-drawn lists paint and measure through a
 * delegate that calls back into the ListBox. Rows are reported to DeleteItem before the model
 * drops them. Program changes to rows and selection raise a flag for their duration, so that only
 * the user's selection changes notify the parent.
 */
#include "platform/ui/ListBox.h"

#include <QAbstractListModel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/ListItems.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ViewportMouse.h"

namespace platform::ui {

namespace {
constexpr int kDefaultItemHeight = 16;

}  // namespace

// The rows the list shows: texts and item data, and the heights set.
// NOTE: the texts stay GBK; only the rows the view asks for are converted.
// The rows are the caller's own, moved in whole: a refill of thousands of
// rows copies none. A source's rows are only a count until a row is asked for.
class ListBoxModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The list is flat: only the invisible root has rows, so a valid parent answers 0.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Count(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!Has(index.row()) || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return DisplayText(index.row());
    }
    int Count() const { return source_ ? sourceCount_ : static_cast<int>(rows_.size()); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    bool FromSource() const { return static_cast<bool>(source_); }
    // The caller has checked the index with Has. A source makes the text anew at each call, so a
    // caller that needs it twice should keep it.
    std::string Text(int index) const { return source_ ? source_(index) : rows_[static_cast<size_t>(index)].text; }
    uintptr_t Data(int index) const {
        if (!source_) return rows_[static_cast<size_t>(index)].data;
        // Only rows whose data was set have an entry; the others read as 0.
        const auto found = sourceData_.find(index);
        return found == sourceData_.end() ? 0 : found->second;
    }
    void SetData(int index, uintptr_t data) {
        if (source_)
            sourceData_[index] = data;
        else
            rows_[static_cast<size_t>(index)].data = data;
    }
    // Calls `each` with the index and item data of the rows from `first` to
    // `last` that have data, the last first: every row but a source's
    // without data set.
    template <typename Each>
    void ForEachRowWithData(int first, int last, Each each) const {
        // Own rows are reported even when their data is 0, as the list cannot tell an unset value
        // from a zero.
        if (!source_) {
            for (int index = last; index >= first; --index) each(index, rows_[static_cast<size_t>(index)].data);
            return;
        }
        // The map is sorted by index, so walking it backwards gives the last row first. The cost
        // follows the number of entries, not the source's row count.
        for (auto it = sourceData_.rbegin(); it != sourceData_.rend(); ++it)
            if (it->first >= first && it->first <= last) each(it->first, it->second);
    }
    // 0: what MeasureItem answers.
    int Height(int index) const { return heights_.empty() ? 0 : heights_[static_cast<size_t>(index)]; }
    // The view lays the rows out again when it next needs their places.
    void SetHeight(int index, int height) {
        emit layoutAboutToBeChanged();
        // The first height set grows the empty vector to one zero per row: with three rows, a
        // height of 30 for row 1 gives {0, 30, 0}, and rows 0 and 2 still go to MeasureItem. Later
        // calls leave the size as it is.
        heights_.resize(static_cast<size_t>(Count()));
        heights_[static_cast<size_t>(index)] = height;
        emit layoutChanged();
    }
    // The function returned holds a bare pointer to the model and reads the rows when called, so
    // it must be used up before the model changes or goes.
    std::function<QString(int)> Texts() const {
        return [this](int index) { return DisplayText(index); };
    }
    // The source's rows become the list's own, as they stand.
    void KeepSourceRows() {
        // The count, texts and data come out the same, so the view is told nothing and keeps its
        // selection. The rows are gathered aside and the source forgotten last, because Data looks
        // in the source's map for as long as source_ is set.
        if (!source_) return;
        std::vector<ListBoxRow> rows;
        rows.reserve(static_cast<size_t>(sourceCount_));
        for (int index = 0; index < sourceCount_; ++index) rows.push_back(ListBoxRow{source_(index), Data(index)});
        rows_ = std::move(rows);
        ForgetSource();
    }
    void Insert(int index, std::string text) {
        // The change must lie between the begin and end calls: through them the view moves its
        // selection and current row along with the rows. It works on rows_ alone, so a source's
        // rows must have been kept before.
        beginInsertRows(QModelIndex(), index, index);
        rows_.insert(rows_.begin() + index, ListBoxRow{std::move(text)});
        // Heights in use stay one per row; the new row's 0 leaves it to MeasureItem.
        if (!heights_.empty()) heights_.insert(heights_.begin() + index, 0);
        endInsertRows();
    }
    void Remove(int index) {
        beginRemoveRows(QModelIndex(), index, index);
        rows_.erase(rows_.begin() + index);
        if (!heights_.empty()) heights_.erase(heights_.begin() + index);
        endRemoveRows();
    }
    void Replace(std::vector<ListBoxRow> rows) {
        // A reset makes the view drop its selection and current row, unlike single inserts and
        // removals. The heights go as well, since they belonged to the old rows.
        beginResetModel();
        rows_ = std::move(rows);
        ForgetSource();
        heights_.clear();
        endResetModel();
    }
    void Replace(ListBoxRowSource source) {
        beginResetModel();
        rows_.clear();
        sourceData_.clear();
        // A negative count or a missing text function gives an empty list without a source, so
        // FromSource is true only when there are rows to ask for.
        sourceCount_ = source.text ? std::max(source.count, 0) : 0;
        source_ = sourceCount_ > 0 ? std::move(source.text) : nullptr;
        heights_.clear();
        endResetModel();
    }

private:
    QString DisplayText(int index) const {
        return source_ ? ToQString(source_(index)) : ToQString(rows_[static_cast<size_t>(index)].text);
    }
    void ForgetSource() {
        source_ = nullptr;
        sourceCount_ = 0;
        sourceData_.clear();
    }

    std::vector<ListBoxRow> rows_;
    // While the rows are a source's: its maker of texts, its count and the
    // data set on its rows.
    std::function<std::string(int)> source_;
    int sourceCount_ = 0;
    std::map<int, uintptr_t> sourceData_;
    // Empty while no row's height is set; else one a row.
    std::vector<int> heights_;
};

namespace {

QListView* List(QWidget* widget) { return qobject_cast<QListView*>(widget); }

// Raises the flag for a scope and puts back the value it had, not false. ResetContent with a
// source calls the other ResetContent when the list sorts; the inner guard then restores true, and
// the outer call stays covered to its end.
struct ProgramChange {
    explicit ProgramChange(bool& flag) : flag(flag), previous(std::exchange(flag, true)) {}
    ~ProgramChange() { flag = previous; }
    bool& flag;
    bool previous;
};
// Hands each row of an owner-drawn list to the list's DrawItem, on an image
// of the row that starts as the list's background.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps the handle and looks the window up at each call, so a paint or measure
    // that comes after the window has gone finds null rather than a dangling pointer.
    OwnerDrawDelegate(WindowHandle list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* self = dynamic_cast<ListBox*>(Window::FromHandle(list_));
        if (!self || option.rect.isEmpty()) return;
        Bitmap row(option.rect.width(), option.rect.height(), self->BackgroundColor());
        {
            // The context lives in a block of its own, so that drawing on the bitmap has ended
            // before its image is read below.
            DeviceContext dc(row);
            DrawItemInfo item;
            item.itemID = index.row();
            item.itemAction = ODA_DRAWENTIRE;
            if (option.state & QStyle::State_Selected) item.itemState |= ODS_SELECTED;
            if (option.state & QStyle::State_HasFocus) item.itemState |= ODS_FOCUS;
            if (!(option.state & QStyle::State_Enabled)) item.itemState |= ODS_DISABLED;
            // The bitmap covers just this row, so DrawItem gets coordinates from 0, 0 wherever the
            // row stands; drawImage then puts the result in its place in the view.
            item.rcItem = Rect{0, 0, option.rect.width(), option.rect.height()};
            item.itemData = self->GetItemData(index.row());
            self->DrawItem(dc, item);
        }
        painter->drawImage(option.rect.topLeft(), ImageOf(row));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* self = dynamic_cast<ListBox*>(Window::FromHandle(list_));
        // GetItemHeight prefers a height set for the row over MeasureItem, so both reach the view
        // through here.
        const int height = self ? self->GetItemHeight(index.row()) : kDefaultItemHeight;
        return QSize(option.rect.width(), height);
    }

private:
    WindowHandle list_;
};

}  // namespace

QWidget* ListBox::CreateWidget(QWidget* parentWidget) {
    auto* list = new HostWidget<QListView>(this, parentWidget);
    // The model, like the delegate below, has the view as its Qt parent and is deleted with it;
    // model_ only points at it.
    model_ = new ListBoxModel(list);
    list->setModel(model_);
    list->setSelectionMode((Style() & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                       : QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
        list->setItemDelegate(new OwnerDrawDelegate(Handle(), list));
        // With uniform sizes Qt measures one row and takes it for all, which spares a long list
        // thousands of calls. It holds for fixed heights, and for variable ones only while
        // MeasuresRowsAlike says so; SetRowsAlike keeps it right later.
        list->setUniformItemSizes(!(Style() & LBS_OWNERDRAWVARIABLE) || MeasuresRowsAlike());
    }
    if (Style() & LBS_MULTICOLUMN) {
        // Filling downwards with wrapping makes the columns, and Adjust lays them out again when
        // the view is resized.
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
    }
    if (Style() & LBS_NOTIFY) {
        // The handlers capture the handle, not the object, and look the window up when the signal
        // comes.
        const WindowHandle handle = Handle();
        // Only the user's clicks and keys notify, as the program's own changes do not.
        // NOTE: after the selection has moved, not when the current row does
        // (that comes first), so GetCurSel in the handler reads the new item.
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [handle] {
            auto* self = dynamic_cast<ListBox*>(Window::FromHandle(handle));
            if (self && !self->programChangesSelection_) Notify(handle, LBN_SELCHANGE);
        });
        QObject::connect(list, &QAbstractItemView::doubleClicked, list, [handle](const QModelIndex& index) {
            if (index.isValid()) Notify(handle, LBN_DBLCLK);
        });
    }
    return list;
}

int ListBox::AddString(std::string_view gbk) {
    ProgramChange guard(programChangesSelection_);
    ListBoxModel* model = Model();
    if (!model) return LB_ERR;
    // rows_ is empty while a source provides the rows, so they must become the list's own before
    // one is inserted at an index.
    KeepSourceRows(*model);
    const int index =
        (Style() & LBS_SORT) ? SortedPlace(model->Count(), model->Texts(), ToQString(gbk)) : model->Count();
    model->Insert(index, std::string(gbk));
    return index;
}

int ListBox::InsertString(int index, std::string_view gbk) {
    ProgramChange guard(programChangesSelection_);
    ListBoxModel* model = Model();
    // An index equal to the count appends, as a negative one does; beyond it the call fails.
    // LBS_SORT is not looked at here, so the row goes where the caller says.
    if (!model || index > model->Count()) return LB_ERR;
    KeepSourceRows(*model);
    if (index < 0) index = model->Count();
    model->Insert(index, std::string(gbk));
    return index;
}

int ListBox::DeleteString(int index) {
    ProgramChange guard(programChangesSelection_);
    ListBoxModel* model = Model();
    if (!model || !model->Has(index)) return LB_ERR;
    KeepSourceRows(*model);
    // Reported before the removal, while the index still names this row and its data can be read.
    // The result is the number of rows left, not an index.
    DeleteItems(index, index);
    model->Remove(index);
    return model->Count();
}

void ListBox::ResetContent() { ResetContent(std::vector<ListBoxRow>()); }

void ListBox::ResetContent(std::vector<ListBoxRow> rows) {
    ProgramChange guard(programChangesSelection_);
    ListBoxModel* model = Model();
    if (!model) return;
    // The old rows are reported while the model still has them. For an empty list the range is 0
    // to -1, which reports nothing.
    DeleteItems(0, model->Count() - 1);
    // NOTE: a stable sort places each row after the equal ones before it, as
    // adding them one by one does.
    if (Style() & LBS_SORT) {
        // Each text is converted once here rather than at every comparison, and the rows
        // themselves move only once, by the index kept with the key. The texts b, a, B give the
        // keys (b, 0), (a, 1), (B, 2), which sort to a, b, B: case is ignored and the equal pair
        // keeps its order.
        std::vector<std::pair<QString, size_t>> keys;
        for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(ToQString(rows[i].text), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        std::vector<ListBoxRow> sorted;
        sorted.reserve(rows.size());
        for (const auto& key : keys) sorted.push_back(std::move(rows[key.second]));
        rows = std::move(sorted);
    }
    model->Replace(std::move(rows));
    // The new rows have no heights of their own, so a variable list may go back to uniform sizes.
    SetRowsAlike(true);
}

void ListBox::ResetContent(ListBoxRowSource source) {
    ProgramChange guard(programChangesSelection_);
    ListBoxModel* model = Model();
    if (!model) return;
    // Sorting needs every text, so the source is read whole and its rows become own ones. The
    // other overload reports the old rows and replaces them, hence the return before either is
    // done here.
    if (Style() & LBS_SORT) {
        std::vector<ListBoxRow> rows;
        rows.reserve(static_cast<size_t>(std::max(source.count, 0)));
        for (int index = 0; source.text && index < source.count; ++index) rows.push_back(ListBoxRow{source.text(index)});
        ResetContent(std::move(rows));
        return;
    }
    DeleteItems(0, model->Count() - 1);
    model->Replace(std::move(source));
    SetRowsAlike(true);
}

bool ListBox::RowsFromSource() const {
    ListBoxModel* model = Model();
    return model && model->FromSource();
}

void ListBox::KeepSourceRows(ListBoxModel& model) {
    if (!model.FromSource()) return;
    // Called while the rows are still the source's, so RowsFromSource is true inside it; the
    // conversion follows.
    OnSourceRowsKept();
    model.KeepSourceRows();
}

void ListBox::DeleteItems(int first, int last) {
    // From the last to the first, as the list removes them.
    // NOTE: the model is found once, not once a row: a search's refill
    // deletes thousands of rows.
    ListBoxModel* model = Model();
    if (!model) return;
    // Both ends are clamped to the rows present, so callers may pass the count minus one of an
    // empty list.
    first = std::max(first, 0);
    last = std::min(last, model->Count() - 1);
    model->ForEachRowWithData(first, last, [this](int index, uintptr_t data) { DeleteItem(index, data); });
}

void ListBox::OnDestroy() {
    // The rows are reported before the base class's own teardown, while the model can still be
    // read. The pointer is cleared last, as the model belongs to the widget.
    if (ListBoxModel* model = Model()) DeleteItems(0, model->Count() - 1);
    Control::OnDestroy();
    model_ = nullptr;
}

// An owner-drawn list overrides this; left as it is, the row shows only the list's background.
void ListBox::DrawItem(DeviceContext&, const DrawItemInfo&) {}

int ListBox::MeasureItem(int) { return kDefaultItemHeight; }

// Overridden by a list whose item data owns something: this is its chance to free it, whether the
// row is deleted, replaced or destroyed with the list.
void ListBox::DeleteItem(int, uintptr_t) {}

void ListBox::SetListColor(ColorRef color) {
    SetBackgroundColor(color);
    QListView* list = List(Widget());
    if (!list) return;
    QPalette palette = list->palette();
    // Base is the palette role an item view fills its background with. The colour set above serves
    // the owner-drawn rows, whose images start from BackgroundColor.
    palette.setColor(QPalette::Base, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    list->setPalette(palette);
}

int ListBox::SetItemHeight(int index, int height) {
    ListBoxModel* model = Model();
    // A height of 0 is refused because the model uses 0 for a row without a height of its own.
    if (!model || !model->Has(index) || height <= 0) return LB_ERR;
    model->SetHeight(index, height);
    // One row of its own height is enough to end uniform sizes, or the view would go on using one
    // row's measure for all.
    SetRowsAlike(false);
    return 0;
}

void ListBox::SetRowsAlike(bool alike) {
    QListView* list = List(Widget());
    // Only variable lists change here; a fixed one keeps the uniform sizes it was created with.
    if (!list || !(Style() & LBS_OWNERDRAWVARIABLE)) return;
    const bool uniform = alike && MeasuresRowsAlike();
    if (list->uniformItemSizes() != uniform) list->setUniformItemSizes(uniform);
}

void ListBox::SetColumnWidth(int width) {
    QListView* list = List(Widget());
    if (!list || !(Style() & LBS_MULTICOLUMN) || width <= 0) return;
    // A grid fixes both sides of a cell, so one row's height stands for all: the first row's, or
    // MeasureItem(0) for an empty list. It is kept at 1 or more, since Qt lays out by the grid
    // only while its size is not empty.
    const int height = GetCount() > 0 ? GetItemHeight(0) : MeasureItem(0);
    list->setGridSize(QSize(width, std::max(height, 1)));
}

int ListBox::GetItemHeight(int index) const {
    ListBoxModel* model = Model();
    if (!model || !model->Has(index)) return LB_ERR;
    const int set = model->Height(index);
    // MeasureItem is not const, as overrides may need to change the list, so the cast is needed to
    // ask it from this const method.
    return set > 0 ? set : const_cast<ListBox*>(this)->MeasureItem(index);
}

int ListBox::ItemFromPoint(Point point) const {
    QListView* list = List(Widget());
    if (!list) return LB_ERR;
    // Points are in the widget's coordinates but indexAt wants the viewport's, which lies inside
    // the frame: with a frame of 1, the point 5, 5 becomes 4, 4. GetItemRect maps the other way.
    const QModelIndex index = list->indexAt(list->viewport()->mapFrom(list, QPoint(point.x, point.y)));
    return index.isValid() ? index.row() : LB_ERR;
}

Rect ListBox::GetItemRect(int index) const {
    QListView* list = List(Widget());
    ListBoxModel* model = Model();
    if (!list || !model || !model->Has(index)) return Rect{};
    const QRect place = list->visualRect(model->index(index));
    if (!place.isValid()) return Rect{};
    const QPoint topLeft = list->viewport()->mapTo(list, place.topLeft());
    return Rect::FromSize(topLeft.x(), topLeft.y(), place.width(), place.height());
}

void ListBox::HandleRowMouse() {
    QListView* list = List(Widget());
    if (!list || rowMouseHandled_) return;
    // Remembered so that a second call does not install a second forwarder and deliver the mouse
    // twice.
    rowMouseHandled_ = true;
    ViewportMouseForwarder::Install(Handle(), list);
}

int ListBox::GetCount() const {
    ListBoxModel* model = Model();
    return model ? model->Count() : 0;
}

int ListBox::GetCurSel() const {
    QListView* list = List(Widget());
    if (!list) return LB_ERR;
    // With several rows selected there is no single selection to name, so the caret's row is the
    // answer, whether it is selected or not.
    if (Style() & LBS_MULTIPLESEL) return GetCaretIndex();
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? LB_ERR : selected.first().row();
}

int ListBox::SetCurSel(int index) {
    ProgramChange guard(programChangesSelection_);
    QListView* list = List(Widget());
    if (!list) return LB_ERR;
    ListBoxModel* model = Model();
    // An index outside the list, such as -1, is the way to clear the selection; LB_ERR is then the
    // expected result.
    if (!model->Has(index)) {
        list->clearSelection();
        return LB_ERR;
    }
    // NOTE: a multiple-selection view turns a row over when its current row
    // is set, so the row is chosen first and the caret moved alone.
    list->selectionModel()->setCurrentIndex(model->index(index), QItemSelectionModel::ClearAndSelect);
    return index;
}

int ListBox::SetSel(int index, bool select) {
    ProgramChange guard(programChangesSelection_);
    QListView* list = List(Widget());
    ListBoxModel* model = Model();
    if (!list || !model || (index != -1 && !model->Has(index))) return LB_ERR;
    const auto flag = select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // An index of -1 stands for all rows. They change as one range in a single call rather than
    // row by row, and an empty list has no first or last row to build it from.
    if (index == -1) {
        if (model->Count() > 0)
            list->selectionModel()->select(QItemSelection(model->index(0), model->index(model->Count() - 1)), flag);
    } else {
        list->selectionModel()->select(model->index(index), flag);
    }
    return 0;
}

bool ListBox::GetSel(int index) const {
    QListView* list = List(Widget());
    ListBoxModel* model = Model();
    return list && model && model->Has(index) && list->selectionModel()->isSelected(model->index(index));
}

int ListBox::GetSelCount() const {
    // The list has one column, so the selected indexes count the selected rows.
    QListView* list = List(Widget());
    return list ? static_cast<int>(list->selectionModel()->selectedIndexes().size()) : 0;
}

int ListBox::GetCaretIndex() const {
    QListView* list = List(Widget());
    if (!list) return LB_ERR;
    const QModelIndex current = list->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : LB_ERR;
}

int ListBox::SetCaretIndex(int index) {
    ProgramChange guard(programChangesSelection_);
    QListView* list = List(Widget());
    ListBoxModel* model = Model();
    if (!list || !model || !model->Has(index)) return LB_ERR;
    // NoUpdate moves the current row and leaves the selection as it is; the scroll then brings the
    // caret into view.
    list->selectionModel()->setCurrentIndex(model->index(index), QItemSelectionModel::NoUpdate);
    list->scrollTo(model->index(index));
    return 0;
}

std::string ListBox::GetText(int index) const {
    ListBoxModel* model = Model();
    // An index outside the list reads like a row with empty text; callers that must tell them
    // apart compare with GetCount.
    return model && model->Has(index) ? model->Text(index) : std::string();
}

int ListBox::FindStringExact(std::string_view gbk) const {
    ListBoxModel* model = Model();
    return model ? FindExact(model->Count(), model->Texts(), ToQString(gbk)) : LB_ERR;
}

void ListBox::SetItemData(int index, uintptr_t data) {
    ListBoxModel* model = Model();
    // On a source's rows the data is stored beside the source and does not turn them into own
    // rows.
    if (model && model->Has(index)) model->SetData(index, data);
}

uintptr_t ListBox::GetItemData(int index) const {
    ListBoxModel* model = Model();
    return model && model->Has(index) ? model->Data(index) : 0;
}

void ListBox::SetRedraw(bool redraw) {
    // Qt schedules a repaint itself when updates are enabled again, so changes made in between
    // show without a further call.
    if (QListView* list = List(Widget())) list->setUpdatesEnabled(redraw);
}

}  // namespace platform::ui
