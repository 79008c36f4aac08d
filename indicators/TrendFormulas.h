#pragma once
// The trend formulas that carry state from bar to bar: DMI, SAR and the
// tower line. A null series changes nothing; a length below 1 gives no values.
#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// +DI and -DI (element k is bar k + N), ADX (DI element k + N - 1) and ADXR
// (ADX element k + N). Needs more than N bars.
void CalculateDMI(const BarSeries* bars, INDEX_DMI* block);
// The parabolic stop: element k is the stop for bar N + k, the last one for
// the bar after the series. Needs more than N bars.
void CalculateSAR(const BarSeries* bars, INDEX_LINE* block);
// The tower line's three prices of every bar; an empty series leaves the
// array as it was.
void CalculateTOWER(const BarSeries* bars, INDEX_TOWER* block);
