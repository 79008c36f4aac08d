/*
 * Translates Qt events on a window's widgets into messages and hands them to the window's
 * handlers. Deliver sorts the events: input goes through DeliverInput, which offers a message to
 * Translate before dispatching it, and painting goes through DeliverPaint into the window's back
 * buffer. Dispatch wraps Route, which picks the handler, and reports whether the handler asked for
 * default handling; for keys and mouse buttons that answer decides whether Qt's own class sees the
 * event. WindowState holds what must last between events, such as the invalid region, the timers
 * and the dispatch depth.
 */
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/BitmapImage.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/DeviceContextState.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowState.h"

namespace platform::ui {

namespace {

constexpr uint32_t kClientHitTest = 1;

// An input event that no handler took travels up to the parent at once, and
// is pre-translated only the first time: this remembers the event passed on
// by the delivery just before. NOTE: the platform reuses one event object for
// the next key, so the event's type and time stamp are kept too: a new key at
// the same address is translated as any other.
struct PassedOn {
    // Compared by address and never dereferenced, since the event may be gone by the next
    // delivery.
    const QEvent* event = nullptr;
    uint64_t delivery = 0;
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
};
PassedOn gPassedOn;
// Raised once for each DeliverInput call, so that two deliveries can be told to be consecutive.
uint64_t gDeliveries = 0;

quint64 TimestampOf(const QEvent* event) {
    const auto* input = dynamic_cast<const QInputEvent*>(event);
    return input ? input->timestamp() : 0;
}
// An event marked in delivery 7 is recognised in delivery 8 and no later; any other input
// delivered in between breaks the match.
bool IsPassedOn(const QEvent* event) {
    return gPassedOn.event == event && gPassedOn.delivery + 1 == gDeliveries && gPassedOn.type == event->type() &&
           gPassedOn.timestamp == TimestampOf(event);
}
void MarkPassedOn(const QEvent* event) { gPassedOn = PassedOn{event, gDeliveries, event->type(), TimestampOf(event)}; }

uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// Any type other than press and release is taken as a double click, so moves must be sorted out by
// the caller. Other buttons give WM_NULL, which DeliverInput leaves to Qt.
uint32_t MouseMessageOf(QEvent::Type type, Qt::MouseButton button) {
    const bool down = type == QEvent::MouseButtonPress;
    const bool up = type == QEvent::MouseButtonRelease;
    switch (button) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : up ? WM_LBUTTONUP : WM_LBUTTONDBLCLK;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : up ? WM_RBUTTONUP : WM_RBUTTONDBLCLK;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : up ? WM_MBUTTONUP : WM_MBUTTONDBLCLK;
    default: return WM_NULL;
    }
}

uint32_t SizeTypeOf(const QWidget* outer) {
    if (!outer) return SIZE_RESTORED;
    // Tested before maximized because a Qt window can carry both states at once.
    if (outer->isMinimized()) return SIZE_MINIMIZED;
    if (outer->isMaximized()) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

}  // namespace

bool EventDispatcher::IsDispatching(const Window& window) { return window.state_->dispatchDepth > 0; }

// Runs one message through Route and restores the window's dispatch state afterwards. That state
// is touched again once the handler returns, so the window must not be deleted while its
// dispatchDepth is above zero.
EventDispatcher::Outcome EventDispatcher::Dispatch(Window& window, Message& message) {
    WindowState& s = *window.state_;
    // A handler can cause another dispatch to the same window; saving the message and the flag
    // lets the outer handler find its own again.
    Message* previous = s.current;
    const bool previousDefault = s.defaultRequested;
    s.current = &message;
    s.defaultRequested = false;
    ++s.dispatchDepth;
    Outcome outcome;
    // After an exception the result stays 0 and the restoring steps below still run, so the depth
    // count remains balanced.
    try {
        outcome.result = Route(window, message);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "handler of message %#x failed: %s\n", message.number, error.what());
    } catch (...) {
        std::fprintf(stderr, "handler of message %#x failed\n", message.number);
    }
    --s.dispatchDepth;
    outcome.defaultRequested = s.defaultRequested;
    s.current = previous;
    s.defaultRequested = previousDefault;
    return outcome;
}

