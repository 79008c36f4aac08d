#pragma once
// The program's stop flag: set once by the main frame when the user confirms
// the close; the feed threads end on it and the news log stops writing.
#include <atomic>

inline std::atomic<bool> g_bStopThreads{false};
