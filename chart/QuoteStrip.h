#pragma once
// The strip of quote fields across the top of a chart: for each column title
// of the chart's page node, the title and the field's current text, laid out
// left to right from the chart area's left edge.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

enum class StripItemKind { Price, Gauge, Plain };

struct QuoteStripItem {
    std::string title;
    std::string value;
    StripItemKind kind;
    platform::ui::Rect titleRect;  // empty in the one-line mode
    platform::ui::Rect valueRect;
};

struct QuoteStripInput {
    const std::vector<std::string>* titles = nullptr;
    int firstShown = 0;
    int titleMode = 0;  // 0 title over value, 1 values only
    int left = 0;       // the chart area's
    int right = 0;
    int top = 0;
    std::string shortName;  // shown for "代码"
    std::function<std::string(const std::string& title)> valueOf;
    std::function<platform::ui::Size(const std::string& text)> measure;
};

// The items in order; no item begins at or right of the chart area's right
// edge, the last may run past it.
std::vector<QuoteStripItem> LayoutQuoteStrip(const QuoteStripInput& input);

// The split point of the bid/ask gauge over [left, right] for a percentage.
int GaugeSplit(int left, int right, double percent);

// The strip's band height for a reference text height.
int QuoteBandHeight(int titleMode, int cy);
