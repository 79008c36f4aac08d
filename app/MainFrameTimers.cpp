/*
 * Handles the frame's timers and keeps the maximized window on the work area. OnTimer passes each
 * tick to the part that owns the job; the work-area tick, painting and ShowMaximizedOnWorkArea all
 * end in MoveOntoWorkArea, the one place that moves the window.
 */
#include "app/MainFrame.h"

#include "app/StatusPanes.h"
#include "app/TickerCodes.h"
#include "feed/AgentConnection.h"
#include "feed/AgentLoginResults.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/StoreLinks.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Memory.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

void CMainFrame::OnTimer(uint32_t id) {
    switch (id) {
    case kPageCycleTimer: m_PageBook.OnCycleTick(); break;
    case kCodeFileScanTimer:
        // The timer may run while offline, so login and connection are checked on each tick.
        if (g_bLoggedIn && IsAgentConnected()) m_Feed.StartCodeFileScanThread();
        break;
    case CFrameNews::kNewsTimer: m_News.RequestNewsTitlesIfOnline(); break;
    case kWorkAreaTimer: ClampToWorkArea(true); break;
    case kMemoryTrimTimer: platform::ReturnFreeMemory(); break;
    default: break;
    }
}

void CMainFrame::ClampToWorkArea(bool onlyWhenOffset) {
    if (!IsMaximized()) return;
    const Rect window = WindowRect();
    // The timer's check lets a corner at or beyond (0, 0) stand; a top of 30 goes on to the move.
    if (onlyWhenOffset && window.top <= 0 && window.left <= 0) return;
    MoveOntoWorkArea();
}

void CMainFrame::MoveOntoWorkArea() {
    // The window rectangle holds the frame's border too: compare the corner
    // and the client area, so that a frame already in place is left alone.
    const Rect area = WorkArea();
    if (WindowRect().TopLeft() != area.TopLeft() || ClientRect().Extent() != area.Extent()) Move(area);
}

// Runs on each paint and relies on the comparison in MoveOntoWorkArea to avoid a move every time.
void CMainFrame::OnPaint(DeviceContext&) { ClampToWorkArea(false); }

void CMainFrame::ShowMaximizedOnWorkArea() {
    Show(ShowCommand::ShowMaximized);
    MoveOntoWorkArea();
}

void CMainFrame::StartCodeFileScan() {
    // The timer is armed offline too: its tick scans once the login is back.
    if (g_bDataReady && g_bLoggedIn) m_Feed.StartCodeFileScanThread();
    const int minutes = platform::ProfileGetInt("setup.ini", "SCAN_CODEFILE", "MinTime", 1440);
    // The default of 1440 minutes gives 86,400,000 ms; 0 or a negative setting is raised to one
    // minute.
    SetTimer(kCodeFileScanTimer, static_cast<uint32_t>(std::max(1, minutes)) * 60000u);
}

void CMainFrame::UpdateStatusPanes() {
    m_Status.UpdateLinkDateAndClock();
    m_Tickers.UpdateHeadlinePane(ScreenSize().width);
    m_Status.OnUpdateIndicateorder();
}

