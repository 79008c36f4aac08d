#pragma once
// The application object: brings the program up in a fixed order (process
// set-up, login, main frame, title and profile key, feed converter, frame
// window), and writes its profile values at the end.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "common/RingBuffer.h"
#include "common/controls/InvalidateWnd.h"
#include "platform/Threads.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/CursorHandle.h"
#include "platform/ui/InstanceBeacon.h"

// The application's one ring buffer: made with the process, its buffers
// allocated at start-up and freed by the exit command.
extern Ambrel::CRingBuffer g_AppRingBuffer;
inline constexpr unsigned kAppRingBufferBytes = 122000;

class CMainFrame;
namespace platform::ui {
struct CommandState;
}
class CDrawGraphDoc;

class CDevaApp {
public:
    CDevaApp();
    ~CDevaApp();
    CDevaApp(const CDevaApp&) = delete;
    CDevaApp& operator=(const CDevaApp&) = delete;

    // True keeps the program running; false ends it.
    bool InitInstance(const std::string& commandLine);
    int ExitInstance();

    // Process set-up.
    void SetBrowserEmulation();
    bool IsAlreadyRunning();
    bool CreateBusyWindow();
    bool RegisterComServer(const std::string& commandLine);
    bool LoadCursors();
    const platform::ui::CursorHandle& Cursor(size_t index) const { return m_Cursors.at(index); }
    int ShowUpdateNotice();
    // WM_NEWS_INIT's wParam: 1 when a title of the feed is already in the
    // recent-title ring, else 0.
    static int NewsInitFlag();
    // The exit command: asks the main window to close.
    void OnAppExit();
    // The application's own commands (DevaAppCommands.cpp): About, exit and
    // the manual-screen-days switch, the print set-up; false for any other id.
    bool OnCommand(uint32_t id);
    // The ids OnCommand carries out.
    static platform::ui::CommandSpans HandledCommands();
    bool OnUpdateCommand(platform::ui::CommandState& state) const;
    void OnAppAbout();
    void OnToggleScreenDays();
    void OnFilePrintSetup();
    static constexpr uint32_t ID_FILE_PRINT_SETUP = 57606;
    static constexpr uint32_t ID_APP_ABOUT = 57664;
    static constexpr uint32_t ID_APP_EXIT = 57665;
    static constexpr uint32_t ID_TOGGLE_SCREEN_DAYS = 33054;

    CMainFrame* MainFrame() { return m_pMainFrame.get(); }
    CInvalidateWnd* BusyWindow() { return m_pBusyWindow.get(); }
    CDrawGraphDoc* Document() { return m_pDocument.get(); }
    const std::string& WindowTitle() const { return m_strWindowTitle; }
    bool IsStartupComplete() const { return m_bStartupComplete; }
    // True when InitInstance ended on a failure (not a second instance, a
    // registration switch or a cancelled login): the process then exits
    // with kFailedStartStatus.
    bool StartFailed() const { return m_bStartFailed; }
    static constexpr int kFailedStartStatus = 1;

    // What the start read of the machine and the account, kept for the
    // program's life.
    struct StartValues {
        std::string startDirectory;
        std::string validityDate;    // setup.ini [USERINFO] Date
        std::string allowedMarkets;  // setup.ini [USERINFO] Power
        std::string passwordAddress; // server.ini [PASSWD SERVER]
        int passwordPort = 0;
        int selectedServer = 0;      // the login dialog's choice
    };
    const StartValues& Started() const { return m_started; }
    // The About box shows it; the start sets it from setup.ini.
    void SetValidityDate(std::string date) { m_started.validityDate = std::move(date); }

    static constexpr const char* kInstanceLockName = "KEQ";

private:
    void ComposeTitleAndRegistryKey();
    // Logs what failed and the last file that could not be read; false.
    bool FailStart(const std::string& what);

    std::unique_ptr<platform::SingleInstanceLock> m_pInstanceLock;
    std::unique_ptr<platform::ui::InstanceBeacon> m_pInstanceBeacon;
    std::array<platform::ui::CursorHandle, 5> m_Cursors;
    std::unique_ptr<CInvalidateWnd> m_pBusyWindow;
    std::unique_ptr<CDrawGraphDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::string m_strWindowTitle;
    StartValues m_started;
    bool m_bStartupComplete = false;
    bool m_bStartFailed = false;
};
