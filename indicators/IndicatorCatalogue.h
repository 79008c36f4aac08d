#pragma once
// The indicators a chart pane can show, by the IndicatorId stored in its
// PANE record, with the names the lists and the chart's menu use (each from
// its row in indicators/IndicatorTraits.cpp).
#include <string_view>

#include "market/IndicatorId.h"

// The indicator's name in the lists (GBK); empty for an id without one.
std::string_view IndicatorName(int id);
// Its entry in the chart's indicator menu; empty where it has none.
std::string_view IndicatorMenuLabel(int id);
