#include "platform/ui/ListBox.h"

#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <utility>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/ListItems.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {
QListWidget* List(QWidget* widget) { return qobject_cast<QListWidget*>(widget); }
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kHeightRole = Qt::UserRole + 2;
constexpr int kDefaultItemHeight = 16;

std::function<QString(int)> TextsOf(const QListWidget& list) {
    return [&list](int index) { return list.item(index)->text(); };
}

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
    OwnerDrawDelegate(WindowHandle list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* self = dynamic_cast<ListBox*>(Window::FromHandle(list_));
        if (!self || option.rect.isEmpty()) return;
        Bitmap row(option.rect.width(), option.rect.height(), self->BackgroundColor());
        {
            DeviceContext dc(row);
            DrawItemInfo item;
            item.itemID = index.row();
            item.itemAction = ODA_DRAWENTIRE;
            if (option.state & QStyle::State_Selected) item.itemState |= ODS_SELECTED;
            if (option.state & QStyle::State_HasFocus) item.itemState |= ODS_FOCUS;
            if (!(option.state & QStyle::State_Enabled)) item.itemState |= ODS_DISABLED;
            item.rcItem = Rect{0, 0, option.rect.width(), option.rect.height()};
            item.itemData = self->GetItemData(index.row());
            self->DrawItem(dc, item);
        }
        painter->drawImage(option.rect.topLeft(), ImageOf(row));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* self = dynamic_cast<ListBox*>(Window::FromHandle(list_));
        const int height = self ? self->GetItemHeight(index.row()) : kDefaultItemHeight;
        return QSize(option.rect.width(), height);
    }

private:
    WindowHandle list_;
};

}  // namespace

QWidget* ListBox::CreateWidget(QWidget* parentWidget) {
    auto* list = new HostWidget<QListWidget>(this, parentWidget);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    if (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
        list->setItemDelegate(new OwnerDrawDelegate(Handle(), list));
        list->setUniformItemSizes(!(Style() & LBS_OWNERDRAWVARIABLE));
    }
    if (Style() & LBS_NOTIFY) {
        const WindowHandle handle = Handle();
        // Only the user's clicks and keys notify, as the program's own changes do not.
        // NOTE: after the selection has moved, not when the current row does
        // (that comes first), so GetCurSel in the handler reads the new item.
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [handle] {
            auto* self = dynamic_cast<ListBox*>(Window::FromHandle(handle));
            if (self && !self->programChangesSelection_) Notify(handle, LBN_SELCHANGE);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [handle] { Notify(handle, LBN_DBLCLK); });
    }
    return list;
}

int ListBox::AddString(std::string_view gbk) {
    ProgramChange guard(programChangesSelection_);
    QListWidget* list = List(Widget());
    if (!list) return LB_ERR;
    QString text = ToQString(gbk);
    int index = (Style() & LBS_SORT) ? SortedPlace(list->count(), TextsOf(*list), text) : list->count();
    list->insertItem(index, text);
    return index;
}

int ListBox::InsertString(int index, std::string_view gbk) {
    ProgramChange guard(programChangesSelection_);
    QListWidget* list = List(Widget());
    if (!list || index > list->count()) return LB_ERR;
    if (index < 0) index = list->count();
    list->insertItem(index, ToQString(gbk));
    return index;
}

int ListBox::DeleteString(int index) {
    ProgramChange guard(programChangesSelection_);
    QListWidget* list = List(Widget());
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    DeleteItems(index, index);
    delete list->takeItem(index);
    return list->count();
}

void ListBox::ResetContent() {
    ProgramChange guard(programChangesSelection_);
    QListWidget* list = List(Widget());
    if (!list) return;
    DeleteItems(0, list->count() - 1);
    list->clear();
}

void ListBox::DeleteItems(int first, int last) {
    // From the last to the first, as the list removes them.
    for (int index = last; index >= first; --index) DeleteItem(index, GetItemData(index));
}

void ListBox::OnDestroy() {
    if (QListWidget* list = List(Widget())) DeleteItems(0, list->count() - 1);
    Control::OnDestroy();
}

void ListBox::DrawItem(DeviceContext&, const DrawItemInfo&) {}

int ListBox::MeasureItem(int) { return kDefaultItemHeight; }

void ListBox::DeleteItem(int, uintptr_t) {}

void ListBox::SetListColor(ColorRef color) {
    SetBackgroundColor(color);
    QListWidget* list = List(Widget());
    if (!list) return;
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    list->setPalette(palette);
}

int ListBox::SetItemHeight(int index, int height) {
    QListWidget* list = List(Widget());
    if (!list || index < 0 || index >= list->count() || height <= 0) return LB_ERR;
    list->item(index)->setData(kHeightRole, height);
    return 0;
}

int ListBox::GetItemHeight(int index) const {
    QListWidget* list = List(Widget());
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    const QVariant set = list->item(index)->data(kHeightRole);
    return set.isValid() ? set.toInt() : const_cast<ListBox*>(this)->MeasureItem(index);
}

int ListBox::ItemFromPoint(Point point) const {
    QListWidget* list = List(Widget());
    if (!list) return LB_ERR;
    QListWidgetItem* item = list->itemAt(list->viewport()->mapFrom(list, QPoint(point.x, point.y)));
    return item ? list->row(item) : LB_ERR;
}

int ListBox::GetCount() const {
    QListWidget* list = List(Widget());
    return list ? list->count() : 0;
}

int ListBox::GetCurSel() const {
    QListWidget* list = List(Widget());
    if (!list || list->selectedItems().isEmpty()) return LB_ERR;
    return list->row(list->selectedItems().first());
}

int ListBox::SetCurSel(int index) {
    ProgramChange guard(programChangesSelection_);
    QListWidget* list = List(Widget());
    if (!list) return LB_ERR;
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        return LB_ERR;
    }
    list->setCurrentRow(index);
    return index;
}

std::string ListBox::GetText(int index) const {
    QListWidget* list = List(Widget());
    return list && index >= 0 && index < list->count() ? FromQString(list->item(index)->text()) : std::string();
}

int ListBox::FindStringExact(std::string_view gbk) const {
    QListWidget* list = List(Widget());
    return list ? FindExact(list->count(), TextsOf(*list), ToQString(gbk)) : LB_ERR;
}

void ListBox::SetItemData(int index, uintptr_t data) {
    QListWidget* list = List(Widget());
    if (list && index >= 0 && index < list->count())
        list->item(index)->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
}

uintptr_t ListBox::GetItemData(int index) const {
    QListWidget* list = List(Widget());
    if (!list || index < 0 || index >= list->count()) return 0;
    return static_cast<uintptr_t>(list->item(index)->data(kDataRole).toULongLong());
}

void ListBox::SetRedraw(bool redraw) {
    if (QListWidget* list = List(Widget())) list->setUpdatesEnabled(redraw);
}

}  // namespace platform::ui
