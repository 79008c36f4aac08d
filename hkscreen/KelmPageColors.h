#pragma once
// Earlier names of the screen's look, kept for the panes that still read
// them: each stands for its counterpart in KelmLook.h.
#include "hkscreen/KelmLook.h"

inline CPageColors& KelmPageColorsOf(const platform::ui::Window& pane) { return KelmLookOf(pane); }
inline CPageColors& KelmColorsOutsideFrames() { return KelmLookOutsideFrames(); }

namespace kelm_colour = kelm_palette;
namespace kelm_fonts = kelm_font;

namespace kelm_colours {
using kelm_text::kFall;
using kelm_text::kRise;
using kelm_text::kUnchanged;
inline constexpr int kText = kelm_text::kNormal;
}  // namespace kelm_colours
