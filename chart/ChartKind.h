#pragma once
// What a chart window draws, as the pane that holds it makes it, and the
// screens its commands turn that pane into. The page node answers them from
// its view type's row (CChartNode::PaneOfChart); the chart asks these, never
// the page's view type.
#include <cstdint>

enum class ChartKind : uint8_t {
    None,            // the pane makes no chart (a list, a blank pane, a page's root)
    Bars,            // a cell's bar chart, and a chart bound to no pane
    History,         // the history chart: the bars it downloads, the list it returns to
    QuoteTrend,      // the real-time screen's chart beside its quote panel
    TickTrend,       // the tick screen's chart of one instrument's ticks
    TimeSharingDay,  // the time-sharing screen's chart of the day's minutes
    TQTimeSharing,   // the TQ layout's time-sharing cell
    TQDay,           // the TQ layout's day-bar cell
};

// How a page's root lays out the cells a screen turn follows.
enum class PageCells : uint8_t {
    None,
    Split,  // a split page: the blank root of its panes
    TQ,     // the TQ layout's root
};

// What a page node is to the chart.
struct PaneChart {
    ChartKind kind = ChartKind::None;
    // The quote-trend or time-sharing screen's variant type, drawn as its
    // plain kin; the screen switches and F5 tell the two apart.
    bool variant = false;
    PageCells cells = PageCells::None;
    bool operator==(const PaneChart&) const = default;
};

// The screens a chart's commands turn its pane into.
enum class ChartScreen : uint8_t {
    QuoteList,
    QuoteTrend,
    HistoryChart,
    TradeDetail,
    TodayTrend,
    HistoryList,
    TickTrend,
    TimeSharing,
};

// Groups of charts that lay out their panes alike.
constexpr bool IsTimeSharingPage(ChartKind kind) {
    return kind == ChartKind::TimeSharingDay || kind == ChartKind::TQTimeSharing;
}
constexpr bool IsTradePage(ChartKind kind) { return kind == ChartKind::QuoteTrend; }
// The charts of a container page (real-time, tick, time-sharing), whose
// container holds the code, the panel and the screen commands.
constexpr bool IsContainerChart(ChartKind kind) {
    return kind == ChartKind::QuoteTrend || kind == ChartKind::TickTrend || kind == ChartKind::TimeSharingDay;
}
