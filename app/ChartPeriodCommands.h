#pragma once
// The frame's chart-period commands (the analysis menus and the period tool
// bar): each switches the cycle of the chart active on the current page.
#include <cstdint>
#include <functional>

#include "platform/ui/CommandState.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/ToolBar.h"

class CDrawGraphView;

// Gives the active chart of the current page, or null; the start chart's
// window registers itself until the page templates keep a current page.
using ActiveChartSource = std::function<CDrawGraphView*()>;
void SetActiveChartSource(ActiveChartSource source);

// Drops the newest back-history entry of the current page (the image the
// time-sharing page's F5 step left), when it has one.
void SetDropNewestPageHistory(std::function<void()> drop);
bool HasDropNewestPageHistory();

// True when `id` is a period command or the any-minutes dialog; it is then
// taken, whether or not a chart was there to change.
bool RunChartPeriodCommand(uint32_t id);

// True when `id` is one of the chart's pane commands (an indicator into the
// current pane, the parameter sheet, a pane added); the active chart of the
// current page runs it.
bool RunChartPaneCommand(uint32_t id);

// The chart's own commands (training, bar styles, bar editing, the history
// list, printing, the key commands) and their items, for the active chart;
// false without one or for any other id.
bool RunChartViewCommand(uint32_t id);
bool UpdateChartViewCommand(platform::ui::CommandState& state);

// The state of a period command's item (enabled, checked) as the active
// chart gives it; enabled and unchecked without a chart. False, the state
// untouched, for any other command.
bool UpdateChartPeriodCommand(platform::ui::CommandState& state, bool autoCycling);

// The rows of the active chart's commands: the period commands, then the
// pane and the chart's own commands, which the chart takes as it knows them.
// Their items' states are rows of their own, asked after the page book's: a
// pane switch the chart also runs is the book's to grey. The period items
// are unchecked while `autoCycling` says the pages cycle.
void RegisterChartCommands(platform::ui::CommandTable& table);
void RegisterChartCommandStates(platform::ui::CommandTable& table, std::function<bool()> autoCycling);

// Keeps the bar's buttons on the frame's command states (the period buttons
// mark the active chart's cycle) each time the event loop goes idle, until
// the frame or the bar is gone.
void FollowPeriodCommandStates(platform::ui::Window& frame, platform::ui::ToolBar& bar);