LResult EventDispatcher::Route(Window& w, Message& m) {
    // The halves are read as signed because a captured pointer can lie left of or above the
    // window: an x of -5 travels as 0xFFFB and comes back as -5.
    const Point point{LowSigned(m.lParam), HighSigned(m.lParam)};
    const uint32_t flags = static_cast<uint32_t>(m.wParam);
    switch (m.number) {
    case WM_CREATE: return w.OnCreate();
    case WM_DESTROY: w.OnDestroy(); return 0;
    case WM_SIZE: w.OnSize(flags, LowWord(m.lParam), HighWord(m.lParam)); return 0;
    case WM_ERASEBKGND:
        // wParam carries the address of the DeviceContext that PaintInvalidPart keeps on its
        // stack, so it is valid during this dispatch alone.
        return m.wParam ? w.OnEraseBackground(*reinterpret_cast<DeviceContext*>(m.wParam)) : 0;
    case WM_PAINT:
        if (m.wParam) w.OnPaint(*reinterpret_cast<DeviceContext*>(m.wParam));
        return 0;
    case WM_TIMER: w.OnTimer(flags); return 0;
    case WM_KEYDOWN: w.OnKeyDown(flags, LowWord(m.lParam), HighWord(m.lParam)); return 0;
    case WM_KEYUP: w.OnKeyUp(flags, LowWord(m.lParam), HighWord(m.lParam)); return 0;
    case WM_CHAR: w.OnChar(flags, LowWord(m.lParam), HighWord(m.lParam)); return 0;
    case WM_MOUSEMOVE: w.OnMouseMove(flags, point); return 0;
    case WM_LBUTTONDOWN: w.OnLButtonDown(flags, point); return 0;
    case WM_LBUTTONUP: w.OnLButtonUp(flags, point); return 0;
    case WM_LBUTTONDBLCLK: w.OnLButtonDblClk(flags, point); return 0;
    case WM_RBUTTONDOWN: w.OnRButtonDown(flags, point); return 0;
    case WM_RBUTTONUP: w.OnRButtonUp(flags, point); return 0;
    case WM_RBUTTONDBLCLK: w.OnRButtonDblClk(flags, point); return 0;
    case WM_MBUTTONDOWN: w.OnMButtonDown(flags, point); return 0;
    case WM_MBUTTONUP: w.OnMButtonUp(flags, point); return 0;
    case WM_MOUSEWHEEL:
        // The high word is the signed wheel delta: -120 was packed as 0xFF88 and the cast restores
        // it.
        return w.OnMouseWheel(LowWord(m.wParam), static_cast<int16_t>(HighWord(m.wParam)), point);
    case WM_MOUSELEAVE: w.OnMouseLeave(); return 0;
    case WM_SETCURSOR: return w.OnSetCursor(LowWord(m.lParam), HighWord(m.lParam));
    case WM_SETFOCUS: w.OnSetFocus(); return 0;
    case WM_KILLFOCUS: w.OnKillFocus(); return 0;
    case WM_COMMAND: w.RouteCommand(LowWord(m.wParam), HighWord(m.wParam)); return 0;
    // The low four bits are dropped so that handlers can compare plain command codes: 0xF012
    // arrives as 0xF010.
    case WM_SYSCOMMAND: w.OnSysCommand(flags & 0xFFF0, m.lParam); return 0;
    case WM_CLOSE: w.OnClose(); return 0;
    case WM_NCLBUTTONDOWN:
        if (m.wParam == HTCAPTION) w.StartMoveByPointer();
        return 0;
    // Also the way for WM_MOVE, which Deliver sends but which has no case here.
    default: return w.OnMessage(m.number, m.wParam, m.lParam);
    }
}

// Offers the message to the target's hook and then to its parents' until one takes it. A hook that
// fails with a standard exception counts as not having taken it, and the walk goes on.
bool EventDispatcher::Translate(Window& target, const Message& message) {
    for (Window* window = &target; window; window = window->Parent()) {
        try {
            if (window->PreTranslateMessage(message)) return true;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "pre-translation of message %#x failed: %s\n", message.number, error.what());
        }
        // NOTE: a dialog runs as if in a loop of its own: its keys stop at it
        // and never reach the hooks of the view that opened it.
        if (dynamic_cast<const Dialog*>(window)) break;
    }
    return false;
}

