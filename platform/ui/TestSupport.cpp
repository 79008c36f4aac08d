/*
 * Drives the program's windows from a test the way a user would, and reads back what they show.
 * Input goes in at two depths: some helpers send a finished Qt event straight to a chosen widget,
 * others hand raw input to QtGui's window-system entries, so that focus, popups and shortcuts take
 * part. Whatever has to act while a dialog or menu runs its own event loop is polled from
 * single-shot timers that share a small state with the caller. EnsureTestApplication has to run
 * before the helpers that touch widgets.
 */
#include "platform/ui/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QColorDialog>
#include <QFontDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowAccess.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WindowRegistry.h"

namespace platform::ui {
namespace {

// The offscreen platform's notes on what it leaves out say nothing about a test.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // An installed handler replaces Qt's own output, so what is not dropped here has to be printed
    // by hand. Only a message that begins with one of the two texts is dropped.
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The Qt key a virtual key comes from: printable keys, then the special block.
int QtKeyOf(uint32_t virtualKey) {
    // VirtualKeyOf goes from Qt's key to the virtual key, so the way back is found by trying:
    // first 0x20 to 0x7E, then the 0x201 codes from Qt::Key_Escape on. Where several Qt keys give
    // the same virtual key the lowest one wins. The callers take 0 as "no such key" and send
    // nothing for it.
    for (int key = 0x20; key < 0x7F; ++key)
        if (VirtualKeyOf(key, Qt::NoModifier) == virtualKey) return key;
    for (int key = Qt::Key_Escape; key <= Qt::Key_Escape + 0x200; ++key)
        if (VirtualKeyOf(key, Qt::NoModifier) == virtualKey) return key;
    return 0;
}

// "Copy\tCtrl+C" gives "Copy"; a text without a tab comes back whole.
QString WithoutShortcut(const QString& text) { return text.section(QLatin1Char('\t'), 0, 0); }

}  // namespace

// A second call does nothing. The order inside matters: the platform variable has to be set before
// the QApplication is built, because its constructor picks the platform plugin.
void EnsureTestApplication() {
    if (QApplication::instance()) return;
    // Installed before the application exists, so that what Qt prints while starting up passes the
    // filter too.
    qInstallMessageHandler(QuietOffscreenNotes);
    // Headless even where the environment does not say so.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // cannot be locals of this call.
    static int argc = 1;
    static char name[] = "deva-tests";
    static char* argv[] = {name, nullptr};
    // NOTE: never destroyed: at exit Qt's own statics go first, and a Qt
    // application destroyed after them crashes.
    new QApplication(argc, argv);
    // Otherwise a test that closes its last window would ask the whole application to quit, and
    // later event loops would end early.
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseLocale();
}

void EndTestApplication() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    ProcessPendingEvents();
    delete application;
}

void ProcessPendingEvents() {
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are asked for by type: outside a running event loop Qt leaves them queued
    // in the plain call above, and a window closed with deleteLater would live on into the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds gives true even with a
    // limit of 0, and one that comes true in the last round still counts.
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The press goes to the top-level widget itself, not to its focused child, and no release follows.
// Among several visible windows of one title the first in Qt's list gets it. True tells that the
// key was sent, not that anything took it.
bool PressKeyInWindowTitled(const std::string& caption, uint32_t virtualKey) {
    const int key = QtKeyOf(virtualKey);
    if (key == 0) return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || widget->windowTitle() != ToQString(caption)) continue;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        return true;
    }
    return false;
}

