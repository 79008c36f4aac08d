/*
 * Paints a page's background from an image file, with PaintBackground usable on any device context
 * and rectangle.
 */
#include "common/controls/SizingPropPage.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

void cdxCSizingPropPage::PaintBackground(DeviceContext& dc, const Rect& client) {
    // Puts swapped edges in order: left 50 and right 10 become 10 and 50.
    const Rect area{std::min(client.left, client.right), std::min(client.top, client.bottom),
                    std::max(client.left, client.right), std::max(client.top, client.bottom)};
    const std::optional<Bitmap> background = Bitmap::LoadFile("IMAGE\\newtab\\p_page_bg.bmp");
    if (!background) return;
    dc.StretchBlt(area, *background, Rect{0, 0, background->Width(), background->Height()}, SRCCOPY);
}

void cdxCSizingPropPage::OnPaint(DeviceContext& dc) { PaintBackground(dc, ClientRect()); }
