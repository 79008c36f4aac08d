#pragma once
// The main window's status panes: the first status bar (the page tabs'
// pane, the byte counters, the link, the date and the clock) and the same
// link, date and clock panes of the marquee bar, with the first bar's
// switch (59393). The marquee bar itself is the frame's; what the panes
// need of the frame comes through FrameStatusHost.
#include <cstdint>
#include <string>

#include "app/XStatusBar.h"
#include "pages/Tog.h"
#include "platform/ui/CommandTable.h"

class CMarqueeStatus;

namespace platform::ui {
class Window;
struct CommandState;
}  // namespace platform::ui

// What the status panes ask of the window that holds them. The main frame
// implements it; the panes never reach the frame's other parts.
class CFeedSession;

class FrameStatusHost {
public:
    virtual ~FrameStatusHost() = default;

    // The width of the frame's client area, which the bars span.
    virtual int BarWidth() const = 0;
    // The bars placed again after the first status bar was shown or hidden.
    virtual void LayOutBars() = 0;
};

class CFrameStatus {
public:
    static constexpr uint32_t kByteCounterIndicator = 120;
    static constexpr uint32_t kNetworkIndicator = 106;
    static constexpr uint32_t kDateIndicator = 103;
    static constexpr uint32_t kTimeIndicator = 104;
    static constexpr int kNetworkPaneWidth = XStatusBar::kConnectionImageWidth;

    // The date pane says `feed`'s connection status while the link is down.
    CFrameStatus(FrameStatusHost& host, CMarqueeStatus& marquee, const CFeedSession& feed)
        : m_Host(host), m_Marquee(marquee), m_Feed(feed) {}
    CFrameStatus(const CFrameStatus&) = delete;
    CFrameStatus& operator=(const CFrameStatus&) = delete;

    // The first status bar made on `parent` with its first pane, then its
    // other panes and its clock; the marquee's link, date and clock panes
    // numbered once the marquee has its panes.
    bool CreateFirstStatusBar(platform::ui::Window& parent, uint32_t barId, uint32_t* firstIndicator);
    bool InitStatusBar(uint32_t* indicators, int firstFree);
    void NumberMarqueePanes();
    int TimePane() const { return m_nTimePane; }
    // The first status bar's tab control over the pane of `tabIndicator`,
    // which takes the width its other panes leave.
    bool CreateStatusBarTab(uint32_t tabIndicator);
    void SizeStatusBarTab();
    void SizeFirstStatusBarPanes();

    // The link, date and clock panes, and the byte counters.
    void UpdateLinkDateAndClock();
    void OnUpdateIndicateorder();
    const std::string& ByteCounterText() const { return m_strByteCounters; }
    int NetworkState() const { return m_nNetworkState; }
    // The byte counters' pane.
    bool UpdateCommand(platform::ui::CommandState& state);
    void RegisterCommands(platform::ui::CommandTable& table);

    // The first status bar shown or hidden (59393), and the height it takes.
    void OnViewStatusBar();
    bool IsFirstStatusBarShown() const { return m_bFirstStatusBarShown; }
    int FirstStatusBarHeight() const;
    CTog& FirstStatusBar() { return m_wndTog; }
    const CTog& FirstStatusBar() const { return m_wndTog; }

private:
    void UpdateFirstStatusBarPane(uint32_t indicator, const std::string& text, int width);
    void OnUpdateNetDevaInfo();
    void OnUpdateDate();
    void OnUpdateTime();

    FrameStatusHost& m_Host;    // Not owned: the frame that holds the panes.
    CMarqueeStatus& m_Marquee;  // Not owned: the frame's bar, which outlives the panes.
    const CFeedSession& m_Feed;  // Not owned: the frame's, made after the panes.
    CTog m_wndTog;
    uint32_t m_nTabIndicator = 0;
    int m_nNetworkState = 0;
    int m_nNetworkPane = 4;
    int m_nDatePane = 5;
    int m_nTimePane = 6;
    std::string m_strByteCounters;
    bool m_bFirstStatusBarShown = false;
};
