#pragma once
// The install folder and the program's `\` paths. Names are looked up
// case-insensitively, so "TIK\x.TIK" and "tik\x.tik" are one file; a name
// that does not exist yet keeps the spelling it was given.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The install folder with a trailing '/'. Defaults to the working directory.
const std::string& InstallFolder();
void SetInstallFolder(const std::filesystem::path& folder);

// Turns a path of the program (either separator, relative to the install
// folder or absolute) into a real path, matching existing components
// case-insensitively.
std::filesystem::path ResolvePath(std::string_view programPath);

// The install folder followed by a relative program path, resolved.
std::filesystem::path InstallPath(std::string_view relativePath);

}  // namespace platform
