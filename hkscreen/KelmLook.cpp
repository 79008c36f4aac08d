/*
 * Finds the colours and fonts a pane paints with, and formats numbers and trims texts for the
 * panes.
 */
#include "hkscreen/KelmLook.h"

#include <cstdio>

#include "pages/ChildFrame.h"
#include "pages/SharedPalettes.h"

using platform::ui::ColorRef;

ColorRef KelmColour(int entry) { return KelmPalette()[static_cast<size_t>(entry)]; }

CPageColors& KelmLookOf(const platform::ui::Window& pane) {
    if (CChildFrame* page = CChildFrame::Holding(pane)) return page->m_Colors;
    // Built on the first call that needs it, then shared by reference, so a change made through
    // one pane shows in every other pane outside a page.
    static CPageColors loose = [] {
        CPageColors look;
        look.ResetKelmFonts();
        return look;
    }();
    return loose;
}

ColorRef MoveColour(const CPageColors& look, double previous, double current) {
    if (current > previous) return look.m_KelmColor[0];
    if (current < previous) return look.m_KelmColor[1];
    return look.m_KelmColor[2];
}

std::string HKFixedText(double value, int decimals) {
    if (value == 0) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    // Only a text with a point is trimmed, so 100 with no decimals keeps its zeros; 2.50 becomes
    // 2.5 and 10.00 becomes 10.
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0') result.pop_back();
        if (result.back() == '.') result.pop_back();
    }
    // A tiny negative value rounds to "-0", which is still 0.
    return result == "-0" ? "0" : result;
}

std::string HKUnitText(int64_t value, int kiloDigits, bool billions) {
    const std::string digits = std::to_string(value);
    const size_t n = digits.size();
    struct Step {
        size_t digits;
        int64_t divisor;
        char unit;
    };
    const Step steps[] = {{10, 1000000000, 'B'}, {7, 1000000, 'M'}, {static_cast<size_t>(kiloDigits), 1000, 'K'}};
    // Largest unit first, and the division drops the rest: 2500 with kiloDigits 4 is 2K. Without
    // billions, 12345678901 is 12345M.
    for (const Step& step : steps) {
        if (step.unit == 'B' && !billions) continue;
        if (n >= step.digits) return std::to_string(value / step.divisor) + step.unit;
    }
    return digits;
}

// The result points into the caller's text and must not outlive it.
std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
