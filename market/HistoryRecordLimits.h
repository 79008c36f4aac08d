#pragma once
// The largest number of records a local series file and the history paging
// keep, in this order: tick, minute, 30-minute, day. 0 until the login's
// configuration reader sets them.
#include <array>
#include <atomic>
#include <cstdint>

enum HistoryRecordKind { kTickRecordLimit = 0, kMinuteRecordLimit = 1, kMin30RecordLimit = 2, kDayRecordLimit = 3 };

inline std::array<std::atomic<int32_t>, 4> g_HistoryRecordLimits{};
