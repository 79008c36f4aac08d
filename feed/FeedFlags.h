#pragma once
// The process-wide flags and counters of the feed threads. Each is written by
// one party and polled by others, so each is an atomic; the order of the
// writes (logged in before link state) is what orders the threads.
#include <atomic>
#include <cstdint>

#include "common/StopFlag.h"  // g_bStopThreads: set once at shut-down; every feed thread ends on it
#include "feed/FeedBufferSizes.h"

inline std::atomic<bool> g_bFeedPaused{false};        // receiver re-initialisation
inline std::atomic<int32_t> g_nLinkState{0};          // 2: agent link open and logged in
inline std::atomic<int32_t> g_bLoggedIn{0};
inline std::atomic<bool> g_bConnectWanted{false};
inline std::atomic<int32_t> g_bDataReady{0};          // code books loaded
inline std::atomic<int32_t> g_bAutoReconnect{1};
inline std::atomic<int32_t> g_bRotateServers{0};
inline std::atomic<int32_t> g_bCodeFilesReloading{0};
inline std::atomic<bool> g_bNewsArrived{false};
inline std::atomic<bool> g_bDataArrived{false};
inline std::atomic<bool> g_bBusyWindowClosed{false};
inline std::atomic<bool> g_bOfflineMode{false};
inline std::atomic<bool> g_bFrameReady{false};         // the main frame window exists
inline std::atomic<bool> g_bNewsLoaded{false};         // news lists loaded or a first news request ended
inline std::atomic<bool> g_bStoreLoaded{false};

// Byte counters shown in the status bar.
inline std::atomic<int64_t> g_nBytesReceived{0};
inline std::atomic<int64_t> g_nBytesRead{0};
inline std::atomic<int64_t> g_nBytesSkipped{0};
inline std::atomic<int64_t> g_nBytesWaiting{0};

// The receive ring's fill marks: above the high mark the data thread does
// not sleep between blocks, above the low mark it only yields.
struct ShareBufMarks {
    std::atomic<int32_t> high{kRingHighMark};
    std::atomic<int32_t> low{kRingLowMark};
};
inline ShareBufMarks g_ShareBufMarks;
