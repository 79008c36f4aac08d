#pragma once
// A file on a code-file server against its local copy: the server's size and
// modification time, and whether the local copy matches them.
#include <cstdint>
#include <string>

#include "platform/Clock.h"

struct RemoteFileInfo {
    int32_t size = 0;
    int64_t modifiedUtc = 0;       // seconds since the epoch
    platform::LocalTime modified;  // the same, local time
};

// True when the server answered with both Content-Length and Last-Modified.
bool GetRemoteFileInfo(const std::string& url, RemoteFileInfo& info);
// "%04d%02d%02d%02d%02d%02d" of a local time: texts of this form order as times.
std::string TimeText(const platform::LocalTime& time);
// The local file exists, is not older than the remote time text and has the
// remote size (low 32 bits of its length).
bool IsLocalFileCurrent(const std::string& remoteTimeText, int32_t remoteSize, const std::string& localPath);
// The server entry, "/" unless it ends with one, the name.
std::string FileAddress(const std::string& server, const std::string& name);
// Sets a file's modification time; false when it could not.
bool SetFileModifiedTime(const std::string& path, int64_t modifiedUtc);
// A file name that is safe to place under a folder: letters, digits, '_',
// '-', '.', blanks and GBK characters, no separators, not "." or "..".
bool IsSafeFileName(const std::string& name);
