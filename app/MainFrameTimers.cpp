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
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {
constexpr uint32_t kProductNameString = 61452;
constexpr uint32_t kConnectedString = 61492;
constexpr uint32_t kDisconnectedString = 61498;
}  // namespace

void CMainFrame::OnTimer(uint32_t id) {
    switch (id) {
    case kPageCycleTimer: m_PageBook.OnCycleTick(); break;
    case kCodeFileScanTimer:
        if (g_bLoggedIn && IsAgentConnected()) StartCodeFileScanThread();
        break;
    case kNewsTimer: RequestNewsTitlesIfOnline(); break;
    case kWorkAreaTimer: ClampToWorkArea(true); break;
    default: break;
    }
}

void CMainFrame::ClampToWorkArea(bool onlyWhenOffset) {
    if (!IsMaximized()) return;
    const Rect window = WindowRect();
    if (onlyWhenOffset && window.top <= 0 && window.left <= 0) return;
    MoveOntoWorkArea();
}

void CMainFrame::MoveOntoWorkArea() {
    // The window rectangle holds the frame's border too: compare the corner
    // and the client area, so that a frame already in place is left alone.
    const Rect area = WorkArea();
    if (WindowRect().TopLeft() != area.TopLeft() || ClientRect().Extent() != area.Extent()) Move(area);
}

void CMainFrame::OnPaint(DeviceContext&) { ClampToWorkArea(false); }

void CMainFrame::ShowMaximizedOnWorkArea() {
    Show(ShowCommand::ShowMaximized);
    MoveOntoWorkArea();
}

void CMainFrame::StartCodeFileScan() {
    // The timer is armed offline too: its tick scans once the login is back.
    if (g_bDataReady && g_bLoggedIn) StartCodeFileScanThread();
    const int minutes = platform::ProfileGetInt("setup.ini", "SCAN_CODEFILE", "MinTime", 1440);
    SetTimer(kCodeFileScanTimer, static_cast<uint32_t>(std::max(1, minutes)) * 60000u);
}

void CMainFrame::UpdateStatusPanes() {
    OnUpdateNetDevaInfo();
    OnUpdateDate();
    OnUpdateTime();
    OnUpdateHeadlinePane();
    OnUpdateIndicateorder();
}

// NOTE: the first status bar holds the network, date and clock panes too;
// each update serves the pane of its indicator in both bars.
void CMainFrame::UpdateFirstStatusBarPane(uint32_t indicator, const std::string& text, int width) {
    const int pane = m_wndTog.CommandToIndex(indicator);
    if (pane < 0) return;
    // A pane that grows (the link pane's warnings) takes its room from the
    // tab pane, so the date and the clock stay in sight.
    const bool resized = m_wndTog.GetPaneWidth(pane) != width;
    m_wndTog.SetPaneWidth(pane, width);
    m_wndTog.SetPaneText(pane, text);
    if (resized) SizeStatusBarTab();
}

void CMainFrame::OnUpdateNetDevaInfo() {
    NetworkReadings readings;
    readings.connected = IsAgentConnected();
    readings.online = g_bLoggedIn != 0;
    LinkPaneReadings link;
    link.linked = readings.connected && readings.online;
    link.sinceLastDataMs = platform::TickCountMs() - g_dwLastDataTick.load();
    link.historyUnavailable = HistoryClient().NoServerAnswers();
    const std::string linkText = LinkPaneText(link);
    UpdateFirstStatusBarPane(kNetworkIndicator, linkText,
                             linkText.empty() ? kNetworkPaneWidth : m_wndMarquee.GetTextWidth(linkText) + 5);
    if (m_wndMarquee.PaneCount() <= m_nNetworkPane) return;
    m_wndMarquee.SetPaneWidth(m_nNetworkPane, kNetworkPaneWidth);
    const uint32_t packets = g_FeedPacketCounters.packets.load(std::memory_order_relaxed);
    const uint32_t failures = g_FeedPacketCounters.failedChecks.load(std::memory_order_relaxed);
    readings.packetCounter = packets;
    readings.packets = static_cast<int64_t>(packets) - g_FeedPacketCounters.packetsResetOffset.load();
    readings.checkFailures = static_cast<int64_t>(failures) - g_FeedPacketCounters.failedChecksResetOffset.load();
    const int next = LinkIsStale(link) ? kNetworkPoor : NextNetworkState(m_nNetworkState, readings);
    if (next != m_nNetworkState || m_wndMarquee.ConnectionState() != next) {
        m_nNetworkState = next;
        m_wndMarquee.SetConnectionState(next);
    }
    m_wndMarquee.EnablePane(m_nNetworkPane, true);
}

