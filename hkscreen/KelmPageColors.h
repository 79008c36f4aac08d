#pragma once
// Where the value pane and the linked-code grid find their colours and fonts:
// the page frame that holds them, or the scheme defaults outside one; and
// the entries of the HK palette they paint with.
#include "hkscreen/KelmLook.h"
#include "pages/PageColors.h"
#include "platform/ui/Window.h"

// The colours of the page frame holding `pane`; a process-wide set with the
// HK colours and fonts at their reset values when there is none.
CPageColors& KelmPageColorsOf(const platform::ui::Window& pane);
// That process-wide set.
CPageColors& KelmColorsOutsideFrames();

// NOTE: the roles' entries of KelmPalette() as these panes read them; the
// schemes fill the entries, the roles are this screen's choice.
namespace kelm_palette {
inline constexpr int kGrid = 2;
inline constexpr int kHeader = 3;
inline constexpr int kValue = 4;
inline constexpr int kLabel = 5;
inline constexpr int kTitleText = 7;
inline constexpr int kValueText = 9;
inline constexpr int kTimeSharingBack = 10;
inline constexpr int kHeadTitleText = 11;
inline constexpr int kChartFill = 12;
inline constexpr int kChartSkinMode = 13;  // -1 the chart fill, 1 the stretched bitmap
inline constexpr int kPriceLine = 14;
inline constexpr int kTickChartBack = 18;
inline constexpr int kTickUp = 22;
inline constexpr int kTickDown = 23;
inline constexpr int kTickEqual = 24;
inline constexpr int kHeadStrip = 25;
inline constexpr int kCodeCaptionBack = 27;
inline constexpr int kCodeCaptionText = 28;
inline constexpr int kCodeSelectedBack = 38;
inline constexpr int kCodeSelectedText = 39;
inline constexpr int kCodeBack = 47;
inline constexpr int kCodeText = 50;
}  // namespace kelm_palette

// Slots of CPageColors::m_KelmFont and of m_KelmColor.
namespace kelm_fonts {
inline constexpr int kCodeCaption = 8;
inline constexpr int kCodeText = 9;
inline constexpr int kValueTitle = 10;
inline constexpr int kValueText = 11;
inline constexpr int kChartQuoteText = 12;
inline constexpr int kChartScale = 13;
}  // namespace kelm_fonts

namespace kelm_colours {
inline constexpr int kRise = 0;
inline constexpr int kFall = 1;
inline constexpr int kUnchanged = 2;
inline constexpr int kText = 3;
}  // namespace kelm_colours

