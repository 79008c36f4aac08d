#include "platform/ui/ForeignWindowProbe.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>
#include <QWidget>

#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {

template <typename Kind>
Kind* Named(ForeignWindowId window, const std::string& name) {
    QWidget* top = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
    if (top == nullptr) return nullptr;
    return top->findChild<Kind*>(QString::fromStdString(name));
}

}  // namespace

ForeignWindowId ForeignWindowHolding(const std::string& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->findChild<QWidget*>(QString::fromStdString(name)))
            return static_cast<ForeignWindowId>(top->winId());
    return 0;
}

std::string ForeignControlText(ForeignWindowId window, const std::string& name) {
    if (auto* label = Named<QLabel>(window, name)) return FromQString(label->text());
    if (auto* edit = Named<QLineEdit>(window, name)) return FromQString(edit->text());
    if (auto* combo = Named<QComboBox>(window, name)) return FromQString(combo->currentText());
    if (auto* button = Named<QAbstractButton>(window, name)) return FromQString(button->text());
    return {};
}

bool TypeIntoForeignControl(ForeignWindowId window, const std::string& name, const std::string& text) {
    auto* edit = Named<QLineEdit>(window, name);
    if (edit == nullptr) return false;
    edit->setText(ToQString(text));
    return true;
}

bool ClickForeignControl(ForeignWindowId window, const std::string& name) {
    auto* button = Named<QAbstractButton>(window, name);
    if (button == nullptr || !button->isEnabled()) return false;
    button->click();
    return true;
}

int ForeignItemCount(ForeignWindowId window, const std::string& name) {
    if (auto* tree = Named<QTreeWidget>(window, name)) return tree->topLevelItemCount();
    if (auto* combo = Named<QComboBox>(window, name)) return combo->count();
    return -1;
}

std::string ForeignCellText(ForeignWindowId window, const std::string& name, int row, int column) {
    auto* tree = Named<QTreeWidget>(window, name);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    return item ? FromQString(item->text(column)) : std::string();
}

bool SelectForeignRow(ForeignWindowId window, const std::string& name, int row) {
    auto* tree = Named<QTreeWidget>(window, name);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    if (item == nullptr) return false;
    tree->setCurrentItem(item);
    return true;
}

bool ClickForeignRow(ForeignWindowId window, const std::string& name, int row) {
    auto* tree = Named<QTreeWidget>(window, name);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    if (item == nullptr) return false;
    tree->setCurrentItem(item);
    emit tree->itemClicked(item, 0);
    return true;
}

bool RightClickForeignRow(ForeignWindowId window, const std::string& name, int row) {
    auto* tree = Named<QTreeWidget>(window, name);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    if (item == nullptr) return false;
    emit tree->customContextMenuRequested(tree->visualItemRect(item).center());
    return true;
}

bool ChooseForeignMenuItem(const std::string& item) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return false;
    for (QAction* action : menu->actions())
        if (action->data().toString().toStdString() == item) {
            menu->setActiveAction(action);
            action->trigger();
            menu->close();
            return true;
        }
    return false;
}

std::string AnswerForeignMessageBox(bool yes) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        const std::string text = FromQString(box->text());
        QAbstractButton* answer = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
        if (answer == nullptr) answer = box->button(QMessageBox::Ok);
        if (answer == nullptr && !box->buttons().isEmpty()) answer = box->buttons().front();
        if (answer) answer->click();
        else box->done(0);
        return text;
    }
    return {};
}

}  // namespace platform::ui
