#include "platform/ui/ClientContext.h"

#include <QWidget>

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowState.h"

namespace platform::ui {

namespace {
// The invalid part is painted first, so the drawing lands on the window's content.
Bitmap& PaintedBuffer(Window& window) {
    EventDispatcher::PaintInvalidPart(window);
    return EventDispatcher::BackBufferOf(window);
}
}  // namespace

ClientContext::ClientContext(Window& window) : DeviceContext(PaintedBuffer(window)), window_(window) {
    SelectFont(window.GetFont());
}

ClientContext::~ClientContext() {
    // What was drawn here is no paint's.
    EventDispatcher::ForgetLastPaint(window_);
    if (QWidget* widget = window_.state_->widget) widget->update();
}

}  // namespace platform::ui