void TypeIntoWindow(Window& window, const std::string& text, uint32_t finalKey) {
    // Asked anew before each event, since a press may close the window or swap its widget; while
    // there is none, the keys go nowhere. The Window object itself has to outlive the call.
    const auto target = [&window] { return WindowAccess::Client(window); };
    for (char c : text) {
        // Qt numbers letter keys by their capitals: 'a' goes as key 0x41 with the text "a", 'A' as
        // the same key with the text "A". No Shift is reported for either.
        const int key = QChar(c).toUpper().unicode();
        if (QWidget* widget = target()) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(widget, &press);
        }
        if (QWidget* widget = target()) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(widget, &release);
        }
    }
    if (const int key = finalKey ? QtKeyOf(finalKey) : 0) {
        if (QWidget* widget = target()) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(widget, &press);
        }
        if (QWidget* widget = target()) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(widget, &release);
        }
    }
}

// Both events go to the client widget directly. For C the text is character 3 (0x43 - 0x41 + 1); a
// key outside A to Z, such as F5, goes with an empty text.
void PressKeyWithControl(Window& window, uint32_t virtualKey) {
    const int key = QtKeyOf(virtualKey);
    if (key == 0) return;
    // A letter with Ctrl comes with its control character, as the keyboard gives it.
    const QString text = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key - Qt::Key_A + 1)) : QString();
    // Events sent with sendEvent do not change the modifiers Qt itself remembers, so Ctrl is
    // marked as held separately, around both the press and the release. The mark is taken back
    // even if the window lost its widget in between.
    HoldControlForTests(true);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        if (QWidget* widget = WindowAccess::Client(window)) {
            QKeyEvent event(type, key, Qt::ControlModifier, text);
            QApplication::sendEvent(widget, &event);
        }
    HoldControlForTests(false);
}

void PutOnClipboard(const std::string& text) { QApplication::clipboard()->setText(ToQString(text)); }

bool NotificationRecorder::OnCommand(uint32_t id, uint32_t notifyCode) {
    // Both lists grow together, so entry i of ids and entry i of codes belong to one message.
    ids.push_back(id);
    codes.push_back(notifyCode);
    return true;
}

