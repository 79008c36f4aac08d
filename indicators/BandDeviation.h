#pragma once
// BOLL's middle line and its windowed deviation, fast where exactness lets
// them be and step by step where it does not, with the results of the plain
// definition bit for bit:
//
// - the middle line is a double chain, mean = (N * mean + C(i) - C(i - N)) / N;
//   its value before the division is the window's integer sum plus an offset
//   that changes only where the chain rounds, so each step is taken from
//   that sum and checked against the chain's own step, and the divisions of
//   successive bars do not wait on each other; where the value stays in one
//   binade, that offset's change is a function of the value's residue
//   modulo N (2N for odd N) in its last place, stepped by a table;
// - each band element sums, in extended precision, the single-precision
//   squares of the single-precision distances of N closes from the middle.
//   Where every distance is exact and small enough against the middle's own
//   precision, those squares are whole multiples of one unit that a double
//   adds without rounding in any order, so eight windows are summed at once
//   in double; any other window is summed as the definition says. With
//   AVX-512 sixteen windows, with AVX2 alone eight, are first summed in
//   32-bit whole numbers of that unit, where every square is below 2^31 / N
//   of them.
#include <vector>

#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// BOLL over bars [0, size), `n` from 1 to below the bar count: middle
// element k is the mean of bars k .. k + n - 1 as the chain forms it, and
// the bands stand `width` deviations either side of it, the first n + 1 of
// them the mark -10. `closes` holds the floats of one block of closes at a
// time (a buffer kept by the caller).
void BollLines(const BarSeries& bars, int n, int width, std::vector<float>& closes, IndicatorValues& middle,
               IndicatorValues& upper, IndicatorValues& lower);