void CMainFrame::OnUpdateDate() {
    // NOTE: while the link is down the pane says why (disconnected by hand,
    // connecting, the failure) in place of the expiry date. A loss with the
    // automatic reconnection off sets no text: the last connect's success
    // would stand, so the pane says the link is gone.
    std::string status = m_strConnectionStatus;
    if (status.starts_with(LoadResourceString(kConnectedString))) status = LoadResourceString(kDisconnectedString);
    const bool down = g_bLoggedIn == 0 && !status.empty();
    const std::string text = down ? status : DatePaneText(g_AgentLogin.LoginDate());
    UpdateFirstStatusBarPane(kDateIndicator, text, m_wndMarquee.GetTextWidth(text) + 2);
    if (m_wndMarquee.PaneCount() <= m_nDatePane) return;
    m_wndMarquee.SetPaneWidth(m_nDatePane, m_wndMarquee.GetTextWidth(text) + 2);
    m_wndMarquee.SetPaneText(m_nDatePane, text);
    m_wndMarquee.EnablePane(m_nDatePane, true);
}

void CMainFrame::OnUpdateTime() {
    // The pane's switch off shows the product name in place of the clock.
    const std::string text = m_wndMarquee.m_nTimePaneMode ? TimePaneText() : LoadResourceString(kProductNameString);
    UpdateFirstStatusBarPane(kTimeIndicator, text, m_wndMarquee.GetTextWidth(text) + 2);
    if (m_wndMarquee.PaneCount() <= m_nTimePane) return;
    m_wndMarquee.SetPaneWidth(m_nTimePane, m_wndMarquee.GetTextWidth(text) + 2);
    m_wndMarquee.SetPaneText(m_nTimePane, text);
    m_wndMarquee.EnablePane(m_nTimePane, true);
}

int CMainFrame::PanesWidth(int first, int last) const {
    int width = 0;
    for (int i = first; i <= last && i < m_wndMarquee.PaneCount(); ++i) width += m_wndMarquee.GetPaneWidth(i);
    return width;
}

void CMainFrame::OnUpdateHeadlinePane() {
    if (m_wndMarquee.PaneCount() <= XStatusBar::kHeadlinePane) return;
    const int width = HeadlinePaneWidth(ScreenSize().width, PanesWidth(0, 2) + PanesWidth(4, 6));
    if (m_wndMarquee.GetPaneWidth(XStatusBar::kHeadlinePane) != width)
        m_wndMarquee.SetPaneWidth(XStatusBar::kHeadlinePane, width);
    m_wndMarquee.EnablePane(XStatusBar::kHeadlinePane, true);
}

void CMainFrame::SetMarqueeCodes(std::vector<tagALL_CODE_INFO*> codes) {
    m_bMarqueeBusy = true;
    if (static_cast<int>(codes.size()) < kTickerPaneCount) TopUpTickerCodes(codes);
    m_MarqueeCodes = std::move(codes);
    SizeTickerPanes();
    if (m_wndMarquee.PaneCount() > XStatusBar::kHeadlinePane)
        m_wndMarquee.SetPaneWidth(XStatusBar::kHeadlinePane,
                                  ClientRect().Width() - PanesWidth(4, 6) - PanesWidth(0, 2));
    m_bMarqueeBusy = false;
}
