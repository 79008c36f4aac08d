#pragma once
// The intraday chart's horizontal scroll bar. Its arrows reach the chart as
// the Left and Right keys; a page moves the chart's visible bars by one bar
// less than the visible span, so one bar stays in view. Thumb drags do
// nothing.
#include "platform/ui/ScrollBar.h"

struct VisibleBars {
    int first = 0;
    int last = 0;
};

// The chart the bar pages, registered by that chart (its parent).
class TodayBarsHost {
public:
    virtual VisibleBars Visible() const = 0;
    virtual int BarCount() const = 0;
    // The chart takes the paged range and repaints at once.
    virtual void ShowBars(const VisibleBars& bars) = 0;

protected:
    ~TodayBarsHost() = default;
};

class CSrcollBar_Today : public platform::ui::ScrollBar {
public:
    static constexpr uint32_t kControlId = 32;

    // A hidden child of `view` along its bottom, paging `host`; not owned.
    bool CreateBar(platform::ui::Window* view, TodayBarsHost* host);

    // False, nothing changed, when the view already starts at bar 0.
    static bool PageLeft(VisibleBars& bars);
    // False, nothing changed, when the view already ends at the bar count.
    static bool PageRight(VisibleBars& bars, int barCount);

protected:
    void OnScrollAction(int code, int position) override;

private:
    TodayBarsHost* m_pHost = nullptr;  // Not owned: the parent chart.
};
