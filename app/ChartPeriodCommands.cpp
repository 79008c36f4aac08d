#include "app/ChartPeriodCommands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "chart/FrameCycleCommands.h"
#include "pages/PageViewType.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

namespace {

constexpr size_t kFramePeriodCommands = 16;

ActiveChartSource& Source() {
    static ActiveChartSource source;
    return source;
}

// Set by a command's F5 step on a time-sharing page, cleared when the same
// command next reaches a chart page.
std::array<int, kFramePeriodCommands> g_switchedByF5{};

bool IsChartPage(int type) { return type == PageViewType::RealTime || type == PageViewType::RealTimeVariant; }
// The time-sharing screen and its variant, which a period command turns
// by F5; the TQ page's day cell, which chart/GridScale.h's IsTimeSharingPage
// lays out alike, is no screen and takes no period.
bool IsTimeSharingScreen(int type) { return type == PageViewType::TimeSharing || type == PageViewType::TimeSharingVariant; }
// A chart cell of a page (the start chart is one).
bool IsChartCell(int type) { return type == PageViewType::Chart || type == PageViewType::HistoryChart; }

std::function<void()>& DropNewestHistory() {
    static std::function<void()> drop;
    return drop;
}

}  // namespace

void SetActiveChartSource(ActiveChartSource source) { Source() = std::move(source); }
void SetDropNewestPageHistory(std::function<void()> drop) { DropNewestHistory() = std::move(drop); }
bool HasDropNewestPageHistory() { return static_cast<bool>(DropNewestHistory()); }

bool RunChartPaneCommand(uint32_t id) {
    CDrawGraphView* view = Source() ? Source()() : nullptr;
    return view && view->RunPaneCommand(id);
}

bool RunChartViewCommand(uint32_t id) {
    CDrawGraphView* view = Source() ? Source()() : nullptr;
    return view && view->RunChartCommand(id);
}

bool UpdateChartViewCommand(platform::ui::CommandState& state) {
    CDrawGraphView* view = Source() ? Source()() : nullptr;
    return view && view->UpdateChartCommand(state);
}

bool RunChartPeriodCommand(uint32_t id) {
    const std::span<const ChartCycleCommand> commands = FrameCycleCommands();
    size_t index = 0;
    while (index < commands.size() && commands[index].id != id) ++index;
    if (index == commands.size()) return false;
    const ChartCycleHandler handler = commands[index].handler;
    // The any-minutes dialog keeps no F5 flag and is not offered on type 32.
    const bool anyMinutes = id == ID_FRAME_CYCLE_ANY_MINUTES;
    bool sentF5 = false;
    for (;;) {
        CDrawGraphView* view = Source() ? Source()() : nullptr;
        if (!view || !view->Node()) return true;
        const int type = view->Node()->m_nPageViewType;
        if (anyMinutes ? type == PageViewType::RealTime : IsChartPage(type)) {
            (view->*handler)();
            if (index < kFramePeriodCommands && std::exchange(g_switchedByF5[index], 0) != 0 && DropNewestHistory())
                DropNewestHistory()();
            return true;
        }
        // NOTE: a chart cell takes the frame's period too, as the command
        // reaches the active view first; it is what the start chart is.
        if (IsChartCell(type)) {
            (view->*handler)();
            return true;
        }
        if (!IsTimeSharingScreen(type) || sentF5) return true;
        // The chart's F5 turns the time-sharing page into the chart layout.
        view->SendMessage(platform::ui::WM_KEYDOWN, platform::ui::VK_F5, 0);
        if (index < kFramePeriodCommands) g_switchedByF5[index] = 1;
        sentF5 = true;
    }
}

bool UpdateChartPeriodCommand(platform::ui::CommandState& state, bool autoCycling) {
    const std::span<const ChartCycleCommand> commands = FrameCycleCommands();
    const bool periodCommand = std::any_of(commands.begin(), commands.end(),
                                           [&](const ChartCycleCommand& command) { return command.id == state.id; });
    if (!periodCommand) return false;
    CDrawGraphView* view = Source() ? Source()() : nullptr;
    if (view && view->UpdateCycleCommand(state, autoCycling)) return true;
    // Without a chart the frame still takes the command: enabled, no cycle marked.
    state.Enable(true);
    state.SetCheck(false);
    return true;
}

void RegisterChartCommands(platform::ui::CommandTable& table) {
    platform::ui::CommandSpans periods;
    platform::ui::AddCommandRows(periods, FrameCycleCommands(), [](const ChartCycleCommand& row) { return row.id; });
    table.Add({std::move(periods), [](uint32_t id, uint32_t) { return RunChartPeriodCommand(id); }, nullptr, "chart: periods"});
    table.Add({{}, [](uint32_t id, uint32_t) { return RunChartPaneCommand(id); }, nullptr, "chart: panes"});
    table.Add({{}, [](uint32_t id, uint32_t) { return RunChartViewCommand(id); }, nullptr, "chart: view"});
}

void RegisterChartCommandStates(platform::ui::CommandTable& table, std::function<bool()> autoCycling) {
    table.Add({{}, nullptr,
               [autoCycling = std::move(autoCycling)](platform::ui::CommandState& state) {
                   return UpdateChartPeriodCommand(state, autoCycling());
               },
               "chart: period states"});
    table.Add({{}, nullptr, [](platform::ui::CommandState& state) { return UpdateChartViewCommand(state); }, "chart: view states"});
}

void FollowPeriodCommandStates(platform::ui::Window& frame, platform::ui::ToolBar& bar) {
    using platform::ui::Window;
    const void* key = &bar;
    platform::ui::AddIdleWork(key, [key, frameHandle = frame.Handle(), barHandle = bar.Handle()] {
        Window* owner = Window::FromHandle(frameHandle);
        auto* shown = dynamic_cast<platform::ui::ToolBar*>(Window::FromHandle(barHandle));
        if (!owner || !shown) return platform::ui::RemoveIdleWork(key);
        shown->UpdateCommandStates(*owner);
    });
}