void SendPointer(Window& window, uint32_t mouseMessage, Point point) {
    QWidget* client = WindowAccess::Client(window);
    if (!client) return;
    const QPoint at(point.x, point.y);
    // Leaving concerns the client widget as a whole, so it is sent there and the point is not
    // used.
    if (mouseMessage == WM_MOUSELEAVE) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(client, &leave);
        return;
    }
    // childAt goes down to the innermost visible child; null means that the point lies on the
    // client's bare area or outside it.
    QWidget* target = client->childAt(at);
    if (!target) target = client;
    struct Kind {
        uint32_t message;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    };
    // `held` is the state after the event, as Qt's buttons() has it: a press lists its own button,
    // a release no longer does. A message without a row here sends nothing.
    static constexpr Kind kKinds[] = {
        {WM_MOUSEMOVE, QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
        {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
        {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton},
        {WM_LBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton},
    };
    for (const Kind& kind : kKinds) {
        if (kind.message != mouseMessage) continue;
        // The same point in the receiver's own coordinates and on the screen: with the child at
        // (10, 20) in the client, the point (15, 30) reaches it as (5, 10).
        const QPointF local = target->mapFrom(client, QPointF(at));
        const QPointF global = client->mapToGlobal(QPointF(at));
        QMouseEvent event(kind.type, local, local, global, kind.button, kind.held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

}  // namespace platform::ui

// QtGui's own entries for input the window system reports, as Qt's test
// library uses them.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorepeat, ushort count);
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* object, ulong timestamp, int key,
                                               Qt::KeyboardModifiers mods, const QString& text, bool autorepeat,
                                               ushort count);
QT_END_NAMESPACE

namespace platform::ui {
namespace {

// How long a person's press lasts.
constexpr int kHoldMs = 100;
constexpr int kWatchPollMs = 5;
// 5000 / 5 gives 1000 polls and puts kActivationPolls at 800. While more than 800 are left, which
// is about the first second, a window that is not active yet is waited for; from then on it is
// taken as it is. The real times can be longer, as each timer starts only after the one before has
// fired.
constexpr int kWatchLimitMs = 5000;
// The last polls of a watch act on a window the system has not made active.
constexpr int kActivationPolls = kWatchLimitMs / kWatchPollMs - 200;

int NextTimestamp() {
    // NOTE: a second apart, so that two clicks are never taken for a double click.
    static int timestamp = 0;
    return timestamp += 1000;
}

// The event loop runs for the length of a person's press.
void HoldForAMoment() {
    // Deferred deletions run in here as well, so a caller has to expect that widgets it knew
    // before the call are gone after it.
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < kHoldMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A press, a held moment and a release of the button at the point of the
// widget, on the surface of its top-level window.
void PressHoldRelease(QWidget& widget, QPointF point, Qt::MouseButton button) {
    // Null as long as the top-level window has no native window, as before it is first shown; then
    // nothing is pressed.
    QWindow* surface = widget.window()->windowHandle();
    if (!surface) return;
    // The entry wants the point relative to the surface, so it goes there by way of the screen. Qt
    // then picks the receiver by place: a child lying over the widget at that point takes the
    // press instead.
    const QPointF global = widget.mapToGlobal(point);
    const QPointF local = surface->mapFromGlobal(global);
    qt_handleMouseEvent(surface, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier,
                        NextTimestamp());
    // Turns null when the widget is deleted during the hold. The surface is used again only if the
    // widget still lives and its window still has that same handle.
    const QPointer<QWidget> pressed(&widget);
    HoldForAMoment();
    // The press may have closed the window (a popup's item) or replaced the
    // widget (a pane's menu turning it into another view). The person's
    // release still reaches the window system, which would otherwise take
    // the button as held from then on (IsKeyHeld, the next test's presses):
    // it goes to a window of its own that shows nothing and acts on nothing.
    if (!pressed || surface != pressed->window()->windowHandle()) {
        static QWindow* sink = new QWindow;
        qt_handleMouseEvent(sink, QPointF(0, 0), global, Qt::NoButton, button, QEvent::MouseButtonRelease,
                            Qt::NoModifier, NextTimestamp());
        ProcessPendingEvents();
        return;
    }
    qt_handleMouseEvent(surface, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier,
                        NextTimestamp());
    ProcessPendingEvents();
}

void ClickWith(Window& window, Point point, Qt::MouseButton button) {
    QWidget* client = WindowAccess::Client(window);
    if (!client || !WindowAccess::Outer(window)) return;
    PressHoldRelease(*client, QPointF(point.x, point.y), button);
}

// Where a person's keys go now: the window the system gave the keyboard,
// else the active one, else the focused widget's.
QWindow* KeyboardWindow() {
    if (QWindow* surface = QGuiApplication::focusWindow()) return surface;
    if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->window()->windowHandle() : nullptr;
}

void PersonsKey(int key, const QString& text) {
    // The keyboard's window is looked up for the press and again for the release, so each half
    // goes where the focus is at that moment.
    QWindow* surface = KeyboardWindow();
    if (!surface) return;
    // A true result means a shortcut took the key; it must not arrive as a key press as well, or
    // one stroke would act twice.
    if (!qt_sendShortcutOverrideEvent(surface, NextTimestamp(), key, Qt::NoModifier, text, false, 1))
        qt_handleKeyEvent(surface, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    // The press may have moved the focus (Enter closing a dialog).
    if ((surface = KeyboardWindow())) qt_handleKeyEvent(surface, QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
}

// Depth first, each child before its own children, so the first match in the order of Children()
// wins. Children that are not buttons are searched through as well, which finds a button inside a
// nested pane. The test is passed in so that the searches by id and by caption share this walk.
template <typename Key>
Button* FindButtonBy(const Window& window, const Key& matches) {
    for (Window* child : window.Children()) {
        if (auto* button = dynamic_cast<Button*>(child); button && matches(*button)) return button;
        if (Button* inner = FindButtonBy(*child, matches)) return inner;
    }
    return nullptr;
}

// The same order as FindButtonBy, but any kind of window counts. The starting window's own id is
// not tested.
const Window* FindDescendant(const Window& window, uint32_t id) {
    for (const Window* child : window.Children()) {
        if (child->ControlId() == id) return child;
        if (const Window* inner = FindDescendant(*child, id)) return inner;
    }
    return nullptr;
}

// Takes null, so that a search without a result passes straight on as false. A button of 80 by 24
// is pressed at (40, 12). True does not tell what the button did with the click.
bool ClickShown(Button* button) {
    if (!button || !button->IsVisible() || !button->IsEnabled()) return false;
    const Rect area = button->ClientRect();
    ClickAsPerson(*button, Point{area.Width() / 2, area.Height() / 2});
    return true;
}

// Each poll is a single-shot timer that starts the next, so the search runs in whichever event
// loop is turning, a modal dialog's included, and ends by itself when the count is used up. The
// state is shared with the caller's WindowWatch: when that goes it clears `watching`, and the poll
// still queued does nothing.
void PollForWindow(std::shared_ptr<WindowWatch::State> state, std::function<bool(Window&)> matches,
                   std::function<void(Window&)> act, int pollsLeft) {
    QTimer::singleShot(kWatchPollMs, [state, matches = std::move(matches), act = std::move(act), pollsLeft]() mutable {
        if (!state->watching) return;
        for (Window* window : WindowRegistry::Instance().Windows()) {
            if (!window->IsVisible() || !matches(*window)) continue;
            // A person acts once the window is up in front: the window
            // system made it active (a while is left for it to do so).
            const QWidget* outer = WindowAccess::Outer(*window);
            // The break ends this round, not the watch: the next poll looks again, and no later
            // window is taken in place of the one that is coming up. A window without an outer
            // widget is not waited for.
            if (outer && !outer->isActiveWindow() && pollsLeft > kActivationPolls) break;
            // Both flags are set before `act`, which may run an event loop of its own in which the
            // test already reads Acted(). After it the walk over the windows is left at once, as
            // `act` may have opened or closed some.
            state->watching = false;
            state->acted = true;
            act(*window);
            return;
        }
        // The captures are handed on by moving, which is why the lambda is mutable; a single-shot
        // timer does not run it again. A start count of 1000 makes up to 1001 looks, since the one
        // at 0 still looks.
        if (state->watching && pollsLeft > 0) PollForWindow(std::move(state), std::move(matches), std::move(act), pollsLeft - 1);
    });
}

void CloseEveryPopup() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// One level of a context-menu pick: the item of the text in the popup that
// is open now (another than the level before), clicked as a person does.
void PickInPopup(std::shared_ptr<bool> watching, std::vector<QString> texts, size_t level, QMenu* previous,
                 bool* picked, int pollsLeft) {
    QTimer::singleShot(kWatchPollMs, [=]() {
        // `picked` points at a local of ChooseFromContextMenu, which clears `watching` before it
        // returns. This test has to come first, so that a late poll does not go on with a pick
        // that is over.
        if (!*watching) return;
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The popup of the level before still being on top means its submenu has not opened yet,
        // so this counts as waiting, not as failure.
        if (!popup || popup == previous) {
            if (pollsLeft > 0) PickInPopup(watching, texts, level, previous, picked, pollsLeft - 1);
            return;
        }
        QAction* found = nullptr;
        // Where two items bear the same text, the later one is taken.
        for (QAction* action : popup->actions())
            if (!action->isSeparator() && WithoutShortcut(action->text()) == texts[level]) found = action;
        const bool last = level + 1 == texts.size();
        // The path has to pass through submenus and end at a plain item: for {"Edit", "Copy"},
        // Edit must have a submenu and Copy must have none. Any other case closes all the menus,
        // so that a menu running its own event loop returns and the caller can answer false.
        if (!found || !found->isEnabled() || last == (found->menu() != nullptr)) {
            CloseEveryPopup();
            return;
        }
        // A click on a submenu's item opens the submenu; the next level is
        // looked for once the click is done.
        if (last) QObject::connect(found, &QAction::triggered, popup, [picked] { *picked = true; });
        // The click by itself is not taken as success: `picked` turns true only through the
        // action's triggered signal, connected just before it.
        PressHoldRelease(*popup, QRectF(popup->actionGeometry(found)).center(), Qt::LeftButton);
        // The count is passed on as it is, not started afresh, so all levels together share one
        // limit.
        if (!last) PickInPopup(watching, texts, level + 1, popup, picked, pollsLeft);
    });
}

}  // namespace

void ClickAsPerson(Window& window, Point point) { ClickWith(window, point, Qt::LeftButton); }

void RightClickAsPerson(Window& window, Point point) { ClickWith(window, point, Qt::RightButton); }

void DoubleClickAsPerson(Window& window, Point point) {
    QWidget* client = WindowAccess::Client(window);
    QWindow* surface = client && WindowAccess::Outer(window) ? client->window()->windowHandle() : nullptr;
    if (!surface) return;
    const QPointF global = client->mapToGlobal(QPointF(point.x, point.y));
    const QPointF local = surface->mapFromGlobal(global);
    // Well inside the system's double-click time.
    const int start = NextTimestamp();
    // Steps 0 to 3 are press, release, press, release, stamped start, +50, +100 and +150. By these
    // stamps the second press comes 100 ms after the first, however long the handlers take, and Qt
    // makes the double click out of them itself. The next NextTimestamp() lies 1000 after start,
    // clear of all four.
    for (int step = 0; step < 4; ++step) {
        const bool press = step % 2 == 0;
        qt_handleMouseEvent(surface, local, global, press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                            press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier,
                            start + step * 50);
        ProcessPendingEvents();
    }
}

Button* FindButton(const Window& window, uint32_t id) {
    return FindButtonBy(window, [id](const Button& button) { return button.ControlId() == id; });
}

Button* FindButton(const Window& window, std::string_view caption) {
    return FindButtonBy(window, [caption](const Button& button) { return button.Text() == caption; });
}

bool ClickButtonAsPerson(const Window& window, uint32_t id) { return ClickShown(FindButton(window, id)); }

bool ClickButtonAsPerson(const Window& window, std::string_view caption) {
    return ClickShown(FindButton(window, caption));
}

bool ClickPlaceOfAsPerson(Window& window, uint32_t childId) {
    const Window* child = FindDescendant(window, childId);
    if (!child) return false;
    // Taken on the screen and turned back into the window's client coordinates, which works for a
    // child at any depth. A child from 100 to 200 across is pressed at 150.
    const Rect place = child->WindowRect();
    ClickAsPerson(window, window.ScreenToClient(Point{(place.left + place.right) / 2, (place.top + place.bottom) / 2}));
    return true;
}

void TypeAsPerson(std::string_view text, uint32_t finalKey) {
    for (const QChar c : ToQString(text)) {
        // A character from 0x80 up, such as a Chinese one, has no key code here: it goes as
        // Key_unknown and its text alone carries it.
        const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        PersonsKey(key, QString(c));
    }
    if (const int key = finalKey ? QtKeyOf(finalKey) : 0) PersonsKey(key, QString());
}

// Returns at once; the first look comes when an event loop next runs, so call it before whatever
// opens the window. The result has to be kept in a variable: a dropped one ends the watch in its
// destructor before the first poll.
WindowWatch WhenWindowShows(std::function<bool(Window& window)> matches, std::function<void(Window& window)> act) {
    auto state = std::make_shared<WindowWatch::State>();
    PollForWindow(state, std::move(matches), std::move(act), kWatchLimitMs / kWatchPollMs);
    return WindowWatch(state);
}

namespace {

// The standard dialog of this type once it is in front, polled as
// WhenWindowShows polls: a held click on the line `findLine` gives, its text
// erased and `typed` typed key by key, then a held click on its OK button.
template <typename DialogType>
void PollToRetypeLine(std::shared_ptr<WindowWatch::State> state, QLineEdit* (*findLine)(DialogType&), QString typed,
                      int pollsLeft) {
    QTimer::singleShot(kWatchPollMs, [state, findLine, typed, pollsLeft]() {
        if (!state->watching) return;
        // Only the active modal widget is looked at, so a dialog of this type that is shown
        // without being modal is not found.
        auto* dialog = qobject_cast<DialogType*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || (!dialog->isActiveWindow() && pollsLeft > kActivationPolls)) {
            if (pollsLeft > 0) PollToRetypeLine(state, findLine, typed, pollsLeft - 1);
            return;
        }
        // The watch is over from here on: Acted() tells that the dialog was reached, and the
        // typing comes after.
        state->watching = false;
        state->acted = true;
        QLineEdit* line = findLine(*dialog);
        auto* buttons = dialog->template findChild<QDialogButtonBox*>();
        QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!line || !ok) return;
        PressHoldRelease(*line, QRectF(line->rect()).center(), Qt::LeftButton);
        // The click may have put the cursor anywhere in the text. End moves it behind the last
        // character, so that one Backspace for each character empties the line; the count is read
        // once, before the first deletion.
        PersonsKey(Qt::Key_End, QString());
        for (qsizetype i = line->text().size(); i > 0; --i) PersonsKey(Qt::Key_Backspace, QString());
        for (const QChar c : typed) PersonsKey(c.unicode(), QString(c));
        PressHoldRelease(*ok, QRectF(ok->rect()).center(), Qt::LeftButton);
    });
}

// The font dialog's size box is the one line that takes numbers only.
QLineEdit* FontSizeLine(QFontDialog& dialog) {
    // Told apart by its validator, not by a name or place in the dialog. If several lines had such
    // a validator the last would be taken; null means there is none.
    QLineEdit* size = nullptr;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(edit->validator())) size = edit;
    return size;
}

// The colour dialog's HTML line is the one that shows "#rrggbb".
QLineEdit* ColourHtmlLine(QColorDialog& dialog) {
    // The test is on the text shown at this moment, so it has to run before the line is emptied.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->text().startsWith(QLatin1Char('#'))) return edit;
    return nullptr;
}

}  // namespace

WindowWatch WhenFontDialogShows(std::string points) {
    auto state = std::make_shared<WindowWatch::State>();
    PollToRetypeLine(state, &FontSizeLine, QString::fromStdString(points), kWatchLimitMs / kWatchPollMs);
    return WindowWatch(state);
}

WindowWatch WhenColourDialogShows(std::string html) {
    auto state = std::make_shared<WindowWatch::State>();
    PollToRetypeLine(state, &ColourHtmlLine, QString::fromStdString(html), kWatchLimitMs / kWatchPollMs);
    return WindowWatch(state);
}

bool ChooseFromContextMenu(Window& window, Point point, const std::vector<std::string>& texts) {
    if (texts.empty()) return false;
    std::vector<QString> shown;
    for (const std::string& text : texts) shown.push_back(WithoutShortcut(ToQString(text)));
    auto watching = std::make_shared<bool>(true);
    bool picked = false;
    // Queued before the right click, because a context menu may run its own event loop inside that
    // click, and the call below then returns only once the menu is closed.
    PickInPopup(watching, shown, 0, nullptr, &picked, kWatchLimitMs / kWatchPollMs);
    RightClickAsPerson(window, point);
    *watching = false;
    // A menu still open here, as after a pick that ran out of polls, would catch the input of the
    // test's next step.
    CloseEveryPopup();
    ProcessPendingEvents();
    return picked;
}

void DragPointer(Window& window, Point from, Point to) {
    QWidget* client = WindowAccess::Client(window);
    if (!client) return;
    // Looked up once, at the press: the widget found there gets the move and the release too, as
    // Qt's mouse grab would have it. Its local points may therefore lie outside it: with the child
    // at (50, 0), a drag to (20, 10) arrives as (-30, 10).
    QWidget* target = client->childAt(QPoint(from.x, from.y));
    if (!target) target = client;
    struct Step {
        QEvent::Type type;
        Point at;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    };
    // There is one move only, straight to the end point. It names no button of its own but lists
    // the left one as held, which is how a handler knows a drag from a hover.
    const Step steps[] = {{QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton},
                          {QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton},
                          {QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton}};
    for (const Step& step : steps) {
        const QPointF at(step.at.x, step.at.y);
        const QPointF local = target->mapFrom(client, at);
        QMouseEvent event(step.type, local, local, client->mapToGlobal(at), step.button, step.held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

void ChooseComboItem(ComboBox& box, int index) {
    auto* combo = qobject_cast<QComboBox*>(WindowAccess::Client(box));
    if (!combo || index < 0 || index >= combo->count()) return;
    // Qt keeps the activated signal for a user's choice and does not send it for setCurrentIndex,
    // so it is emitted by hand. It goes out even when the item was the current one already, as it
    // does for a user who picks the same item again.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

namespace {

QAction* FindMenuAction(QMenu& menu, const QString& text) {
    // The menu is not really shown, so the signal is sent by hand: handlers that fill the menu or
    // grey its items on opening have to run before the items are read. Each submenu searched on
    // the way gets it too.
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
        // An item that opens a submenu is only searched through and cannot be the result itself,
        // even if its text matches.
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindMenuAction(*sub, text)) return found;
        } else if (!action->isSeparator() && WithoutShortcut(action->text()) == text) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

bool ChooseMenuBarItem(const Window& menuBar, std::string_view popupText, std::string_view itemText) {
    auto* bar = qobject_cast<QMenuBar*>(WindowAccess::Client(menuBar));
    if (!bar) return false;
    for (QAction* top : bar->actions()) {
        QMenu* popup = top->menu();
        // The popup's text is compared whole, any '&' in it included, while the item's text is cut
        // at the tab on both sides.
        if (!popup || top->text() != ToQString(popupText)) continue;
        QAction* item = FindMenuAction(*popup, WithoutShortcut(ToQString(itemText)));
        // The first popup of that text decides: without a usable item in it, later popups are not
        // tried.
        if (!item || !item->isEnabled()) return false;
        item->trigger();
        return true;
    }
    return false;
}

Bitmap RenderClientArea(const Window& window) {
    QWidget* client = WindowAccess::Client(window);
    // A window without a widget gives a picture of one pixel, so the caller still has a bitmap to
    // compare.
    if (!client) return Bitmap(1, 1);
    // grab() paints the widget afresh instead of copying the screen, so a covered window can be
    // pictured too. Converting to RGB32 gives BitmapOf one pixel layout, whatever format the
    // pixmap had.
    return BitmapOf(client->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

Bitmap RenderWindow(const Window& window) {
    QWidget* outer = WindowAccess::Outer(window);
    if (!outer) return Bitmap(1, 1);
    return BitmapOf(outer->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

bool SavePng(const Bitmap& picture, const std::string& path) {
    // An empty picture gives false before the file is touched.
    return !picture.IsNull() && ImageOf(picture).save(QString::fromStdString(path), "PNG");
}

Bitmap RenderDropList(const ComboBox& box) {
    auto* combo = qobject_cast<QComboBox*>(WindowAccess::Client(box));
    if (!combo) return Bitmap(1, 1);
    // The viewport holds the rows alone, without the list's frame. view() creates the list if need
    // be, which is why this works before it was ever opened.
    return BitmapOf(combo->view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

bool PressKeyWhereFocused(uint32_t virtualKey) {
    const int key = QtKeyOf(virtualKey);
    QWidget* focus = QApplication::focusWidget();
    QWindow* surface = focus ? focus->window()->windowHandle() : nullptr;
    if (key == 0 || !surface) return false;
    // Sent straight to the focused widget, so Qt's shortcuts are not asked first;
    // PressKeyOnKeyboard takes the way that asks them.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    // The press may have moved the focus or closed the window, so the release goes to whatever has
    // the focus now, or nowhere.
    if (QWidget* still = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(still, &release);
    }
    ProcessPendingEvents();
    return true;
}

void LetGoOfKeysAndButtons() {
    HoldControlForTests(false);
    if (!QGuiApplication::instance()) return;
    // A window of its own, never shown: the releases act on nothing.
    static QWindow* sink = new QWindow;
    // Qt remembers the modifiers that the latest key event carried. This release carries none, so
    // it clears Shift or Alt as well as Ctrl.
    if (QGuiApplication::keyboardModifiers() != Qt::NoModifier)
        qt_handleKeyEvent(sink, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString(), false, 1);
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        qt_handleMouseEvent(sink, QPointF(0, 0), QPointF(0, 0), Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, NextTimestamp());
}

namespace {

// The surface is looked up anew for each key, so that once a key has closed the window, the rest
// of a sequence goes nowhere.
void KeyThroughWindowSystem(Window& window, QEvent::Type type, int key, Qt::KeyboardModifiers held, const QString& text) {
    QWidget* outer = WindowAccess::Outer(window);
    QWindow* surface = outer ? outer->window()->windowHandle() : nullptr;
    if (!surface) return;
    qt_handleKeyEvent(surface, type, key, held, text, false, 1);
    // Each key is worked off before the next is sent, so that a menu opened by one key is there to
    // take the following one.
    QCoreApplication::processEvents();
}

}  // namespace

// NOTE: the state a key event carries is the one before the key, as a
// keyboard gives it: Alt's own press comes without Alt, its release with.
void PressAltAlone(Window& window) {
    KeyThroughWindowSystem(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, {});
    KeyThroughWindowSystem(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, {});
    ProcessPendingEvents();
}

void PressKeyWithAlt(Window& window, uint32_t virtualKey, char character) {
    const int key = QtKeyOf(virtualKey);
    if (key == 0) return;
    const QString text = character ? QString(QChar(character)) : QString();
    // Alt goes down first and comes up last, so both events of the key fall inside it. Sending
    // them in another order would make Alt look pressed alone, which a menu bar answers in its own
    // way.
    KeyThroughWindowSystem(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, {});
    KeyThroughWindowSystem(window, QEvent::KeyPress, key, Qt::AltModifier, text);
    KeyThroughWindowSystem(window, QEvent::KeyRelease, key, Qt::AltModifier, text);
    KeyThroughWindowSystem(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, {});
    ProcessPendingEvents();
}

void PressKeyOnKeyboard(Window& window, uint32_t virtualKey, char character) {
    const int key = QtKeyOf(virtualKey);
    if (key == 0) return;
    const QString text = character ? QString(QChar(character)) : QString();
    KeyThroughWindowSystem(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    KeyThroughWindowSystem(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
    ProcessPendingEvents();
}

std::vector<ShownMenu> ShownMenus() {
    std::vector<ShownMenu> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) {
            // QRect's right() and bottom() name the last pixel inside, while Rect's edges lie one
            // past it, hence the + 1 below: a menu at 10 with a width of 100 has right() 109 and
            // gets the right edge 110.
            const QRect place = menu->geometry();
            shown.push_back(ShownMenu{Rect{place.left(), place.top(), place.right() + 1, place.bottom() + 1},
                                      BitmapOf(menu->grab().toImage().convertToFormat(QImage::Format_RGB32))});
        }
    return shown;
}

}  // namespace platform::ui