bool EventDispatcher::Deliver(Window& window, QWidget& widget, QEvent* event) {
    WindowState& s = *window.state_;
    // A window may have a client widget and a separate outer one. Each case below listens to one
    // of them, so an event that reaches both is handled once.
    const bool client = &widget == s.widget;
    const bool outer = &widget == s.outer;
    switch (event->type()) {
    case QEvent::Paint: return client && DeliverPaint(window, widget, event);
    case QEvent::Resize: {
        if (!client) return false;
        Size now{widget.width(), widget.height()};
        // Repeated resize events of the same size send no second WM_SIZE.
        if (now == s.lastSize) return false;
        s.lastSize = now;
        // Marked before the dispatch, so an OnSize handler already finds the whole client area
        // invalid.
        s.invalid = QRegion(widget.rect());
        s.eraseNeeded = true;
        Message size{WM_SIZE, SizeTypeOf(s.outer), MakeLParam(now.width, now.height), {}};
        Dispatch(window, size);
        return false;
    }
    case QEvent::Move: {
        if (!outer || !widget.isWindow()) return false;
        // The message carries the screen position of the client area, not of the frame around it.
        const QPoint origin = s.widget ? s.widget->mapToGlobal(QPoint(0, 0)) : widget.pos();
        Message move{WM_MOVE, 0, MakeLParam(origin.x(), origin.y()), {}};
        Dispatch(window, move);
        return false;
    }
    case QEvent::Timer: {
        if (!client) return false;
        const int qtId = static_cast<QTimerEvent*>(event)->timerId();
        // s.timers maps the window's timer ids to Qt's, so the lookup runs backwards by value.
        for (const auto& [id, timer] : s.timers) {
            if (timer != qtId) continue;
            Message tick{WM_TIMER, id, 0, {}};
            Dispatch(window, tick);
            NoteActivity();
            // Leaves the loop at once, because the handler may have added or removed timers and so
            // invalidated the iteration.
            return true;
        }
        return false;  // a timer of the Qt control itself
    }
    case QEvent::Show:
    case QEvent::Hide:
        if (outer) WindowRegistry::Instance().SetVisible(s.handle, widget.isVisible());
        return false;
    case QEvent::Close: {
        if (!outer) return false;
        // The close box asks; the window closes only when its handlers destroy it.
        Message close{WM_SYSCOMMAND, SC_CLOSE, 0, {}};
        Dispatch(window, close);
        // Qt keeps a window open when its close event is ignored; returning true also keeps the
        // widget's own close handling away from it.
        event->ignore();
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (!client) return false;
        Message focus{event->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, {}};
        Dispatch(window, focus);
        return false;
    }
    case QEvent::Leave:
        if (client && s.trackingLeave) {
            // Cleared before the dispatch, so the handler can ask for tracking again without its
            // request being lost.
            s.trackingLeave = false;
            Message leave{WM_MOUSELEAVE, 0, 0, {}};
            Dispatch(window, leave);
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return client && DeliverInput(window, widget, event);
    default: return false;
    }
}

bool EventDispatcher::DeliverInput(Window& window, QWidget& widget, QEvent* event) {
    const bool qtControl = window.state_->host && window.state_->host->IsQtControl();
    // Must come before IsPassedOn, which expects the count to be one above the marked delivery.
    ++gDeliveries;
    NoteActivity();
    const bool translate = !IsPassedOn(event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        const uint32_t keyFlags = key->isAutoRepeat() ? KF_REPEAT : 0;
        const LParam keyParam = MakeLParam(1, static_cast<int>(keyFlags));
        bool passOn = true;
        // A key without a virtual key code sends no key message, but its text still goes out as
        // WM_CHAR below.
        if (uint32_t virtualKey = VirtualKeyOf(key->key(), key->modifiers())) {
            Message message{press ? WM_KEYDOWN : WM_KEYUP, virtualKey, keyParam, {}};
            if (translate && Translate(window, message)) {
                event->accept();
                // A key press taken here produces no WM_CHAR either.
                return true;
            }
            passOn = Dispatch(window, message).defaultRequested;
        }
        if (press) {
            // One message goes out per byte, so a character of two bytes arrives as two WM_CHAR
            // messages.
            for (unsigned char byte : FromQString(key->text())) {
                if (byte == 0x7F) continue;  // Delete is a key, not a character
                Message character{WM_CHAR, byte, keyParam, {}};
                if (translate && Translate(window, character)) {
                    passOn = false;
                    continue;
                }
                // Dispatch stands left of the && so that it runs even when passOn is already
                // false. One taken byte is enough to keep the event from Qt's class.
                passOn = Dispatch(window, character).defaultRequested && passOn;
            }
        }
        // Untaken keys go to Qt's class: a control edits, a plain window lets
        // the key travel to its parent.
        if (passOn) {
            // Qt may now offer the same event to the parent widget; the mark keeps the hooks,
            // already asked from here upwards, from running twice.
            MarkPassedOn(event);
            return false;
        }
        event->accept();
        return true;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        bool passOn = true;
        for (unsigned char byte : FromQString(input->commitString())) {
            Message character{WM_CHAR, byte, MakeLParam(1, 0), {}};
            if (translate && Translate(window, character)) {
                passOn = false;
                continue;
            }
            passOn = Dispatch(window, character).defaultRequested && passOn;
        }
        // Only a Qt control with no byte taken gets the event and inserts the text itself. An
        // event with an empty commit string leaves passOn true, so the control can still show text
        // being composed.
        return !(passOn && qtControl);
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // Purely horizontal scrolling has no vertical delta and is left to Qt.
        if (delta == 0) return false;
        const QPoint screen = wheel->globalPosition().toPoint();
        Message message{WM_MOUSEWHEEL,
                        MakeWParam(MouseFlags(wheel->buttons(), wheel->modifiers()), static_cast<uint16_t>(delta)),
                        MakeLParam(screen.x(), screen.y()), {}};
        if (translate && Translate(window, message)) return true;
        // A wheel no handler took goes on to the parent.
        if (Dispatch(window, message).result) return true;
        MarkPassedOn(event);
        return false;
    }
    default: break;
    }

    auto* mouse = static_cast<QMouseEvent*>(event);
    Window* target = &window;
    QPoint position = mouse->position().toPoint();
    // With a capture the message goes to the capturing window, in that window's coordinates. If
    // its widget starts at screen (100, 50), a pointer at (90, 60) becomes (-10, 10).
    Window* capture = Window::CaptureWindow();
    if (capture && capture != &window && capture->state_->widget) {
        target = capture;
        position = capture->state_->widget->mapFromGlobal(mouse->globalPosition().toPoint());
    }
    // The test is on the target, so a capturing window's state counts, not that of the window
    // under the pointer. Returning true also hides the event from Qt's class.
    if (!target->IsEnabled()) return true;
    const uint32_t number =
        event->type() == QEvent::MouseMove ? WM_MOUSEMOVE : MouseMessageOf(event->type(), mouse->button());
    if (number == WM_NULL) return false;
    // The cursor is asked for before the mouse message itself, and not at all during a capture.
    if (!capture) {
        Message cursor{WM_SETCURSOR, target->Handle().id, MakeLParam(kClientHitTest, static_cast<int>(number)), {}};
        Dispatch(*target, cursor);
    }
    Message message{number, MouseFlags(mouse->buttons(), mouse->modifiers()), MakeLParam(position.x(), position.y()),
                    {}};
    // Needs no `translate` test, since mouse messages are never marked as passed on.
    if (Translate(*target, message)) return true;
    Outcome outcome = Dispatch(*target, message);
    // Mouse messages never travel to the parent; a Qt control still gets its
    // own presses and moves unless the handler took them.
    if (qtControl && target == &window && outcome.defaultRequested) return false;
    event->accept();
    return true;
}

