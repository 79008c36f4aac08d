/*
 * Wraps a QScrollBar and turns its actions into scroll messages for the parent window. CodeOf maps
 * each action to an SB_ code, and OnScrollAction sends it on. Setting the position through
 * SetScrollInfo triggers no action and so sends no message.
 */
#include "platform/ui/ScrollBar.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/ui/HostWidget.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ScrollCodes.h"

namespace platform::ui {

namespace {

int CodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINELEFT;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINERIGHT;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGELEFT;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGERIGHT;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    // The caller drops actions that have no code.
    default: return -1;
    }
}

}  // namespace

QWidget* ScrollBar::CreateWidget(QWidget* parentWidget) {
    auto* bar = new HostWidget<QScrollBar>(this, vertical_ ? Qt::Vertical : Qt::Horizontal, parentWidget);
    const WindowHandle self = Handle();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [self, bar](int action) {
        // The window is looked up by handle at each action and tested, instead of keeping a
        // pointer to it.
        auto* window = dynamic_cast<ScrollBar*>(Window::FromHandle(self));
        const int code = CodeOf(action);
        // At this signal sliderPosition() already has the new position, while value() still has
        // the old one.
        if (window && code >= 0) window->OnScrollAction(code, bar->sliderPosition());
    });
    return bar;
}

// For 0 to 99 with a page of 10, the last position is 99 - 10 + 1 = 90. The range is set before
// the value because Qt clamps the value to it.
void ScrollBar::SetScrollInfo(int minimum, int maximum, int page, int position) {
    auto* bar = qobject_cast<QScrollBar*>(Widget());
    if (!bar) return;
    const int shown = std::max(page, 1);
    // The last position leaves a whole page in view.
    bar->setRange(minimum, std::max(minimum, maximum - shown + 1));
    bar->setPageStep(shown);
    bar->setSingleStep(1);
    bar->setValue(position);
}

int ScrollBar::GetScrollPos() const {
    auto* bar = qobject_cast<QScrollBar*>(Widget());
    return bar ? bar->value() : 0;
}

int ScrollBar::GetScrollPage() const {
    auto* bar = qobject_cast<QScrollBar*>(Widget());
    return bar ? bar->pageStep() : 0;
}

void ScrollBar::OnScrollAction(int code, int position) {
    Window* parent = Parent();
    if (!parent) return;
    // The qualified name picks the free function over the window's own SendMessage.
    platform::ui::SendMessage(parent->Handle(), vertical_ ? WM_VSCROLL : WM_HSCROLL,
                              MakeWParam(static_cast<uint32_t>(code), static_cast<uint32_t>(position)),
                              static_cast<LParam>(Handle().id));
}

}  // namespace platform::ui
