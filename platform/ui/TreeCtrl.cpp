/*
 * Wraps a one-column QTreeWidget, handing out its items as opaque TreeItem pointers. The Qt tree
 * owns the items; the program's number and the state image index are stored in each item under
 * private data roles. State images are drawn as check boxes: LookOf maps an index to a look
 * through stateLooks_, and SetStateImage applies it. Rectangles and hit tests convert between the
 * viewport, where Qt places items, and the widget's client coordinates.
 */
#include "platform/ui/TreeCtrl.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <utility>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ViewportMouse.h"

namespace platform::ui {

namespace {
QTreeWidget* Tree(QWidget* widget) { return qobject_cast<QTreeWidget*>(widget); }
QTreeWidgetItem* ItemOf(TreeItem item) { return static_cast<QTreeWidgetItem*>(item); }
// Roles from Qt::UserRole up are free for applications, so these values never clash with what Qt
// draws. The two must stay different, as both are stored in column 0.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kStateImageRole = Qt::UserRole + 2;
}  // namespace

QWidget* TreeCtrl::CreateWidget(QWidget* parentWidget) {
    auto* tree = new HostWidget<QTreeWidget>(this, parentWidget);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    const WindowHandle handle = Handle();
    // Captures the handle rather than this object, so the connection holds no pointer to the
    // control.
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [handle] { Notify(handle, NM_DBLCLK); });
    return tree;
}

void TreeCtrl::HandleItemMouse() {
    QTreeWidget* tree = Tree(Widget());
    // A second call must not install another forwarder. The flag is set only once a tree exists,
    // so a call made too early can be repeated.
    if (!tree || itemMouseHandled_) return;
    itemMouseHandled_ = true;
    ViewportMouseForwarder::Install(Handle(), tree);
}

// The new item goes last among its siblings and belongs to its parent or the tree from then on.
// Without a widget the result is null, even when a parent is given.
TreeItem TreeCtrl::InsertItem(std::string_view gbk, TreeItem parent) {
    QTreeWidget* tree = Tree(Widget());
    if (!tree) return nullptr;
    auto* item = new QTreeWidgetItem(QStringList{ToQString(gbk)});
    if (parent)
        ItemOf(parent)->addChild(item);
    else
        tree->addTopLevelItem(item);
    return item;
}

// Deleting an item takes it out of the tree and deletes its children too, so pointers to any of
// them must be dropped. Null does nothing.
void TreeCtrl::DeleteItem(TreeItem item) { delete ItemOf(item); }

void TreeCtrl::DeleteAllItems() {
    if (QTreeWidget* tree = Tree(Widget())) tree->clear();
}

TreeItem TreeCtrl::GetSelectedItem() const {
    QTreeWidget* tree = Tree(Widget());
    // This is Qt's current item, the counterpart of setCurrentItem in SelectItem.
    return tree ? tree->currentItem() : nullptr;
}

void TreeCtrl::SelectItem(TreeItem item) {
    if (QTreeWidget* tree = Tree(Widget())) tree->setCurrentItem(ItemOf(item));
}

TreeItem TreeCtrl::GetParentItem(TreeItem item) const { return item ? ItemOf(item)->parent() : nullptr; }

TreeItem TreeCtrl::GetRootItem(int index) const {
    QTreeWidget* tree = Tree(Widget());
    return tree ? tree->topLevelItem(index) : nullptr;
}

int TreeCtrl::GetChildCount(TreeItem item) const {
    QTreeWidget* tree = Tree(Widget());
    if (!tree) return 0;
    // Null counts the roots here, but GetChildItem gives null for it; walk the roots with
    // GetRootItem.
    return item ? ItemOf(item)->childCount() : tree->topLevelItemCount();
}

TreeItem TreeCtrl::GetChildItem(TreeItem item, int index) const { return item ? ItemOf(item)->child(index) : nullptr; }

std::string TreeCtrl::GetItemText(TreeItem item) const {
    return item ? FromQString(ItemOf(item)->text(0)) : std::string();
}

void TreeCtrl::SetItemData(TreeItem item, uintptr_t data) {
    if (item) ItemOf(item)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
}

uintptr_t TreeCtrl::GetItemData(TreeItem item) const {
    // An item whose number was never set gives 0, the same as a stored 0.
    return item ? static_cast<uintptr_t>(ItemOf(item)->data(0, kDataRole).toULongLong()) : 0;
}

void TreeCtrl::Expand(TreeItem item, bool expand) {
    if (item) ItemOf(item)->setExpanded(expand);
}

bool TreeCtrl::IsExpanded(TreeItem item) const { return item && ItemOf(item)->isExpanded(); }

void TreeCtrl::SetItemBold(TreeItem item) {
    if (!item) return;
    QFont font = ItemOf(item)->font(0);
    font.setBold(true);
    ItemOf(item)->setFont(0, font);
}

void TreeCtrl::EnsureVisible(TreeItem item) {
    if (QTreeWidget* tree = Tree(Widget()); tree && item) tree->scrollToItem(ItemOf(item));
}

TreeItem TreeCtrl::GetNextSiblingItem(TreeItem item) const {
    if (!item) return nullptr;
    QTreeWidgetItem* self = ItemOf(item);
    // After the last child the index is one too high, for which Qt returns null. Roots have no
    // parent item, so they are looked up in the tree instead.
    if (QTreeWidgetItem* parent = self->parent()) return parent->child(parent->indexOfChild(self) + 1);
    QTreeWidget* tree = Tree(Widget());
    return tree ? tree->topLevelItem(tree->indexOfTopLevelItem(self) + 1) : nullptr;
}

