#pragma once
// The parameter files the indicator rows name (indicators/IndicatorTraits.cpp),
// in row order: the table the start-up registers for the chart records.
#include <vector>

#include "market/IndicatorParameterFiles.h"

std::vector<ParameterFileFields> IndicatorParameterFiles(CDrawViewInfo& chart);

// Registers the table above with market/ (SetIndicatorParameterFiles).
void RegisterIndicatorParameterFiles();
