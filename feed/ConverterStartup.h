#pragma once
// The converter's start-up and shut-down.
#include <atomic>
#include <cstdint>

// The results of InitConver.
enum InitConverResult : int16_t {
    kConverterReady = 1,
    kConverterStoreNotAllocated = -3,
    kConverterNoCodeBook = -7,
    kConverterNoNewsTypes = -9,
    kConverterNoAllowedMarkets = -16,
};

// The receiver mode the data thread and the communication settings read.
inline std::atomic<int16_t> g_nReceiverMode{0};
constexpr int16_t kAgentReceiverMode = 9;

// Prepares the converter before the first frame: clocks, install folder,
// the code-file journal, the session table, the data folders, the allowed
// markets, the code book, the title stores and the news categories. Runs on
// the user-interface thread before the feed threads start; `reserved` is
// ignored.
int16_t InitConver(int reserved);
// Stops the converter (every later frame converts nothing), forgets the
// main window, writes the day-bar corrections still buffered to OLDTEMP.DAT
// and empties the title stores. Called once the data thread has ended.
void ExitConver();
