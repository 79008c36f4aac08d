/*
 * Puts a page window's content into a QMdiSubWindow when the parent is a QMdiArea, and offers
 * commands to an active view before the window itself. CreateWidget makes both widgets and records
 * the outer one, whose title SetText then keeps in step. The view is held as a handle and looked
 * up again for each command.
 */
#include "platform/ui/MdiChildWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

QWidget* MdiChildWindow::CreateWidget(QWidget* parentWidget) {
    // Made without a parent, since setWidget takes the content into the sub-window; any other
    // parent adopts it directly below.
    QWidget* content = Window::CreateWidget(nullptr);
    auto* area = qobject_cast<QMdiArea*>(parentWidget);
    if (!area) {
        content->setParent(parentWidget);
        return content;
    }
    auto* subWindow = new HostWidget<QMdiSubWindow>(this);
    subWindow->setWidget(content);
    area->addSubWindow(subWindow);
    SetOuterWidget(subWindow);
    return content;
}

void MdiChildWindow::SetText(std::string_view gbk) {
    Window::SetText(gbk);
    if (QWidget* outer = OuterWidget()) outer->setWindowTitle(ToQString(gbk));
}

void MdiChildWindow::SetActiveView(Window* view) { activeView_ = view ? view->Handle() : WindowHandle{}; }

Window* MdiChildWindow::ActiveView() const { return Window::FromHandle(activeView_); }

bool MdiChildWindow::RouteCommand(uint32_t id, uint32_t notifyCode) {
    if (Window* view = ActiveView(); view && view->RouteCommand(id, notifyCode)) return true;
    return OnCommand(id, notifyCode);
}

// A view that returns true ends the search; otherwise the window's own handler gets the state as
// the view left it.
bool MdiChildWindow::RouteCommandUpdate(CommandState& state) {
    if (Window* view = ActiveView(); view && view->RouteCommandUpdate(state)) return true;
    return OnUpdateCommand(state);
}

void MdiChildWindow::OnMdiActivate(bool) {}

LResult MdiChildWindow::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_MDIACTIVATE) {
        OnMdiActivate(wParam != 0);
        return 0;
    }
    return Window::OnMessage(number, wParam, lParam);
}

}  // namespace platform::ui
