#pragma once
// The indicators of volume and amount: VOL, CASH, VRSI, VR, OBV, TAPI, CHO
// and HOTPOINT, and the index comparison lines ZYP. Each fills its block's
// result arrays from the chart's current bar series in raw units; a null
// series changes nothing. A length below 1 gives no values.
#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// VOL: both lines the simple average of the volume over their length;
// element k is bar k + N - 1. A length of 0 leaves its line empty.
void CalculateVOLUME(const BarSeries* bars, INDEX_LINES<2>* block);
// CASH: the same over the amount field.
void CalculateCASH(const BarSeries* bars, INDEX_LINES<2>* block);
// Two RSI lines of the volume; a line not shorter than the series is left as
// it was. Element k is bar k + N.
void CalculateVRSI(const BarSeries* bars, INDEX_VRSI* block);
// VR has one element per bar from bar 0.
constexpr int VrFirstBar(int) { return 0; }

// Two lines of the rising candles' volume over the falling ones' in the last
// N bars (100 without falling volume); one element per bar.
void CalculateVR(const BarSeries* bars, INDEX_LINES<2>* block);
// Two windowed balances of the signed volume of N - 1 bars; element k is bar
// k + N - 1.
void CalculateOBV(const BarSeries* bars, INDEX_LINES<2>* block);
// The amount per point of the close, one element per bar.
void CalculateTAPI(const BarSeries* bars, INDEX_LINE* block);
// The difference of two averages of the close's place in the bar's range
// times the volume; element k is bar k + max(N1, N2) - 1.
void CalculateCHO(const BarSeries* bars, INDEX_CHO* block);
// The amount per unit of volume (0 without volume), one element per bar.
void CalculateHOTPOINT(const BarSeries* bars, INDEX_LINE* block);
// ZYP against the index's daily bars: the close over the index close, the
// two series aligned at their last bars (price), or the volume over the
// index volume aligned at their first bars, times 1000; one element per
// bar. An index with fewer bars than the chart gives no values.
void ZypValues(const BarSeries& bars, const BarSeries& index, bool price, IndicatorValues& out);
