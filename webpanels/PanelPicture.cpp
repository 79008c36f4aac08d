#include "webpanels/PanelPicture.h"

#include <system_error>

#include "platform/Paths.h"

const platform::ui::Bitmap* CPanelPicture::Get() {
    const std::filesystem::path file = platform::ResolvePath(m_strPath);
    std::error_code error;
    const std::filesystem::file_time_type stamp = std::filesystem::last_write_time(file, error);
    const int64_t size = error ? -1 : static_cast<int64_t>(std::filesystem::file_size(file, error));
    const std::filesystem::file_time_type seen = error ? std::filesystem::file_time_type{} : stamp;
    if (!m_bLooked || seen != m_stamp || size != m_nSize) {
        m_bLooked = true;
        m_stamp = seen;
        m_nSize = error ? -1 : size;
        m_picture = platform::ui::Bitmap::LoadFile(m_strPath);
    }
    return m_picture ? &*m_picture : nullptr;
}
