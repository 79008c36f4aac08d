// The status panes: the first status bar's panes and the marquee's link,
// date and clock panes, refreshed on the frame's idle passes.
#include "app/FrameStatus.h"
#include "app/FeedSession.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>

#include "app/MarqueeStatus.h"
#include "app/StatusPanes.h"
#include "common/LogWriters.h"
#include "feed/AgentConnection.h"
#include "feed/AgentLoginResults.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/StoreLinks.h"
#include "platform/Clock.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kProductNameString = 61452;
constexpr uint32_t kConnectedString = 61492;
constexpr uint32_t kDisconnectedString = 61498;
constexpr int kFirstStatusBarHeight = 20;

std::string FormatByteCounters() {
    char text[160];
    std::snprintf(text, sizeof text, "接收:%" PRId64 "b 读取:%" PRId64 "b 丢弃:%" PRId64 "b datalen:%" PRId64 "b ",
                  g_nBytesReceived.load(), g_nBytesRead.load(), g_nBytesSkipped.load(), g_nBytesWaiting.load());
    return text;
}

}  // namespace

bool CFrameStatus::CreateFirstStatusBar(Window& parent, uint32_t barId, uint32_t* firstIndicator) {
    if (!m_wndTog.CreateBar(&parent, barId)) return false;
    m_wndTog.SetIndicators(firstIndicator, 1);
    return true;
}

void CFrameStatus::NumberMarqueePanes() {
    m_nNetworkPane = 4;
    m_nDatePane = 5;
    m_nTimePane = 6;
}

void CFrameStatus::UpdateLinkDateAndClock() {
    OnUpdateNetDevaInfo();
    OnUpdateDate();
    OnUpdateTime();
}

void CFrameStatus::RegisterCommands(platform::ui::CommandTable& table) {
    table.Add({{}, nullptr, [this](CommandState& state) { return UpdateCommand(state); }, "status panes"});
}

bool CFrameStatus::UpdateCommand(CommandState& state) {
    if (state.id != kByteCounterIndicator) return false;
    OnUpdateIndicateorder();
    state.SetText(m_strByteCounters);
    state.Enable(true);
    return true;
}

void CFrameStatus::OnViewStatusBar() {
    m_bFirstStatusBarShown = !m_bFirstStatusBarShown;
    m_wndTog.Show(m_bFirstStatusBarShown ? ShowCommand::Show : ShowCommand::Hide);
    m_Host.LayOutBars();
}

int CFrameStatus::FirstStatusBarHeight() const { return m_bFirstStatusBarShown ? kFirstStatusBarHeight : 0; }

bool CFrameStatus::CreateStatusBarTab(uint32_t tabIndicator) {
    m_nTabIndicator = tabIndicator;
    try {
        const int pane = m_wndTog.CommandToIndex(m_nTabIndicator);
        if (pane < 0) return false;
        SizeStatusBarTab();
        return m_wndTog.CreatePaneTabs(pane);
    } catch (const std::exception& error) {
        WriteDroppedError("CFrameStatus::CreateStatusBarTab", error);
        return false;
    }
}

// NOTE: the tab pane is fitted again whenever the frame is resized, as the
// page strip's is: fitted only once, a frame made narrower afterwards pushed
// the bar's date and clock panes out of sight.
void CFrameStatus::SizeStatusBarTab() {
    const int pane = m_wndTog.CommandToIndex(m_nTabIndicator);
    if (pane < 0) return;
    int others = 0;
    for (int i = 0; i < m_wndTog.PaneCount(); ++i)
        if (i != pane) others += m_wndTog.GetPaneWidth(i);
    m_wndTog.SetPaneWidth(pane, std::max(0, m_Host.BarWidth() - others - 10));
}

bool CFrameStatus::InitStatusBar(uint32_t* indicators, int firstFree) {
    const uint32_t more[] = {kByteCounterIndicator, kNetworkIndicator, kDateIndicator, kTimeIndicator};
    for (int i = 0; i < 4; ++i) indicators[firstFree + i] = more[i];
    m_nDatePane = firstFree + 2;
    m_nTimePane = firstFree + 3;
    m_wndTog.SetTimer(CTog::kClockTimer, CTog::kClockPeriodMs);
    m_wndTog.SetIndicators(indicators, firstFree + 4);
    return true;
}

void CFrameStatus::SizeFirstStatusBarPanes() {
    const int index = m_wndTog.CommandToIndex(0);
    if (index >= 0) m_wndTog.SetPaneWidth(index, m_Host.BarWidth() - 10);
}

