/*
 * Reads and drives the widgets of this process's Qt windows, found by native id and object name.
 * ForeignWindowHolding or VisibleForeignWindows supplies the id that the control, row and window
 * functions take, while the menu and message box functions act on whatever is open. No widget
 * pointer is kept between calls: each call searches again, so a window that has closed in the
 * meantime is simply not found.
 */
#include "platform/ui/ForeignWindowProbe.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QWidget>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/LookProbe.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

using platform::LookFaultKind;

namespace {

// Both the object name and the widget type must match. A control of another type therefore gives
// null, which lets callers try one type after the other.
template <typename Kind>
Kind* Named(ForeignWindowId window, const std::string& name) {
    QWidget* top = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
    if (top == nullptr) return nullptr;
    return top->findChild<Kind*>(QString::fromStdString(name));
}

}  // namespace

// Only the window has to be visible; the named control itself may be hidden, for example on a page
// not shown.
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

// Replaces the whole text. setText emits textChanged but not textEdited, so handlers tied to real
// typing do not run.
bool TypeIntoForeignControl(ForeignWindowId window, const std::string& name, const std::string& text) {
    auto* edit = Named<QLineEdit>(window, name);
    if (edit == nullptr) return false;
    edit->setText(ToQString(text));
    return true;
}

// click() runs directly connected handlers before it returns. If one of them opens a modal box,
// this call does not return until that box is answered.
bool ClickForeignControl(ForeignWindowId window, const std::string& name) {
    auto* button = Named<QAbstractButton>(window, name);
    if (button == nullptr || !button->isEnabled()) return false;
    button->click();
    return true;
}

// Counts top-level rows only, not their children. An existing but empty list gives 0, which keeps
// it apart from the -1 of a missing one.
int ForeignItemCount(ForeignWindowId window, const std::string& name) {
    if (auto* tree = Named<QTreeWidget>(window, name)) return tree->topLevelItemCount();
    if (auto* combo = Named<QComboBox>(window, name)) return combo->count();
    return -1;
}

// topLevelItem gives null for a row out of range, so a bad row reads as empty just like a missing
// list.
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

// Emitting the signal alone would not move the selection, so the row is made current first, as a
// real click does. The click is reported for column 0.
bool ClickForeignRow(ForeignWindowId window, const std::string& name, int row) {
    auto* tree = Named<QTreeWidget>(window, name);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    if (item == nullptr) return false;
    tree->setCurrentItem(item);
    emit tree->itemClicked(item, 0);
    return true;
}

// Emits the list's context menu signal directly, at the middle of the row in viewport coordinates.
// The current row stays as it was, so call SelectForeignRow first where the menu's handler goes by
// the selection.
bool RightClickForeignRow(ForeignWindowId window, const std::string& name, int row) {
    auto* tree = Named<QTreeWidget>(window, name);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    if (item == nullptr) return false;
    emit tree->customContextMenuRequested(tree->visualItemRect(item).center());
    return true;
}

// Compares the string stored in the action's data, not the text shown. Only the active popup's own
// actions are searched, not those of its submenus.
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

// Answers the first visible box found. The button is the Yes or No asked for, else OK, else the
// box's first one: a box with only OK is answered by OK even when `yes` is false. A box without
// buttons is ended through done(0).
std::string AnswerForeignMessageBox(bool yes) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        // Copied before the click, because closing the box may destroy it.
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

// Menus and tooltips are top-level widgets in Qt too, so they are left out by type; windows with a
// WindowHost belong to the program's own layer.
std::vector<ForeignWindowId> VisibleForeignWindows() {
    std::vector<ForeignWindowId> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !WindowHost::Of(top) && !qobject_cast<QMenu*>(top) &&
            top->windowType() != Qt::ToolTip)
            windows.push_back(static_cast<ForeignWindowId>(top->winId()));
    return windows;
}

std::string ForeignWindowTitle(ForeignWindowId window) {
    QWidget* top = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
    return top ? FromQString(top->windowTitle()) : std::string();
}

// A missing window gives a 1 by 1 bitmap rather than an empty one. grab() paints the widget
// itself, so other windows lying over it do not show in the picture.
Bitmap RenderForeignWindow(ForeignWindowId window) {
    QWidget* top = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
    if (!top) return Bitmap(1, 1);
    return BitmapOf(top->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// The pictures the window's style sheets ask for that are not there: the
// plug-in's own copy of the platform layer notes its failed loads where the
// host cannot read them, and the style sheet drops them without a word.
static void NoteMissingStyledPictures(const QWidget& widget, std::vector<LookFault>& faults) {
    // The group takes everything up to the first closing parenthesis: "url(:/a.png)" gives
    // ":/a.png", a resource path that QFileInfo can check as well.
    static const QRegularExpression url(R"(url\(([^)]*)\))");
    for (QRegularExpressionMatchIterator it = url.globalMatch(widget.styleSheet()); it.hasNext();) {
        const QString path = it.next().captured(1).trimmed();
        if (!path.isEmpty() && !QFileInfo(path).isFile())
            faults.push_back({LookFaultKind::PictureNotLoaded, FromQString(path), "style sheet of " + FromQString(widget.objectName())});
    }
}

// styleSheet() returns only what was set on that very widget, so the window and each of its
// descendants are searched in turn.
std::vector<LookFault> ProbeForeignLook(ForeignWindowId window) {
    QWidget* top = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
    if (!top) return {};
    std::vector<LookFault> faults = ProbeLook(*top);
    NoteMissingStyledPictures(*top, faults);
    for (const QWidget* child : top->findChildren<QWidget*>()) NoteMissingStyledPictures(*child, faults);
    return faults;
}

// False also when the window is there but refuses its close event.
bool CloseForeignWindow(ForeignWindowId window) {
    QWidget* top = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
    return top && top->close();
}

bool IsForeignMessageBox(ForeignWindowId window) {
    QWidget* top = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
    return qobject_cast<QMessageBox*>(top) != nullptr;
}

}  // namespace platform::ui
