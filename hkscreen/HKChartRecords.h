#pragma once
// How the chart modes read their records: volumes by their low word (ticks
// without its flag bit) and the pixels one record takes.
#include <algorithm>
#include <cstdint>

#include "market/DrawViewInfo.h"

inline double BarVolume(const stock& bar) { return static_cast<double>(static_cast<uint32_t>(bar.volume)); }
inline double TickVolume(const TIK& tick) {
    return static_cast<double>(static_cast<uint32_t>(tick.volume) & ~kVolumeFlagBit);
}
// Bar width plus gap, at least 1.
inline int RecordPitch(const CDrawViewInfo& info) {
    return std::max(1, static_cast<int>(info.m_fView8) + info.m_nView5);
}
