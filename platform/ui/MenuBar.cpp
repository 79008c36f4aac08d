#include "platform/ui/MenuBar.h"

#include <QMenuBar>

#include "platform/ui/HostWidget.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

MenuBar::MenuBar() : menu_(std::make_unique<Menu>(std::vector<MenuItem>{})) {}
MenuBar::~MenuBar() = default;

QWidget* MenuBar::CreateWidget(QWidget* parentWidget) { return new HostWidget<QMenuBar>(this, parentWidget); }

bool MenuBar::CreateBar(Window& owner, uint32_t id) {
    return Create(&owner, Rect{0, 0, owner.ClientRect().Width(), 20}, WS_CHILD | WS_VISIBLE, id);
}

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
    auto* bar = qobject_cast<QMenuBar*>(Widget());
    QWidget* widget = WindowAccess::Outer(corner);
    if (!bar || !widget || corner.Parent() != this) return;
    widget->setFixedSize(size.width, size.height);
    if (bar->cornerWidget(Qt::TopRightCorner) != widget) bar->setCornerWidget(widget, Qt::TopRightCorner);
    widget->show();
    bar->updateGeometry();
}

}  // namespace platform::ui
