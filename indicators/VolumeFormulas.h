#pragma once
// The volume indicators the chart's standard layouts show.
#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// VOL: both lines the simple average of the volume over their length;
// element k is bar k + N - 1. A length of 0 leaves its line empty.
void CalculateVOLUME(const BarSeries* bars, INDEX_LINES<2>* block);
