/*
 * Turns prices, quantities and dates into display texts and reads cell texts back into numbers.
 * Values are printed by printf first and the result is then edited as text, so signs and zeros are
 * judged after rounding.
 */
#include "hkscreen/HKNumberTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Printed(double value, int decimals) {
    // Room for the largest double, which has 309 digits before the point.
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void DropSignOfZero(std::string& text) {
    // "-0.000" loses its sign, while "-0.001" keeps it.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
}

void TrimFraction(std::string& text) {
    // Without a point the zeros are significant: "100" must stay. With one, the loop stops there
    // at the latest.
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
}

struct UnitStep {
    size_t digits;
    double divisor;
    char unit;
};

}  // namespace

std::string HKFixedText(double value, int decimals, bool trimmed) {
    if (value == 0) return "0";
    std::string text = Printed(value, decimals < 0 ? 0 : decimals);
    DropSignOfZero(text);
    if (trimmed) TrimFraction(text);
    return text;
}

std::string HKSignedText(double value, bool trimNegative) {
    if (value > 0) return "+" + HKFixedText(value, 3, false);
    if (value < 0) return HKFixedText(value, 3, trimNegative);
    return "0";
}

// NOTE: a quantity below 0 is written "0": no quantity the panes show can
// be negative, so such a value is not one to show.
std::string HKUnitText(double value, HKUnitCut cut) {
    // Written as a negation so that NaN also gives "0".
    if (!(value > 0)) return "0";
    // Cut, not rounded, before counting digits: 999.6 stays "999".
    const std::string whole = Printed(std::floor(value), 0);
    const UnitStep steps[] = {{10, 1e9, 'B'}, {7, 1e6, 'M'}, {static_cast<size_t>(cut.kiloDigits), 1e3, 'K'}};
    for (const UnitStep& step : steps) {
        // With billions off, 12345678901 falls through to "12345.68M".
        if ((step.unit == 'B' && !cut.billions) || whole.size() < step.digits) continue;
        const double quotient = value / step.divisor;
        return (cut.wholeQuotient ? Printed(std::floor(quotient), 0) : HKFixedText(quotient, 2)) + step.unit;
    }
    return whole;
}

std::string HKExpiryText(std::string_view yyyymmdd) {
    if (yyyymmdd.size() != 8) return {};
    return std::string(yyyymmdd.substr(2, 2)) + "-" + std::string(yyyymmdd.substr(4, 2)) + "-" +
           std::string(yyyymmdd.substr(6, 2));
}

int64_t HKSnapshotTotal(int64_t total) {
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(total));
    // A low word of 0x80000005 gives 5 * 10000 = 50000; the high word is ignored then.
    if (low & 0x80000000u) return static_cast<int64_t>(low & 0x7FFFFFFFu) * 10000;
    return total;
}

// strtod needs a terminated string, which a view does not promise, hence the copy.
double HKCellNumber(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }
