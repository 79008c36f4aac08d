#pragma once
// The value formatters apart from the window: the items a pane's title shows
// for one bar (or the latest), and a row's title, from an indicator block
// and the pane's geometry.
#include <optional>
#include <string>
#include <vector>

#include "chart/PaneGeometry.h"
#include "indicators/IndicatorTraits.h"

// The items from `count` on; each writer raises `count` per item and
// returns the number of value items.
using ValueTexts = std::vector<std::string>;

// Which element of a line a title shows; the latest element is `count -
// latestBack` unless the line's indicator says otherwise.
struct TextLine {
    const IndicatorValues* values;
    int firstBar;
    std::string label;
    int latestBack = 1;
    // Where an indicator takes the latest element of another array.
    const IndicatorValues* latestOf = nullptr;
};

std::optional<float> ValueAt(const TextLine& line, int bar, bool latest);
void Put(ValueTexts& out, int* count, const std::string& text);
// The items of lines whose label is followed by the value in one format.
int PutLines(ValueTexts& out, int bar, int* count, bool latest, const std::vector<TextLine>& lines,
             const std::string& numberFormat, double divisor, bool terminate = true);
// Lines whose label holds the number's format itself ("PSY%d:%-5.2f").
int PutFormattedLines(ValueTexts& out, int bar, int* count, bool latest, const std::vector<TextLine>& lines);

// The row's title: its name, then its parameters in brackets when it has any.
std::string IndicatorTitle(const IndicatorTraits& row, const void* block);
// What a row's values are divided by in its texts: 10^decimals for raw prices.
double IndicatorValueScale(const IndicatorTraits& row, const PaneGeometry& pane);
// A row's value items; `cursorBar` is the crosshair's bar, -1 without one.
int FormatIndicatorValues(const IndicatorTraits& row, const void* block, const PaneGeometry& pane, int cursorBar,
                          ValueTexts& out, int bar, int* count, bool latest);
