#include "platform/ui/ListCtrl.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <functional>

#include "platform/ui/Font.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/WindowAccess.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {
QTreeWidget* List(QWidget* widget) { return qobject_cast<QTreeWidget*>(widget); }
constexpr int kDataRole = Qt::UserRole + 1;

// The list widget that tells its parent when it loses the focus, and keeps
// room above its rows for a header window of the program's own.
class ReportList : public HostWidget<QTreeWidget> {
public:
    using HostWidget<QTreeWidget>::HostWidget;
    std::function<void()> focusLost;
    QWidget* ownHeader = nullptr;  // Not owned: the header window's widget.
    int ownHeaderHeight = 0;

    void PlaceOwnHeader() {
        if (!ownHeader) return;
        setViewportMargins(0, ownHeaderHeight, 0, 0);
        const QRect rows = viewport()->geometry();
        ownHeader->setGeometry(rows.left(), rows.top() - ownHeaderHeight, rows.width(), ownHeaderHeight);
    }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        HostWidget<QTreeWidget>::focusOutEvent(event);
        if (focusLost) focusLost();
    }
    // NOTE: the view sets its margins for its own header here; with the
    // program's header they are the header's.
    void updateGeometries() override {
        HostWidget<QTreeWidget>::updateGeometries();
        PlaceOwnHeader();
    }
};
QColor ToQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// Lets the list colour each row as it paints. NOTE: the list is looked up
// by its handle, as Qt still lays rows out while the window is destroyed.
class RowColorDelegate : public QStyledItemDelegate {
public:
    RowColorDelegate(WindowHandle list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* list = dynamic_cast<const ListCtrl*>(Window::FromHandle(list_));
        if (!list) return;
        ListItemColors colors;
        list->OnItemPrePaint(index.row(), colors);
        if (!colors.custom) return;
        option->palette.setColor(QPalette::Text, ToQColor(colors.text));
        option->backgroundBrush = QBrush(ToQColor(colors.back));
    }

private:
    WindowHandle list_;
};
}  // namespace

void ListCtrl::OnColumnClick(int) { }
void ListCtrl::OnItemPrePaint(int, ListItemColors&) const { }

QWidget* ListCtrl::CreateWidget(QWidget* parentWidget) {
    auto* list = new ReportList(this, parentWidget);
    list->setRootIsDecorated(false);
    list->setColumnCount(0);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const WindowHandle handle = Handle();
    list->focusLost = [handle] { Notify(handle, NM_KILLFOCUS); };
    QObject::connect(list, &QTreeWidget::itemClicked, list, [handle] { Notify(handle, NM_CLICK); });
    QObject::connect(list, &QTreeWidget::itemChanged, list, [handle](QTreeWidgetItem*, int column) {
        if (column == 0) Notify(handle, NM_CLICK);
    });
    list->setItemDelegate(new RowColorDelegate(handle, list));
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [handle](int column) {
        if (auto* self = dynamic_cast<ListCtrl*>(Window::FromHandle(handle))) self->OnColumnClick(column);
    });
    return list;
}

bool ListCtrl::SetHeader(HeaderCtrl& header) {
    auto* list = dynamic_cast<ReportList*>(List(Widget()));
    if (!list || header_ || list->columnCount() > 0) return false;
    if (!header.Exists()) {
        header.SetFont(GetFont());
        if (!header.Create(this, Rect::FromSize(0, 0, 1, 1), WS_CHILD | WS_VISIBLE)) return false;
    }
    header_ = &header;
    Rect area = ClientRect();
    headerHeight_ = header.Layout(area).Height();
    list->setHeaderHidden(true);
    list->ownHeader = WindowAccess::Outer(header);
    list->ownHeaderHeight = headerHeight_;
    list->PlaceOwnHeader();
    return true;
}

bool ListCtrl::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (!header_ || !header_->Exists() || id != header_->ControlId()) return Control::OnCommand(id, notifyCode);
    QTreeWidget* list = List(Widget());
    if (notifyCode == HDN_ENDTRACK && list)
        for (int column = 0; column < header_->GetItemCount(); ++column)
            list->setColumnWidth(column, header_->GetItem(column)->width);
    if (notifyCode == HDN_ITEMCLICK) OnColumnClick(header_->NotifiedItem());
    return true;
}

void ListCtrl::InsertColumn(int column, std::string_view title, int width, Align align) {
    QTreeWidget* list = List(Widget());
    if (!list) return;
    if (header_) {
        HeaderItem item;
        item.width = width;
        item.text = std::string(title);
        item.format = HDF_STRING | (align == Align::Center ? HDF_CENTER : HDF_LEFT);
        header_->InsertItem(column, item);
    }
    QTreeWidgetItem* header = list->headerItem();
    const int count = list->columnCount();
    list->setColumnCount(count + 1);
    for (int c = count; c > column; --c) header->setText(c, header->text(c - 1));
    header->setText(column, ToQString(title));
    header->setTextAlignment(column, align == Align::Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(column, width);
}

int ListCtrl::GetColumnWidth(int column) const {
    QTreeWidget* list = List(Widget());
    return list ? list->columnWidth(column) : 0;
}

void ListCtrl::SetCheckBoxes(bool on) { checkBoxes_ = on; }

void ListCtrl::SetGridLines(bool on) {
    if (QTreeWidget* list = List(Widget())) list->setAlternatingRowColors(on);
}

int ListCtrl::InsertItem(int row, std::string_view gbk) {
    QTreeWidget* list = List(Widget());
    if (!list) return -1;
    if (row < 0 || row > list->topLevelItemCount()) row = list->topLevelItemCount();
    const QSignalBlocker quiet(list);
    auto* item = new QTreeWidgetItem(QStringList{ToQString(gbk)});
    if (checkBoxes_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    for (int c = 0; c < list->columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(list->headerItem()->textAlignment(c)));
    list->insertTopLevelItem(row, item);
    return row;
}

bool ListCtrl::SetItemText(int row, int column, std::string_view gbk) {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (!item) return false;
    const QSignalBlocker quiet(list);
    item->setText(column, ToQString(gbk));
    return true;
}

std::string ListCtrl::GetItemText(int row, int column) const {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    return item ? FromQString(item->text(column)) : std::string();
}

bool ListCtrl::DeleteItem(int row) {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (!item) return false;
    const QSignalBlocker quiet(list);
    delete item;
    return true;
}

void ListCtrl::DeleteAllItems() {
    if (QTreeWidget* list = List(Widget())) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

int ListCtrl::GetItemCount() const {
    QTreeWidget* list = List(Widget());
    return list ? list->topLevelItemCount() : 0;
}

bool ListCtrl::GetCheck(int row) const {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    return item && item->checkState(0) == Qt::Checked;
}

void ListCtrl::SetCheck(int row, bool checked) {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (item) item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

int ListCtrl::GetFirstSelected() const {
    QTreeWidget* list = List(Widget());
    if (!list) return -1;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void ListCtrl::SelectItem(int row) {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (item) list->setCurrentItem(item);
}

void ListCtrl::SetItemData(int row, uintptr_t data) {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (!item) return;
    const QSignalBlocker quiet(list);
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
}

uintptr_t ListCtrl::GetItemData(int row) const {
    QTreeWidget* list = List(Widget());
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    return item ? static_cast<uintptr_t>(item->data(0, kDataRole).toULongLong()) : 0;
}

}  // namespace platform::ui
