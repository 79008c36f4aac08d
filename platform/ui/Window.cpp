/*
 * Ties a plain C++ window object to a Qt widget and gives it the life cycle of a native window:
 * creation, messages, painting, timers, capture and destruction. Both sides meet in WindowState,
 * which outlives the widget, so text, font and colour can be set before Create and survive
 * Destroy. Create registers a handle, builds the widget and sends the first messages; Destroy
 * undoes this in a fixed order. Handlers run through EventDispatcher and may destroy their own
 * window, so code after a dispatch tests the widget again. The base handlers mostly just ask for
 * default processing.
 */
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/CursorHandle.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/QtCursor.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowState.h"

namespace platform::ui {

namespace {
// The one window that holds the mouse, shared by the whole program. Destroy releases it, so the
// pointer does not outlive its window's widget.
Window* gCapture = nullptr;  // Not owned.

// Passes a size, because QRect's own right and bottom lie one pixel inside the edge: left 10 and
// width 100 give a right() of 109.
QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

}  // namespace

Window::Window() : state_(std::make_unique<WindowState>()) {}

// The derived part is already gone here, so virtual calls reach the base versions. A class that
// needs its own OnDestroy to run must have Destroy called while the object is still whole.
Window::~Window() {
    if (state_->dispatchDepth > 0)
        std::fprintf(stderr, "a window was deleted while one of its handlers ran; give it Lifetime::DeletedWithWindow\n");
    Destroy();
}

bool Window::Create(Window* parent, const Rect& rect, uint32_t style, uint32_t controlId, uint32_t extendedStyle) {
    WindowState& s = *state_;
    // A second Create fails and leaves the existing window as it is.
    if (s.handle) return false;
    QWidget* parentWidget = nullptr;
    if (parent) {
        // Checked before any state is written, so a parent without a window leaves nothing to
        // undo.
        parentWidget = parent->ChildHost();
        if (!parentWidget) return false;
    }
    // Stored before CreateWidget, so that an override can read Style() and ControlId().
    s.style = style;
    s.extendedStyle = extendedStyle;
    s.controlId = controlId;
    // The handle comes first: a control's widget is wired to it.
    s.handle = WindowRegistry::Instance().Add(this);
    s.widget = CreateWidget(parentWidget);
    // An override of CreateWidget may have named a decorated outer widget through SetOuterWidget;
    // otherwise one widget plays both parts.
    if (!s.outer) s.outer = s.widget;
    s.host = WindowHost::Of(s.widget);
    s.parent = parent;
    // Linked before WM_CREATE goes out, so a Destroy from that handler or after a -1 finds the
    // parent to detach from.
    if (parent) parent->state_->children.push_back(this);

    // A pop-up made with a parent is a window of its own that the parent owns:
    // it stays above the parent and goes with it.
    const bool ownedPopup = parentWidget && (style & WS_POPUP) && !(style & WS_CHILD) && !s.outer->isWindow();
    // Has to come before Move and show: setWindowFlags hides the widget and can turn a child into
    // a window, and Move reads the rectangle as screen coordinates for a window but parent
    // coordinates for a child. WS_POPUP with a parent, for example, becomes a frameless Qt::Tool
    // placed on the screen.
    if (ownedPopup || (!parentWidget && (style & WS_POPUP || extendedStyle & WS_EX_TOPMOST))) {
        Qt::WindowFlags flags = s.outer->windowFlags() | (ownedPopup ? Qt::Tool : Qt::Window);
        if (style & WS_POPUP) flags |= Qt::FramelessWindowHint;
        if (extendedStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        s.outer->setWindowFlags(flags);
    }
    // Applies a caption and a font that were set while there was no widget.
    if (!s.text.empty() && s.outer->isWindow()) s.outer->setWindowTitle(ToQString(s.text));
    if (s.font) s.widget->setFont(ToQFont(*s.font));
    if (style & WS_DISABLED) s.outer->setEnabled(false);
    Move(rect);

    Message create{WM_CREATE, 0, 0, {}};
    if (EventDispatcher::Dispatch(*this, create).result == -1) {
        Destroy();
        return false;
    }
    if (!s.widget) return false;  // OnCreate destroyed the window
    s.lastSize = Size{s.widget->width(), s.widget->height()};
    // The first size is announced by hand, so OnSize has run before Create returns, even for a
    // window that stays hidden.
    Message size{WM_SIZE, SIZE_RESTORED, MakeLParam(s.lastSize.width, s.lastSize.height), {}};
    EventDispatcher::Dispatch(*this, size);
    if (s.outer && (style & WS_VISIBLE))
        s.outer->show();
    else if (s.outer && !s.outer->isWindow())
        s.outer->hide();  // else Qt shows it with its parent
    // OnSize or showing the window may have destroyed it, so success is read from the widget.
    return s.widget != nullptr;
}

void Window::Destroy() {
    WindowState& s = *state_;
    // Returns at once for a window that was not created or is already gone, and when OnDestroy or
    // a child calls Destroy again during the teardown.
    if (!s.handle || s.destroying) return;
    s.destroying = true;
    Message destroy{WM_DESTROY, 0, 0, {}};
    // Sent first, while the handle, the widget and the children still exist for OnDestroy to use.
    EventDispatcher::Dispatch(*this, destroy);
    if (IsModalRunning(*this)) EndModal(*this, IDCANCEL);
    // Walks a copy, because each child takes itself out of s.children in DetachFromParent.
    for (Window* child : std::vector<Window*>(s.children)) child->Destroy();
    if (gCapture == this) ReleaseCapture();
    // Qt's timers belong to the widget, so they are stopped before the pointer to it is dropped.
    if (s.widget)
        for (const auto& [id, timer] : s.timers) s.widget->killTimer(timer);
    s.timers.clear();
    // From here FromHandle no longer leads to this window.
    WindowRegistry::Instance().Remove(s.handle);
    s.handle = {};
    DetachFromParent();
    // The widgets live on until the event loop deletes them, so their link to this object is cut
    // first. Widget and outer may be two different widgets.
    if (WindowHost* host = WindowHost::Of(s.widget)) host->Detach();
    if (WindowHost* host = WindowHost::Of(s.outer)) host->Detach();
    if (s.outer) {
        s.outer->hide();
        // Qt may still be inside one of this widget's events.
        s.outer->deleteLater();
    }
    // Back to the state before Create, so the same object can be created again. Text, font and
    // background colour are kept on purpose of reuse.
    s.widget = nullptr;
    s.outer = nullptr;
    s.host = nullptr;
    s.backBuffer.reset();
    s.invalid = QRegion();
    s.paintsNatively.reset();
    s.lastSize = Size{-1, -1};
    s.trackingLeave = false;
    s.destroying = false;
    // Losing the main window ends the program's event loop with exit code 0.
    if (MainWindow() == this) {
        SetMainWindow(nullptr);
        if (Application::IsRunning()) QCoreApplication::exit(0);
    }
    // Deletion is handed to the pump because a handler of this object may still be on the call
    // stack. It comes last, after the state has been reset.
    if (s.lifetime == Lifetime::DeletedWithWindow)
        if (MessagePump* pump = MessagePump::Instance()) pump->ScheduleDelete(this);
}

bool Window::Exists() const { return static_cast<bool>(state_->handle); }

void Window::SetLifetime(Lifetime lifetime) { state_->lifetime = lifetime; }

WindowHandle Window::Handle() const { return state_->handle; }

Window* Window::FromHandle(WindowHandle handle) { return WindowRegistry::Instance().Find(handle); }

Window* Window::Parent() const { return state_->parent; }

// Follows Parent(), so an owned pop-up yields its owner's top-level window. SetForegroundWindow
// and BringToTop use Qt's window() instead, which is the pop-up itself.
Window* Window::TopLevel() {
    Window* window = this;
    while (window->Parent()) window = window->Parent();
    return window;
}

const std::vector<Window*>& Window::Children() const { return state_->children; }

// Looks at direct children only. With duplicate ids the earliest created one wins, and id 0
// matches the first child made without an id.
Window* Window::FindChild(uint32_t controlId) const {
    for (Window* child : state_->children)
        if (child->ControlId() == controlId) return child;
    return nullptr;
}

uint32_t Window::ControlId() const { return state_->controlId; }
uint32_t Window::Style() const { return state_->style; }

void Window::Move(const Rect& rect) {
    QWidget* outer = state_->outer;
    if (!outer) return;
    if (outer->isWindow()) {
        // For a top-level window Qt places the frame but sizes the inside. WindowRect reports the
        // frame's size, so the two differ by the decoration.
        outer->move(rect.left, rect.top);
        // A reversed rectangle gives size 0 here, while a child's is normalised: (100, 50, 20, 10)
        // becomes an 80 by 40 child at (20, 10).
        outer->resize(std::max(0, rect.Width()), std::max(0, rect.Height()));
    } else {
        outer->setGeometry(ToQRect(rect.Normalized()));
    }
}

Rect Window::WindowRect() const {
    QWidget* outer = state_->outer;
    if (!outer) return Rect{};
    if (outer->isWindow()) {
        QRect frame = outer->frameGeometry();
        return Rect::FromSize(frame.x(), frame.y(), frame.width(), frame.height());
    }
    QPoint origin = outer->mapToGlobal(QPoint(0, 0));
    return Rect::FromSize(origin.x(), origin.y(), outer->width(), outer->height());
}

Rect Window::ClientRect() const {
    QWidget* widget = state_->widget;
    return widget ? Rect{0, 0, widget->width(), widget->height()} : Rect{};
}

// Without a widget there is no origin to map from, and the point comes back unchanged.
Point Window::ClientToScreen(Point point) const {
    if (!state_->widget) return point;
    QPoint screen = state_->widget->mapToGlobal(QPoint(point.x, point.y));
    return Point{screen.x(), screen.y()};
}

Point Window::ScreenToClient(Point point) const {
    if (!state_->widget) return point;
    QPoint client = state_->widget->mapFromGlobal(QPoint(point.x, point.y));
    return Point{client.x(), client.y()};
}

void Window::Show(ShowCommand command) {
    QWidget* outer = state_->outer;
    if (!outer) return;
    // A child has no maximised or minimised state: the first is treated as a plain show, the
    // second as hiding.
    switch (command) {
    case ShowCommand::Hide: outer->hide(); break;
    case ShowCommand::Show: outer->show(); break;
    case ShowCommand::ShowNormal: outer->isWindow() ? outer->showNormal() : outer->show(); break;
    case ShowCommand::ShowMaximized: outer->isWindow() ? outer->showMaximized() : outer->show(); break;
    case ShowCommand::ShowMinimized: outer->isWindow() ? outer->showMinimized() : outer->hide(); break;
    }
    // The result is read back rather than taken from the command, since a child shown under a
    // hidden parent is still not visible.
    WindowRegistry::Instance().SetVisible(state_->handle, outer->isVisible());
}

bool Window::IsVisible() const { return state_->outer && state_->outer->isVisible(); }

bool Window::IsMaximized() const { return state_->outer && state_->outer->isMaximized(); }

bool Window::IsMinimized() const { return state_->outer && state_->outer->isMinimized(); }

void Window::Enable(bool enable) {
    // Compares the window's own flag, so a child can be disabled for itself while its parent is
    // disabled too. An unchanged state causes no repaint.
    if (!state_->outer || IsEnabled() == enable) return;
    state_->outer->setEnabled(enable);
    // The window's own image shows the state: paint it again.
    Invalidate();
}

// A window's own state, whatever its parent's, as the program asks it.
bool Window::IsEnabled() const { return state_->outer && !state_->outer->testAttribute(Qt::WA_ForceDisabled); }

void Window::SetText(std::string_view gbk) {
    // Kept even without a widget, and for a child this is all that happens; Create sets the
    // caption later for a top-level window.
    state_->text = std::string(gbk);
    if (state_->outer && state_->outer->isWindow()) state_->outer->setWindowTitle(ToQString(gbk));
}

std::string Window::Text() const { return state_->text; }

void Window::SetTipText(std::string_view gbk) {
    if (QWidget* widget = Widget()) widget->setToolTip(ToQString(gbk));
}

void Window::SetFont(const Font& font) {
    state_->font = font;
    if (state_->widget) state_->widget->setFont(ToQFont(font));
}

Font Window::GetFont() const { return state_->font.value_or(DefaultGuiFont()); }

void Window::SetBackgroundColor(ColorRef color) { state_->backgroundColor = color; }

ColorRef Window::BackgroundColor() const { return state_->backgroundColor; }

void Window::Invalidate(bool erase) { InvalidateRect(ClientRect(), erase); }

void Window::InvalidateRect(const Rect& rect, bool erase) {
    WindowState& s = *state_;
    if (!s.widget) return;
    // Clips to the client area: in a 200 by 100 window, (150, 50, 250, 150) leaves (150, 50, 200,
    // 100). A rectangle wholly outside ends here.
    QRect area = ToQRect(rect.Normalized()) & s.widget->rect();
    if (area.isEmpty()) return;
    s.invalid += area;
    // One flag serves the whole invalid region. Once a caller has asked for erasing, a later call
    // with erase false does not take it back.
    s.eraseNeeded = s.eraseNeeded || erase;
    s.widget->update(area);
}

void Window::UpdateWindow() {
    WindowState& s = *state_;
    if (!s.widget) return;
    // Brings the window's own image up to date even when it is hidden. An undecided paintsNatively
    // counts as painting through that image.
    if (!s.paintsNatively.value_or(false)) EventDispatcher::PaintInvalidPart(*this);
    // The paint handlers may have destroyed the window, hence the second test. repaint() draws at
    // once, where update() would wait for the event loop.
    if (s.widget && s.widget->isVisible()) s.widget->repaint();
}

const Bitmap& Window::BackBuffer() const {
    // A lasting empty bitmap, so the reference is valid before the first paint and after Destroy
    // as well.
    static const Bitmap none;
    return state_->backBuffer ? *state_->backBuffer : none;
}

bool Window::SetTimer(uint32_t id, uint32_t periodMs) {
    WindowState& s = *state_;
    if (!s.widget) return false;
    if (auto it = s.timers.find(id); it != s.timers.end()) s.widget->killTimer(it->second);
    // The shortest period a window timer has.
    int timer = s.widget->startTimer(static_cast<int>(std::max<uint32_t>(periodMs, 10)));
    // Qt returns 0 when no timer could be started. The old timer under this id has been stopped
    // already, so its entry must go too.
    if (timer == 0) {
        s.timers.erase(id);
        return false;
    }
    s.timers[id] = timer;
    // Keeps the period asked for, not the one used: SetTimer(1, 3) runs every 10 ms, yet
    // TimerPeriod(1) returns 3.
    s.timerPeriods[id] = periodMs;
    return true;
}

uint32_t Window::TimerPeriod(uint32_t id) const {
    const auto it = state_->timerPeriods.find(id);
    // Destroy clears timers but not timerPeriods, so a stored period counts only while its id is
    // still in timers.
    return it == state_->timerPeriods.end() || state_->timers.count(id) == 0 ? 0 : it->second;
}

bool Window::KillTimer(uint32_t id) {
    WindowState& s = *state_;
    auto it = s.timers.find(id);
    if (it == s.timers.end()) return false;
    if (s.widget) s.widget->killTimer(it->second);
    s.timers.erase(it);
    s.timerPeriods.erase(id);
    return true;
}

void Window::SetFocus() {
    if (state_->widget) state_->widget->setFocus(Qt::OtherFocusReason);
}

void Window::SetForegroundWindow() {
    if (!state_->widget) return;
    QWidget* top = state_->widget->window();
    top->raise();
    top->activateWindow();
}

void Window::BringToTop() {
    if (state_->widget) state_->widget->window()->raise();
}

bool Window::IsForegroundWindow() const { return state_->widget && state_->widget->window()->isActiveWindow(); }

bool Window::HasFocus() const { return state_->widget && state_->widget->hasFocus(); }

Window* Window::FocusedWindow() { return WindowHost::WindowAt(QApplication::focusWidget()); }

void Window::SetCapture() {
    if (!state_->widget) return;
    // The former holder gives up its mouse grab before the new one takes over.
    if (gCapture && gCapture != this) ReleaseCapture();
    gCapture = this;
    // The dispatcher sends our windows' mouse to the capture; a grab adds
    // the pointer outside them, where the platform has one.
    if (state_->widget->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        state_->widget->grabMouse();
}

void Window::ReleaseCapture() {
    if (!gCapture) return;
    QWidget* widget = gCapture->state_->widget;
    // SetCapture does not always grab, as with a hidden widget, so the grab is released only if
    // this widget really has it.
    if (widget && QWidget::mouseGrabber() == widget) widget->releaseMouse();
    gCapture = nullptr;
}

Window* Window::CaptureWindow() { return gCapture; }

void Window::SetCursor(const CursorHandle& cursor) {
    // An invalid cursor leaves the present one in place.
    if (state_->widget && cursor.IsValid()) state_->widget->setCursor(*cursor.Get());
}

void Window::SetCursor(CursorShape shape) {
    if (state_->widget) state_->widget->setCursor(QCursor(QtCursorShape(shape)));
}

void Window::BlockOtherWindows() {
    QWidget* outer = state_->outer;
    // An already modal window is left alone, which spares it a needless hide and show.
    if (!outer || outer->windowModality() == Qt::ApplicationModal) return;
    // Qt takes a new modality when the window is shown again.
    const bool visible = outer->isVisible();
    if (visible) outer->hide();
    outer->setWindowModality(Qt::ApplicationModal);
    if (visible) outer->show();
}

bool Window::TrackMouseLeave() {
    if (!state_->widget) return false;
    // Only arms the notice; nothing is sent from here.
    state_->trackingLeave = true;
    return true;
}

LResult Window::SendMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (!Exists()) return 0;
    // Off the user-interface thread the message goes by handle instead of straight to the
    // handlers. The ui:: prefix is needed because the member function hides the free one of the
    // same name.
    if (!IsUiThread()) return ui::SendMessage(Handle(), number, wParam, lParam);
    Message message{number, wParam, lParam, {}};
    return EventDispatcher::Dispatch(*this, message).result;
}

bool Window::PostMessage(uint32_t number, WParam wParam, LParam lParam, Payload payload) {
    // Posts the handle rather than the object's address, so the queue need not hold a pointer to a
    // window that may be gone by then.
    return ui::PostMessage(Handle(), number, wParam, lParam, std::move(payload));
}

// A public way in to the protected handler, and the point where a frame can override the route.
bool Window::RouteCommand(uint32_t id, uint32_t notifyCode) { return OnCommand(id, notifyCode); }

bool Window::RouteCommandUpdate(CommandState& state) { return OnUpdateCommand(state); }

// An override that returns -1 makes Create undo the window and fail.
int Window::OnCreate() { return 0; }
void Window::OnDestroy() {}
void Window::OnSize(uint32_t, int, int) { Default(); }

bool Window::OnEraseBackground(DeviceContext& dc) {
    dc.FillRect(ClientRect(), Brush::Solid(BackgroundColor()));
    return true;
}

void Window::OnPaint(DeviceContext&) { Default(); }
void Window::OnTimer(uint32_t) { Default(); }
void Window::OnKeyDown(uint32_t, uint32_t, uint32_t) { Default(); }
void Window::OnKeyUp(uint32_t, uint32_t, uint32_t) { Default(); }
void Window::OnChar(uint32_t, uint32_t, uint32_t) { Default(); }
void Window::OnMouseMove(uint32_t, Point) { Default(); }
void Window::OnLButtonDown(uint32_t, Point) { Default(); }
void Window::OnLButtonUp(uint32_t, Point) { Default(); }
void Window::OnLButtonDblClk(uint32_t, Point) { Default(); }
void Window::OnRButtonDown(uint32_t, Point) { Default(); }
void Window::OnRButtonUp(uint32_t, Point) { Default(); }
void Window::OnRButtonDblClk(uint32_t, Point) { Default(); }
void Window::OnMButtonDown(uint32_t, Point) { Default(); }
void Window::OnMButtonUp(uint32_t, Point) { Default(); }

bool Window::OnMouseWheel(uint32_t, int, Point) {
    Default();
    return false;
}

void Window::OnMouseLeave() {}
bool Window::OnSetCursor(uint32_t, uint32_t) { return false; }
void Window::OnSetFocus() { Default(); }
void Window::OnKillFocus() { Default(); }
bool Window::OnCommand(uint32_t, uint32_t) { return false; }
bool Window::OnUpdateCommand(CommandState&) { return false; }

void Window::OnSysCommand(uint32_t id, LParam) {
    switch (id) {
    // Goes through WM_CLOSE, so an OnClose override can still keep the window open.
    case SC_CLOSE: SendMessage(WM_CLOSE); break;
    case SC_MAXIMIZE: Show(ShowCommand::ShowMaximized); break;
    case SC_MINIMIZE: Show(ShowCommand::ShowMinimized); break;
    case SC_RESTORE: Show(ShowCommand::ShowNormal); break;
    default: break;
    }
}

void Window::OnClose() { Destroy(); }

LResult Window::OnMessage(uint32_t, WParam, LParam) {
    Default();
    return 0;
}

bool Window::PreTranslateMessage(const Message&) { return false; }

// Only raises a flag. Nothing has been processed when this returns, so a handler cannot rely on
// the default's effect right after the call.
void Window::Default() { state_->defaultRequested = true; }

const Message* Window::CurrentMessage() const { return state_->current; }

// Moves the block out of the message, so the message no longer owns it; outside a message the
// result is empty.
Payload Window::TakeMessagePayload() { return state_->current ? std::move(state_->current->payload) : Payload{}; }

QWidget* Window::CreateWidget(QWidget* parentWidget) {
    auto* widget = new HostWidget<QWidget>(this, parentWidget);
    // Tells Qt that painting covers every pixel, so Qt does not clear the background first.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, Qt reports moves only while a button is held. ClickFocus below lets a
    // click, but not the Tab key, give the focus.
    widget->setMouseTracking(true);
    widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
}

// Null until Create has made the widget, which is how Create recognises a parent without a window.
QWidget* Window::ChildHost() const { return state_->widget; }
QWidget* Window::Widget() const { return state_->widget; }
// Meant to be called from CreateWidget, since Create looks at the outer widget right after it.
void Window::SetOuterWidget(QWidget* outer) { state_->outer = outer; }
QWidget* Window::OuterWidget() const { return state_->outer; }

void Window::DetachFromParent() {
    if (!state_->parent) return;
    auto& siblings = state_->parent->state_->children;
    // Keeps the order of the remaining children, on which FindChild depends for duplicate ids.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    state_->parent = nullptr;
}

}  // namespace platform::ui
