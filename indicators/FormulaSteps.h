#pragma once
// Small steps the formulas share: the value an element takes where its
// quotient has no divisor, and integer differences that must fit 32 bits.
#include <cstdint>
#include <limits>
#include <optional>

#include "market/CycleAggregation.h"
#include "market/IndicatorBlocks.h"

// NOTE: an element whose divisor is zero, or whose 32-bit integer step would
// overflow, holds 0: a defined value the painters and texts show as is.
constexpr float kEmptyElement = 0.0f;

// a / b in single precision, or the empty element for a zero divisor.
inline float Quotient(float a, float b) { return b == 0.0f ? kEmptyElement : a / b; }
inline double Quotient(double a, double b) { return b == 0.0 ? kEmptyElement : a / b; }

// A 64-bit integer result that a 32-bit step must hold, or nothing.
inline std::optional<int32_t> As32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

// A line length that fits the series: 1 to the bar count.
inline bool LengthFits(int n, size_t bars) { return n >= 1 && static_cast<size_t>(n) <= bars; }

// Empties every array given.
template <typename... Arrays>
void ClearAll(Arrays&... arrays) {
    (arrays.clear(), ...);
}
