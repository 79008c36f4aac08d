#pragma once
// Whether a click lies on a drawn object, by the kind it was placed with.
#include "drawing/Graph.h"
#include "drawing/GraphMapping.h"

inline constexpr double kLineTolerance = 2.0;
inline constexpr double kSemicircleTolerance = 3.0;
inline constexpr int kVertexTolerance = 5;

// `mapping` gives the bar positions the Fibonacci test counts in.
bool HitsGraph(const CGraph& graph, platform::ui::Point click, const GraphMapping& mapping);
// The segment test of a kind on points p and q.
bool HitsSegment(const CGraph& graph, platform::ui::Point p, platform::ui::Point q, platform::ui::Point click,
                 const GraphMapping& mapping, double tolerance = kLineTolerance);
// The first vertex within 5 pixels, or -1; `anyKind` for the delete mode.
int HitVertex(const CGraph& graph, platform::ui::Point click, bool anyKind);
