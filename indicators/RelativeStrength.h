#pragma once
// The relative strength of a series of integer values (closes for RSI,
// volumes for VRSI): Wilder's smoothing of the rises and falls over n steps,
// kept in single precision. Element k belongs to value k + n.
#include <cstddef>
#include <cstdint>

#include "market/IndicatorBlocks.h"

// value(i) gives the i-th of `count` values as a 64-bit integer. Fills out
// with one element per value from n on; fewer than n + 1 values or n below 1
// leave it empty.
template <typename Value>
void RelativeStrength(size_t count, int n, Value value, IndicatorValues& out) {
    out.clear();
    if (n < 1 || count < static_cast<size_t>(n) + 1) return;
    out.reserve(count - static_cast<size_t>(n));
    const float days = static_cast<float>(n);
    const float keep = static_cast<float>(n - 1);
    float up = 0.0f, down = 0.0f;
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        const float d = static_cast<float>(value(i) - value(i - 1));
        if (d > 0.0f) up += d;
        else down += -d;
    }
    up /= days;
    down /= days;
    // A flat seed gives 0, a flat later window 50.
    out.push_back(up + down == 0.0f ? 0.0f : 100.0f * up / (up + down));
    for (size_t i = static_cast<size_t>(n) + 1; i < count; ++i) {
        const float d = static_cast<float>(value(i) - value(i - 1));
        if (d > 0.0f) {
            up = (d + keep * up) / days;
            down = (keep * down) / days;
        } else {
            up = (keep * up) / days;
            down = (-d + keep * down) / days;
        }
        out.push_back(up + down == 0.0f ? 50.0f : 100.0f * up / (up + down));
    }
}
