#pragma once
// The files a panel shows, read again only when they change (their time or
// their size) or another file is asked for, so painting reads no file that
// has not changed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"

// Whether a file is another one, or changed, since the last look.
class CFileStamp {
public:
    bool Changed(const std::string& programPath);

private:
    bool m_bLooked = false;
    std::string m_strPath;
    std::filesystem::file_time_type m_time{};
    int64_t m_nSize = -1;
};

// A file's bytes; empty while it is missing.
class CPanelFile {
public:
    const std::optional<std::string>& Read(const std::string& programPath);

private:
    CFileStamp m_Stamp;
    std::optional<std::string> m_bytes;
};

// A picture file; null while it is missing or not a bitmap.
class CPanelPicture {
public:
    explicit CPanelPicture(std::string programPath) : m_strPath(std::move(programPath)) {}
    const platform::ui::Bitmap* Get();

private:
    std::string m_strPath;
    CFileStamp m_Stamp;
    std::optional<platform::ui::Bitmap> m_picture;
};
