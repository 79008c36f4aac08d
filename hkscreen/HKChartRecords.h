#pragma once
// How the chart modes read their records: volumes by their low word (ticks
// without its flag bit) and the pixels one record takes.
#include <algorithm>
#include <cstdint>
#include <string>

#include "market/DrawViewInfo.h"

inline double BarVolume(const stock& bar) { return static_cast<double>(static_cast<uint32_t>(bar.volume)); }
inline double TickVolume(const TIK& tick) {
    return static_cast<double>(static_cast<uint32_t>(tick.volume) & ~kVolumeFlagBit);
}
// Bar width plus gap, at least 1.
inline int RecordPitch(const CDrawViewInfo& info) {
    return std::max(1, static_cast<int>(info.m_fView8) + info.m_nView5);
}

// The chart data's ticks again from the file, keeping the live ticks it
// held of `heldCode` later than the file's last, then the store's new ones;
// `heldCode` becomes the chart data's code. The panes sharing the chart
// data reload through this, so that none drops the live ticks another
// drained from the store.
void ReloadTicksKeepingLive(CDrawViewInfo& chart, std::string& heldCode);
