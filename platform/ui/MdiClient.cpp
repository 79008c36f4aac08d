/*
 * Hosts the page windows in a QMdiArea, turns its activation signal into WM_MDIACTIVATE messages
 * and fills the background with a colour or a picture. No list of children is kept: each query
 * walks the area's sub-windows and maps them back through WindowHost. The picture is stored
 * unscaled, so each size change stretches the original again.
 */
#include "platform/ui/MdiClient.h"
#include "platform/ui/BitmapImage.h"

#include <QBrush>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include "platform/ui/HostWidget.h"
#include "platform/ui/MdiChildWindow.h"

namespace platform::ui {

namespace {
// The workspace colour behind the page windows.
const QColor kWorkspace(171, 171, 171);

QMdiArea* AreaOf(QWidget* widget) { return qobject_cast<QMdiArea*>(widget); }
}  // namespace

QWidget* MdiClient::CreateWidget(QWidget* parentWidget) {
    auto* area = new HostWidget<QMdiArea>(this, parentWidget);
    area->setBackground(QBrush(kWorkspace));
    // The last activated window, shared by all runs of the handler. It is a handle because that
    // window may be gone when the next signal comes.
    auto previous = std::make_shared<WindowHandle>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [previous](QMdiSubWindow* subWindow) {
        WindowHandle activated;
        if (Window* window = WindowHost::WindowAt(subWindow)) activated = window->Handle();
        // A repeated signal for the same window sends nothing. Going from page A to page B sends A
        // a 0 with B's id, then B a 1 with A's id.
        if (activated == *previous) return;
        if (Window* old = Window::FromHandle(*previous)) old->SendMessage(WM_MDIACTIVATE, 0, activated.id);
        if (Window* now = Window::FromHandle(activated)) now->SendMessage(WM_MDIACTIVATE, 1, previous->id);
        *previous = activated;
    });
    return area;
}

void MdiClient::SetBackgroundBitmap(const std::optional<Bitmap>& picture) {
    picture_ = picture;
    ApplyBackground();
}

void MdiClient::OnSize(uint32_t, int, int) { ApplyBackground(); }

void MdiClient::ApplyBackground() {
    QMdiArea* area = AreaOf(Widget());
    if (!area) return;
    if (!picture_ || picture_->IsNull()) {
        area->setBackground(QBrush(kWorkspace));
        return;
    }
    const QSize size = area->viewport()->size();
    QImage image = ImageOf(*picture_);
    // A brush repeats its pixmap, so a picture of another size would be tiled or cut. An empty
    // viewport gives no size to scale to.
    if (image.size() != size && !size.isEmpty())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    area->setBackground(QBrush(QPixmap::fromImage(image)));
}

MdiChildWindow* MdiClient::ActiveChild() const {
    QMdiArea* area = AreaOf(Widget());
    if (!area) return nullptr;
    // While the application is inactive there is no active sub-window, but the current one still
    // names the page.
    QMdiSubWindow* active = area->activeSubWindow() ? area->activeSubWindow() : area->currentSubWindow();
    return dynamic_cast<MdiChildWindow*>(WindowHost::WindowAt(active));
}

// A child that is not in this area matches nothing, and the active page stays.
void MdiClient::Activate(MdiChildWindow& child) {
    QMdiArea* area = AreaOf(Widget());
    for (QMdiSubWindow* subWindow : area ? area->subWindowList() : QList<QMdiSubWindow*>())
        if (WindowHost::WindowAt(subWindow) == &child) area->setActiveSubWindow(subWindow);
}

std::vector<MdiChildWindow*> MdiClient::ChildWindows() const {
    std::vector<MdiChildWindow*> children;
    QMdiArea* area = AreaOf(Widget());
    for (QMdiSubWindow* subWindow : area ? area->subWindowList() : QList<QMdiSubWindow*>())
        if (auto* child = dynamic_cast<MdiChildWindow*>(WindowHost::WindowAt(subWindow))) children.push_back(child);
    return children;
}

}  // namespace platform::ui
