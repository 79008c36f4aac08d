#pragma once
// The oscillators built from bar ranges: AR.BR, DK, MASS, SM and SMI. A null
// series changes nothing; a length below 1 gives no values.
#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// The bar of element 0 of the lines whose painters, texts and pane ranges
// follow the formulas' placement.
constexpr int BrFirstBar(int n) { return n - 1; }
constexpr int DkAverageFirstBar(int n) { return n - 1; }
constexpr int MassFirstBar(int n) { return n + 15; }
constexpr int SmiFirstBar(int n) { return 3 * n - 3; }

// AR (the open against the bar's high and low) and BR (the previous close
// against them), each over its line's N bars; element k is bar k + N - 1.
void CalculateAR_BR(const BarSeries* bars, INDEX_LINES<2>* block);
// DK of every bar (element k is bar k) and its N1 and N2 averages (element
// k is bar k + N - 1).
void CalculateDK(const BarSeries* bars, INDEX_DK* block);
// The sum over N elements of the 9-bar range average over its own 9-element
// average; element k is bar k + N + 15. Needs N + 17 bars.
void CalculateMASS(const BarSeries* bars, INDEX_MASS* block);
// The close against the middle of the last N bars' range; element k is bar
// k + N - 1.
void CalculateSM(const BarSeries* bars, INDEX_LINE* block);
// SM and the range twice smoothed over N, their quotient times 200; element
// k is bar k + 3N - 3. Needs 3N - 1 bars.
void CalculateSMI(const BarSeries* bars, INDEX_LINE* block);
