/*
 * Builds the path from the unpadded decimal number: 7 gives RES\7.bmp.
 */
#include "platform/ui/NumberedBitmap.h"

#include <string>

namespace platform::ui {

std::optional<Bitmap> LoadNumberedBitmap(uint32_t id) { return Bitmap::LoadFile("RES\\" + std::to_string(id) + ".bmp"); }

}  // namespace platform::ui