TreeItem TreeCtrl::GetPrevSiblingItem(TreeItem item) const {
    if (!item) return nullptr;
    QTreeWidgetItem* self = ItemOf(item);
    if (QTreeWidgetItem* parent = self->parent()) {
        const int index = parent->indexOfChild(self);
        return index > 0 ? parent->child(index - 1) : nullptr;
    }
    QTreeWidget* tree = Tree(Widget());
    const int index = tree ? tree->indexOfTopLevelItem(self) : -1;
    // Index 0 has nothing before it, and -1 means there is no tree or the item is not a root of
    // it; both give null.
    return index > 0 ? tree->topLevelItem(index - 1) : nullptr;
}

void TreeCtrl::SetStateLooks(std::vector<StateLook> looks) {
    stateLooks_ = std::move(looks);
    QTreeWidget* tree = Tree(Widget());
    if (!tree) return;
    // Applies each item's stored index again so that its box follows the new table. An item that
    // never had an index counts as 0.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) SetStateImage(*it, GetStateImage(*it));
}

TreeCtrl::StateLook TreeCtrl::LookOf(int stateImage) const {
    // With the default table of four looks, index 4 or -1 shows nothing.
    if (stateImage < 0 || stateImage >= static_cast<int>(stateLooks_.size())) return StateLook::None;
    return stateLooks_[static_cast<size_t>(stateImage)];
}

void TreeCtrl::SetStateImage(TreeItem item, int stateImage) {
    if (!item) return;
    QTreeWidgetItem* self = ItemOf(item);
    // NOTE: the state images show as Qt's check box; the program decides every change.
    self->setFlags(self->flags() & ~Qt::ItemIsUserCheckable);
    // Indexed by StateLook, so the order must match the enum. The first entry only fills the place
    // of None, which is handled apart. By default image 2 means Partly and so PartiallyChecked.
    static constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked};
    const StateLook look = LookOf(stateImage);
    if (look == StateLook::None)
        self->setData(0, Qt::CheckStateRole, QVariant());
    else
        self->setCheckState(0, kStates[static_cast<int>(look)]);
    // The index is stored even when it is past the table, so GetStateImage returns it unchanged
    // and a later table can give it a look.
    self->setData(0, kStateImageRole, stateImage);
}

int TreeCtrl::GetStateImage(TreeItem item) const {
    return item ? ItemOf(item)->data(0, kStateImageRole).toInt() : 0;
}

namespace {
// QRect's right and bottom are the last pixels inside, while Rect's lie one past them. A QRect at
// x 10 with width 20 has right() 29, which becomes 30.
Rect ToRect(const QRect& rect) { return Rect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// The row of the item, in the viewport's coordinates.
QStyleOptionViewItem RowOption(QTreeWidget* tree, QTreeWidgetItem* item) {
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualItemRect(item);
    // Without this feature the style reserves no room for a check box and has no place to report.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return option;
}

QRect StateIconInViewport(QTreeWidget* tree, QTreeWidgetItem* item) {
    const QStyleOptionViewItem option = RowOption(tree, item);
    // An item that is not laid out, such as one under a collapsed parent, has an empty row and
    // therefore no box.
    if (option.rect.isEmpty()) return {};
    return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
}
}  // namespace

Rect TreeCtrl::GetItemRect(TreeItem item) const {
    QTreeWidget* tree = Tree(Widget());
    if (!tree || !item) return {};
    const QRect row = tree->visualItemRect(ItemOf(item));
    // The row is relative to the viewport, so it is moved by the viewport's offset within the
    // tree.
    return row.isEmpty() ? Rect{} : ToRect(row.translated(tree->viewport()->mapTo(tree, QPoint(0, 0))));
}

Rect TreeCtrl::GetStateIconRect(TreeItem item) const {
    QTreeWidget* tree = Tree(Widget());
    if (!tree || !item || LookOf(GetStateImage(item)) == StateLook::None) return {};
    const QRect box = StateIconInViewport(tree, ItemOf(item));
    return box.isEmpty() ? Rect{} : ToRect(box.translated(tree->viewport()->mapTo(tree, QPoint(0, 0))));
}

TreeItem TreeCtrl::HitTest(Point point, bool* onStateIcon) const {
    // Cleared first so that every early return leaves a definite answer.
    if (onStateIcon) *onStateIcon = false;
    QTreeWidget* tree = Tree(Widget());
    if (!tree) return nullptr;
    // The reverse of the shift in GetItemRect, as itemAt expects viewport coordinates.
    const QPoint at = tree->viewport()->mapFrom(tree, QPoint(point.x, point.y));
    QTreeWidgetItem* item = tree->itemAt(at);
    if (!item) return nullptr;
    // Besides the style's box, the first 16 pixels of the row count as the icon: for a row
    // starting at x 20, that is x 20 to 35.
    if (onStateIcon && GetStateImage(item) != 0) {
        const QRect row = tree->visualItemRect(item);
        *onStateIcon = StateIconInViewport(tree, item).contains(at) || (at.x() >= row.left() && at.x() < row.left() + 16);
    }
    return item;
}

}  // namespace platform::ui
