/*
 * Builds display strings for the chart: table texts with a fallback, printf-style text, and number
 * formats that callers apply in a second formatting step.
 */
#include "chart/ChartFormats.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/StringTable.h"

std::string TableText(uint32_t id, const char* text) {
    std::string loaded = platform::ui::LoadResourceString(id);
    return loaded.empty() ? text : loaded;
}

std::string FormatText(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    // Output beyond 255 characters is cut, still null-terminated.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

std::string DecimalFormat(int decimals, const char* suffix) {
    // The doubled percent survives as one, so 2 decimals give "%-5.2f"; `suffix` becomes format
    // text too, so a literal percent in it must arrive doubled.
    return FormatText("%%-5.%df%s", decimals < 0 ? 0 : decimals, suffix);
}

std::string WideDecimalFormat(int decimals) { return FormatText("%%-8.%df", decimals < 0 ? 0 : decimals); }

std::string FormatScaledPrice(int64_t value, int decimals) {
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (decimals > 0) {
        const size_t places = static_cast<size_t>(decimals);
        // Pads so a digit precedes the point: 5 with 2 decimals becomes "005", then "0.05".
        if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
        digits.insert(digits.size() - places, 1, '.');
    }
    return negative ? "-" + digits : digits;
}
