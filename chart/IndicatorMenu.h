#pragma once
// The indicator commands as the chart's menus list them, in menu order.
#include <cstdint>
#include <vector>

struct IndicatorMenuEntry {
    uint32_t command;
    const char* text;
};
std::vector<IndicatorMenuEntry> IndicatorMenuEntries();
