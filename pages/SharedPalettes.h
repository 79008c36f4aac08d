#pragma once
// The two process-wide palettes the schemes fill besides each page's own
// colours: the list palette the quote, news and tick lists, charts and
// calendars read, and the HK-screen palette. Neither is stored; each run
// rebuilds them from the schemes it applies.
#include <array>

#include "platform/ui/Color.h"

inline constexpr int kSharedListPaletteSize = 50;
inline constexpr int kKelmPaletteSize = 51;

using SharedListPaletteTable = std::array<platform::ui::ColorRef, kSharedListPaletteSize>;
using KelmPaletteTable = std::array<platform::ui::ColorRef, kKelmPaletteSize>;

SharedListPaletteTable& SharedListPalette();
KelmPaletteTable& KelmPalette();

// The palettes as a run starts.
SharedListPaletteTable InitialSharedListPalette();
KelmPaletteTable InitialKelmPalette();

// The list palette's variants 1 to 3; another number changes nothing.
void SetSharedPalette(int variant);
// The entries schemes 0, 1, 7 and 8 write themselves, calling no variant.
void WriteSchemeListEntries(int skin);
// The HK palette's variants 0 to 6; another number changes nothing.
void WriteKelmPalette(int variant);
