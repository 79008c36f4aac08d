#pragma once
// The fetches of the panels' files from the news servers: the calendar's day
// files and the support/resistance levels files. Both paths are built here
// from the view's own date, section or code, never from a server's reply.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/HttpGetFile.h"
#include "webpanels/WindowWorker.h"

struct PanelFile {
    std::string remotePath;  // appended to a news server entry
    std::string localPath;   // install-relative
};

// ECONOMY/<yyyy>/<date>.<ext> to ECONOMY\<date>.<ext>; nothing unless the
// date is 8 digits and the extension 1 to 3 letters or digits.
std::optional<PanelFile> DayFileOf(std::string_view date, std::string_view extension);
// HOLD/<year>/<code>.DAT to S&R\<code>.dat; nothing unless the code is 3
// upper-case letters.
std::optional<PanelFile> LevelsFileOf(std::string_view code, int year);

// The first 8 bytes of a file as stored, cut at the first zero byte; empty
// when the file is missing.
std::string ReadVersionStamp(const std::string& localPath);
// Byte-wise unsigned comparison of the two stamps, each cut at its first
// zero byte within its first 8 bytes.
bool IsNewerStamp(std::string_view local, std::string_view remote);

// What one fetch of a panel file may take: a reply longer or slower than
// this is dropped and the local file kept (the time bound holds through the
// proxy too).
struct PanelFetchBounds {
    int64_t totalMs = kDownloadTotalMs;
    size_t maxBytes = 1 << 20;
    const std::atomic<bool>* cancelled = nullptr;  // Not owned.
};

// Through the login's settings: the news servers in order and the proxy
// switch. True when the local file was replaced (direct) or an HTTP proxy
// fetch succeeded. They wait on the network: never on the user-interface
// thread (CPanelDownload runs them on a worker).
bool DownloadPanelFile(const PanelFile& file);
bool DownloadPanelFileFrom(const std::vector<std::string>& servers, bool useHttpProxy, const PanelFile& file,
                           const PanelFetchBounds& bounds = {});

// What a panel shows while its file is asked for and none is kept yet.
inline constexpr const char* kPanelWaitingText = "正在下载数据...";

// The job of a fetch of `file` for a CWindowWorker: wParam 1 when the local
// file was replaced. The login's settings are read when it is made.
CWindowWorker::Job PanelFileJob(const PanelFile& file);
