// The terminal program: the application object on the Qt event loop. The
// working directory is the install folder.
#include <string>

#include "app/DevaApp.h"
#include "platform/Memory.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    platform::KeepLargeBlocksMapped();
    platform::ui::Application application(argc, argv);
    std::string commandLine;
    for (int i = 0; i < argc; ++i) commandLine += (i ? " " : "") + std::string(argv[i]);
    CDevaApp app;
    if (app.InitInstance(commandLine)) application.Run();
    const int status = app.ExitInstance();
    return app.StartFailed() ? CDevaApp::kFailedStartStatus : status;
}
