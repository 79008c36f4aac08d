#pragma once
// The main frame's period commands and the chart handler each one runs: the
// chart answers them itself, and the frame routes them to its active chart.
// The sixteen cycles come first, then the any-minutes dialog.
#include <cstdint>
#include <span>

class CDrawGraphView;

using ChartCycleHandler = void (CDrawGraphView::*)();

struct ChartCycleCommand {
    uint32_t id;
    ChartCycleHandler handler;
};

std::span<const ChartCycleCommand> FrameCycleCommands();
