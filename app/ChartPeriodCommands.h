#pragma once
// The frame's chart-period commands (the analysis menus and the period tool
// bar): each switches the cycle of the chart active on the current page.
#include <cstdint>
#include <functional>

class CDrawGraphView;

// Gives the active chart of the current page, or null; the start chart's
// window registers itself until the page templates keep a current page.
using ActiveChartSource = std::function<CDrawGraphView*()>;
void SetActiveChartSource(ActiveChartSource source);

// True when `id` is a period command; it is then taken, whether or not a
// chart was there to change.
bool RunChartPeriodCommand(uint32_t id);
