#pragma once
// The number texts of the chart's scales, titles and markers.
#include <cstdint>
#include <string>

// A text of the string table, or the program's own text where the table has none.
std::string TableText(uint32_t id, const char* text);

// printf into a string (the chart's formats are built at run time).
std::string FormatText(const char* format, ...);

// "%-5.<d>f", the left-aligned fixed-point format with d decimals; a
// negative count shows no decimals.
std::string DecimalFormat(int decimals, const char* suffix = "");
// "%-8.<d>f", the intraday price pane's format.
std::string WideDecimalFormat(int decimals);

// A scaled integer as text: "%d" with a point placed so that `decimals`
// digits follow it, "0"s added in front as needed; no point for 0 decimals.
std::string FormatScaledPrice(int64_t value, int decimals);
