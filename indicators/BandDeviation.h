#pragma once
// BOLL's middle line and its windowed deviation, fast where exactness lets
// them be and step by step where it does not, with the results of the plain
// definition bit for bit:
//
// - the middle line is a double chain, mean = (N * mean + C(i) - C(i - N)) / N;
//   while N * mean gives back the exact integer sum of the window, the next
//   mean is that sum over N, so the chain runs off the integer sum and only
//   the steps after a mean that does not multiply back are taken one by one;
// - each band element sums, in extended precision, the single-precision
//   squares of the single-precision distances of N closes from the middle.
//   Where every distance is exact and small enough against the middle's own
//   precision, those squares are whole multiples of one unit that a double
//   adds without rounding in any order, so eight windows are summed at once
//   in double; any other window is summed as the definition says.
#include <vector>

#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// The middle line of BOLL over bars [0, size): element k is the mean of bars
// k .. k + n - 1 as the chain forms it; `n` from 1 to below the bar count.
// `closes` gets every close as a float, for the bands.
void BandMiddleLine(const BarSeries& bars, int n, IndicatorValues& middle, std::vector<float>& closes);

// The bands around that middle line, `width` deviations either side: one
// element per middle element, the first n + 1 of them the mark -10.
void BandLines(const BarSeries& bars, const std::vector<float>& closes, int n, int width,
               const IndicatorValues& middle, IndicatorValues& upper, IndicatorValues& lower);
