#pragma once
// One row per indicator: its block in the chart data, its formula, its
// result lines (values, first bar, colour slot, value label), its title and
// how the chart draws it, ranges its pane, writes its values and colours
// them. The chart, the recomputation and the dirty marks all read this
// table, so a new indicator is one row here.
#include <cstdint>
#include <span>

#include "market/DrawViewInfo.h"

// How the chart paints the lines.
enum class IndicatorPaint : uint8_t {
    Curves,           // the lines in the pane's own range
    CurvesOverBars,   // the price bars, then the lines
    BandOverBars,     // the price bars, then the lines, a negative element breaking them
    CurvesPaneScale,  // the lines in the working pane's scale, a line without a start left out
    VolumeColumns,    // the volume columns, then the lines, never in print black
    MacdSticks,       // DIF - DEA as sticks, then DIF and DEA from the first stick
    CurvesUnprinted,  // the lines in the pane's own range, never in print black
    AmountColumns,    // the amount columns, then the lines, never in print black
    CurvesOverZero,   // the line of value 0, then the lines
    SarMarks,         // the price bars, then a mark a bar from the first line
    PricePane,        // the price averages, then the bars in the chosen bar style
    OpenCloseLines,   // the opens and the closes as two lines, never in print black
    TowerBoxes,       // the tower's boxes, a bar each
    TickLine,         // the ticks' prices as one line
    TickVolumes,      // the ticks' volumes as columns, coloured by the price's move
    ClosingLine,      // the closes as one line, in the working pane's scale
};

// How the chart finds the pane's range over the bars on screen.
enum class IndicatorRange : uint8_t {
    Curves,          // every line's visible elements
    CurvesOrFixed,   // the same; [0, 100] while the first line is empty
    PriceBand,       // highs and lows, lines 1 on (positive minimum only), decade rounding from 0
    PriceChannel,    // highs and lows and every line, decade rounding
    CurvesAndBars,   // every line with the high and low of each bar it has a value for
    VolumeColumns,   // the volumes and the lines, at least 10 wide, the floor 0 or 10000
    MacdSticks,      // DIF, DEA and their difference from the first DEA
    Fixed,           // [0, 100] whatever the values
    AmountColumns,   // the amounts and the lines, at least 10 wide
    RoundedCurves,   // every line's visible elements, decade rounding
    RoundedCurvesOrFixed,  // the same; [0, 100] while the first line is empty
    PriceAndMarks,   // highs and lows and the first line a bar early, decade rounding from 0
    PriceAverages,   // every line with the highs and lows, decade rounding over visible bars
    PriceBars,       // highs and lows, decade rounding
    TowerBoxes,      // the boxes' tops and bottoms, at least 10 wide; [0, 100] without boxes
    TickPrices,      // the ticks' prices, decade rounding
    TickVolumes,     // the ticks' volumes
};

// How the chart writes the values of one bar.
enum class IndicatorText : uint8_t {
    Decimal,       // label then the value in the pane's decimals
    LabelFormat,   // the label is the format itself, "%d" taking the line's number
    MacdSticks,    // DIF, DEA and MACD = DIF - DEA
    Averages,      // "MA<n>: " and the value as a price, a blank where a line has none
    None,          // no values
};

// How a pane's title colours and spaces the value texts of one bar.
struct ValueLineStyle {
    enum class Rule : uint8_t {
        Slots,          // text i in colour slot i, the defaults past them
        MacdSign,       // the same; the text after the slots by the stick's sign
        CycleSlots,     // the slots in turn
        FirstTextOnly,  // only the first text, in the defaults
        NoValues,       // no value texts
    };
    static constexpr int kCapacity = 6;
    Rule rule = Rule::NoValues;
    int colorSlots[kCapacity] = {};
    int slotCount = 0;
    int gap = 2;  // pixels after each text
    // The first text too wide for the pane is left out, not drawn clipped.
    bool dropFirstTooWide = false;
};

