/*
 * Makes a tool bar that starts hidden and fills it with image strips by bitmap number. The three
 * setters go through LoadStrip, which hands the bitmap to the base class as one kind of image;
 * only the number of the normal strip is remembered.
 */
#include "app/SkinToolBar.h"

#include <optional>

#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {
constexpr ColorRef kBarColor = Rgb(30, 33, 40);
}

bool CSkinToolBar::CreateBar(Window* owner, bool vertical, uint32_t barId) {
    SetBackgroundColor(kBarColor);
    if (!Create(owner, Rect{0, 0, 10, 31}, WS_CHILD, barId)) return false;
    SetVertical(vertical);
    return true;
}

bool CSkinToolBar::LoadStrip(uint32_t bitmapId, ToolBarImages kind) {
    const std::optional<Bitmap> strip = LoadNumberedBitmap(bitmapId);
    // A missing bitmap leaves the images set earlier as they were.
    if (!strip) return false;
    SetImages(*strip, Size{kImageSize, kImageSize}, kMaskColor, kind);
    return true;
}

bool CSkinToolBar::SetNormalImages(uint32_t bitmapId) {
    const bool loaded = LoadStrip(bitmapId, ToolBarImages::Normal);
    // Changed only on success, so the number keeps matching the strip last set.
    if (loaded) normalId_ = bitmapId;
    return loaded;
}

bool CSkinToolBar::SetDisabledImages(uint32_t bitmapId) { return LoadStrip(bitmapId, ToolBarImages::Disabled); }

bool CSkinToolBar::SetHotImages(uint32_t bitmapId) { return LoadStrip(bitmapId, ToolBarImages::Hot); }

void CSkinToolBar::ClearImages() {
    ToolBar::ClearImages();
    // Reset together with the images, since 0 stands for none.
    normalId_ = 0;
}

void CSkinToolBar::SetShown(bool shown) {
    shown_ = shown;
    Show(shown ? ShowCommand::Show : ShowCommand::Hide);
}
