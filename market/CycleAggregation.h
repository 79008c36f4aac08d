#pragma once
// Derived chart cycles: N-minute bars from 1-minute or 30-minute bars, and
// week, month, quarter and year bars from day bars. The chart data model's
// builders call these with the instrument's amount rule and the "180" option.
#include <memory>
#include <vector>

#include "market/Records.h"

using BarSeries = std::vector<stock>;

// How the amount field of merged bars combines: summed for instruments of
// commodity type 0 or 2, otherwise the latest bar's value.
enum class AmountRule { Summed, Latest };

// Minutes of an N-minute cycle: 3, 5, 10, 15, 60, 90, 120, 180 by datatype,
// anyMinutes for datatype 11; 0 for every other datatype.
int CycleMinutes(int cycle, int anyMinutes);

// Moves a bar's time to the start of the N-minute bar it opens. Below 60
// minutes within the hour, else within the day; with the "180" option
// 180-minute bars start at 23, 2, 5, ... 20 o'clock, and hours 0 and 1
// belong to 23:00 of the day before.
void AlignCycleStart(stock& bar, int minutes, bool option180);

// The wider high and low of the two, and the later bar's close.
void MergeBarPrices(stock& into, const stock& bar);

// Folds a bar into the bar it belongs to: volume added, amount by the rule,
// the wider high and low, the later close; open and open interest stay.
void MergeBarInto(stock& into, const stock& bar, AmountRule rule);

// N-minute bars of a time-ordered series. Null when minutes is below 1; an
// empty series for a null or empty source.
std::unique_ptr<BarSeries> BuildMinuteBars(const BarSeries* source, int minutes, AmountRule rule, bool option180);

// Week (13), month (14), quarter (15) or year (16) bars of day bars; null for
// any other datatype, an empty series for a null or empty source. A week bar
// carries the date of its last day, the others that of their first.
std::unique_ptr<BarSeries> BuildCalendarBars(const BarSeries* source, int cycle, AmountRule rule);
