#pragma once
// Inside the platform layer only: the pixels Qt's raster engine sets for one
// line of an aliased cosmetic pen with flat caps, drawn alone (the first line
// of a drawing call, or one running the same way as the line before it).
// Its ends are in the target's pixels, on the 1/64 grid the engine works on.
//
// NOTE: written here so that a chart's thousands of short segments are
// stored straight into the image: the engine's own walk costs more in its
// per-line set-up (transform, clipping, span buffers) than such a segment has
// pixels. Only lines whose ends lie inside the target, where the engine
// neither clips the line nor meets negative coordinates, may be walked here;
// the drawing tests hold the walk to the engine's pixels.
#include <cstdint>
#include <utility>

namespace platform::ui {

// The engine's fixed-point forms: 26.6 for the ends (cut toward zero, which
// is down for the non-negative ends walked here), 16.16 for the slope.
inline int ToSixtyFourths(double value) { return static_cast<int>(value * 64.0); }
inline int SlopeOf(int along, int across) {
    return static_cast<int>((static_cast<int64_t>(along) * 65536) / across);
}

// The walk along a line's longer axis, from its lower end: `along` the ends'
// coordinates on that axis, `across` on the other; pixel(along, across).
template <class Pixel>
void WalkAlong(int along1, int across1, int along2, int across2, Pixel&& pixel) {
    if (along1 > along2) {
        std::swap(along1, along2);
        std::swap(across1, across2);
    }
    const int step = SlopeOf(across2 - across1, along2 - along1);
    int at = (along1 + 32) >> 6;
    const int end = (along2 + 32) >> 6;
    if (at == end) return;
    // The walk's position at the first pixel's centre.
    int across = across1 * 1024 + ((((at * 64) + (step > 0 ? 32 : 0) - along1) * step) >> 6);
    for (; at < end; ++at, across += step) pixel(at, across >> 16);
}

// Calls pixel(x, y) for each pixel of the line from (x1, y1) to (x2, y2).
template <class Pixel>
void WalkStrokerLine(double x1, double y1, double x2, double y2, Pixel&& pixel) {
    const int ax = ToSixtyFourths(x1), ay = ToSixtyFourths(y1);
    const int bx = ToSixtyFourths(x2), by = ToSixtyFourths(y2);
    const int dx = bx > ax ? bx - ax : ax - bx;
    const int dy = by > ay ? by - ay : ay - by;
    if (dx < dy)
        WalkAlong(ay, ax, by, bx, [&](int y, int x) { pixel(x, y); });
    else if (dx != 0)
        WalkAlong(ax, ay, bx, by, pixel);
}

}  // namespace platform::ui
