#pragma once
// The rules of the pane titles that do not depend on a window: the cycle
// name of the header, the colours and spacing of each indicator's value
// line, and which value texts fit before the pane's right edge.
#include <string>
#include <vector>

#include "chart/ChartPalette.h"
#include "indicators/IndicatorTraits.h"

// "1分钟" ... "年线", "TIK", "分时走势"; cycle 11 as "<minutes>分钟"; empty
// for a cycle without a name.
std::string CycleName(int cycle, int minutes);

// The indicator row's value line style; no values for an id without a row.
ValueLineStyle ValueLineStyleOf(int indicatorId);

// The colour of value text `index`; `text` decides the sign of the MACD stick.
platform::ui::ColorRef ValueTextColor(const ValueLineStyle& style, const CChartPalette& palette, int index,
                                      const std::string& text);

// Where the texts of a value line start, left to right from `startX`: the
// first always (unless `dropFirstTooWide`), each following one only while
// it ends left of `right`; the first text that does not fit ends the line.
std::vector<int> PlaceValueTexts(const std::vector<int>& widths, int startX, int right, int gap,
                                 bool dropFirstTooWide);
