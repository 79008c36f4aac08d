#pragma once
// The program's resources by number, from files of ours in the install
// folder: strings.txt holds "id<TAB>text" lines (GBK; \n, \t and \\ stand
// for a line break, a tab and a backslash), bitmaps.txt holds "id<TAB>path"
// lines naming BMP files by the program's paths. The tables are read again
// when the install folder changes.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"

namespace platform::ui {

// Empty when the table has no such string.
std::string LoadResourceString(uint32_t id);
bool HasResourceString(uint32_t id);
// Empty when the table names no such bitmap or its file does not load.
std::optional<Bitmap> LoadResourceBitmap(uint32_t id);
// Forgets what was read, for files written after the first look-up.
void ReloadResources();

}  // namespace platform::ui
