#include "platform/ui/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::ui {

namespace {
Window* gMainWindow = nullptr;  // Not owned.
bool gRunning = false;
}

void UseChineseLocale() {
    static bool done = false;
    if (done || !QCoreApplication::instance()) return;
    done = true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // NOTE: never removed: the translator lives as long as the application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(chinese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

Application::Application(int& argc, char** argv) {
    if (!QApplication::instance()) qt_ = std::make_unique<QApplication>(argc, argv);
    // Windows close through their own handlers; the main window ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseLocale();
}

Application::~Application() = default;

int Application::Run() {
    gRunning = true;
    const int result = QApplication::exec();
    gRunning = false;
    return result;
}

bool Application::IsRunning() { return gRunning; }

void Application::Quit(int exitCode) { QCoreApplication::exit(exitCode); }

void SetMainWindow(Window* window) { gMainWindow = window; }

Window* MainWindow() { return gMainWindow; }

}  // namespace platform::ui
