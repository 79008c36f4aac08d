#pragma once
// The moving-average family and the price bands: MACD, MA-BIAS, EXPMA,
// BBI, BOLL, %BB, the price channel BLJTD, MIKE and CDP. Each fills its
// block's result arrays from the chart's current bar series in raw units;
// a null series changes nothing. Results are compacted: element 0 belongs
// to the first bar with a value.
#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// DIF (element k is bar k + L - 1) and DEA (bar k + L + signal - 2) with
// L the longer of the two lengths.
void CalculateMACD(const BarSeries* bars, INDEX_MACD* block);
// For each pair: the short exponential average minus the long one, taken at
// the same element index of each; price (close) or volume.
void CalculateMA_BIAS(const BarSeries* bars, INDEX_MABIAS* block, bool price);
// Two exponential averages of the close, one value per bar.
void CalculateEXPMA(const BarSeries* bars, INDEX_LINES<2>* block);
// Line 0 the mean of the 3, 6, 12 and 24-bar averages, line 1 the close;
// element k is bar k + 23.
void CalculateBBI(const BarSeries* bars, INDEX_LINES<2>* block);
// BOLL: middle line and bands of width m_nWidth deviations, element k is
// bar k + N - 1; the first N + 1 band elements hold -10.
void CalculateBLJ(const BarSeries* bars, INDEX_BAND* block);
// %BB: where the typical price stands between the BOLL bands (0 at the
// lower, 1 at the upper band); element k is bar k + N - 1.
void CalculateBB(const BarSeries* bars, INDEX_BB* block);
// The price channel: a smoothed middle line and bands of the running
// root-mean-square distance of the close from it.
void CalculateBLJTD(const BarSeries* bars, INDEX_BAND* block);
// MIKE's six lines over N-bar windows; element k is bar k + N - 1.
void CalculateMIKE(const BarSeries* bars, INDEX_MIKE* block);
// CDP's five levels of every bar; empty below two bars.
void CalculateCDP(const BarSeries* bars, INDEX_LINES<5>* block);
