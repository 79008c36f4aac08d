#include "platform/ui/ListBox.h"

#include <QListWidget>
#include <utility>

#include "platform/ui/HostWidget.h"
#include "platform/ui/ListItems.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {
QListWidget* List(QWidget* widget) { return qobject_cast<QListWidget*>(widget); }
constexpr int kDataRole = Qt::UserRole + 1;

std::function<QString(int)> TextsOf(const QListWidget& list) {
    return [&list](int index) { return list.item(index)->text(); };
}

struct ProgramChange {
    explicit ProgramChange(bool& flag) : flag(flag), previous(std::exchange(flag, true)) {}
    ~ProgramChange() { flag = previous; }
    bool& flag;
    bool previous;
};
}  // namespace

QWidget* ListBox::CreateWidget(QWidget* parentWidget) {
    auto* list = new HostWidget<QListWidget>(this, parentWidget);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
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
    delete list->takeItem(index);
    return list->count();
}

void ListBox::ResetContent() {
    ProgramChange guard(programChangesSelection_);
    if (QListWidget* list = List(Widget())) list->clear();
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
