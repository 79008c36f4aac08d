#pragma once
// The moving-average line that most formulas share, over a chart's current
// bar series in raw units (scaled prices, whole volumes), kept in single
// precision as the pictures and value texts expect.
#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// What a line averages.
enum AverageSource { AVERAGE_PRICE = 0, AVERAGE_VOLUME = 1, AVERAGE_AMOUNT = 2 };

// The bar price a line's m_nPriceType names: 0 open, 1 high, 2 low, any
// other value the close.
int32_t PriceOfBar(const stock& bar, int priceType);

// Fills line->m_arValue from the bars; a null series leaves the line as it
// was, a length below 1 or above the bar count empties it.
//  - exponential, price: the close's average seeded with the mean of the
//    first N closes, weight 2 / (N + 1); element k is bar k + N - 1.
//  - price by m_nMaType: 0 (and below) simple, element k is bar k + N - 1;
//    1 exponential from the first bar, one element per bar; 2 and more
//    linearly weighted, element k is bar k + N - 1.
//  - volume or amount: simple, or for volume the seeded exponential one.
void CalculateMAL(const BarSeries* bars, INDEX_LINE* line, bool exponential, int source);

// The mean of the first n closes (or volumes) summed in single precision:
// the seed of the seeded exponential average.
float SeedMean(const BarSeries& bars, int n, int source);

// out[j] = a[j + aSkip] - b[j] for j < count, where a and b are the seeded
// exponential lines of CalculateMAL over aDays and bDays bars of the source
// (price or volume): both in one pass, neither stored. Both lines must hold
// the elements read. With `dea` (sized for MACD's signal of that length over
// out, which must hold `signal` values), the signal's first states may be
// stepped in the same pass: returns how many of dea's values are written
// (dea[0] with them), 0 where none.
size_t SeededAverageDifference(const BarSeries& bars, int source, int aDays, size_t aSkip, int bDays, size_t count,
                               IndicatorValues& out, int signal = 0, IndicatorValues* dea = nullptr);

// MACD's signal steps over count values of DIF from `dea`: each state
// float(((signal - 1) * dea + 2 * dif) / (signal + 1)) in double, written to into.
void SignalSteps(const float* dif, size_t count, int signal, float dea, float* into);
