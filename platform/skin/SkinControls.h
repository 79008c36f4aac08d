/*
 * Adapts Qt widgets to the Control interface, one class for each kind that needs more than the
 * common part. A control only points at its widget and window; the Qt parent tree owns those, so a
 * control must not be used after its window's widget is gone. The derived classes cast the base
 * pointer back to their own widget class without a check, which holds as long as each is
 * constructed with the right one. Those that report changes keep a Notifier and call it from Qt
 * signals or from their own methods.
 */
#pragma once
// The controls a skin file names, on Qt widgets (inside the skin layer only).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QString>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/skin/SkinWindow.h"

namespace platform::skin {

QString ToQt(const std::string& gbk);
std::string FromQt(const QString& text);

using Notifier = std::function<void(const Notification&)>;

// The common part: the widget, its name and kind.
class WidgetControl : public Control {
public:
    // The window pointer serves as the origin for Bounds, so the widget must be the window itself
    // or lie inside it.
    WidgetControl(std::string name, ControlKind kind, QWidget* widget, QWidget* window)
        : m_name(std::move(name)), m_kind(kind), m_widget(widget), m_window(window) {}
    const std::string& Name() const override { return m_name; }
    ControlKind Kind() const override { return m_kind; }
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void SetVisible(bool visible) override { m_widget->setVisible(visible); }
    // Tells the widget's own hidden state: a control that was not hidden itself counts as visible
    // even while its window is not shown.
    bool IsVisible() const override { return !m_widget->isHidden(); }
    void SetEnabled(bool enabled) override { m_widget->setEnabled(enabled); }
    // Unlike IsVisible this follows the parents: a control in a disabled container reads as
    // disabled.
    bool IsEnabled() const override { return m_widget->isEnabled(); }
    Rect Bounds() const override;
    bool HasFocus() const override { return m_widget->hasFocus(); }
    QWidget* Widget() const { return m_widget; }

protected:
    std::string m_name;
    ControlKind m_kind;
    // Not owned; deleting the control leaves the widget in place.
    QWidget* m_widget;
    QWidget* m_window;
};

// A radio button as a control. The inherited constructor accepts a QWidget of any class, so the
// caller must pass a QRadioButton.
class OptionControl : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    bool IsSelected() const override { return static_cast<QRadioButton*>(m_widget)->isChecked(); }
    void Select(bool selected) override { static_cast<QRadioButton*>(m_widget)->setChecked(selected); }
};

class ProgressControl : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    // The inherited constructor does not check the class; the widget must be a QProgressBar.
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(m_widget); }
    int Value() const override { return Bar()->value(); }
    int Minimum() const override { return Bar()->minimum(); }
    int Maximum() const override { return Bar()->maximum(); }
    void SetValue(int value) override { Bar()->setValue(value); }
};

class TabControl : public WidgetControl {
public:
    TabControl(std::string name, QStackedWidget* stack, QWidget* window, Notifier notify)
        : WidgetControl(std::move(name), ControlKind::Tab, stack, window), m_notify(std::move(notify)) {}
    QStackedWidget* Stack() const { return static_cast<QStackedWidget*>(m_widget); }
    // -1 while the stack has no pages.
    int CurrentPage() const override { return Stack()->currentIndex(); }
    bool SelectPage(int page) override;

private:
    Notifier m_notify;
};

class ComboControl : public WidgetControl {
public:
    ComboControl(std::string name, QComboBox* combo, QWidget* window, Notifier notify);
    QComboBox* Combo() const { return static_cast<QComboBox*>(m_widget); }
    // Counted from m_items, not from the widget; the two agree because Add and RemoveAll change
    // both.
    int Count() const override { return static_cast<int>(m_items.size()); }
    void RemoveAll() override;
    int Add(const Item& item) override;
    Item ItemAt(int index) const override;
    // -1 when nothing is chosen, as after each Add.
    int CurrentSelection() const override { return Combo()->currentIndex(); }
    bool SelectItem(int index) override;
    std::string Text() const override;
    std::string CellText(int row, int cell) const override;

private:
    std::vector<Item> m_items;
    Notifier m_notify;
    // Set while Add and RemoveAll change the widget, so that their index changes are not told as a
    // user's choice.
    bool m_filling = false;
};

// A list of rows with numbered cells under a header, or of named items.
class ListControl : public WidgetControl {
public:
    // columnCells gives the cell number for each column, and its size sets the number of columns.
    ListControl(std::string name, QTreeWidget* tree, std::vector<int> columnCells, QWidget* window, Notifier notify);
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(m_widget); }
    int Count() const override { return static_cast<int>(m_rows.size()); }
    void RemoveAll() override;
    int Add(const Item& item) override;
    Item ItemAt(int index) const override;
    int CurrentSelection() const override;
    bool SelectItem(int index) override;
    void SetCellText(int row, int cell, const std::string& text) override;
    std::string CellText(int row, int cell) const override;
    int IndexOfItemName(const std::string& name) const override;
    // A named item of the skin (its text in cell 0).
    void AddNamedItem(const std::string& itemName, const std::string& text);

private:
    // A row's data apart from its widget: the cells are sparse and keyed by number, and may hold
    // more than the columns show.
    struct Row {
        Item item;
        std::string itemName;
        std::map<int, std::string> cells;
    };
    void ShowRow(int row);
    void Selected();
    void Clicked(QTreeWidgetItem* item, bool right);

    // Kept in step with the tree's top-level items: entry i belongs to row i. Sorting the tree
    // alone would break every lookup by index.
    std::vector<Row> m_rows;
    std::vector<int> m_columnCells;
    Notifier m_notify;
    // Set around changes made by the code, so that Selected ignores the signals they cause.
    bool m_quiet = false;
    // The row last told as selected, or -1; it stops repeated signals for one row from being told
    // twice.
    int m_lastSelection = -1;
};

}  // namespace platform::skin
