#pragma once
// The colour set the colour dialog edits: copies of a page's column, hint,
// news, chart, background and teletext colours, and its .clr file, a flat
// run of 263 little-endian words.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "pages/PageColors.h"

struct ColorSet {
    std::array<CTitleFormat, 3> A;    // the price hints: kept and saved, not shown
    std::array<CTitleFormat, 70> Q;   // the quote columns
    std::array<CTitleFormat, 4> N;    // the news colours
    std::array<CTitleFormat, 101> G;  // the chart colours: the page table's first eight
    std::array<CTitleFormat, 2> S;    // the backgrounds
    std::array<CTitleFormat, 7> T;    // the teletext view
    friend bool operator==(const ColorSet&, const ColorSet&) = default;
};

inline constexpr size_t kColorSetFileSize = 1052;
inline constexpr int kChartColorsExchanged = 8;

std::string ColorSetFile(const ColorSet& set);
// Fills the set in file order as far as the bytes go; the rest keeps its colours.
void ReadColorSetFile(std::string_view bytes, ColorSet& set);

// What the page hands the dialog, and what it takes back from it.
ColorSet ColorSetOfPage(const CPageColors& page);
void ApplyColorSet(const ColorSet& set, CPageColors& page);

// The three preset sets shipped as COLOR\custcol1.clr to custcol3.clr.
inline constexpr const char* kPresetColorFiles[3] = {"COLOR\\custcol1.clr", "COLOR\\custcol2.clr",
                                                     "COLOR\\custcol3.clr"};
std::array<ColorSet, 3> PresetColorSets();
