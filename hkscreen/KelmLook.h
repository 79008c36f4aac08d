#pragma once
// What the Hong Kong panes paint with: the page's HK fonts and move colours,
// the HK palette's entries by role, and the HK number texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "pages/PageColors.h"
#include "platform/ui/Color.h"

namespace platform::ui {
class Window;
}

// NOTE: the palette's entries by role are our reading of the schemes'
// columns: each text entry is the one that stands out from its ground in
// every variant.
namespace kelm_colour {
inline constexpr int kGrid = 2;
inline constexpr int kValue = 5;
inline constexpr int kTitleText = 7;
inline constexpr int kValueText = 10;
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
}  // namespace kelm_colour

// Slots of the page's HK fonts.
namespace kelm_font {
inline constexpr int kLevelCaption = 2;
inline constexpr int kLevelPrice = 3;
inline constexpr int kLevelText = 4;
inline constexpr int kTick = 5;
// NOTE: the header font is the slot before the grid's, which no other pane reads.
inline constexpr int kBrokerHeader = 6;
inline constexpr int kBrokerGrid = 7;
}  // namespace kelm_font

platform::ui::ColorRef KelmColour(int entry);
// The colours and fonts of the page that holds the pane; outside a page, one
// set with the HK fonts at their start.
CPageColors& KelmLookOf(const platform::ui::Window& pane);
// The page's rise colour when `current` is above `previous`, fall when
// below, unchanged when equal.
platform::ui::ColorRef MoveColour(const CPageColors& look, double previous, double current);

// "0" for 0; otherwise `decimals` fixed decimals without trailing fraction
// zeros and then without a bare point.
std::string HKFixedText(double value, int decimals);
// A quantity in the unit form: fewer than `kiloDigits` digits as they are,
// then K, M from 7 and (with `billions`) B from 10 digits, each quotient cut
// to an integer.
std::string HKUnitText(int64_t value, int kiloDigits, bool billions = true);
// The text without blanks at either end.
std::string_view TrimBlanks(std::string_view text);
