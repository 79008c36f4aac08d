#pragma once
// The main frame's bottom bar: three ticker panes, the scrolling headlines,
// the connection image and the date and time panes. Pointing at the
// headlines stops them until the pointer leaves.
#include <functional>
#include <string>
#include <vector>

#include "app/XStatusBar.h"

struct tagALL_CODE_INFO;

// What the right-click dialogs read from the frame and hand back to it.
struct MarqueeLinks {
    std::function<std::vector<std::string>()> tickerCodes;
    // The known instruments chosen, in list order; the frame tops them up.
    std::function<void(std::vector<tagALL_CODE_INFO*>)> takeTickerCodes;
    std::function<std::vector<char>()> headlineCategories;
    // The frame rebuilds its headlines through the new letters.
    std::function<void(std::vector<char>)> takeHeadlineCategories;
};

class CMarqueeStatus : public XStatusBar {
public:
    // Read by the frame's date and time panes; nothing changes them.
    int m_nDatePaneMode = 1;
    int m_nTimePaneMode = 1;

    // The ring becomes a copy of the lines and pane 3 shows their join; the
    // next line that arrives once the ring is full replaces slot 0.
    void SetHeadlines(std::vector<std::string> lines);

    // Whether automatic page cycling is on: right clicks are ignored then.
    void SetPageCyclingSource(std::function<bool()> source) { m_PageCycling = std::move(source); }
    bool IsPageCycling() const { return m_PageCycling && m_PageCycling(); }
    bool HasPageCyclingSource() const { return static_cast<bool>(m_PageCycling); }

    // The headline under a point of pane 3; empty when there is none.
    std::string HeadlineAtPoint(int x, int y) const;
    // The whole ring line (key included) of the headline under a point;
    // false when none is there. A guest's clicks find nothing.
    bool HeadlineLineAtPoint(int x, int y, std::string& line) const;

    void SetLinks(MarqueeLinks links) { m_Links = std::move(links); }
    const MarqueeLinks& Links() const { return m_Links; }

    // The right-click dialogs: the ticker instruments (at most three picked
    // at a time) and the big categories of the headlines.
    void EditTickerCodes();
    void EditHeadlineCategories();

protected:
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;

private:
    void SetHeadlineScrolling(bool on);
    void OpenHeadline(const std::string& line);
    int m_bMouseTracked = 0;
    std::function<bool()> m_PageCycling;
    MarqueeLinks m_Links;
};
