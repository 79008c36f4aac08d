#pragma once
// The program's bitmaps by number: RES\<id>.bmp in the install folder, as
// our image generator writes them.
#include <cstdint>
#include <optional>

#include "platform/ui/Bitmap.h"

namespace platform::ui {

// Empty when there is no such bitmap or its file does not load.
std::optional<Bitmap> LoadNumberedBitmap(uint32_t id);

}  // namespace platform::ui
