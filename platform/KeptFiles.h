#pragma once
// Whole-file reads of files read again and again (a chart's series files)
// through one descriptor per file kept open across reads, in place of a
// path resolution and a fresh mapping per read.
//
// Nothing of a file's content is kept: every read takes the bytes the file
// holds now. Each read checks that the path still names the file its
// descriptor holds, so a file that was deleted, or replaced by another one
// under its name, is opened anew; appends, rewrites in place and
// truncations are seen because the length is taken at each read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Memory.h"

namespace platform {

// The bytes of the file at `path` (a program path, as ReadWholeFile takes)
// into `bytes`, which is resized to them and whose storage is reused from
// call to call; false when the file is missing or cannot be read.
bool ReadKeptFile(std::string_view path, FileBytes& bytes);

// Closes the descriptor kept for a resolved path (the file was deleted).
void ForgetKeptFile(std::string_view resolvedPath);

// How many descriptors are kept now; at most kKeptFileLimit.
size_t KeptFileCount();
constexpr size_t kKeptFileLimit = 64;

}  // namespace platform