// Returns the window's image at its present client size. A change of size replaces the bitmap, so
// a reference from an earlier call must not be kept.
Bitmap& EventDispatcher::BackBufferOf(Window& window) {
    WindowState& s = *window.state_;
    // At least one pixel each way, so a window with an empty client area or no widget still has a
    // bitmap.
    const int width = s.widget ? std::max(1, s.widget->width()) : 1;
    const int height = s.widget ? std::max(1, s.widget->height()) : 1;
    if (!s.backBuffer || s.backBuffer->Width() != width || s.backBuffer->Height() != height) {
        s.backBuffer = std::make_unique<Bitmap>(width, height, s.backgroundColor);
        // A new bitmap has none of the old drawing, so everything must be erased and painted
        // again.
        s.invalid = QRegion(0, 0, width, height);
        s.eraseNeeded = true;
        s.lastPaintKept = false;
    }
    return *s.backBuffer;
}

void EventDispatcher::ForgetLastPaint(Window& window) { window.state_->lastPaintKept = false; }

void EventDispatcher::PaintInvalidPart(Window& window) {
    WindowState& s = *window.state_;
    if (!s.widget) return;
    // Comes before the test for an empty region because making a new buffer marks the whole window
    // invalid.
    Bitmap& buffer = BackBufferOf(window);
    if (s.invalid.isEmpty()) return;
    const QRegion region = s.invalid & QRect(0, 0, buffer.Width(), buffer.Height());
    // Cleared before the handlers run: what they invalidate while painting stays for the next
    // paint instead of being wiped out here.
    s.invalid = QRegion();
    const bool erase = std::exchange(s.eraseNeeded, false);
    DeviceContext dc(buffer);
    dc.impl_->paintRegion = region;
    dc.impl_->ApplyClip();
    dc.impl_->windowPaint = true;
    // The last picture counts as kept only if an earlier paint left one and this paint does not
    // erase it.
    dc.impl_->keepsLastPaint = s.lastPaintKept && !erase;
    if (erase) {
        Message background{WM_ERASEBKGND, reinterpret_cast<WParam>(&dc), 0, {}};
        Dispatch(window, background);
    }
    Message paint{WM_PAINT, reinterpret_cast<WParam>(&dc), 0, {}};
    Outcome outcome = Dispatch(window, paint);
    s.lastPaintKept = true;
    // Decided once, by the first paint: a Qt control whose paint handler asked for the default is
    // drawn by Qt from then on. Later paints leave the value alone, whether true or false.
    if (!s.paintsNatively) s.paintsNatively = outcome.defaultRequested && s.host && s.host->IsQtControl();
}

