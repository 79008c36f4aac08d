/*
 * Holds one constant table that pairs each period command of the frame with the chart member
 * function that runs it. A caller finds the entry by its id and invokes the handler on a chart
 * object.
 */
#include "chart/FrameCycleCommands.h"

#include <array>

#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"

std::span<const ChartCycleCommand> FrameCycleCommands() {
    // Static storage keeps the returned span valid after the call. The size must match the
    // entries: with too few, the rest would be zero ids with null handlers.
    static constexpr std::array<ChartCycleCommand, 17> kCommands = {{
        {ID_FRAME_CYCLE_MIN1, &CDrawGraphView::OnCycleMin1},     {ID_FRAME_CYCLE_MIN3, &CDrawGraphView::OnCycleMin3},
        {ID_FRAME_CYCLE_MIN5, &CDrawGraphView::OnCycleMin5},     {ID_FRAME_CYCLE_MIN10, &CDrawGraphView::OnCycleMin10},
        {ID_FRAME_CYCLE_MIN15, &CDrawGraphView::OnCycleMin15},   {ID_FRAME_CYCLE_MIN30, &CDrawGraphView::OnCycleMin30},
        {ID_FRAME_CYCLE_MIN60, &CDrawGraphView::OnCycleMin60},   {ID_FRAME_CYCLE_MIN90, &CDrawGraphView::OnCycleMin90},
        {ID_FRAME_CYCLE_MIN120, &CDrawGraphView::OnCycleMin120}, {ID_FRAME_CYCLE_MIN180, &CDrawGraphView::OnCycleMin180},
        {ID_FRAME_CYCLE_MIN240, &CDrawGraphView::OnCycleMin240}, {ID_FRAME_CYCLE_DAY, &CDrawGraphView::OnCycleDay},
        {ID_FRAME_CYCLE_WEEK, &CDrawGraphView::OnCycleWeek},     {ID_FRAME_CYCLE_MONTH, &CDrawGraphView::OnCycleMonth},
        {ID_FRAME_CYCLE_QUARTER, &CDrawGraphView::OnCycleQuarter}, {ID_FRAME_CYCLE_YEAR, &CDrawGraphView::OnCycleYear},
        {ID_FRAME_CYCLE_ANY_MINUTES, &CDrawGraphView::OnCycleAnyMinutes},
    }};
    return kCommands;
}
