#pragma once
// For tests: a fresh install folder under the system's temp folder, set as
// the process's install folder while the object lives.
#include <filesystem>
#include <random>
#include <string>

#include "platform/Paths.h"

namespace platform {

class ScopedInstallFolder {
public:
    ScopedInstallFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("deva-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        previous_ = InstallFolder();
        SetInstallFolder(path_);
    }
    ~ScopedInstallFolder() {
        SetInstallFolder(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previous_;
};

}  // namespace platform
