/*
 * Bridges GBK-speaking controls to Qt widgets and turns Qt signals into notifications. The combo
 * and list keep their own copy of the items, in the same order as the widget's rows, so one index
 * serves both; each change must touch the two together. While a list or combo is being filled or
 * cleared, a flag silences the signals Qt sends, so that only selections made afterwards are told.
 * Text crosses to Qt and back through UTF-16.
 */
#include "platform/skin/SkinControls.h"

#include <QAbstractButton>
#include <QHeaderView>

#include "platform/Text.h"

namespace platform::skin {

QString ToQt(const std::string& gbk) {
    const std::u16string wide = GbkToUtf16(gbk);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQt(const QString& text) {
    // text() in UTF-16 is borrowed from the QString, so the view is used up within this expression
    // and not stored.
    return Utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

const char* Control::ClassName() const {
    static constexpr const char* kNames[] = {"ContainerUI", "ButtonUI", "OptionUI", "LabelUI", "TextUI",
                                             "EditUI",      "ComboUI",  "ListUI",   "TabLayoutUI", "ProgressUI"};
    // The kind's numeric value is the index, so this table must keep the order of ControlKind and
    // gain an entry with each new kind.
    return kNames[static_cast<int>(Kind())];
}

void WidgetControl::SetText(const std::string& text) {
    const QString shown = ToQt(text);
    // The first matching Qt class wins. A widget of another class, such as a plain container,
    // ignores the text.
    if (auto* label = qobject_cast<QLabel*>(m_widget)) label->setText(shown);
    else if (auto* edit = qobject_cast<QLineEdit*>(m_widget)) edit->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(m_widget)) button->setText(shown);
    else if (auto* bar = qobject_cast<QProgressBar*>(m_widget)) bar->setFormat(shown);
}

// A progress bar takes text in SetText but gives none back here.
std::string WidgetControl::Text() const {
    if (auto* label = qobject_cast<QLabel*>(m_widget)) return FromQt(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(m_widget)) return FromQt(edit->text());
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget)) return FromQt(button->text());
    return {};
}

Rect WidgetControl::Bounds() const {
    // The widget's top left corner is mapped into the window's client coordinates. Right and
    // bottom lie one past the last pixel: a 100 wide widget at x 20 gives 20 and 120.
    const QPoint origin = m_widget->mapTo(m_window, QPoint(0, 0));
    return Rect{origin.x(), origin.y(), origin.x() + m_widget->width(), origin.y() + m_widget->height()};
}

bool TabControl::SelectPage(int page) {
    if (page < 0 || page >= Stack()->count()) return false;
    // Compared before the switch, so choosing the page already shown succeeds without a
    // notification.
    const bool changed = Stack()->currentIndex() != page;
    Stack()->setCurrentIndex(page);
    if (changed && m_notify) m_notify({"tabselect", m_name, {}, page});
    return true;
}

ComboControl::ComboControl(std::string name, QComboBox* combo, QWidget* window, Notifier notify)
    : WidgetControl(std::move(name), ControlKind::Combo, combo, window), m_notify(std::move(notify)) {
    // The combo is also the connection's context object, so the connection ends with the widget.
    // Index -1, which Qt reports when the choice is cleared, is not told.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int index) {
        if (!m_filling && index >= 0 && m_notify) m_notify({"itemselect", m_name, {}, index});
    });
}

void ComboControl::RemoveAll() {
    m_filling = true;
    m_items.clear();
    Combo()->clear();
    m_filling = false;
}

int ComboControl::Add(const Item& item) {
    m_filling = true;
    // The item goes into the vector first, at the index the widget's new row will have.
    m_items.push_back(item);
    Combo()->addItem(ToQt(item.text));
    // NOTE: a combo box shows nothing chosen until an item is selected.
    Combo()->setCurrentIndex(-1);
    m_filling = false;
    return Count() - 1;
}

Item ComboControl::ItemAt(int index) const {
    // An index out of range gives a default Item, which lets Text and CellText pass rows on
    // unchecked.
    return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)] : Item{};
}

bool ComboControl::SelectItem(int index) {
    if (index < 0 || index >= Count()) return false;
    // Qt sends no signal for an unchanged index; the call still counts as a success.
    if (Combo()->currentIndex() == index) return true;
    Combo()->setCurrentIndex(index);  // tells "itemselect"
    return true;
}

std::string ComboControl::Text() const { return CurrentSelection() >= 0 ? ItemAt(CurrentSelection()).text : ""; }

std::string ComboControl::CellText(int row, int cell) const { return cell == 0 ? ItemAt(row).text : ""; }

