/*
 * Keeps the last read bytes or picture and returns it until the file's path, write time or size
 * differs. Both readers ask their stamp first, and the stamp records the new state as it answers,
 * so a change is reported once.
 */
#include "webpanels/PanelPicture.h"

#include <system_error>

#include "platform/Files.h"
#include "platform/Paths.h"

bool CFileStamp::Changed(const std::string& programPath) {
    const std::filesystem::path file = platform::ResolvePath(programPath);
    std::error_code error;
    std::filesystem::file_time_type time = std::filesystem::last_write_time(file, error);
    int64_t size = error ? -1 : static_cast<int64_t>(std::filesystem::file_size(file, error));
    // A missing file gets a fixed time and size, so it counts as unchanged on later looks.
    if (error) {
        time = {};
        size = -1;
    }
    if (m_bLooked && programPath == m_strPath && time == m_time && size == m_nSize) return false;
    m_bLooked = true;
    m_strPath = programPath;
    m_time = time;
    m_nSize = size;
    return true;
}

const std::optional<std::string>& CPanelFile::Read(const std::string& programPath) {
    if (m_Stamp.Changed(programPath)) m_bytes = platform::ReadWholeFile(programPath);
    return m_bytes;
}

const platform::ui::Bitmap* CPanelPicture::Get() {
    if (m_Stamp.Changed(m_strPath)) m_picture = platform::ui::Bitmap::LoadFile(m_strPath);
    return m_picture ? &*m_picture : nullptr;
}
