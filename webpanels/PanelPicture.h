#pragma once
// A picture file a panel draws: read again only when the file changes (its
// time or its size), so painting reads no file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"

class CPanelPicture {
public:
    explicit CPanelPicture(std::string programPath) : m_strPath(std::move(programPath)) {}

    // The picture, or null while the file is missing or not a bitmap.
    const platform::ui::Bitmap* Get();

private:
    std::string m_strPath;
    bool m_bLooked = false;
    std::filesystem::file_time_type m_stamp{};
    int64_t m_nSize = -1;
    std::optional<platform::ui::Bitmap> m_picture;
};
