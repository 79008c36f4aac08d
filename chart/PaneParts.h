#pragma once
// The parts of the chart's composition and pane buffer that each pane
// covers, from the pane records as the layout left them: what the composer
// fills, copies and takes again for the title lines.
#include <vector>

#include "chart/ChartComposer.h"
#include "chart/ChartLayout.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/Geometry.h"

// A pane's part of the pane buffer: its allocation one row lower than the
// composition has it, the composition's top being `marginTop` in the window.
platform::ui::Rect PaneCopyRegion(const PANE& pane, int marginTop);
std::vector<platform::ui::Rect> PaneRegionsOf(const std::vector<PANE>& panes, int marginTop);
// Each pane's part as far as the buffers hold it, with the step from the
// composition, where the frames are drawn one pane under the other.
std::vector<PaneSpot> PaneSpotsOf(const std::vector<PANE>& panes, int marginTop, platform::ui::Size composition,
                                  platform::ui::Size buffer);
// The composition's part the pane buffer covers.
platform::ui::Rect PaneAreaOf(const ChartMetrics& metrics);
// The parts of `area` a full composition's title lines may draw on (titles
// and header above each plot, the outline around it, and `cursorPanel`),
// and those a trade's repaint takes again (the title lines and
// `cursorPanel`); `origin` is the composition's top-left in the window and
// `rise` a title line's height.
std::vector<platform::ui::Rect> TitlePartsOf(const std::vector<PANE>& panes, const platform::ui::Rect& area,
                                             platform::ui::Point origin, int rise,
                                             const platform::ui::Rect& cursorPanel);
std::vector<platform::ui::Rect> TailTitlePartsOf(const std::vector<PANE>& panes, const platform::ui::Rect& area,
                                                 platform::ui::Point origin, int rise,
                                                 const platform::ui::Rect& cursorPanel);
