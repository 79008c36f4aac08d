#include "app/DevaApp.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "account/SetPassWord.h"
#include "account/UILoginThread.h"
#include "app/ComServerSwitch.h"
#include "app/FrameLinks.h"
#include "app/LinkPageLists.h"
#include "app/LoginHooks.h"
#include "app/SecondStart.h"
#include "app/TickerCodes.h"
#include "app/MainFrame.h"
#include "app/WindowTitle.h"
#include "chart/ChartCell.h"
#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "common/LogWriters.h"
#include "common/controls/BmpProgCtrl.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentConnection.h"
#include "feed/AgentServerList.h"
#include "feed/ConverterStartup.h"
#include "feed/ConverterUtilities.h"
#include "feed/FeedFlags.h"
#include "feed/RecentTitleRing.h"
#include "history/ToolOfNewHistoryServer.h"
#include "indicators/IndicatorParameterRows.h"
#include "market/ChartLinks.h"
#include "pages/DrawGraphDoc.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "app/TQPanes.h"
#include "app/WebPanes.h"
#include "platform/ui/Application.h"
#include "platform/web/WebBrowser.h"
#include "platform/ui/CursorHandle.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

Ambrel::CRingBuffer g_AppRingBuffer;

namespace {

void LogElapsed(const char* format, int64_t since) {
    char line[128];
    std::snprintf(line, sizeof line, format, static_cast<int>(platform::TickCountMs() - since));
    WriteDownLoadLog(line);
}

// What a converter that did not start tells the user; empty: nothing.
std::string ConverterFailureText(int16_t result) {
    switch (result) {
    case kConverterNoCodeBook:
    case -8:
    case kConverterNoAllowedMarkets: return LoadResourceString(61563);
    case kConverterStoreNotAllocated:
        return LoadResourceString(31447) + " iniconver()\n   " + LoadResourceString(302);
    case kConverterNoNewsTypes: return LoadResourceString(31447) + " iniconver()\n   " + LoadResourceString(308);
    default: return {};
    }
}

// Ends the login thread, then frees what start-up made so far, each with its
// log line.
void CleanUpCancelledLogin(CUILoginThread& login) {
    WriteDownLoadLog("衡川登录取消开始");
    login.End();
    const auto logDelete = [](const char* name) { WriteDownLoadLog(std::string("衡川登录取消开始,delete ") + name); };
    try {
        logDelete("m_DLL_MAIN_STRUCT");
        TCP_Close(&g_AgentConnection);
        logDelete("timHtmlList");
        timHtmlList.clear();
        for (auto [name, list] : {std::pair{"qxCusTptList", &qxCusTptList}, std::pair{"qxForTptList", &qxForTptList},
                                  std::pair{"qxFutTptList", &qxFutTptList}, std::pair{"qxGoldTptList", &qxGoldTptList},
                                  std::pair{"qxStockTptList", &qxStockTptList}}) {
            logDelete(name);
            list->clear();
        }
        logDelete("qxTradeList");
        qxTradeList.clear();
        WriteDownLoadLog("衡川登录取消结束。");
    } catch (const std::bad_alloc&) {
        WriteDownLoadLog("衡川登录取消中catch到CMemoryException问题。");
        std::abort();
    } catch (...) {
        WriteDownLoadLog("衡川登录取消中catch到问题。");
    }
}

}  // namespace

CDevaApp::CDevaApp() {
    // Every chart record reads the parameter files its indicators' rows name.
    RegisterIndicatorParameterFiles();
    // A whole-file write that fails keeps the old file and says so here:
    // each one in the log, the first of the run on the screen too (a full
    // disk fails every save after it).
    platform::SetWriteFailureReport([told = std::make_shared<std::atomic<bool>>(false)](const std::string& message) {
        WriteDownLoadLog(message);
        if (told->exchange(true)) return;
        platform::ui::PostToUiThread([message] { PromptMessage(message, "警告"); });
    });
    std::error_code error;
    m_started.startDirectory = std::filesystem::current_path(error).string().substr(0, 250);
    LoadLinkAndPageLists();
    m_started.passwordAddress = platform::ProfileGetString("server.ini", "PASSWD SERVER", "Password_Addr", "", 260);
    m_started.passwordPort = platform::ProfileGetInt("server.ini", "PASSWD SERVER", "Password_Port", 0);
    SetPasswordService(m_started.passwordAddress, m_started.passwordPort);
}

CDevaApp::~CDevaApp() {
    // A start that ended half-way never ran ExitInstance.
    UnlinkFrameServices();
    platform::web::SetExternalCalls({}, nullptr, nullptr);
    if (m_pDocument) m_pDocument->SetAlertWindow({});
    platform::SetWriteFailureReport(nullptr);
    m_pMainFrame.reset();
    if (m_pBusyWindow && m_pBusyWindow->Exists()) m_pBusyWindow->Destroy();
}