// One result line. `label` may hold "%d"s filled from `labelArgs`; a
// non-zero `labelId` names the string-table text that replaces it.
struct IndicatorLine {
    const IndicatorValues* values = nullptr;
    int firstBar = 0;
    int slot = 0;
    const char* label = "";
    uint32_t labelId = 0;
    int labelArgs[2] = {};
    // The latest element is `size - latestBack` of `latestOf` (or of the line).
    int latestBack = 1;
    const IndicatorValues* latestOf = nullptr;
};

// The lines of one block, in drawing and text order.
struct IndicatorLines {
    static constexpr int kCapacity = 8;
    IndicatorLine line[kCapacity];
    int count = 0;

    IndicatorLine& Add(const IndicatorValues& values, int firstBar, int slot, const char* label) {
        IndicatorLine& added = line[count++];
        added = IndicatorLine{&values, firstBar, slot, label};
        return added;
    }
    std::span<const IndicatorLine> All() const { return {line, static_cast<size_t>(count)}; }
};

inline constexpr int kMaxTitleParams = 6;

struct IndicatorTraits {
    int id;
    IndicatorPaint paint;
    IndicatorRange range;
    IndicatorText text;
    // Values in raw price units: texts divide them by 10^decimals.
    bool priceScaled;
    // Values are written only while the crosshair is on a bar.
    bool textNeedsCursor;
    // With the latest flag, an empty line ends the texts without their closing item.
    bool textStopsAtEmptyLine;
    // Follows each value of a Decimal text.
    const char* textPad;
    // Texts multiply by 10^decimals instead of dividing.
    bool inverseScale;
    // Texts show the given bar even when asked for the latest.
    bool textAtBarOnly;
    // Texts leave out the lines whose first bar the crosshair has not reached.
    bool textFromCursor;
    // The title: this name (or the catalogue's when null) and, when there
    // are any, the parameters in brackets.
    const char* titleName;
    // The formula places element 0 of some line elsewhere than its length
    // from the end, so its last value need not stand on the last bar.
    bool placedByFormula;

    // The title keeps its brackets when there are no parameters.
    bool titleBracketsAlways;
    ValueLineStyle valueStyle;

    // The block inside the chart data, type-erased for the row's functions
    // (null where the row draws the bars themselves).
    const void* (*block)(const CDrawViewInfo& chart);
    // The block's recompute mark; null for a row with nothing to compute.
    uint8_t& (*dirty)(CDrawViewInfo& chart);
    // Recomputes the block when it holds no results, is marked or `force`;
    // null for a row with nothing to compute.
    void (*load)(CDrawViewInfo& chart, bool force);
    // The value lines; none where the row draws records (bars, ticks, towers).
    void (*lines)(const void* block, IndicatorLines& out);
    // Writes up to kMaxTitleParams title parameters, returns their count.
    int (*titleParams)(const void* block, int* out);
    // The lines the pane's range is found over: the drawn ones, or more.
    void (*rangeLines)(const void* block, IndicatorLines& out);
    // The title, when set, while the chart sums the amount into a turnover
    // (a string-table id and its text).
    uint32_t turnoverTitleId;
    const char* turnoverTitle;

    // The pane's frame. Its scale writes the values as the texts do (divided
    // or multiplied by 10^decimals when `priceScaled`), unless this is set:
    // then raw, without decimals.
    bool scaleInRawUnits;
    // NOTE: volumes and amounts are never below zero: their scale's rounding
    // unit below the lowest column is moved to the top, so no pane of them
    // labels a negative line (a tick volume pane showed "-5").
    bool scaleFromZero;
    // The range is made symmetric around 0 and the pane gets a zero line.
    bool signedRange;
    // The scale is the oscillators' fixed levels instead of value labels.
    bool oscillatorLevels;
};

// The row of an indicator id; null for an id without one.
const IndicatorTraits* TraitsOf(int id);
// Every row, in id order.
std::span<const IndicatorTraits> AllIndicatorTraits();

// The lines of a row's block inside `chart`, or of a block of the same type.
IndicatorLines LinesOf(const IndicatorTraits& row, const CDrawViewInfo& chart);
IndicatorLines LinesOfBlock(const IndicatorTraits& row, const void* block);
// The lines of the row's block its pane's range is found over.
IndicatorLines RangeLinesOf(const IndicatorTraits& row, const CDrawViewInfo& chart);
