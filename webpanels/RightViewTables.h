#pragma once
// The community panel's tables and the small rules its quote tab and its
// trade tab are drawn by: the kind of an instrument, the quote box's fields,
// the tick rows, the value colours, the live report's ladder and the short
// names of NameShorterForm.txt.
#include <array>
#include <string>
#include <vector>

#include "market/Records.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "webpanels/CommunityRecords.h"

// TimeCodeType.ini [RIGHTVIEW_TYPE] Type1 to Type3.
using RightViewTypes = std::array<std::string, 3>;
// 2 for Type1, 3 for Type2, the type itself for Type3; the first text that
// holds "[type]" wins. -1 when none does.
int RightViewKindOf(int commodityType, const RightViewTypes& types);

struct QuoteFields {
    std::vector<std::string> titles;
    std::vector<int> ids;  // QUOTE_FIELD_ID, index for index with the values
};
// Empty for a kind without a box.
QuoteFields QuoteFieldsOf(int kind);
// The tick list's column titles of a kind.
std::vector<std::string> TickTitlesOf(int kind);
// The tick list's top under the quote box.
int TickListTopOf(int kind);
// The bottom of the quote box's band; -1: the whole panel.
int QuoteBandBottomOf(int kind);

// A tick's cell under `title`; the volume carries its side as a leading 1 or 0.
std::string TickRowTime(const TIK& tick);
std::string TickCell(const std::string& title, const TIK& tick, int decimals);

// Page colour table entries the panel reads.
struct PanelColors {
    platform::ui::ColorRef back = platform::ui::Rgb(0, 0, 0);
    platform::ui::ColorRef text = platform::ui::Rgb(255, 255, 255);
    platform::ui::ColorRef rise = platform::ui::Rgb(255, 0, 0);
    platform::ui::ColorRef fall = platform::ui::Rgb(0, 255, 0);
    platform::ui::ColorRef unchanged = platform::ui::Rgb(255, 255, 255);
};
// A quote box value's colour: prices against the previous close, the
// change and its percentage by their sign, everything else as text.
platform::ui::ColorRef QuoteValueColor(int fieldId, const std::string& value, double previousClose,
                                       const PanelColors& colors);

// One row of the live report's price ladder, in client pixels.
struct LadderRow {
    platform::ui::Rect bar;  // may be zero wide
    platform::ui::ColorRef color;
    bool labelled = false;
    platform::ui::Rect label;
    std::string price;
};
struct Ladder {
    int pitch = 0;
    std::vector<LadderRow> rows;  // from the top down
};
inline constexpr int kLadderTop = 95;
inline constexpr int kLadderBottom = 335;
// The ladder of `reports` (ascending by price text) in a panel `width` wide.
Ladder LayOutLadder(const LiveReports& reports, int width);

// The kept lines of NameShorterForm.txt: neither empty nor a ';' comment.
std::vector<std::string> NameShorterLines(const std::string& text);
// The text after the comma of the first line whose text before it is `name`.
std::string ShortenName(const std::vector<std::string>& lines, const std::string& name);
