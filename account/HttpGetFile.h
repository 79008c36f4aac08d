#pragma once
// The plain GET of one URL to a local file, through the login's HTTP proxy
// when it is switched on. The body is written to <local>.tmp and renamed
// over the local file, so a failure leaves the local file as it was.
#include <atomic>
#include <cstdint>
#include <string>

// The longest time one download of a file may take in all, however slowly
// its bytes come: the direct and the proxy paths alike.
inline constexpr int64_t kDownloadTotalMs = 20000;

// True when the local file now holds the whole body of a 200 answer that
// came within `totalTimeoutMs`; `cancelled`, set from another thread, ends
// the download at once.
bool HttpGetFile(const std::string& url, const std::string& localPath, int64_t totalTimeoutMs = kDownloadTotalMs,
                 const std::atomic<bool>* cancelled = nullptr);
