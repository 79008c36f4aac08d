#pragma once
// ZYP: the chart's instrument against its exchange's index, from the
// index's daily bars in the store.
#include "market/DrawViewInfo.h"

// Price (id 30) or volume (id 31) variant into block. The array is emptied
// for an instrument whose type has no summed amounts, an exchange without an
// index, an index missing from the store or without enough daily bars.
void CalculateZYP(const CDrawViewInfo& chart, INDEX_LINE* block, bool price);
