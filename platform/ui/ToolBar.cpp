/*
 * Shows a list of command ids as a Qt tool bar and turns clicks into messages for the parent
 * window. The buttons, drop-downs and image strips are kept as plain lists, from which Rebuild
 * makes a QAction per command; ApplyImages then gives the actions their icons. Later changes to a
 * button's state reach its action by id through actions_. The widget must exist when SetButtons
 * runs, because Rebuild returns early without one.
 */
#include "platform/ui/ToolBar.h"
#include "platform/ui/BitmapImage.h"

#include <QAction>
#include <QBitmap>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "platform/ui/CommandState.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"
#include "platform/ui/StringTable.h"

namespace platform::ui {

namespace {

// A button whose arrow part reports the press instead of opening a menu.
class DropDownButton : public QToolButton {
public:
    DropDownButton(QWidget* parent, std::function<void()> onArrow) : QToolButton(parent), onArrow_(std::move(onArrow)) {
        setPopupMode(QToolButton::MenuButtonPopup);
        setMenu(new QMenu(this));  // only so that the arrow is drawn
    }
    // The point is in the button's own coordinates. On a button 40 wide the arrow starts at x 26,
    // since 40 - 14 = 26.
    bool OnArrow(const QPoint& point) const { return point.x() >= width() - kArrowWidth; }
    void PressArrow() { onArrow_(); }

protected:
    // A left press on the arrow ends here, since QToolButton would answer it by opening the empty
    // menu. Every other press behaves as on a plain button.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && OnArrow(event->position().toPoint())) {
            onArrow_();
            event->accept();
            return;
        }
        QToolButton::mousePressEvent(event);
    }

private:
    static constexpr int kArrowWidth = 14;
    std::function<void()> onArrow_;
};

QToolBar* Bar(QWidget* widget) { return qobject_cast<QToolBar*>(widget); }

// Cells lie side by side in one row: with a width of 16, index 2 is cut from x 32 to 47.
QPixmap Cell(const Bitmap& strip, Size cell, ColorRef mask, int index) {
    QImage part = ImageOf(strip).copy(index * cell.width, 0, cell.width, cell.height);
    QPixmap pixmap = QPixmap::fromImage(part);
    if (mask == CLR_INVALID) return pixmap;
    // Only pixels of exactly the mask colour are cut out; a near shade stays visible.
    pixmap.setMask(QBitmap::fromImage(part.createMaskFromColor(qRgb(RedOf(mask), GreenOf(mask), BlueOf(mask)),
                                                               Qt::MaskInColor)));
    return pixmap;
}

// The tip is the part of the command's string after its line break.
QString TipOf(uint32_t id) {
    std::string text = LoadResourceString(id);
    size_t newline = text.find('\n');
    // "Open a file\nOpen" gives "Open"; a string without a line break is used whole.
    return ToQString(newline == std::string::npos ? text : text.substr(newline + 1));
}

}  // namespace

QWidget* ToolBar::CreateWidget(QWidget* parentWidget) {
    auto* bar = new HostWidget<QToolBar>(this, parentWidget);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    return bar;
}

void ToolBar::SetButtons(const std::vector<uint32_t>& commandIds) {
    buttons_ = commandIds;
    Rebuild();
}

void ToolBar::SetButtonDropDown(uint32_t id) {
    // An id is listed once however often it is set, and it may be set before it is among the
    // buttons. The rebuild is needed because a drop-down uses another widget than a plain button.
    if (std::find(dropDowns_.begin(), dropDowns_.end(), id) == dropDowns_.end()) dropDowns_.push_back(id);
    Rebuild();
}

bool ToolBar::IsButtonDropDown(uint32_t id) const {
    return std::find(dropDowns_.begin(), dropDowns_.end(), id) != dropDowns_.end();
}

void ToolBar::SetImages(const Bitmap& strip, Size cell, ColorRef mask, ToolBarImages kind) {
    strips_[kind] = Strip{strip, cell, mask};
    // Only the normal strip sets the icon size; the disabled and hot strips share it.
    if (kind == ToolBarImages::Normal && cell.width > 0)
        if (QToolBar* bar = Bar(Widget())) bar->setIconSize(QSize(cell.width, cell.height));
    ApplyImages();
}

void ToolBar::ClearImages() {
    strips_.clear();
    ApplyImages();
}

void ToolBar::SetVertical(bool vertical) {
    if (QToolBar* bar = Bar(Widget())) bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
}

Size ToolBar::FittingSize() const {
    QToolBar* bar = Bar(Widget());
    if (!bar) return Size{};
    const QSize hint = bar->sizeHint();
    return Size{hint.width(), hint.height()};
}

// The new actions start enabled and unchecked, so set those states after the buttons and
// drop-downs, not before.
void ToolBar::Rebuild() {
    QToolBar* bar = Bar(Widget());
    if (!bar) return;
    bar->clear();
    actions_.clear();
    const WindowHandle handle = Handle();
    for (uint32_t id : buttons_) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        auto* action = new QAction(bar);
        action->setData(id);
        action->setToolTip(TipOf(id));
        // The handler keeps the window handle, not a pointer to this object, and looks the bar up
        // at each click. If the lookup gives no ToolBar, the click is dropped.
        QObject::connect(action, &QAction::triggered, bar, [handle, id] {
            if (auto* self = dynamic_cast<ToolBar*>(Window::FromHandle(handle))) self->SendCommand(id);
        });
        if (std::find(dropDowns_.begin(), dropDowns_.end(), id) != dropDowns_.end()) {
            auto* button = new DropDownButton(bar, [handle, id] {
                if (auto* self = dynamic_cast<ToolBar*>(Window::FromHandle(handle))) self->SendDropDown(id);
            });
            // The button takes its icon, tip and enabled state from the action, so changes through
            // actions_ reach drop-downs too.
            button->setDefaultAction(action);
            bar->addWidget(button);
        } else {
            bar->addAction(action);
        }
        actions_[id] = action;
    }
    ApplyImages();
}

