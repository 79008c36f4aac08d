/*
 * Works out splitter sizes and scroll positions as plain arithmetic on sizes, with no window
 * involved. The tracks are indexed by splitter, then by first or second pane, and the same order
 * holds in all three functions that build them. InitialTracks scales fixed design sizes, while
 * CreationTracks and ResizedLayout take shares of the given size and then pass through
 * KeepRightPanesRoom, which may narrow two of the first panes.
 */
#include "hkscreen/KelmLayout.h"

#include <algorithm>

#include "platform/ui/ScrollCodes.h"

namespace kelm_layout {

using platform::ui::Size;

namespace {

// Cuts the fraction off: 160 * 1.28 gives 204.
int Times(int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); }

// NOTE: the broker column and the chart take the sizes their formulas give
// where the warrant's values and the linked codes keep their least beside
// them; a narrower screen (a wide height for its width) takes the room from
// them instead, so that no value is drawn over its title.
void KeepRightPanesRoom(ScreenTracks& tracks, int width) {
    // At 800 x 600, CreationTracks gives inner 600 and right 397. Brokers of 300 would leave 94
    // for the values, so they shrink to 254; the chart goes from 310 to 304. If both leasts cannot
    // be met, the first pane's wins. The second pane's ideal is not adjusted.
    constexpr int kGap = 3;
    const int inner = width - tracks[0][0].ideal;  // s0 is 3 wider than the screen
    const int right = inner - kGap - tracks[1][0].ideal;
    const auto keep = [right](Track& first, int least, int firstLeast) {
        if (right - kGap - first.ideal < least) first.ideal = std::max(firstLeast, right - kGap - least);
    };
    keep(tracks[4][0], kValuesLeast, kBrokersLeast);
    keep(tracks[5][0], kLinkedLeast, kChartLeast);
}

}  // namespace

// 1.28 is 1024 / 800 and also 768 / 600; any screen size other than 800 or 600 gets it, each axis
// by itself.
Scale ScaleOf(Size screen) {
    return Scale{screen.width == 800 ? 1.0f : 1.28f, screen.height == 600 ? 1.0f : 1.28f};
}

Size CreationSize(Size client, Scale scale) {
    // One short side replaces both: a client of 700 x 600 at scale 1 is laid out at 730 x 490.
    if (client.width >= kDesignWidth && client.height >= kDesignHeight) return client;
    return Size{Times(kDesignWidth, scale.x), Times(kDesignHeight, scale.y)};
}

ScreenTracks InitialTracks(Scale scale) {
    const int minimumX = Times(100, scale.x);
    const int minimumY = Times(100, scale.y);
    return {{
        {{{Times(160, scale.x), 100}, {0, 100}}},
        {{{Times(160, scale.x), minimumX}, {Times(387, scale.x), minimumX}}},
        {{{Times(200, scale.y), minimumY}, {Times(200, scale.y), minimumY}}},
        {{{Times(100, scale.y), minimumY}, {Times(100, scale.y), minimumY}}},
        {{{Times(100, scale.x), minimumX}, {Times(100, scale.x), minimumX}}},
        {{{Times(130, scale.x), minimumX}, {Times(70, scale.x), minimumX}}},
    }};
}

ScreenTracks CreationTracks(Size size) {
    const int w = size.width;
    const int h = size.height;
    ScreenTracks tracks = {{
        {{{w / 4, 100}, {0, 100}}},
        {{{w / 4, 100}, {w / 2, 100}}},
        {{{h / 3, 100}, {2 * h / 3, 100}}},
        {{{h / 2, 100}, {h / 2, 100}}},
        {{{h / 2, 100}, {w / 2 - h / 2, 100}}},
        {{{h / 2 + 10, 100}, {w / 2 - h / 2 - 10, 100}}},
    }};
    KeepRightPanesRoom(tracks, w);
    return tracks;
}

Resized ResizedLayout(Size client) {
    Resized resized{};
    // Each axis is held at its least by itself, so a narrow but tall client scrolls sideways only
    // and keeps its full height.
    resized.horizontalBar = client.width < kSmallestWidth;
    resized.verticalBar = client.height < kSmallestHeight;
    const int w = resized.horizontalBar ? kSmallestWidth : client.width;
    const int h = resized.verticalBar ? kSmallestHeight : client.height;
    resized.size = Size{w, h};
    const double half = static_cast<double>(h / 2);
    // At the least height of 485 this is 242 * 10 / 11, cut to 220; at the least width
    // KeepRightPanesRoom then lowers it to 218.
    const int brokers = static_cast<int>(half * 10 / 11);
    resized.tracks = {{
        {{{w / 4, 100}, {0, 100}}},
        {{{static_cast<int>(0.25 * w), 100}, {static_cast<int>(0.5 * w), 100}}},
        {{{h / 3, 100}, {2 * h / 3, 100}}},
        {{{h / 2, 1}, {h / 2, 1}}},
        {{{brokers, 1}, {w - brokers, 1}}},
        {{{static_cast<int>(4.0 * w / 10), 1}, {static_cast<int>(static_cast<double>(w) / 10), 1}}},
    }};
    KeepRightPanesRoom(resized.tracks, w);
    return resized;
}

int ScrolledTo(int code, int track, int position, int line, int page, int end) {
    using namespace platform::ui;
    struct Step {
        int code;
        int to;
    };
    const Step steps[] = {{SB_LINEUP, position - line}, {SB_LINEDOWN, position + line},
                          {SB_PAGEUP, position - page}, {SB_PAGEDOWN, position + page},
                          {SB_THUMBTRACK, track},       {SB_THUMBPOSITION, track},
                          {SB_TOP, 0},                  {SB_BOTTOM, end}};
    // The inner max keeps the upper bound from falling below 0, which clamp does not allow.
    // Results are never negative, so -1 is free to mean an unknown code.
    for (const Step& step : steps)
        if (step.code == code) return std::clamp(step.to, 0, std::max(0, end));
    return -1;
}

}  // namespace kelm_layout
