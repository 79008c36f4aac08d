#pragma once
// Opening a file with the desktop's default program for its kind.
#include <filesystem>
#include <functional>

namespace platform::ui {

// True when the desktop took the request (not that a program showed it).
bool ShellOpenFile(const std::filesystem::path& file);

// Tests see the request instead of the desktop; an empty hook restores it.
void SetShellOpenForTests(std::function<bool(const std::filesystem::path&)> hook);

}  // namespace platform::ui
