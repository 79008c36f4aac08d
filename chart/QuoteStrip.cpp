/*
 * Lays out the quote fields across the top of a chart and gives the measures of their gauge and
 * band. LayoutQuoteStrip only computes texts and rectangles; values and text sizes come through
 * the input's callbacks, so it draws nothing itself.
 */
#include "chart/QuoteStrip.h"

#include <algorithm>

using platform::ui::Rect;
using platform::ui::Size;

namespace {

bool IsPriceTitle(const std::string& title) { return title == "最新价" || title == "涨跌幅" || title == "涨跌"; }

}  // namespace

std::vector<QuoteStripItem> LayoutQuoteStrip(const QuoteStripInput& input) {
    std::vector<QuoteStripItem> items;
    // Without titles or either callback the strip is empty.
    if (!input.titles || !input.valueOf || !input.measure) return items;
    const std::vector<std::string>& titles = *input.titles;
    int x = input.left;
    for (size_t i = static_cast<size_t>(std::max(0, input.firstShown)); i < titles.size() && x < input.right; ++i) {
        const std::string& title = titles[i];
        QuoteStripItem item;
        item.title = title;
        item.value = title == "代码" ? input.shortName : input.valueOf(title);
        item.kind = IsPriceTitle(title) ? StripItemKind::Price
                    : title == "买卖气"  ? StripItemKind::Gauge
                                         : StripItemKind::Plain;
        const Size titleSize = input.measure(title);
        const Size valueSize = input.measure(item.value);
        const int gap = title == "最新价" || title == "涨跌" ? 18 : 12;
        // The wider of title and value sets the column: widths 36 and 50 with gap 18 give 68, so a
        // strip starting at 100 continues at 168.
        const int width = std::max(titleSize.width, valueSize.width) + gap;
        Rect line{x, input.top + 5, x + width, input.top + 5 + titleSize.height};
        // In two-line mode the title takes the first row and the value moves down by one title
        // height; otherwise titleRect stays unset.
        if (input.titleMode == 0) {
            item.titleRect = line;
            line.top += titleSize.height;
            line.bottom += titleSize.height;
        }
        item.valueRect = Rect{line.left, line.top, line.right, line.bottom + 2};
        x = line.right;
        items.push_back(std::move(item));
    }
    return items;
}

// Keeps 8 pixels free at each end. Over 0 to 116, 25 percent gives 108 - 75 = 33; a percentage
// outside 0 to 100 is not clamped.
int GaugeSplit(int left, int right, double percent) {
    const int from = left + 8;
    const int to = right - 8;
    return to - static_cast<int>((to - from) * (1.0 - percent / 100.0));
}

int QuoteBandHeight(int titleMode, int cy) {
    // The result is truncated: cy = 12 gives 45 with titles and 33 without.
    return titleMode == 0 ? static_cast<int>(3.3 * cy + 6) : static_cast<int>(2.3 * cy + 6);
}
