#include "common/LogWriters.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "common/StopFlag.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Threads.h"

namespace {
namespace fs = std::filesystem;

// NOTE: a log lock is the last lock any thread takes, held for one line only.
platform::CriticalSection& GeneralLogLock() {
    static platform::CriticalSection lock;
    return lock;
}
platform::CriticalSection& CommunityLogLock() {
    static platform::CriticalSection lock;
    return lock;
}

struct ClockTexts {
    std::string date;  // "%Y-%m-%d"
    std::string time;  // "%H:%M:%S"
};

// One clock reading gives both the file's date and the line's time.
ClockTexts ReadClock() {
    const platform::LocalTime now = platform::NowLocal();
    char date[16];
    char time[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return {date, time};
}

// Only the Log level is created; a missing install folder makes the open fail.
fs::path LogFolder() {
    fs::path folder = platform::InstallPath("Log");
    std::error_code error;
    if (!fs::is_directory(folder, error)) fs::create_directory(folder, error);
    return folder;
}

// One open, one write at the end of the file, one close; nothing stays open.
void AppendLine(const fs::path& file, const std::string& line) {
    int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) return;
    [[maybe_unused]] ssize_t written = ::write(descriptor, line.data(), line.size());
    ::close(descriptor);
}

// NOTE: many callers end their text with its own line end; the writer adds
// the one line end, so a line never comes with a blank line after it.
std::string_view WithoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::string DatedLine(const ClockTexts& clock, std::string_view text) {
    std::string line = clock.time;
    line += "  ";
    line += LogLineText(WithoutLineEnd(text));
    line += "\r\n";
    return line;
}

std::string StampedLine(const ClockTexts& clock, std::string_view text) {
    return clock.date + " " + DatedLine(clock, text);
}

void WriteDailyLog(platform::CriticalSection& lock, std::string_view fileSuffix, std::string_view text) {
    platform::SectionLock guard(lock);
    try {
        fs::path folder = LogFolder();
        ClockTexts clock = ReadClock();
        AppendLine(folder / (clock.date + std::string(fileSuffix)), DatedLine(clock, text));
    } catch (...) {
        // Logging never fails towards its caller.
    }
}

void WriteNamedLog(const char* fileName, std::string_view text) {
    try {
        fs::path folder = LogFolder();
        AppendLine(folder / fileName, StampedLine(ReadClock(), text));
    } catch (...) {
    }
}

const char* NewsLogFileName(int kind) {
    switch (kind) {
    case kRealTimeNewsLog: return "RecvRealNews.log";
    case kHistoryNewsLog: return "RecvHistNews.log";
    case kOpenedNewsLog: return "OpenNews.log";
    default: return nullptr;
    }
}
}  // namespace

std::string LogLineText(std::string_view text) {
    if (text.size() <= kLogLineLimit) return std::string(text);
    std::string cut(platform::GbkPrefix(text, kLogLineLimit));
    cut += " ...(" + std::to_string(text.size()) + " bytes)";
    return cut;
}

void WriteDownLoadLog(std::string_view text) { WriteDailyLog(GeneralLogLock(), ".txt", text); }

void WriteLogString(std::string_view text) { WriteDownLoadLog(text); }

void WriteDroppedError(std::string_view where, const std::exception& error) {
    WriteDownLoadLog(std::string(where) + ": " + error.what());
}

void WriteZbptLog(std::string_view text) { WriteDailyLog(CommunityLogLock(), "_zbpt.txt", text); }

void WriteAgentLog(std::string_view text, int selector) {
    WriteNamedLog(selector != 0 ? "ReceiveData.log" : "AgentInfo.log", text);
}

void WriteNewsLog(std::string_view text, int kind) {
    if (g_bStopThreads.load()) return;
    const char* fileName = NewsLogFileName(kind);
    if (fileName == nullptr) return;
    WriteNamedLog(fileName, text);
}
