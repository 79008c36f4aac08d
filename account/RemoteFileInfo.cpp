/*
 * Decides whether a local file still matches its copy on a server, and handles the addresses,
 * names and times this needs. GetRemoteFileInfo takes size and time from the headers of a HEAD
 * request; TimeText turns that time into the text IsLocalFileCurrent compares. SetFileModifiedTime
 * can give a local file the server's time, so that a later comparison finds them equal.
 */
#include "account/RemoteFileInfo.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "account/HttpSession.h"
#include "account/LoginTimeouts.h"
#include "platform/Paths.h"

bool GetRemoteFileInfo(const std::string& url, RemoteFileInfo& info) {
    HttpSessionOptions options;
    options.connectTimeoutMs = g_LoginTimeouts.fileProbeConnectMs;
    options.receiveTimeoutMs = g_LoginTimeouts.fileProbeReceiveMs;
    options.http10 = true;
    const HttpReply reply = CHttpSession(options).Head(url);
    if (reply.status == 0) return false;
    const std::string length = reply.Header("content-length").substr(0, 31);
    const std::string modified = reply.Header("last-modified");
    if (length.empty() || modified.empty()) return false;
    const time_t when = curl_getdate(modified.c_str(), nullptr);
    // curl_getdate returns -1 for a text it cannot parse. The returns up to here leave info
    // untouched.
    if (when < 0) return false;
    info.size = static_cast<int32_t>(std::strtol(length.c_str(), nullptr, 10));
    info.modifiedUtc = when;
    info.modified = platform::ToLocal(when);
    return true;
}

std::string TimeText(const platform::LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

bool IsLocalFileCurrent(const std::string& remoteTimeText, int32_t remoteSize, const std::string& localPath) {
    struct stat status {};
    if (::stat(platform::ResolvePath(localPath).c_str(), &status) != 0) return false;
    const std::string localText = TimeText(platform::ToLocal(status.st_mtime));
    // Only the low 32 bits are compared, matching the 32-bit remote size: a local length of
    // 4294967301 counts as 5.
    const auto lowBits = static_cast<uint32_t>(static_cast<uint64_t>(status.st_size) & 0xFFFFFFFFu);
    // Fields are zero-padded, most significant first, so comparing text compares times: 090503
    // sorts before 101500. A newer local file passes if its size matches.
    return localText >= remoteTimeText && lowBits == static_cast<uint32_t>(remoteSize);
}

std::string FileAddress(const std::string& server, const std::string& name) {
    if (!server.empty() && server.back() == '/') return server + name;
    return server + "/" + name;
}

bool SetFileModifiedTime(const std::string& path, int64_t modifiedUtc) {
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is, so only the modification time changes.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(modifiedUtc);
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, platform::ResolvePath(path).c_str(), times, 0) == 0;
}

bool IsSafeFileName(const std::string& name) {
    // Two dots in a row are refused anywhere in the name, so "a..b" fails as well.
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool allowed = byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                             (byte >= 'a' && byte <= 'z') || c == '_' || c == '-' || c == '.' || c == ' ';
        if (!allowed) return false;
    }
    return true;
}
