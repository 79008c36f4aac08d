#include "platform/ui/Application.h"

#include <QApplication>

namespace platform::ui {

namespace {
Window* gMainWindow = nullptr;  // Not owned.
}

Application::Application(int& argc, char** argv) {
    if (!QApplication::instance()) qt_ = std::make_unique<QApplication>(argc, argv);
    // Windows close through their own handlers; the main window ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application() = default;

int Application::Run() { return QApplication::exec(); }

void Application::Quit(int exitCode) { QCoreApplication::exit(exitCode); }

void SetMainWindow(Window* window) { gMainWindow = window; }

Window* MainWindow() { return gMainWindow; }

}  // namespace platform::ui