void CFrameStatus::OnUpdateIndicateorder() {
    m_strByteCounters = FormatByteCounters();
    UpdateFirstStatusBarPane(kByteCounterIndicator, m_strByteCounters, m_Marquee.GetTextWidth(m_strByteCounters) + 5);
}

// NOTE: the first status bar holds the network, date and clock panes too;
// each update serves the pane of its indicator in both bars.
void CFrameStatus::UpdateFirstStatusBarPane(uint32_t indicator, const std::string& text, int width) {
    const int pane = m_wndTog.CommandToIndex(indicator);
    if (pane < 0) return;
    // A pane that grows (the link pane's warnings) takes its room from the
    // tab pane, so the date and the clock stay in sight.
    const bool resized = m_wndTog.GetPaneWidth(pane) != width;
    m_wndTog.SetPaneWidth(pane, width);
    m_wndTog.SetPaneText(pane, text);
    if (resized) SizeStatusBarTab();
}

void CFrameStatus::OnUpdateNetDevaInfo() {
    NetworkReadings readings;
    readings.connected = IsAgentConnected();
    readings.online = g_bLoggedIn != 0;
    LinkPaneReadings link;
    link.linked = readings.connected && readings.online;
    link.sinceLastDataMs = platform::TickCountMs() - g_dwLastDataTick.load();
    link.historyUnavailable = HistoryClient().NoServerAnswers();
    const std::string linkText = LinkPaneText(link);
    UpdateFirstStatusBarPane(kNetworkIndicator, linkText,
                             linkText.empty() ? kNetworkPaneWidth : m_Marquee.GetTextWidth(linkText) + 5);
    if (m_Marquee.PaneCount() <= m_nNetworkPane) return;
    // NOTE: the first bar is hidden by default; the marquee's link pane says
    // the same beside its image, so every user is told what is not coming.
    m_Marquee.SetPaneWidth(m_nNetworkPane,
                           kNetworkPaneWidth + (linkText.empty() ? 0 : m_Marquee.GetTextWidth(linkText) + 6));
    if (m_Marquee.GetPaneText(m_nNetworkPane) != linkText) m_Marquee.SetPaneText(m_nNetworkPane, linkText);
    const uint32_t packets = g_FeedPacketCounters.packets.load(std::memory_order_relaxed);
    const uint32_t failures = g_FeedPacketCounters.failedChecks.load(std::memory_order_relaxed);
    readings.packetCounter = packets;
    readings.packets = static_cast<int64_t>(packets) - g_FeedPacketCounters.packetsResetOffset.load();
    readings.checkFailures = static_cast<int64_t>(failures) - g_FeedPacketCounters.failedChecksResetOffset.load();
    const int next = LinkIsStale(link) ? kNetworkPoor : NextNetworkState(m_nNetworkState, readings);
    if (next != m_nNetworkState || m_Marquee.ConnectionState() != next) {
        m_nNetworkState = next;
        m_Marquee.SetConnectionState(next);
    }
    m_Marquee.EnablePane(m_nNetworkPane, true);
}

void CFrameStatus::OnUpdateDate() {
    // NOTE: while the link is down the pane says why (disconnected by hand,
    // connecting, the failure) in place of the expiry date. A loss with the
    // automatic reconnection off sets no text: the last connect's success
    // would stand, so the pane says the link is gone.
    std::string status = m_Feed.ConnectionStatusText();
    if (status.starts_with(LoadResourceString(kConnectedString))) status = LoadResourceString(kDisconnectedString);
    const bool down = g_bLoggedIn == 0 && !status.empty();
    const std::string text = down ? status : DatePaneText(g_AgentLogin.LoginDate());
    UpdateFirstStatusBarPane(kDateIndicator, text, m_Marquee.GetTextWidth(text) + 2);
    if (m_Marquee.PaneCount() <= m_nDatePane) return;
    m_Marquee.SetPaneWidth(m_nDatePane, m_Marquee.GetTextWidth(text) + 2);
    m_Marquee.SetPaneText(m_nDatePane, text);
    m_Marquee.EnablePane(m_nDatePane, true);
}

void CFrameStatus::OnUpdateTime() {
    // The pane's switch off shows the product name in place of the clock.
    const std::string text = m_Marquee.m_nTimePaneMode ? TimePaneText() : LoadResourceString(kProductNameString);
    UpdateFirstStatusBarPane(kTimeIndicator, text, m_Marquee.GetTextWidth(text) + 2);
    if (m_Marquee.PaneCount() <= m_nTimePane) return;
    m_Marquee.SetPaneWidth(m_nTimePane, m_Marquee.GetTextWidth(text) + 2);
    m_Marquee.SetPaneText(m_nTimePane, text);
    m_Marquee.EnablePane(m_nTimePane, true);
}
