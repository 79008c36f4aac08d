#include "platform/ui/ForeignWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <chrono>
#include <thread>

#include "platform/ui/Messaging.h"

namespace platform::ui {

namespace {

QWidget* Find(ForeignWindowId id) {
    QWidget* widget = id != 0 ? QWidget::find(static_cast<WId>(id)) : nullptr;
    return widget != nullptr && widget->isWindow() ? widget : nullptr;
}

// NOTE: the caller waits until the work ran or was dropped with the queue,
// so the work may use the caller's locals.
template <typename Work>
void OnUi(Work work) {
    CallOnUiThread(work, -1);
}

}  // namespace

bool ForeignWindowExists(ForeignWindowId id) {
    bool exists = false;
    OnUi([&] { exists = Find(id) != nullptr; });
    return exists;
}

bool ForeignWindowVisible(ForeignWindowId id) {
    bool visible = false;
    OnUi([&] {
        if (QWidget* widget = Find(id)) visible = widget->isVisible();
    });
    return visible;
}

Rect ForeignWindowRect(ForeignWindowId id) {
    Rect rect;
    OnUi([&] {
        if (QWidget* widget = Find(id)) {
            const QRect frame = widget->frameGeometry();
            rect = Rect::FromSize(frame.x(), frame.y(), frame.width(), frame.height());
        }
    });
    return rect;
}

void MoveForeignWindow(ForeignWindowId id, const Rect& rect) {
    OnUi([&] {
        if (QWidget* widget = Find(id)) {
            widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
            widget->repaint();
        }
    });
}

void BringForeignWindowToTop(ForeignWindowId id, bool topmost) {
    OnUi([&] {
        QWidget* widget = Find(id);
        if (widget == nullptr) return;
        // NOTE: raised, not flagged to stay on top: a new window flag makes Qt
        // create the native window anew, under an id the caller no longer knows.
        widget->raise();
        if (topmost) widget->activateWindow();
    });
}

void PumpMessagesFor(int ms) {
    if (!IsUiThread() || QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(std::max<qint64>(1, ms - timer.elapsed())));
    } while (timer.elapsed() < ms);
}

}  // namespace platform::ui
