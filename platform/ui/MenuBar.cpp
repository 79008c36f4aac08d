#include "platform/ui/MenuBar.h"

#include <QMenuBar>

#include "platform/ui/HostWidget.h"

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

}  // namespace platform::ui
