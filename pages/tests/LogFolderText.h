#pragma once
// The text of every log file under an install folder: where a refusal's log
// line is looked for.
#include <filesystem>
#include <string>

#include "platform/Files.h"

inline std::string LogFolderText(const std::filesystem::path& installFolder) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(installFolder / "Log"))
        all += platform::ReadWholeFile(entry.path().string()).value_or("");
    return all;
}
