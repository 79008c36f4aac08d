// The shape and the caption-less move of a top-level window.
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <QWindow>

namespace platform::ui {
namespace {

// Follows the pointer with the window until the left button is released.
class PointerMove : public QObject {
public:
    // The offset is where the pointer holds the frame: a frame at (100, 50) and a pointer at (130,
    // 60) give (30, 10).
    PointerMove(QWidget* top, QPoint pointer) : top_(top), offset_(pointer - top->frameGeometry().topLeft()) {
        // The filter sits on the application, so moves sent to child widgets are seen too.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The QPointer turns null when the window is deleted during the move.
        if (!top_) {
            deleteLater();
            return false;
        }
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                // move() places the frame's corner, the same point the offset was measured from.
                top_->move(mouse->globalPosition().toPoint() - offset_);
                return true;
            }
            // A move without the left button means the release went unseen, so the move ends here.
            qApp->removeEventFilter(this);
            deleteLater();
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        // The release still goes on to the widget it was meant for.
        return false;
    }

private:
    QPointer<QWidget> top_;
    QPoint offset_;
};

}  // namespace

void Window::SetRoundRectRegion(Size cornerEllipse) {
    QWidget* top = Widget() ? Widget()->window() : nullptr;
    if (!top) return;
    QPainterPath path;
    // Qt takes radii and the caller gives the whole ellipse, so 16 by 16 becomes 8 and 8.
    path.addRoundedRect(QRectF(0, 0, top->width(), top->height()), cornerEllipse.width / 2.0,
                        cornerEllipse.height / 2.0);
    top->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void Window::SetMinimumTrackSize(Size size) {
    if (QWidget* top = Widget() ? Widget()->window() : nullptr) top->setMinimumSize(size.width, size.height);
}

void Window::SetCaptionShown(bool shown) {
    QWidget* top = Widget() ? Widget()->window() : nullptr;
    // Nothing to do when the frameless flag already is the opposite of the wanted caption.
    if (!top || top->windowFlags().testFlag(Qt::FramelessWindowHint) == !shown) return;
    // Read before the flag changes, because the change hides the window.
    const bool visible = top->isVisible();
    top->setWindowFlag(Qt::FramelessWindowHint, !shown);
    // Changing the flags hides a shown window; it comes back where it was.
    if (visible) top->show();
}

bool Window::IsCaptionShown() const {
    const QWidget* top = Widget() ? Widget()->window() : nullptr;
    return top && !top->windowFlags().testFlag(Qt::FramelessWindowHint);
}

void Window::SetOpacity(int alpha) {
    QWidget* top = Widget() ? Widget()->window() : nullptr;
    // Qt wants 0.0 to 1.0: 128 gives about 0.502, and 300 is first cut to 255.
    if (top) top->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

bool Window::IsInWindowRegion(Point point) const {
    QWidget* top = Widget() ? Widget()->window() : nullptr;
    if (!top) return false;
    const QRegion mask = top->mask();
    // An empty mask means that no shape was set, so the plain rectangle decides.
    return mask.isEmpty() ? top->rect().contains(point.x, point.y) : mask.contains(QPoint(point.x, point.y));
}

void Window::StartMoveByPointer() {
    QWidget* top = Widget() ? Widget()->window() : nullptr;
    if (!top || !top->isWindow()) return;
    // A press already released (or one that never came from the pointer)
    // moves nothing.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    // The system's own move comes first; where it is not supported the call returns false and the
    // filter below takes over.
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove()) return;
    // Not kept anywhere: the object deletes itself when the move ends.
    new PointerMove(top, QCursor::pos());
}

}  // namespace platform::ui
