#pragma once
// Small pixel arithmetic the drawn objects share.
#include <cmath>

#include "platform/ui/Geometry.h"

inline constexpr double kGraphPi = 3.14159265;

// A coordinate truncated towards zero, kept within a range a device
// context can take (rays towards an almost flat angle run far away).
inline int Trunc(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::fmax(-1.0e6, std::fmin(1.0e6, v)));
}

// Degrees of the direction from p to q, screen y pointing down.
inline double AngleOf(platform::ui::Point p, platform::ui::Point q) {
    return std::atan2(q.y - p.y, q.x - p.x) * 180.0 / kGraphPi;
}

inline double Opposite(double a) { return a > 0 ? a - 180.0 : a + 180.0; }

// Clips the segment to the rectangle's pixels (right and bottom edges
// outside); false when nothing of it is inside.
bool ClipToRect(const platform::ui::Rect& r, platform::ui::Point& p, platform::ui::Point& q);
