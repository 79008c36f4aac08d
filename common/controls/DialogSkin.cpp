#include "common/controls/DialogSkin.h"

#include <optional>

#include "platform/ui/Bitmap.h"

using namespace platform::ui;

bool StretchSkinImage(DeviceContext& dc, std::string_view programPath, const Rect& place) {
    const std::optional<Bitmap> image = Bitmap::LoadFile(programPath);
    if (!image) return false;
    dc.StretchBlt(place, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
    return true;
}

Rect SkinBodyRect(const Rect& client) {
    return Rect{client.left, client.top, client.right, client.bottom - kDialogBottomBarHeight};
}

Rect SkinBottomBarRect(const Rect& client) {
    return Rect{client.left, client.bottom - kDialogBottomBarHeight, client.right, client.bottom};
}
