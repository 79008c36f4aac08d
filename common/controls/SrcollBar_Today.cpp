#include "common/controls/SrcollBar_Today.h"

#include <algorithm>

bool CSrcollBar_Today::PageLeft(VisibleBars& bars) {
    if (bars.first <= 0) return false;
    const int span = bars.last - bars.first;
    bars.first = std::max(0, bars.first - span + 1);
    bars.last = bars.first + span;
    return true;
}

bool CSrcollBar_Today::PageRight(VisibleBars& bars, int barCount) {
    if (bars.last >= barCount) return false;
    const int span = bars.last - bars.first;
    bars.last = std::min(barCount, bars.last + span - 1);
    bars.first = std::max(0, bars.last - span);
    return true;
}
