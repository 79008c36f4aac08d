#pragma once
// The quote grid's colours by skin type, read at every paint.
#include "platform/ui/Color.h"

struct GridColors {
    platform::ui::ColorRef stripeA;  // odd rows
    platform::ui::ColorRef stripeB;  // even rows, row 0 included
    platform::ui::ColorRef cellText;
    platform::ui::ColorRef rightOfColumns;
    platform::ui::ColorRef titleFace;
    platform::ui::ColorRef titleText;
    bool titleShadow;   // the title is drawn over a black copy
    bool titleCentred;  // else left-aligned
    bool blackBevel;
    // The page colours the grid reads.
    platform::ui::ColorRef up;
    platform::ui::ColorRef down;
    platform::ui::ColorRef normal;
    platform::ui::ColorRef flashText;
    platform::ui::ColorRef pointerFrame;
    platform::ui::ColorRef activeBand;
};

// What the colour scheme gives the grid: the list palette's stripes, face,
// title and cell texts, and the page frame's accents.
struct GridScheme {
    platform::ui::ColorRef stripeA;
    platform::ui::ColorRef stripeB;
    platform::ui::ColorRef face;
    platform::ui::ColorRef titleText;
    platform::ui::ColorRef cellText;
    platform::ui::ColorRef flashText;
    platform::ui::ColorRef pointerFrame;
    platform::ui::ColorRef activeBand;
};
// The list palette's entries of stripe A, stripe B, the face, the title
// text and the cell text.
inline constexpr int kGridPaletteEntries[5] = {41, 42, 43, 44, 20};

// The colours of skin `skinType` over the scheme's.
GridColors GridColorsOf(int skinType, const GridScheme& scheme);
// Outside a page frame: over the default scheme as a run starts.
GridColors GridColorsOf(int skinType);
// The stripe of screen row k.
platform::ui::ColorRef StripeOf(const GridColors& colors, int k);
// +1, -1 or 0 by the number a change text starts with.
int SignOfChange(const char* text);
