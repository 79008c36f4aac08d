#pragma once
// The price oscillators: RSI, KDJ, KD, W%R, BIAS, MTM, OSC and PSY. Each
// fills its block's result arrays from the chart's current bar series in raw
// units; a null series changes nothing. Results are compacted: element 0
// belongs to the first bar with a value. A length below 1 gives no values.
#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// Three RSI lines; element k is bar k + N.
void CalculateRSI(const BarSeries* bars, INDEX_RSI* block);
// K, D and J from the N-bar raw stochastic, smoothed over M1 and M2 (below 1
// taken as 3); element k is bar k + N - 1. Needs more than N bars.
void CalculateKDJ(const BarSeries* bars, INDEX_KDJ* block);
// K and D settling one point below the raw stochastic; smoothing lengths
// whose product is 0 become 3 in the block. Element k is bar k + N - 1.
void CalculateKD(const BarSeries* bars, INDEX_KD* block);
// Two W%R lines; element k is bar k + N - 1. The first line too long for the
// series empties it and the lines after it.
void CalculateWMS(const BarSeries* bars, INDEX_WMS* block);
// Two lines of the close against its seeded exponential average; a line not
// shorter than the series is left as it was. Element k is bar k + N - 1.
void CalculateBIAS(const BarSeries* bars, INDEX_BIAS* block);
// The N-bar close difference (element k is bar k + N) and its smoothed
// average over M values (element k is MTM element k + M - 1).
void CalculateMTM(const BarSeries* bars, INDEX_MTM* block);
// The close over the close N - 1 bars back, one element per bar: B - N + 1
// values (element k is bar k + N - 1), then N - 1 zeros.
void CalculateOSC(const BarSeries* bars, INDEX_LINE* block);
// Two lines: the share of rising candles among the last N; element k is bar
// k + N - 1.
void CalculatePSY(const BarSeries* bars, INDEX_LINES<2>* block);