ListControl::ListControl(std::string name, QTreeWidget* tree, std::vector<int> columnCells, QWidget* window,
                         Notifier notify)
    : WidgetControl(std::move(name), ControlKind::List, tree, window),
      m_columnCells(std::move(columnCells)),
      m_notify(std::move(notify)) {
    // One widget column for each entry of m_columnCells; the entry says which cell number that
    // column shows.
    tree->setColumnCount(static_cast<int>(m_columnCells.size()));
    tree->setRootIsDecorated(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection signal covers mouse, keyboard and SelectItem alike, while the two click
    // signals tell clicks on a row even when it was already selected.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this] { Selected(); });
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, [this](QTreeWidgetItem* item, int) { Clicked(item, false); });
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree,
                     [this](const QPoint& at) { Clicked(Tree()->itemAt(at), true); });
}

void ListControl::RemoveAll() {
    m_quiet = true;
    m_rows.clear();
    Tree()->clear();
    // Forgotten so that after a refill a selection of the same row number is told again.
    m_lastSelection = -1;
    m_quiet = false;
}

int ListControl::Add(const Item& item) {
    m_rows.push_back({item, {}, {}});
    // Cell 0 takes the item's text; an empty text leaves the cell unset, which reads back as
    // empty.
    if (!item.text.empty()) m_rows.back().cells[0] = item.text;
    m_quiet = true;
    Tree()->addTopLevelItem(new QTreeWidgetItem());
    m_quiet = false;
    // Filled after the row exists in both the vector and the tree, since ShowRow reads one and
    // writes the other.
    ShowRow(Count() - 1);
    return Count() - 1;
}

void ListControl::AddNamedItem(const std::string& itemName, const std::string& text) {
    Add(Item{text, 0, {}});
    // Add has just appended the row, so the last one is the row to name.
    m_rows.back().itemName = itemName;
}

Item ListControl::ItemAt(int index) const {
    return index >= 0 && index < Count() ? m_rows[static_cast<size_t>(index)].item : Item{};
}

int ListControl::CurrentSelection() const {
    const QList<QTreeWidgetItem*> selected = Tree()->selectedItems();
    return selected.isEmpty() ? -1 : Tree()->indexOfTopLevelItem(selected.front());
}

bool ListControl::SelectItem(int index) {
    if (index < 0 || index >= Count()) return false;
    Tree()->setCurrentItem(Tree()->topLevelItem(index));  // tells "itemselect"
    return true;
}

void ListControl::SetCellText(int row, int cell, const std::string& text) {
    if (row < 0 || row >= Count()) return;
    // A cell that no column shows is still stored and can be read back with CellText.
    m_rows[static_cast<size_t>(row)].cells[cell] = text;
    ShowRow(row);
}

std::string ListControl::CellText(int row, int cell) const {
    if (row < 0 || row >= Count()) return {};
    const auto& cells = m_rows[static_cast<size_t>(row)].cells;
    const auto found = cells.find(cell);
    return found == cells.end() ? std::string() : found->second;
}

int ListControl::IndexOfItemName(const std::string& name) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].itemName == name) return static_cast<int>(i);
    return -1;
}

void ListControl::ShowRow(int row) {
    QTreeWidgetItem* item = Tree()->topLevelItem(row);
    if (item == nullptr) return;
    // Columns are translated to cells here: with m_columnCells {0, 2}, column 1 shows cell 2.
    for (size_t column = 0; column < m_columnCells.size(); ++column)
        item->setText(static_cast<int>(column), ToQt(CellText(row, m_columnCells[column])));
}

void ListControl::Selected() {
    const int index = CurrentSelection();
    // Selecting row 3 while row 3 was the last one told stays silent, as does an emptied
    // selection. The last row is remembered even when no notifier is set.
    if (m_quiet || index < 0 || index == m_lastSelection) return;
    m_lastSelection = index;
    if (m_notify) m_notify({"itemselect", m_name, m_rows[static_cast<size_t>(index)].itemName, index});
}

void ListControl::Clicked(QTreeWidgetItem* item, bool right) {
    // A right click on the empty area below the rows gives a null item and is dropped.
    if (item == nullptr || !m_notify) return;
    const int index = Tree()->indexOfTopLevelItem(item);
    const std::string& itemName = m_rows[static_cast<size_t>(index)].itemName;
    // A right click names the list as sender, with the item's name alongside. A left click on a
    // named item uses that item's name as sender, so handlers can treat it like a control of its
    // own; rows without a name fall back to the list's name.
    if (right) m_notify({"itemrclick", m_name, itemName, index});
    else m_notify({"itemclick", itemName.empty() ? m_name : itemName, itemName, index});
}

}  // namespace platform::skin