bool CDevaApp::InitInstance(const std::string& commandLine) {
    SetBrowserEmulation();
    InstallExternalCalls();
    platform::ClearUnreadableFiles();
    if (IsAlreadyRunning()) {
        TellRunningInstance(kInstanceLockName);
        return false;
    }
    // The temporaries of saves a kill cut short; this instance is the only one.
    platform::RemoveStaleWriteTemporaries(platform::InstallFolder());
    if (const std::string fault = StringTableFault(); !fault.empty()) return FailStart(fault);
    if (!CreateBusyWindow()) return FailStart("忙碌窗口没有建成");
    // NOTE: a ring buffer that could not be allocated does not stop the start.
    g_AppRingBuffer.Allocate(kAppRingBufferBytes);
    m_started.validityDate = platform::ProfileGetString("setup.ini", "USERINFO", "Date", "", 1024);
    m_started.allowedMarkets = platform::ProfileGetString("setup.ini", "USERINFO", "Power", "", 1024);
    std::setlocale(LC_ALL, "");
    if (!RegisterComServer(commandLine)) return false;

    RegisterLoginHooks();
    g_fLoginProgressCeiling = 0.9f;
    const int64_t loginStart = platform::TickCountMs();
    CUILoginThread login;
    login.Start();
    const LoginOutcome outcome = login.WaitForLogin();
    LogElapsed("pUIThread download codefile:%d\n", loginStart);
    if (outcome == LoginOutcome::Cancelled) {
        CleanUpCancelledLogin(login);
        return false;
    }
    if (outcome != LoginOutcome::LoggedIn || login.m_pLoginDlg == nullptr) return FailStart("登录没有完成");
    m_started.selectedServer = login.m_pLoginDlg->m_SelectedServer;
    login.SetProgress(350);

    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pMainFrame->StartControlData();
    login.SetProgress(400);
    const int64_t frameMade = platform::TickCountMs();
    ComposeTitleAndRegistryKey();
    LogElapsed("InitInstance_Registry:%d\n", frameMade);
    const int16_t converterResult = InitConver(1);
    char line[96];
    std::snprintf(line, sizeof line, "InitInstance_InitConver完成,i=%d\n", converterResult);
    WriteDownLoadLog(line);
    login.SetProgress(600);
    g_fLoginProgressCeiling = 0.95f;
    if (converterResult != kConverterReady) {
        g_fLoginProgressCeiling = 2.0f;
        const std::string text = ConverterFailureText(converterResult);
        if (!text.empty()) {
            if (login.m_pLoginDlg) login.m_pLoginDlg->Show(ShowCommand::Hide);
            PromptMessage(text, converterResult == kConverterNoCodeBook || converterResult == -8 ||
                                        converterResult == kConverterNoAllowedMarkets
                                    ? std::string()
                                    : m_strWindowTitle);
        }
        return FailStart("InitConver 返回 " + std::to_string(converterResult));
    }
    LogElapsed("InitInstance_InitConver:%d\n", frameMade);
    login.SetProgress(650);

    m_pDocument = std::make_unique<CDrawGraphDoc>();
    m_pMainFrame->SetDocument(m_pDocument.get());
    m_pMainFrame->SetBusyWindow(m_pBusyWindow.get());
    m_pMainFrame->Commands().Add({HandledCommands(), [this](uint32_t id, uint32_t) { return OnCommand(id); },
                                  [this](platform::ui::CommandState& state) { return OnUpdateCommand(state); }, "application"});
    if (!m_pMainFrame->LoadFrame(m_strWindowTitle)) return FailStart("主窗口没有建成");
    // A start page that cannot be read is told after the login's notice.
    m_pMainFrame->Notices().HoldForTheLoginNotice();
    m_pDocument->SetTickerFrame(m_pMainFrame->Handle(), [frame = m_pMainFrame.get()] {
        return TickerCodeTexts(frame->Tickers().MarqueeCodes());
    });
    m_pDocument->SetAlertWindow(m_pMainFrame->Alerts().ListHandle());
    const int64_t frameLoaded = platform::TickCountMs();
    g_bFrameReady = true;
    g_fLoginProgressCeiling = 0.95f;
    SetMainWindow(m_pMainFrame.get());
    login.SetProgress(800);
    // The start section's pages open as tabs, the first one shown.
    m_pMainFrame->SetMainTitle(m_strWindowTitle);
    LinkWebPanes(*m_pMainFrame);
    LinkTQPanes(*m_pMainFrame);
    m_pMainFrame->PageBook().OpenPageTabs(CMainFrame::kStartSection, {});
    m_pMainFrame->PageBook().SetSection(CMainFrame::kStartSection + 1);
    m_pMainFrame->ButtonBar().SelectSection(CMainFrame::kStartSection + 1);
    LinkFrameServices(*m_pMainFrame);
    // The opening of the first page makes the title box's window, hidden,
    // and puts the connection to use.
    m_pMainFrame->TitleBox().Create();
    m_pMainFrame->FeedSession().OnConnectSever();
    LogElapsed("InitInstance_LoadDefault:%d\n", frameLoaded);
    g_fLoginProgressCeiling = 1.0f;
    login.SetProgress(1000);
    if (g_bDataReady && g_bLoggedIn) HistoryClient().RequestNewsTitles();
    if (login.m_pLoginDlg) login.m_pLoginDlg->Show(ShowCommand::Hide);

    m_pMainFrame->ShowMaximizedOnWorkArea();
    m_pMainFrame->UpdateStatusPanes();
    m_pMainFrame->PostMessage(WM_LOGIN_INFO, 0, 0);
    g_bDefaultPrint = platform::AppProfileGetInt("deva", "printcol", 0);
    SetConverMainWnd(m_pMainFrame.get());
    if (!LoadCursors()) return FailStart("光标没有载入");
    ShowUpdateNotice();
    m_pMainFrame->CodeRouter().CollectActivePageCodes();
    m_pMainFrame->PostMessage(WM_NEWS_INIT, static_cast<WParam>(NewsInitFlag()), 0);
    m_pMainFrame->StartCodeFileScan();
    m_pMainFrame->SetForegroundWindow();
    m_pMainFrame->SetFocus();
    login.Finish();
    m_bStartupComplete = true;
    return true;
}