// Also runs when strips change, and then replaces icons without touching the actions' states. With
// no strips left, each action gets an empty icon.
void ToolBar::ApplyImages() {
    int index = 0;
    for (uint32_t id : buttons_) {
        // Separators take no cell: for buttons 101, 0, 102 the command 102 uses cell 1, although
        // its place in buttons_ is 2.
        if (id == 0) continue;
        QIcon icon;
        for (const auto& [kind, strip] : strips_) {
            // A strip too short for this button is passed over. A strip 48 wide with cells of 16
            // serves indexes 0 to 2; index 3 would need 64.
            if (strip.cell.width <= 0 || (index + 1) * strip.cell.width > strip.image.Width()) continue;
            const QIcon::Mode mode = kind == ToolBarImages::Disabled ? QIcon::Disabled
                                     : kind == ToolBarImages::Hot    ? QIcon::Active
                                                                     : QIcon::Normal;
            icon.addPixmap(Cell(strip.image, strip.cell, strip.mask, index), mode);
        }
        if (auto it = actions_.find(id); it != actions_.end()) it->second->setIcon(icon);
        ++index;
    }
}

int ToolBar::CommandToIndex(uint32_t id) const {
    auto it = std::find(buttons_.begin(), buttons_.end(), id);
    // The place counts separators, unlike the image index in ApplyImages. Id 0 is refused because
    // it would match the first separator.
    return id == 0 || it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
}

Rect ToolBar::ButtonRect(uint32_t id) const {
    QToolBar* bar = Bar(Widget());
    auto it = actions_.find(id);
    if (!bar || it == actions_.end()) return Rect{};
    QWidget* button = bar->widgetForAction(it->second);
    // A drop-down was added as a widget, so the bar knows it by another action and finds none for
    // ours. Its button is found by its default action instead.
    if (!button) {
        for (QToolButton* candidate : bar->findChildren<QToolButton*>())
            if (candidate->defaultAction() == it->second) button = candidate;
    }
    if (!button || !button->isVisibleTo(bar)) return Rect{};
    QRect geometry = button->geometry();
    return Rect::FromSize(geometry.x(), geometry.y(), geometry.width(), geometry.height());
}

void ToolBar::EnableButton(uint32_t id, bool enable) {
    if (auto it = actions_.find(id); it != actions_.end()) it->second->setEnabled(enable);
}

bool ToolBar::IsButtonEnabled(uint32_t id) const {
    auto it = actions_.find(id);
    return it != actions_.end() && it->second->isEnabled();
}

void ToolBar::CheckButton(uint32_t id, bool check) {
    if (auto it = actions_.find(id); it != actions_.end()) {
        // An action must be checkable to show a check. Once checkable it stays so, while
        // unchecking a plain button leaves it plain.
        it->second->setCheckable(check || it->second->isCheckable());
        it->second->setChecked(check);
    }
}

bool ToolBar::IsButtonChecked(uint32_t id) const {
    auto it = actions_.find(id);
    return it != actions_.end() && it->second->isChecked();
}

void ToolBar::PressButton(uint32_t id) {
    // Triggering the action takes the same path as a click, ending in SendCommand.
    if (auto it = actions_.find(id); it != actions_.end() && it->second->isEnabled()) it->second->trigger();
}

void ToolBar::PressDropDown(uint32_t id) {
    if (std::find(dropDowns_.begin(), dropDowns_.end(), id) != dropDowns_.end() && IsButtonEnabled(id))
        SendDropDown(id);
}

void ToolBar::SendCommand(uint32_t id) {
    if (Window* owner = Parent()) owner->SendMessage(WM_COMMAND, MakeWParam(id, BN_CLICKED), Handle().id);
}

void ToolBar::SendDropDown(uint32_t id) {
    Window* owner = Parent();
    if (!owner) return;
    // The message carries a pointer to this member, so the notice outlives the call; the next
    // drop-down overwrites it.
    dropDownNotice_ = ToolBarDropDown{NotifyHeader{Handle(), ControlId(), TBN_DROPDOWN}, id};
    owner->SendMessage(WM_NOTIFY, ControlId(), reinterpret_cast<LParam>(&dropDownNotice_));
}

// Each action's present state goes along the route for a handler to change. The handler must not
// set buttons or drop-downs, since Rebuild empties the map being walked here.
void ToolBar::UpdateCommandStates(Window& route) {
    for (const auto& [id, action] : actions_) {
        CommandState state;
        state.id = id;
        state.enabled = action->isEnabled();
        state.checked = action->isChecked();
        // A command that nobody answered keeps its state.
        if (!route.RouteCommandUpdate(state) && !state.handled) continue;
        action->setEnabled(state.enabled);
        action->setCheckable(state.checked || action->isCheckable());
        action->setChecked(state.checked);
    }
}

}  // namespace platform::ui
