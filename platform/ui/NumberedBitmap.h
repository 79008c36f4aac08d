#pragma once
// Bitmaps by number, as the program's resources name them: RES\<id>.bmp in
// the install folder.
#include <cstdint>
#include <optional>

#include "platform/ui/Bitmap.h"

namespace platform::ui {

// Empty when there is no such bitmap.
std::optional<Bitmap> LoadNumberedBitmap(uint32_t id);

}  // namespace platform::ui
