#pragma once
// What the Hong Kong panes paint with: the HK palette's entries by role, the
// page's HK font slots and its rise, fall, unchanged and normal text colours.
#include "pages/PageColors.h"
#include "platform/ui/Color.h"

namespace platform::ui {
class Window;
}

// The entry of KelmPalette() each role of the screen's colour set reads,
// in the order of that set. Several roles share an entry.
// NOTE: where panes read a role from different entries, the one kept keeps
// its texts readable on their grounds in every variant: the value text 10
// on the value area 5, the title text 9 on the labels' ground 4. No entry
// keeps the title text readable on the header and value grounds as well;
// 9 does on the labels, where most title texts are.
namespace kelm_palette {
inline constexpr int kSplitBar = 1;
inline constexpr int kGrid = 2;
inline constexpr int kHeader = 3;
inline constexpr int kLabel = 4;
inline constexpr int kValue = 5;
inline constexpr int kFooter = 6;
inline constexpr int kTitleText = 9;
inline constexpr int kValueText = 10;
// The code and name on a pane's header band: the value text stands out
// from the header in every variant, where the title text is near the
// header's colour in most (dark grey on near-black, white on white).
inline constexpr int kHeaderTitleText = kValueText;
// Five levels.
inline constexpr int kBidHeader = 32;
inline constexpr int kAskHeader = 33;
inline constexpr int kRatioBand = 38;
inline constexpr int kBidText = 48;
inline constexpr int kAskText = 49;
inline constexpr int kRatioText = 50;
// Broker queue.
inline constexpr int kSideAEmpty = 39;
inline constexpr int kSideBEmpty = 40;
inline constexpr int kLeftHeaderText = 30;
inline constexpr int kRightHeaderText = 31;
inline constexpr int kSideABrokerBack = 41;
inline constexpr int kSideABrokerText = 34;
inline constexpr int kSideBBrokerBack = 42;
inline constexpr int kSideBBrokerText = 35;
inline constexpr int kSideAMarkerBack = 46;
inline constexpr int kSideAMarkerText = 36;
inline constexpr int kSideBMarkerBack = 47;
inline constexpr int kSideBMarkerText = 37;
// Linked-code grid.
inline constexpr int kCodeCaptionBack = 27;
inline constexpr int kCodeCaptionText = 28;
inline constexpr int kCodeBack = 47;
inline constexpr int kCodeText = 50;
inline constexpr int kCodeSelectedBack = 38;
inline constexpr int kCodeSelectedText = 39;
// Chart pane.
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
// Indicator table: entries that stay light in every variant, as its texts
// are the default black.
inline constexpr int kTableBack = 26;
inline constexpr int kTableCell = 25;
inline constexpr int kTableRule = 27;
inline constexpr int kTableLine = 2;
}  // namespace kelm_palette

// Slots of CPageColors::m_KelmFont, one per pane font.
namespace kelm_font {
inline constexpr int kPanelTitle = 0;
inline constexpr int kPanelText = 1;
inline constexpr int kLevelCaption = 2;
inline constexpr int kLevelPrice = 3;
inline constexpr int kLevelText = 4;
inline constexpr int kTick = 5;
inline constexpr int kBrokerHeader = 6;
inline constexpr int kBrokerGrid = 7;
inline constexpr int kCodeCaption = 8;
inline constexpr int kCodeText = 9;
// NOTE: the reset of the HK fonts leaves this slot as it was; the value
// pane writes its height before each paint.
inline constexpr int kValueTitle = 10;
inline constexpr int kValueText = 11;
inline constexpr int kChartQuoteText = 12;
inline constexpr int kChartScale = 13;
}  // namespace kelm_font

// Slots of CPageColors::m_KelmColor.
namespace kelm_text {
inline constexpr int kRise = 0;
inline constexpr int kFall = 1;
inline constexpr int kUnchanged = 2;
inline constexpr int kNormal = 3;
}  // namespace kelm_text

platform::ui::ColorRef KelmColour(int entry);
// The colours and fonts of the page that holds the pane; outside a page,
// KelmLookOutsideFrames().
CPageColors& KelmLookOf(const platform::ui::Window& pane);
// One process-wide set with the HK colours and fonts at their reset values.
CPageColors& KelmLookOutsideFrames();
// The page's rise colour when `current` is above `previous`, fall when
// below, unchanged when equal.
platform::ui::ColorRef MoveColour(const CPageColors& look, double previous, double current);
