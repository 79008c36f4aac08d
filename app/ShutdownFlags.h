#pragma once
// The flags of the program's close. The stop flag (common/StopFlag.h) ends
// the feed threads; the busy-window-closed flag is the feed's.
#include <atomic>

// Set first in the close; the news-content download ends on it.
inline std::atomic<bool> ClosingFlag{false};
