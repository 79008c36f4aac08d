#pragma once
// The Hong Kong screen's layout arithmetic: the design scale of the screen
// size, the sizes of the six splitters when the screen is made and when it
// is resized, and the scroll extent below the smallest laid-out size.
#include <array>
#include <cstdint>

#include "platform/ui/Geometry.h"

namespace kelm_layout {

inline constexpr int kDesignWidth = 730;
inline constexpr int kDesignHeight = 490;
// Below these a resized screen scrolls over panes laid out at this size.
inline constexpr int kSmallestWidth = 726;
inline constexpr int kSmallestHeight = 485;
inline constexpr int kSplitterCount = 6;
// The least widths the warrant's values and the linked codes show their
// texts in, and what the broker column and the chart beside them keep.
inline constexpr int kValuesLeast = 140;
inline constexpr int kLinkedLeast = 90;
inline constexpr int kBrokersLeast = 100;
inline constexpr int kChartLeast = 100;

struct Scale {
    float x;
    float y;
};
Scale ScaleOf(platform::ui::Size screen);

// One column or row of a splitter: the size it is given and the least it
// shows at.
struct Track {
    int ideal;
    int minimum;
};
using SplitterTracks = std::array<Track, 2>;
using ScreenTracks = std::array<SplitterTracks, kSplitterCount>;

// The size laid out at creation: the client, or the scaled design size
// when the client is smaller than the design size either way.
platform::ui::Size CreationSize(platform::ui::Size client, Scale scale);
// The tracks the splitters are made with, before the first layout.
ScreenTracks InitialTracks(Scale scale);
// The tracks of the first layout over `size`; like a resize's, they leave
// the values and the linked codes their least.
ScreenTracks CreationTracks(platform::ui::Size size);

// What a resize to a client of `client` lays out: the size the panes take,
// which scroll bars show and the scroll extent.
struct Resized {
    platform::ui::Size size;
    ScreenTracks tracks;
    bool horizontalBar;
    bool verticalBar;
};
Resized ResizedLayout(platform::ui::Size client);

// The skin of the screen's scroll bars, and of its tick pane's.
inline constexpr uint32_t kScrollBarSkin = 616;

// Where a scroll message moves a position of 0 to `end`: a line or a page
// either way, the thumb's `track`, the top or the end; -1 for another code.
int ScrolledTo(int code, int track, int position, int line, int page, int end);

}  // namespace kelm_layout
