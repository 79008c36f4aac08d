#pragma once
// The tickers of the marquee bar: the instruments whose quotes its first
// panes show, kept in setup.ini [MARQUEE], and the headline ticker in its
// scrolling pane. The bar itself is the frame's; what the tickers need of
// the frame comes through MarqueeTickersHost.
#include <cstdint>
#include <vector>

#include "app/HeadlineTicker.h"
#include "platform/ui/Messages.h"

class CMarqueeStatus;
struct tagALL_CODE_INFO;

// What the tickers ask of the window that holds them. The main frame
// implements it; the tickers never reach the frame's other parts.
class MarqueeTickersHost {
public:
    virtual ~MarqueeTickersHost() = default;

    // The width of the frame's client area, which the bar spans.
    virtual int BarWidth() const = 0;
    // The user's new ticker codes taken: the frame lays its first status
    // bar out again and subscribes them.
    virtual void TickerCodesChanged() = 0;
};

class CMarqueeTickers {
public:
    CMarqueeTickers(MarqueeTickersHost& host, CMarqueeStatus& marquee)
        : m_Host(host), m_Marquee(marquee), m_Headlines(marquee) {}
    CMarqueeTickers(const CMarqueeTickers&) = delete;
    CMarqueeTickers& operator=(const CMarqueeTickers&) = delete;

    // The codes and the headline letters of setup.ini [MARQUEE], read at
    // the start and written at the close.
    void ReadSettings();
    void WriteSettings() const;
    // The bar's links to the ticker codes and the headline letters.
    void LinkMarquee();
    // The ticker panes laid out once the bar has its panes; `timePane` the
    // clock's pane, whose font height the tickers take.
    void InitTickerPanes(int timePane);
    void SizeTickerPanes();
    // The codes the tickers show (topped up to the ticker panes), and the
    // panes sized for them.
    void SetMarqueeCodes(std::vector<tagALL_CODE_INFO*> codes);
    const std::vector<tagALL_CODE_INFO*>& MarqueeCodes() const { return m_MarqueeCodes; }
    // Every ticker's text and colour, or one pane's (0 to 2); 1 when shown.
    void RefreshMarquee();
    int RefreshMarqueePane(int index);
    // WM_MARQUEE_REFRESH: wParam 0 every pane, 1 to 3 one of them.
    platform::ui::LResult OnMarqueeRefresh(platform::ui::WParam wParam);
    // The headline pane takes the width the other panes leave on the screen.
    void UpdateHeadlinePane(int screenWidth);
    // The headline pane scrolls again after a chart's hover stopped it.
    void ClearBarHot();
    // The newest live title joins the headlines.
    void AddLatestLiveTitle();
    CHeadlineTicker& HeadlineTicker() { return m_Headlines; }
    const CHeadlineTicker& HeadlineTicker() const { return m_Headlines; }

private:
    int TickerWidth() const;
    int PanesWidth(int first, int last) const;

    MarqueeTickersHost& m_Host;  // Not owned: the frame that holds the tickers.
    CMarqueeStatus& m_Marquee;   // Not owned: the frame's bar, which outlives the tickers.
    std::vector<tagALL_CODE_INFO*> m_MarqueeCodes;  // Not owned: the store's records.
    bool m_bMarqueeBusy = false;
    bool m_bClearingBarHot = false;
    CHeadlineTicker m_Headlines;
};
