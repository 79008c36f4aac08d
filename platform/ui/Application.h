#pragma once
// The program's application object on Qt: the event loop and the main window.
#include <memory>

class QApplication;

namespace platform::ui {

class Window;

class Application {
public:
    // Makes the Qt application unless one exists already.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until the main window is destroyed or Quit.
    int Run();
    static void Quit(int exitCode = 0);
    // True while Run's loop runs. Only that loop ends with the main window:
    // a window closed before it (a failed start, a test) leaves no quit
    // behind for the nested loops that follow.
    static bool IsRunning();

private:
    std::unique_ptr<QApplication> qt_;
};

// The program speaks Chinese: the toolkit's own texts (standard dialogs,
// calendars) in Chinese, from Qt's translations where they are installed.
// Once per application; the Application's constructor calls it.
void UseChineseLocale();

// The application's main window: message boxes are owned by it, and its
// destruction ends the event loop.
void SetMainWindow(Window* window);
Window* MainWindow();

}  // namespace platform::ui