bool EventDispatcher::DeliverPaint(Window& window, QWidget& widget, QEvent* event) {
    WindowState& s = *window.state_;
    if (s.paintsNatively.value_or(false)) return false;
    PaintInvalidPart(window);
    // Asked again because the paint just made may have been the one that decided it.
    if (s.paintsNatively.value_or(false) || !s.backBuffer) return false;
    QPainter painter(&widget);
    // Copies the image's pixels as they are, alpha included, instead of blending them over the
    // widget.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The image and the widget share coordinates, so the same rectangle is source and target, and
    // only the exposed part is copied.
    for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
        painter.drawImage(rect.topLeft(), ImageOf(*s.backBuffer), rect);
    return true;
}

void EventDispatcher::WidgetDestroyed(Window& window, QWidget* widget) {
    WindowState& s = *window.state_;
    // A widget that is neither of the two, such as one already forgotten, changes nothing.
    if (widget != s.widget && widget != s.outer) return;
    // Qt took the widget with its parent: forget both and destroy the rest.
    if (WindowHost* host = WindowHost::Of(s.widget); host && s.widget != widget) host->Detach();
    // Detaches the host of the widget that still exists; the one Qt is destroying is left alone.
    if (WindowHost* host = WindowHost::Of(s.outer); host && s.outer != widget) host->Detach();
    // Cleared before Destroy, so that it does not find the widget Qt is already taking down.
    s.widget = nullptr;
    s.outer = nullptr;
    s.host = nullptr;
    window.Destroy();
}

}  // namespace platform::ui
