/*
 * Shows a Menu in a QMenuBar that is an ordinary child window, and holds one more window at its
 * right end. The bar keeps its own copy of the menu and fills the widget from it. The corner
 * window is looked up by handle at each placement, which happens when it is set and whenever the
 * bar's size changes.
 */
#include "platform/ui/MenuBar.h"

#include <QMenuBar>
#include <algorithm>

#include "platform/ui/HostWidget.h"
#include "platform/ui/WindowAccess.h"
#include "platform/ui/WindowRegistry.h"

namespace platform::ui {

MenuBar::MenuBar() : menu_(std::make_unique<Menu>(std::vector<MenuItem>{})) {}
MenuBar::~MenuBar() = default;

QWidget* MenuBar::CreateWidget(QWidget* parentWidget) { return new HostWidget<QMenuBar>(this, parentWidget); }

bool MenuBar::CreateBar(Window& owner, uint32_t id) {
    // The 20 is only a starting height; FittingHeight tells the one to lay out with.
    return Create(&owner, Rect{0, 0, owner.ClientRect().Width(), 20}, WS_CHILD | WS_VISIBLE, id);
}

// Call this after CreateBar: without a widget the menu is only stored, and CreateWidget does not
// fill the bar.
void MenuBar::SetMenu(const Menu& menu) {
    *menu_ = menu;
    auto* bar = qobject_cast<QMenuBar*>(Widget());
    if (bar && Parent()) FillMenuBar(*bar, *menu_, *Parent());
}

int MenuBar::FittingHeight() const {
    auto* bar = qobject_cast<QMenuBar*>(Widget());
    return bar ? bar->sizeHint().height() : 0;
}

void MenuBar::SetCornerWindow(Window& corner, Size size) {
    QWidget* widget = WindowAccess::Outer(corner);
    if (!widget || corner.Parent() != this) return;
    // NOTE: placed by the bar itself, not as the menu bar's corner widget,
    // which Qt left outside a bar narrowed after the corner was set.
    corner_ = corner.Handle();
    // The size comes before PlaceCorner, which reads it back from the widget.
    widget->setFixedSize(size.width, size.height);
    PlaceCorner();
    widget->show();
    widget->raise();
}

void MenuBar::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    PlaceCorner();
}

void MenuBar::PlaceCorner() {
    QWidget* bar = Widget();
    Window* corner = WindowRegistry::Instance().Find(corner_);
    QWidget* widget = corner ? WindowAccess::Outer(*corner) : nullptr;
    if (!bar || !widget) return;
    // In a bar of 300 by 24, a corner of 60 by 16 lands at 240, 4. One taller than the bar starts
    // at 0, not above it.
    widget->move(bar->width() - widget->width(), std::max(0, (bar->height() - widget->height()) / 2));
}

}  // namespace platform::ui
