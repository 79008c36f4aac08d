#pragma once
// Shared libraries loaded at run time by path. A library is never unloaded:
// code of it may still run on a thread of its own, and its exports stay
// valid for the life of the process.
#include <string>

namespace platform {

using LibraryHandle = void*;

// Null when the file is missing or refuses to load; `error` then says why.
LibraryHandle LoadLibraryFile(const std::string& path, std::string* error = nullptr);
// The address of an export by name, or null.
void* LibraryExport(LibraryHandle library, const std::string& name);

}  // namespace platform
