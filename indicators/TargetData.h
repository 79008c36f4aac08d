#pragma once
// Recomputes the indicators a chart's panes show, inside its chart data.
#include <vector>

#include "market/DrawViewInfo.h"

// For every pane of the K-line list, in order: the six price averages for
// ids 0 and 41 when a line is empty, forced or the averages' dirty flag is
// set (which stays set); for another id with a formula, when its first
// result array is empty, forced or its block is dirty, and the block's flag
// is then cleared. Ids without a formula compute nothing.
void LoadTargetData(CDrawViewInfo& chart, bool force);
// The same over the intraday pane list.
void LoadIntradayTargetData(CDrawViewInfo& chart, bool force);
// The same over a list of panes given, which need not be the chart's own.
void LoadPaneIndicators(CDrawViewInfo& chart, const std::vector<PANE>& panes, bool force);
// The tower line alone, when its array is empty, forced or dirty; its flag
// is then cleared. The price pane in the tower bar style draws from it.
void LoadTowerData(CDrawViewInfo& chart, bool force);
// Whether a formula exists for the id here.
bool HasIndicatorFormula(int id);
