#include "platform/ui/Application.h"

#include <QApplication>

namespace platform::ui {

namespace {
Window* gMainWindow = nullptr;  // Not owned.
bool gRunning = false;
}

Application::Application(int& argc, char** argv) {
    if (!QApplication::instance()) qt_ = std::make_unique<QApplication>(argc, argv);
    // Windows close through their own handlers; the main window ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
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
