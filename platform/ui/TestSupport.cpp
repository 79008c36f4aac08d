#include "platform/ui/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowAccess.h"
#include "platform/ui/QtText.h"

namespace platform::ui {
namespace {

// The offscreen platform's notes on what it leaves out say nothing about a test.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The Qt key a virtual key comes from: printable keys, then the special block.
int QtKeyOf(uint32_t virtualKey) {
    for (int key = 0x20; key < 0x7F; ++key)
        if (VirtualKeyOf(key, Qt::NoModifier) == virtualKey) return key;
    for (int key = Qt::Key_Escape; key <= Qt::Key_Escape + 0x200; ++key)
        if (VirtualKeyOf(key, Qt::NoModifier) == virtualKey) return key;
    return 0;
}

}  // namespace

void EnsureTestApplication() {
    if (QApplication::instance()) return;
    qInstallMessageHandler(QuietOffscreenNotes);
    // Headless even where the environment does not say so.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "deva-tests";
    static char* argv[] = {name, nullptr};
    // NOTE: never destroyed: at exit Qt's own statics go first, and a Qt
    // application destroyed after them crashes.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseLocale();
}

void ProcessPendingEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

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
    const auto target = [&window] { return WindowAccess::Client(window); };
    for (char c : text) {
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

void PressKeyWithControl(Window& window, uint32_t virtualKey) {
    const int key = QtKeyOf(virtualKey);
    if (key == 0) return;
    // A letter with Ctrl comes with its control character, as the keyboard gives it.
    const QString text = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key - Qt::Key_A + 1)) : QString();
    HoldControlForTests(true);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        if (QWidget* widget = WindowAccess::Client(window)) {
            QKeyEvent event(type, key, Qt::ControlModifier, text);
            QApplication::sendEvent(widget, &event);
        }
    HoldControlForTests(false);
}

bool NotificationRecorder::OnCommand(uint32_t id, uint32_t notifyCode) {
    ids.push_back(id);
    codes.push_back(notifyCode);
    return true;
}

void SendPointer(Window& window, uint32_t mouseMessage, Point point) {
    QWidget* client = WindowAccess::Client(window);
    if (!client) return;
    const QPoint at(point.x, point.y);
    if (mouseMessage == WM_MOUSELEAVE) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(client, &leave);
        return;
    }
    QWidget* target = client->childAt(at);
    if (!target) target = client;
    struct Kind {
        uint32_t message;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    };
    static constexpr Kind kKinds[] = {
        {WM_MOUSEMOVE, QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
        {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
        {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton},
        {WM_LBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton},
    };
    for (const Kind& kind : kKinds) {
        if (kind.message != mouseMessage) continue;
        const QPointF local = target->mapFrom(client, QPointF(at));
        const QPointF global = client->mapToGlobal(QPointF(at));
        QMouseEvent event(kind.type, local, local, global, kind.button, kind.held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

namespace {

// Counts the timer events of one object.
class TimerCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++count;
        return false;
    }
};

}  // namespace

}  // namespace platform::ui

// QtGui's own entry for input the window system reports, as Qt's test
// library uses it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace platform::ui {

void ClickAsPerson(Window& window, Point point) {
    QWidget* client = WindowAccess::Client(window);
    QWidget* outer = WindowAccess::Outer(window);
    QWindow* surface = client ? client->window()->windowHandle() : nullptr;
    if (!surface || !outer) return;
    static int timestamp = 0;
    const QPointF global = client->mapToGlobal(QPointF(point.x, point.y));
    const QPointF local = surface->mapFromGlobal(global);
    TimerCounter timers;
    outer->installEventFilter(&timers);
    if (client != outer) client->installEventFilter(&timers);
    qt_handleMouseEvent(surface, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp += 1000);
    // Held for a moment: a window timer runs twice before the release.
    ProcessEventsUntil([&timers] { return timers.count >= 2; });
    qt_handleMouseEvent(surface, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp += 1000);
    ProcessPendingEvents();
}

void DragPointer(Window& window, Point from, Point to) {
    QWidget* client = WindowAccess::Client(window);
    if (!client) return;
    QWidget* target = client->childAt(QPoint(from.x, from.y));
    if (!target) target = client;
    struct Step {
        QEvent::Type type;
        Point at;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    };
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
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

namespace {

QString WithoutShortcut(const QString& text) { return text.section(QLatin1Char('\t'), 0, 0); }

QAction* FindMenuAction(QMenu& menu, const QString& text) {
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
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
        if (!popup || top->text() != ToQString(popupText)) continue;
        QAction* item = FindMenuAction(*popup, WithoutShortcut(ToQString(itemText)));
        if (!item || !item->isEnabled()) return false;
        item->trigger();
        return true;
    }
    return false;
}

Bitmap RenderClientArea(const Window& window) {
    QWidget* client = WindowAccess::Client(window);
    if (!client) return Bitmap(1, 1);
    return BitmapOf(client->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

Bitmap RenderWindow(const Window& window) {
    QWidget* outer = WindowAccess::Outer(window);
    if (!outer) return Bitmap(1, 1);
    return BitmapOf(outer->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

bool SavePng(const Bitmap& picture, const std::string& path) {
    return !picture.IsNull() && ImageOf(picture).save(QString::fromStdString(path), "PNG");
}

Bitmap RenderDropList(const ComboBox& box) {
    auto* combo = qobject_cast<QComboBox*>(WindowAccess::Client(box));
    if (!combo) return Bitmap(1, 1);
    return BitmapOf(combo->view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace platform::ui
