#pragma once
// Where a bar and a value stand in a pane: the bar-to-pixel and
// value-to-pixel rules every painter shares. All conversions truncate
// toward zero, as the pictures were drawn.
#include <cstdint>

// The horizontal placement of the visible bars.
struct BarPitch {
    int firstBar = 0;
    float width = 5.0f;
    int gap = 0;
    int paneLeft = 0;

    bool operator==(const BarPitch&) const = default;
    float Pitch() const { return static_cast<float>(gap) + width; }
    int Left(int bar) const { return static_cast<int>(Pitch() * static_cast<float>(bar - firstBar)) + paneLeft; }
    int Centre(int bar) const { return static_cast<int>(static_cast<float>(Left(bar)) + (width - 1.0f) * 0.5f); }
    // Where a segment that leaves this bar ends: the next bar's centre as
    // the painters place it.
    int NextCentre(int bar) const { return static_cast<int>(static_cast<float>(Centre(bar) + gap) + width); }
    int Right(int bar) const { return static_cast<int>(static_cast<float>(Left(bar)) + width); }
};

// A value's y in a pane whose top edge shows `maximum`, with `perPixel`
// value units a pixel; -10 (off the pane) when the scale is unusable.
inline int ValueToY(double value, double maximum, float perPixel, int paneTop) {
    if (perPixel == 0.0f) return -10;
    return static_cast<int>((maximum - value) / perPixel) + paneTop;
}
