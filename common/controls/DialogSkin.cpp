/*
 * Stretches skin pictures into a dialog's client area and works out how that area divides into
 * body and bottom bar.
 */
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
    // Body and bar share this edge, so they meet without a gap: a client 200 high splits at 162.
    return Rect{client.left, client.top, client.right, client.bottom - kDialogBottomBarHeight};
}

Rect SkinBottomBarRect(const Rect& client) {
    return Rect{client.left, client.bottom - kDialogBottomBarHeight, client.right, client.bottom};
}

void PaintBottomBarAndTitleBand(DeviceContext& dc, const Rect& client) {
    if (!StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", SkinBottomBarRect(client))) return;
    // A client 300 wide gets a band 294 wide, 3 pixels in from either side.
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\cycle_dlg_BG.bmp", Rect::FromSize(client.left + 3, client.top + 3, client.Width() - 6, 23));
}