int CDevaApp::NewsInitFlag() {
    // NOTE: the ring's count, not the arrival flag: the document clears the
    // flag once it has taken the new titles, while they stay in the ring.
    return RealTimeTitleStore().Count() != 0 ? 1 : 0;
}

bool CDevaApp::FailStart(const std::string& what) {
    m_bStartFailed = true;
    std::string line = "启动失败: " + what;
    // NOTE: the last file that could not be read is the one the failed step
    // looked for; optional pictures missing earlier are not named.
    const std::vector<std::string> files = platform::UnreadableFiles();
    if (!files.empty()) line += "; 最后读不了的文件: " + files.back();
    WriteDownLoadLog(line);
    return false;
}

void CDevaApp::ComposeTitleAndRegistryKey() {
    m_strWindowTitle = ComposeWindowTitle(m_started.validityDate, platform::NowSeconds());
    platform::SetRegistryKey(m_strWindowTitle);
}

int CDevaApp::ExitInstance() {
    UnlinkFrameServices();
    if (m_pDocument) m_pDocument->SetAlertWindow({});
    // NOTE: the frame goes first, since its destruction joins the feed
    // threads: after a late start-up failure they still run, and the
    // converter must not be shut down under them.
    m_pMainFrame.reset();
    ExitConver();
    m_pDocument.reset();
    if (m_pBusyWindow && m_pBusyWindow->Exists()) m_pBusyWindow->Destroy();
    if (m_bStartupComplete) {
        platform::AppProfileWriteString("deva", "display num", g_bManualDisplayCount ? "1" : "0");
        platform::AppProfileWriteInt("deva", "printcol", g_bDefaultPrint == 1 ? 1 : 0);
        platform::AppProfileWriteString("deva", "180", IsOption180On() ? "1" : "0");
    }
    return 0;
}

void CDevaApp::SetBrowserEmulation() {
    // NOTE: the embedded pages run on the web engine's newest mode always;
    // what is left to set is the name the pages see the terminal by.
    platform::web::SetUserAgent("deva");
}

bool CDevaApp::IsAlreadyRunning() {
    m_pInstanceLock = std::make_unique<platform::SingleInstanceLock>(kInstanceLockName);
    if (m_pInstanceLock->Acquired())
        m_pInstanceBeacon = std::make_unique<platform::ui::InstanceBeacon>(kInstanceLockName, ComeForwardForSecondStart);
    return m_pInstanceLock->HeldByAnother();
}

bool CDevaApp::CreateBusyWindow() {
    m_pBusyWindow = std::make_unique<CInvalidateWnd>(g_bBusyWindowClosed, [this] { OnAppExit(); });
    return m_pBusyWindow->CreateHidden();
}

bool CDevaApp::RegisterComServer(const std::string& commandLine) {
    // NOTE: there is no local server to register here; the switches are
    // accepted and end the process as they did.
    return FindComServerSwitch(commandLine) == ComServerSwitch::None;
}

bool CDevaApp::LoadCursors() {
    // The vertex and drawing cursors of the drawing tools, then the standard ones.
    m_Cursors = {CursorHandle::Numbered(209), CursorHandle::Numbered(206), CursorHandle::Standard(CursorShape::Arrow),
                 CursorHandle::Standard(CursorShape::SizeNS), CursorHandle::Standard(CursorShape::Arrow)};
    for (const CursorHandle& cursor : m_Cursors)
        if (!cursor.IsValid()) return false;
    return true;
}

int CDevaApp::ShowUpdateNotice() {
    const int pending = platform::ProfileGetInt("TEMP\\t_Set.ini", "UpdateSoft", "bUpdateDeva", 0);
    if (pending == 1) {
        platform::ui::ShellOpenFile(platform::InstallPath("ExplainUpdate.txt"));
        platform::ProfileWriteString("TEMP\\t_Set.ini", "UpdateSoft", "bUpdateDeva", "0");
    }
    return pending;
}

void CDevaApp::OnAppExit() {
    if (Window* main = MainWindow()) main->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    g_AppRingBuffer.Free();
}
