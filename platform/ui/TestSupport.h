#pragma once
// For tests of windows: one Qt application for the test program, headless on
// the offscreen platform the test environment names, and ways to let the
// event loop run what is queued.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <functional>

namespace platform::ui {

// The offscreen platform's notes on what it leaves out say nothing about a test.
inline void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline void EnsureTestApplication() {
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
}

// Runs what is queued now: posted messages, deferred deletions, due timers.
inline void ProcessPendingEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs the event loop until `done` holds; false when `limitMs` passed first.
// The limit only keeps a broken test from hanging.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace platform::ui
