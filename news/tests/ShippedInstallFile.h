#pragma once
// The shipped install folder's files a test's own install folder needs.
#include <cstdlib>
#include <filesystem>

#include "platform/ui/StringTable.h"

inline void CopyShippedInstallFile(const std::filesystem::path& install, const char* name) {
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    const std::filesystem::path shipped = source ? std::filesystem::path(source) / "install" : "../install";
    std::filesystem::copy_file(shipped / name, install / name, std::filesystem::copy_options::overwrite_existing);
    platform::ui::ReloadStringTable();
}
