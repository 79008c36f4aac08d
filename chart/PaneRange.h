#pragma once
// The value range of a pane's indicator over the bars on screen.
#include "market/DrawViewInfo.h"

// The standard range of the pane showing `id` over the bars first ..
// first + count - 1, from the chart data's series and indicator results.
void CalcPaneRange(const CDrawViewInfo& chart, int first, int count, double& minimum, double& maximum, int id);

// The centred range of the intraday price pane and of the two-pane layout:
// centred on the instrument's reference price for the price panes, about 0
// for MACD, [0, 100] for the rest. Returns the reference price (the
// previous close, else the open), -1 when the store does not know the code.
double CalcReferenceRange(const CDrawViewInfo& chart, int first, int count, double& minimum, double& maximum,
                          int id);

// The instrument's reference price in raw units; -1 when it is unknown.
double ReferencePriceOf(const std::string& code);
