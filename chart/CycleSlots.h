#pragma once
// Where the chart data keeps the series it builds for a cycle.
#include "market/DrawViewInfo.h"

// The slot of m_apCycleBars of a built minute cycle (2-5, 7-11); -1 for any other cycle.
constexpr int BuiltMinuteCycleSlot(int cycle) {
    switch (cycle) {
    case DATATYPE_MIN3: return CYCLE_SLOT_MIN3;
    case DATATYPE_MIN5: return CYCLE_SLOT_MIN5;
    case DATATYPE_MIN10: return CYCLE_SLOT_MIN10;
    case DATATYPE_MIN15: return CYCLE_SLOT_MIN15;
    case DATATYPE_MIN60: return CYCLE_SLOT_MIN60;
    case DATATYPE_MIN90: return CYCLE_SLOT_MIN90;
    case DATATYPE_MIN120: return CYCLE_SLOT_MIN120;
    case DATATYPE_MIN180: return CYCLE_SLOT_MIN180;
    case DATATYPE_ANY_MINUTES: return CYCLE_SLOT_MIN_N;
    default: return -1;
    }
}
