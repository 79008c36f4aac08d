#pragma once
// Opening a file with the desktop's default program for its kind.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

// True when the desktop took the request (not that a program showed it).
bool ShellOpenFile(const std::filesystem::path& file);

// Opens a web address (program text, GBK) with the desktop's browser.
bool ShellOpenAddress(std::string_view address);

// Tests see the request instead of the desktop; an empty hook restores it.
void SetShellOpenForTests(std::function<bool(const std::filesystem::path&)> hook);
void SetShellOpenAddressForTests(std::function<bool(const std::string& address)> hook);

}  // namespace platform::ui
