#pragma once
// The tool bars' image strips by skin type (setup.ini [work] "ts").
#include <cstdint>
#include <optional>

struct BarImageSet {
    uint32_t systemBar, functionBar, analysisBar, timeCycleBar, drawBar;
};

// The normal images of a skin type 0 to 8; none outside that range.
std::optional<BarImageSet> SkinBarImages(int skinType);
// The disabled (and hot) images, the same for every skin.
BarImageSet FixedBarImages();
