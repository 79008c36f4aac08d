#include "common/controls/BitmapButton.h"

#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

bool CBitmapButton::LoadBitmaps(uint32_t up, uint32_t down, uint32_t disabled) {
    const std::optional<Bitmap> upPicture = LoadNumberedBitmap(up);
    hasBitmaps_ = upPicture.has_value();
    if (!upPicture) return false;
    const std::optional<Bitmap> downPicture = down ? LoadNumberedBitmap(down) : std::nullopt;
    SetBitmaps(*upPicture, downPicture.value_or(*upPicture), disabled ? LoadNumberedBitmap(disabled) : std::nullopt);
    return true;
}
