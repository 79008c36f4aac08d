#pragma once
// One of the main frame's tool bars: the layer's tool bar with its image
// strips taken from the skin's numbered bitmaps (20 x 20 cells, RGB 192,
// 192, 192 transparent), and shown or hidden by the frame.
#include <cstdint>

#include "platform/ui/ToolBar.h"

class CSkinToolBar : public platform::ui::ToolBar {
public:
    static constexpr int kImageSize = 20;
    static constexpr platform::ui::ColorRef kMaskColor = platform::ui::Rgb(192, 192, 192);

    // The owner receives the button commands (the frame).
    bool CreateBar(platform::ui::Window* owner, bool vertical, uint32_t barId);
    // A strip by bitmap number; false when the bitmap is missing.
    bool SetNormalImages(uint32_t bitmapId);
    bool SetDisabledImages(uint32_t bitmapId);
    bool SetHotImages(uint32_t bitmapId);
    void ClearImages();
    bool HasNormalImages() const { return HasImages(platform::ui::ToolBarImages::Normal); }
    // The bitmap of the normal images; 0 while there are none.
    uint32_t NormalImagesId() const { return normalId_; }

    // Kept apart from the window's visibility, which also needs the owner on screen.
    void SetShown(bool shown);
    bool IsShown() const { return shown_; }

private:
    bool LoadStrip(uint32_t bitmapId, platform::ui::ToolBarImages kind);

    uint32_t normalId_ = 0;
    bool shown_ = false;
};
