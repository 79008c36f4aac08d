/*
 * Keeps one table row for each drawn indicator and answers, by id, who the indicator is, how it is
 * computed and which lines it shows. The Row templates bind a row to one results block of the
 * chart and reduce the typed functions to plain pointers over const void*, so callers treat all
 * indicators alike. Control runs from TraitsOf to the row's load, which computes into the chart's
 * block when needed, and then to LinesOf or RangeLinesOf, which only describe what load left
 * there. Results and dirty marks live in the chart; the lookup tables are built once, at first
 * use. The parameter file functions tie the same blocks to their files on disk.
 */
#include "indicators/IndicatorTraits.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "indicators/AverageFormulas.h"
#include "indicators/IndexComparison.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorIdentity.h"
#include "indicators/IndicatorParameterRows.h"
#include "indicators/MovingAverage.h"
#include "indicators/Oscillators.h"
#include "indicators/RangeFormulas.h"
#include "indicators/TrendFormulas.h"
#include "indicators/VolumeFormulas.h"

namespace {

// The member access yields a reference, so the reference and const are stripped to get the bare
// block type. For m_IndexMA that is the array type INDEX_LINE[6], which is why AverageLines takes
// a reference to an array of six.
template <auto Member>
using BlockType = std::remove_cvref_t<decltype(std::declval<CDrawViewInfo&>().*Member)>;

// The block's type is lost here and restored by the thunks below. A row must therefore take its
// block function and its thunks from the same Member; mixing two members would compile and then
// read one block as another. The pointer leads into the chart and is good only as long as the
// chart is.
template <auto Member>
const void* BlockAt(const CDrawViewInfo& chart) {
    return &(chart.*Member);
}

// Returned by reference so that LoadBlock can both test the mark and clear it in place. It needs a
// block with its own m_bDirty, which the array of price averages is not; that one uses
// MainAveragesMark.
template <auto Member>
uint8_t& DirtyOf(CDrawViewInfo& chart) {
    return (chart.*Member).m_bDirty;
}

template <auto Member, auto Calculate>
void Compute(CDrawViewInfo& chart) {
    // The formula's own signature decides, at compile time, what it is given. ZypPrice takes the
    // chart as its first argument and gets the whole chart; PriceBias takes a bar series and gets
    // m_pCurBars. A formula that needs more than the current bars only has to declare the chart
    // parameter.
    if constexpr (std::is_invocable_v<decltype(Calculate), const CDrawViewInfo&, BlockType<Member>*>)
        Calculate(chart, &(chart.*Member));
    else
        Calculate(chart.m_pCurBars, &(chart.*Member));
}

template <auto Member, auto Lines>
void LinesThunk(const void* block, IndicatorLines& out) {
    // The cast is unchecked and the block is dereferenced at once, so the pointer has to be the
    // one BlockAt gave for this same Member, and not null.
    Lines(*static_cast<const BlockType<Member>*>(block), out);
}

// The block holds results while its first line has values.
template <auto Member, auto Lines>
bool FirstLineFilled(const BlockType<Member>& block) {
    // The row's own Lines function is run into a scratch list just to find the first values array.
    // Element 0 is read without looking at the count, so a Lines function used here must add at
    // least one line. The tower adds none and passes TowerBuilt instead.
    IndicatorLines lines;
    Lines(block, lines);
    return !lines.line[0].values->empty();
}

template <auto Member, auto Calculate, auto Filled>
void LoadBlock(CDrawViewInfo& chart, bool force) {
    uint8_t& dirty = DirtyOf<Member>(chart);
    // Three things cause a computation: no results yet, a forced load or a set dirty mark. A block
    // whose first line stays empty after computing, for instance for want of bars, is computed
    // again at each load.
    if (Filled(chart.*Member) && !force && !dirty) return;
    Compute<Member, Calculate>(chart);
    // Cleared only after the formula has run, so a mark that was set before the call is not lost
    // if the formula does not return normally.
    dirty = 0;
}

// These three stand in for the functions of a row that has no lines or parameters, so that lines,
// titleParams and rangeLines can be called on any row without a null test. They ignore the block
// pointer, which is null when NoBlock supplied it.
const void* NoBlock(const CDrawViewInfo&) { return nullptr; }
void NoLines(const void*, IndicatorLines&) {}
int NoParamsOfBlock(const void*, int*) { return 0; }

template <auto Member, auto Params>
int ParamsThunk(const void* block, int* out) {
    // The number returned is how many integers were written. The buffer must have room for the
    // longest list in the table, the six lengths that AverageLengths can write.
    return Params(*static_cast<const BlockType<Member>*>(block), out);
}

// The fields of a row that are not its functions.
struct Look {
    // The rows fill this struct with designated initializers, which C++ accepts only in
    // declaration order, so moving a field here breaks rows that name it. A row names just what
    // differs from the defaults; paint, range and text have no default written here and are set by
    // each row.
    IndicatorPaint paint;
    IndicatorRange range;
    IndicatorText text;
    bool priceScaled = false;
    bool textNeedsCursor = false;
    bool textStopsAtEmptyLine = false;
    const char* textPad = "";
    const char* titleName = nullptr;
    bool inverseScale = false;
    bool textAtBarOnly = false;
    bool textFromCursor = false;
    bool placedByFormula = false;
    uint32_t turnoverTitleId = 0;
    const char* turnoverTitle = nullptr;
    ValueLineStyle valueStyle = {};
    bool titleBracketsAlways = false;
    bool scaleInRawUnits = false;
    bool scaleFromZero = false;
    bool signedRange = false;
    bool oscillatorLevels = false;
};

// Value texts coloured from these slots.
constexpr ValueLineStyle Colors(std::initializer_list<int> slots,
                                ValueLineStyle::Rule rule = ValueLineStyle::Rule::Slots, int gap = 2) {
    // The count is taken from the list, so it cannot disagree with the slots. Colors({16, 17},
    // Rule::MacdSign, 5) gives slots 16 and 17, count 2 and gap 5, while the empty list of the SAR
    // row gives count 0. The list must fit into colorSlots, since the loop below does not check.
    ValueLineStyle style{rule, {}, static_cast<int>(slots.size()), gap};
    int k = 0;
    for (int slot : slots) style.colorSlots[k++] = slot;
    return style;
}

// One indicator: who it is and how the chart computes and draws it.
struct IndicatorRow {
    // Identity and traits carry the same id, written by RecordRow, so a lookup by name and a
    // lookup for drawing meet on the same indicator. They are later copied into separate lists.
    IndicatorIdentity identity;
    IndicatorTraits traits;
    // Its parameter file inside a chart; null for an indicator without one.
    ParameterFileFields (*parameterFile)(CDrawViewInfo& chart) = nullptr;
};

// A row that computes nothing: it draws records as they are (the bars when
// it has no block).
constexpr IndicatorRow RecordRow(int id, IndicatorIdentity identity, Look look,
                                 const void* (*block)(const CDrawViewInfo&) = &NoBlock) {
    // The identities in the table leave their id at -1; it is filled in here from the row's own
    // id, so the two cannot drift apart.
    identity.id = id;
    // This list is positional and follows the members of IndicatorTraits, not those of Look:
    // titleName, for one, comes after textFromCursor here but before inverseScale there. Many
    // neighbours are bools, so two swapped entries would compile unnoticed. The two nullptr
    // entries are dirty and load, which a row that computes nothing leaves null; test them before
    // use.
    return IndicatorRow{identity, IndicatorTraits{id,
                           look.paint,
                           look.range,
                           look.text,
                           look.priceScaled,
                           look.textNeedsCursor,
                           look.textStopsAtEmptyLine,
                           look.textPad,
                           look.inverseScale,
                           look.textAtBarOnly,
                           look.textFromCursor,
                           look.titleName,
                           look.placedByFormula,
                           look.titleBracketsAlways,
                           look.valueStyle,
                           block,
                           nullptr,
                           nullptr,
                           &NoLines,
                           &NoParamsOfBlock,
                           &NoLines,
                           look.turnoverTitleId,
                           look.turnoverTitle,
                           look.scaleInRawUnits,
                           look.scaleFromZero,
                           look.signedRange,
                           look.oscillatorLevels}};
}

// Builds the row of a computed indicator: it starts as a record row and then has five functions
// replaced, all made from one Member so that their casts agree. Two arguments have defaults.
// RangeLines is Lines unless the range must cover other lines than the drawn ones, as for VR, and
// Filled looks at the first line unless the block keeps records, as for the tower.
template <auto Member, auto Calculate, auto Lines, auto Params, auto RangeLines = Lines,
          auto Filled = &FirstLineFilled<Member, Lines>>
constexpr IndicatorRow Row(int id, IndicatorIdentity identity, Look look) {
    IndicatorRow whole = RecordRow(id, identity, look, &BlockAt<Member>);
    IndicatorTraits& row = whole.traits;
    row.dirty = &DirtyOf<Member>;
    row.load = &LoadBlock<Member, Calculate, Filled>;
    row.lines = &LinesThunk<Member, Lines>;
    row.titleParams = &ParamsThunk<Member, Params>;
    row.rangeLines = &LinesThunk<Member, RangeLines>;
    return whole;
}

// Shared ending of the parameter functions: copies the values in the order given and returns their
// number. MACD's 12, 26, 9 are written to out[0] to out[2] and 3 is returned. Nothing checks the
// size of out.
int Params(int* out, std::initializer_list<int> values) {
    std::copy(values.begin(), values.end(), out);
    return static_cast<int>(values.size());
}

// The typed counterpart of NoParamsOfBlock, needed because Row passes the function to ParamsThunk,
// which calls it with a real block.
template <typename Block>
int NoParams(const Block&, int*) {
    return 0;
}

// The two averages of a two-line block, each from its length - 1.
void TwoAverages(const INDEX_LINES<2>& block, IndicatorLines& out, int firstSlot, const char* label,
                 uint32_t firstLabelId = 0, const char* secondLabel = nullptr) {
    for (int k = 0; k < 2; ++k) {
        const INDEX_LINE& line = block.m_Line[k];
        // An average over N bars has its first full value at index N - 1: lengths 5 and 10 start
        // at 4 and 9. The two lines take neighbouring colour slots, and secondLabel, when given,
        // replaces the label of the second line only.
        IndicatorLine& added = out.Add(line.m_arValue, line.m_nDays - 1, firstSlot + k, k == 1 && secondLabel ? secondLabel : label);
        // Zero means no label id, and the line then keeps the one Add gave it. Otherwise the ids
        // run on from the first: BBI's 61685 makes 61685 and 61686.
        if (firstLabelId) added.labelId = firstLabelId + static_cast<uint32_t>(k);
    }
}
int TwoLengths(const INDEX_LINES<2>& block, int* out) {
    return Params(out, {block.m_Line[0].m_nDays, block.m_Line[1].m_nDays});
}

// A label that formats the value itself, with %-5.2f, belongs to a row whose text is LabelFormat.
// Rows with Decimal text use labels without a value conversion. Change the label and the row's
// text kind together.
void VolumeLines(const INDEX_LINES<2>& block, IndicatorLines& out) { TwoAverages(block, out, 21, "MA%d:%-5.2f  "); }

void MacdLines(const INDEX_MACD& block, IndicatorLines& out) {
    // The sheet limits each length by itself and not against the other, so the short one may be
    // entered larger. Taking the larger of the two keeps the start right in either order.
    const int longDays = std::max(block.m_nShort, block.m_nLong);
    out.Add(block.m_arDif, longDays - 1, 17, "DIF:");
    // The signal average needs m_nSignal values of DIF, the first of which stands at longDays - 1.
    // With 12, 26 and 9, DIF starts at 25 and DEA at 26 + 9 - 2 = 33. DIF has slot 17 and DEA slot
    // 16, the reverse of the order in the row's valueStyle, which goes with its MacdSign rule.
    out.Add(block.m_arDea, longDays + block.m_nSignal - 2, 16, "DEA:");
}
// The title order is short, long, signal, while MacdFile stores signal first. The two orders are
// independent, so do not take an index from one to the other.
int MacdParams(const INDEX_MACD& block, int* out) { return Params(out, {block.m_nShort, block.m_nLong, block.m_nSignal}); }

// The band's middle, upper and lower lines from N - 1.
template <uint32_t FirstLabelId>
void BandLines(const INDEX_BAND& block, IndicatorLines& out) {
    // Serves two indicators whose blocks have the same shape. FirstLabelId 0 gives BOLL its plain
    // labels and no ids; 61665 gives BLJTD the short labels and the ids 61665 to 61667. Both use
    // slots 45 to 47, so a change of those colours shows in both. A length of 26 starts the band
    // at index 25.
    const int start = block.m_nDays - 1;
    const char* labels[3] = {"MID:", "UPPER:", "LOWER:"};
    const char* tableLabels[3] = {"MA:", "UB:", "LB:"};
    const IndicatorValues* values[3] = {&block.m_arMid, &block.m_arUpper, &block.m_arLower};
    for (int k = 0; k < 3; ++k) {
        IndicatorLine& line = out.Add(*values[k], start, 45 + k, FirstLabelId ? tableLabels[k] : labels[k]);
        if (FirstLabelId) line.labelId = FirstLabelId + static_cast<uint32_t>(k);
    }
}
int BandParams(const INDEX_BAND& block, int* out) { return Params(out, {block.m_nDays, block.m_nWidth}); }

void PercentBBLines(const INDEX_BB& block, IndicatorLines& out) {
    // The label holds a %d, and labelArgs[0] supplies the length for it, so a length of 20 reads
    // 20BB. Add returns the new line, which is how the argument can be set in the same statement.
    out.Add(block.m_arValue, block.m_nDays - 1, 95, "%dBB:").labelArgs[0] = block.m_nDays;
}

void BbiLines(const INDEX_LINES<2>& block, IndicatorLines& out) { TwoAverages(block, out, 64, "BBI:", 61685, "END:"); }

void CdpLines(const INDEX_LINES<5>& block, IndicatorLines& out) {
    const char* labels[5] = {"CDP:", "AH:", "NH:", "AL:", "NL:"};
    // The labels pair with m_Line by position, so their order must be the order in which the
    // formula fills the five lines. Slots run from 70 to 74 and label ids from 61680 to 61684,
    // just below the two of BBI. All five lines start at the first element.
    for (int k = 0; k < 5; ++k) out.Add(block.m_Line[k].m_arValue, 0, 70 + k, labels[k]).labelId = 61680u + static_cast<uint32_t>(k);
}

void ExpmaLines(const INDEX_LINES<2>& block, IndicatorLines& out) {
    // Both lines start at index 0, as AverageLines does for an average of the exponential kind;
    // there is no run of N - 1 unfilled bars to skip.
    out.Add(block.m_Line[0].m_arValue, 0, 75, "EXPMA1:");
    out.Add(block.m_Line[1].m_arValue, 0, 76, "EXPMA2:");
}

// Three upper lines and three lower ones; the latest of each is at the first line's last index.
void MikeLines(const INDEX_MIKE& block, IndicatorLines& out) {
    const int start = block.m_nDays - 1;
    const std::pair<const IndicatorValues*, const char*> lines[6] = {
        {&block.m_arWr, "UPPER1:"}, {&block.m_arMr, "UPPER2:"}, {&block.m_arSr, "UPPER3:"},
        {&block.m_arWs, "LOWER1:"}, {&block.m_arMs, "LOWER2:"}, {&block.m_arSs, "LOWER3:"}};
    // The slot repeats after three lines, so k = 0 and k = 3 both give 81 and each upper line
    // shares its colour with the lower line of the same rank. The row's CycleSlots rule over 81,
    // 82 and 83 matches this. The lines keep a pointer to m_arWr and so must not outlive the
    // block.
    for (int k = 0; k < 6; ++k) out.Add(*lines[k].first, start, 81 + k % 3, lines[k].second).latestOf = &block.m_arWr;
}
int MikeParams(const INDEX_MIKE& block, int* out) { return Params(out, {block.m_nDays}); }

// Each pair's difference from its longer length - 1.
template <bool Price>
void AverageBiasLines(const INDEX_MABIAS& block, IndicatorLines& out) {
    for (int i = 0; i < 2; ++i) {
        // A pair may be stored in either order. Sorting it here makes the label read the same both
        // ways, shorter length first, and puts the start where the longer average has its first
        // value: 3 and 6 start at 5, and 6 and 12 at 11.
        const int smaller = std::min(block.m_nPair[i][0], block.m_nPair[i][1]);
        const int larger = std::max(block.m_nPair[i][0], block.m_nPair[i][1]);
        // Price and volume versions differ only in label and slots: 91 and 92 for price, 93 and 94
        // for volume, as listed in their two rows.
        IndicatorLine& line = out.Add(block.m_arValue[i], larger - 1, (Price ? 91 : 93) + i,
                                      Price ? "MA-BIAS(%d-%d):" : "MA-VBIAS(%d-%d):");
        line.labelArgs[0] = smaller;
        line.labelArgs[1] = larger;
    }
}

// These two wrappers fix the last argument of CalculateMA_BIAS, because Compute calls a formula
// with exactly two. Each serves its own block, so price and volume pairs are kept apart.
void PriceBias(const BarSeries* bars, INDEX_MABIAS* block) { CalculateMA_BIAS(bars, block, true); }
void VolumeBias(const BarSeries* bars, INDEX_MABIAS* block) { CalculateMA_BIAS(bars, block, false); }

// The lines whose formulas place element 0 where the painters begin.
void CashLines(const INDEX_LINES<2>& block, IndicatorLines& out) { TwoAverages(block, out, 25, "CASH%d:%-5.2f  "); }
void RsiLines(const INDEX_RSI& block, IndicatorLines& out) {
    // RSI works on changes from one close to the next, so N changes need N + 1 bars and the first
    // value stands at index N, not N - 1: a length of 6 starts at 6. The label's number is the
    // line's place, 1 to 3, and not its length; the lengths are shown through RsiParams.
    for (int k = 0; k < 3; ++k) out.Add(block.m_arRsi[k], block.m_nDays[k], 33 + k, "RSI%d:").labelArgs[0] = k + 1;
}
void KdjLines(const INDEX_KDJ& block, IndicatorLines& out) {
    // K, D and J share one start, N - 1, so a length of 9 starts all three at index 8. The
    // smoothing lengths do not move it.
    out.Add(block.m_arK, block.m_nDays - 1, 40, "K:");
    out.Add(block.m_arD, block.m_nDays - 1, 41, "D:");
    out.Add(block.m_arJ, block.m_nDays - 1, 42, "J:");
}
void MtmLines(const INDEX_MTM& block, IndicatorLines& out) {
    // Both labels carry the momentum's length.
    out.Add(block.m_arMtm, block.m_nDays, 36, "MTM%d:").labelArgs[0] = block.m_nDays;
    // The average runs over the momentum, whose first value stands at index N, so an average of M
    // values is complete at N + M - 1. With 10 and 10 the momentum starts at 10 and its average at
    // 19.
    out.Add(block.m_MaLine.m_arValue, block.m_nDays + block.m_MaLine.m_nDays - 1, 37, "MTM-MA%d:").labelArgs[0] = block.m_nDays;
}
void BiasLines(const INDEX_BIAS& block, IndicatorLines& out) {
    // Each line starts from its own length, 5 and 11 for lengths of 6 and 12, while the label
    // shows only the place, 1 or 2.
    for (int k = 0; k < 2; ++k) out.Add(block.m_arBias[k], block.m_nDays[k] - 1, 43 + k, "BIAS%d:").labelArgs[0] = k + 1;
}
void WmsLines(const INDEX_WMS& block, IndicatorLines& out) {
    for (int k = 0; k < 2; ++k) out.Add(block.m_arWr[k], block.m_nDays[k] - 1, 38 + k, "WMS%d:").labelArgs[0] = k + 1;
}
void DmiLines(const INDEX_DMI& block, IndicatorLines& out) {
    const int n = block.m_nDays;
    // The start moves on by one length for each further stage of smoothing: with 14 days the two
    // directional lines start at 14, ADX at 28 and ADXR at 42. The shown start has to follow the
    // formula, or unfilled elements would be drawn as values.
    out.Add(block.m_arPdi, n, 29, "+DM:");
    out.Add(block.m_arMdi, n, 30, "-DM:");
    out.Add(block.m_arAdx, 2 * n, 31, "ADX:");
    out.Add(block.m_arAdxr, 3 * n, 32, "ADXR:");
}
void VrsiLines(const INDEX_VRSI& block, IndicatorLines& out) {
    for (int k = 0; k < 2; ++k) out.Add(block.m_arVrsi[k], block.m_nDays[k], 48 + k, "VRSI%d:").labelArgs[0] = k + 1;
}
void PsyLines(const INDEX_LINES<2>& block, IndicatorLines& out) { TwoAverages(block, out, 56, "PSY%d:%-5.2f"); }
void ArbrLines(const INDEX_LINES<2>& block, IndicatorLines& out) {
    out.Add(block.m_Line[0].m_arValue, block.m_Line[0].m_nDays - 1, 58, "AR:%-5.2f");
    // AR starts at N - 1, but BR takes its start from BrFirstBar, so the two lines may begin at
    // different bars even when their lengths are equal.
    out.Add(block.m_Line[1].m_arValue, BrFirstBar(block.m_Line[1].m_nDays), 59, "BR:%-5.2f");
}
void VrLines(const INDEX_LINES<2>& block, IndicatorLines& out) {
    // Adds the first line alone, though the block has two. FirstLength matches it by putting only
    // the first length in the title.
    out.Add(block.m_Line[0].m_arValue, VrFirstBar(block.m_Line[0].m_nDays), 60, "VR:%-5.2f");
}
// NOTE: VR's second line is computed and takes part in the range though
// it is neither drawn nor written; kept as the chart has always ranged it.
void VrRangeLines(const INDEX_LINES<2>& block, IndicatorLines& out) {
    // Labels are empty because these lines serve the range and are not written. Each line starts
    // from its own length, so the range does not take in elements before its first real value.
    for (int k = 0; k < 2; ++k) out.Add(block.m_Line[k].m_arValue, VrFirstBar(block.m_Line[k].m_nDays), 60 + k, "");
}
void ObvLines(const INDEX_LINES<2>& block, IndicatorLines& out) {
    // Each line starts at index N itself, 20 and 30 by default, where TwoAverages would start at N
    // - 1. That one bar is why this does not call the helper.
    for (int k = 0; k < 2; ++k) out.Add(block.m_Line[k].m_arValue, block.m_Line[k].m_nDays, 62 + k, "OBV%d:%-5.2f");
}
void SarLines(const INDEX_LINE& block, IndicatorLines& out) { out.Add(block.m_arValue, block.m_nDays, 7, "SAR:").latestBack = 2; }
void TapiLines(const INDEX_LINE& block, IndicatorLines& out) { out.Add(block.m_arValue, 0, 69, "TAPI:"); }
void DkLines(const INDEX_DK& block, IndicatorLines& out) {
    // The DK line is shown from the first element; its two averages start later, each at the bar
    // DkAverageFirstBar gives for its length.
    out.Add(block.m_arDk, 0, 77, "DK:");
    out.Add(block.m_arMa1, DkAverageFirstBar(block.m_nDays1), 78, "DK1:");
    out.Add(block.m_arMa2, DkAverageFirstBar(block.m_nDays2), 79, "DK2:");
}
void MassLines(const INDEX_MASS& block, IndicatorLines& out) {
    IndicatorLine& line = out.Add(block.m_arValue, MassFirstBar(block.m_nDays), 80, "%dMASS:");
    line.latestBack = 2;
    line.labelArgs[0] = block.m_nDays;
}
void ChoLines(const INDEX_CHO& block, IndicatorLines& out) {
    // The start follows the longer length, so 2 and 3 start at index 2. The label keeps the
    // lengths as they are stored, giving 2-3CHO, and does not sort them as AverageBiasLines does.
    IndicatorLine& line = out.Add(block.m_arValue, std::max(block.m_nDays1, block.m_nDays2) - 1, 84, "%d-%dCHO:");
    line.labelArgs[0] = block.m_nDays1;
    line.labelArgs[1] = block.m_nDays2;
}
void SmLines(const INDEX_LINE& block, IndicatorLines& out) {
    out.Add(block.m_arValue, block.m_nDays - 1, 85, "%dSM:").labelArgs[0] = block.m_nDays;
}
void SmiLines(const INDEX_LINE& block, IndicatorLines& out) {
    out.Add(block.m_arValue, SmiFirstBar(block.m_nDays), 86, "%dSMI:").labelArgs[0] = block.m_nDays;
}
void OscLines(const INDEX_LINE& block, IndicatorLines& out) {
    // The array holds one element per bar, its last N - 1 zero.
    IndicatorLine& line = out.Add(block.m_arValue, block.m_nDays - 1, 89, "%dOSC:");
    // Steps back over the zeros at the end to the last real value. With 100 bars and N = 9 the
    // zeros fill 92 to 99, and the last value stands at 100 - 9 = 91. Without this the latest
    // value would read as 0.
    line.latestBack = block.m_nDays;
    line.labelArgs[0] = block.m_nDays;
}
void HotpointLines(const INDEX_LINE& block, IndicatorLines& out) { out.Add(block.m_arValue, 0, 90, "HOTPOINT:"); }
void KdLines(const INDEX_KD& block, IndicatorLines& out) {
    // Two lines only, with slots 96 and 97 of their own, so KD can be coloured apart from the K
    // and D of KDJ.
    out.Add(block.m_arK, block.m_nDays - 1, 96, "K:");
    out.Add(block.m_arD, block.m_nDays - 1, 97, "D:");
}

// These functions give the title's numbers in the order they are shown. That order is separate
// from the file order in the parameter file functions below, even where both happen to agree.
int RsiParams(const INDEX_RSI& block, int* out) { return Params(out, {block.m_nDays[0], block.m_nDays[1], block.m_nDays[2]}); }
int KdjParams(const INDEX_KDJ& block, int* out) { return Params(out, {block.m_nDays, block.m_nM1, block.m_nM2}); }
int KdParams(const INDEX_KD& block, int* out) { return Params(out, {block.m_nDays, block.m_nM1, block.m_nM2}); }
int MtmParams(const INDEX_MTM& block, int* out) { return Params(out, {block.m_nDays}); }
int BiasParams(const INDEX_BIAS& block, int* out) { return Params(out, {block.m_nDays[0], block.m_nDays[1]}); }
int WmsParams(const INDEX_WMS& block, int* out) { return Params(out, {block.m_nDays[0], block.m_nDays[1]}); }
int DmiParams(const INDEX_DMI& block, int* out) { return Params(out, {block.m_nDays}); }
int VrsiParams(const INDEX_VRSI& block, int* out) { return Params(out, {block.m_nDays[0], block.m_nDays[1]}); }
// For blocks of two lines whose title shows just the first length: AR.BR and VR.
int FirstLength(const INDEX_LINES<2>& block, int* out) { return Params(out, {block.m_Line[0].m_nDays}); }
int LineLength(const INDEX_LINE& block, int* out) { return Params(out, {block.m_nDays}); }
int DkParams(const INDEX_DK& block, int* out) { return Params(out, {block.m_nDays1, block.m_nDays2}); }

// The six price averages, each from its length - 1 (an exponential one from 0).
void AverageLines(const INDEX_LINE (&block)[6], IndicatorLines& out) {
    for (int k = 0; k < 6; ++k) {
        const INDEX_LINE& line = block[k];
        // A simple average of 5 starts at 4. All six lines are added even when some are empty, so
        // that line k keeps slot 10 + k whichever averages are in use.
        const int start = line.m_nMaType == 1 ? 0 : line.m_nDays - 1;
        out.Add(line.m_arValue, start, 10 + k, "MA%d: ").labelArgs[0] = line.m_nDays;
    }
}
// The lengths of the averages that have values.
int AverageLengths(const INDEX_LINE (&block)[6], int* out) {
    // Lengths are packed without gaps: if only the first and third averages have values, their
    // lengths land in out[0] and out[1] and 2 is returned. The position in out is therefore not
    // the index of the average.
    int count = 0;
    for (const INDEX_LINE& line : block)
        if (!line.m_arValue.empty()) out[count++] = line.m_nDays;
    return count;
}
// The averages are a plain array with no mark of their own, so the row points at the chart's mark
// instead of using DirtyOf.
uint8_t& MainAveragesMark(CDrawViewInfo& chart) { return chart.m_bMainMADirty; }
// NOTE: the six lines share one mark, which is left set: each line is
// recomputed on every load while it is set, as the chart always has.
void LoadPriceAverages(CDrawViewInfo& chart, bool force) {
    // The test is made for each line, unlike LoadBlock, which judges a whole block by its first
    // line. One empty average is then computed without redoing the others when neither force nor
    // the mark is set.
    for (INDEX_LINE& line : chart.m_IndexMA)
        if (line.m_arValue.empty() || force || chart.m_bMainMADirty)
            CalculateMAL(chart.m_pCurBars, &line, false, AVERAGE_PRICE);
}

// Two rows come from here, the MA indicator and the price averages, and both use m_IndexMA: what
// one loads, the other shows. They differ in look and in the title. Without titledByLengths the
// row keeps the function that gives no parameters.
constexpr IndicatorRow PriceAveragesRow(int id, IndicatorIdentity identity, Look look, bool titledByLengths) {
    constexpr auto kMember = &CDrawViewInfo::m_IndexMA;
    IndicatorRow whole = RecordRow(id, identity, look, &BlockAt<kMember>);
    IndicatorTraits& row = whole.traits;
    row.dirty = &MainAveragesMark;
    row.load = &LoadPriceAverages;
    row.lines = &LinesThunk<kMember, &AverageLines>;
    row.rangeLines = row.lines;
    if (titledByLengths) row.titleParams = &ParamsThunk<kMember, &AverageLengths>;
    return whole;
}

// The tower's results are records, not lines of values.
bool TowerBuilt(const INDEX_TOWER& block) { return !block.m_arTower.empty(); }
// Row needs a Lines function even for a block without lines. Because this one adds nothing, the
// default Filled test would read a first line that is not there, so the tower's row passes
// TowerBuilt along with it.
void NoTowerLines(const INDEX_TOWER&, IndicatorLines&) {}

// ZYP reads the index's series from the store beside the chart's own.
void ZypPrice(const CDrawViewInfo& chart, INDEX_LINE* block) { CalculateZYP(chart, block, true); }
// The first parameter must stay the chart: it is what makes Compute pass the whole chart and not
// just its bars.
void ZypVolume(const CDrawViewInfo& chart, INDEX_LINE* block) { CalculateZYP(chart, block, false); }
template <uint32_t LabelId>
void ZypLines(const INDEX_LINE& block, IndicatorLines& out) {
    // Only 61671 selects the price label and slot 87; any other id gives the volume label and slot
    // 88. A third use of this template would need its own case.
    out.Add(block.m_arValue, 0, LabelId == 61671 ? 87 : 88, LabelId == 61671 ? "ZY_P:" : "ZY_V:").labelId = LabelId;
}

// The parameter files: each row's path below the install folder, its
// block's fields in file order, the defaults at construction and at a reset,
// the ids it serves and the values each field accepts.
constexpr ValueRange kPeriod{1, 1000};
// Starts at 0, so a length may be left at zero, as the sixth price average is by default. kPeriod
// does not admit that. These ranges are shared by many rows: raising the limit of kStochastic, for
// example, changes KDJ, KD and SAR together.
constexpr ValueRange kAnyLength{0, std::numeric_limits<int32_t>::max()};
constexpr ValueRange kAnyValue{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
constexpr ValueRange kSmoothing{2, 40};
constexpr ValueRange kChannel{1, 400};
constexpr ValueRange kWidth{0, 10};
constexpr ValueRange kStochastic{1, 100};

// A parameter that a missing file leaves as it was.
constexpr std::optional<int32_t> kKept = std::nullopt;

// KDJ's smoothings read below 1 become 3.
void KeepSmoothingsPositive(CDrawViewInfo& chart) {
    // Only values below 1 are replaced; a smoothing of 1 passes, although the range for the field
    // begins at 2. KdjFile hands this function over with its fields, and no other row has one.
    if (chart.m_IndexKDJ.m_nM1 < 1) chart.m_IndexKDJ.m_nM1 = 3;
    if (chart.m_IndexKDJ.m_nM2 < 1) chart.m_IndexKDJ.m_nM2 = 3;
}

ParameterFileFields MaFile(CDrawViewInfo& chart) {
    INDEX_LINE* ma = chart.m_IndexMA;
    // The 18 fields are grouped by property: six lengths, six kinds, six prices. Index 7 is thus
    // the kind of the second average, and 12 + 2 = 14 the price of the third. Ranges and the last
    // list have 18 entries in the same order, and that list ends with kind 0 and price 3, a simple
    // average of the close. Only the lengths have construction defaults. Two ids are named because
    // both show m_IndexMA. Reordering the fields would misread files already saved.
    return {"\\exp\\k_line.ar",
            {&ma[0].m_nDays, &ma[1].m_nDays, &ma[2].m_nDays, &ma[3].m_nDays, &ma[4].m_nDays, &ma[5].m_nDays,
             &ma[0].m_nMaType, &ma[1].m_nMaType, &ma[2].m_nMaType, &ma[3].m_nMaType, &ma[4].m_nMaType, &ma[5].m_nMaType,
             &ma[0].m_nPriceType, &ma[1].m_nPriceType, &ma[2].m_nPriceType, &ma[3].m_nPriceType, &ma[4].m_nPriceType,
             &ma[5].m_nPriceType},
            {5, 10, 30, 60, 120, 0},
            {},
            {INDICATOR_MA, INDICATOR_PRICE_AVERAGES},
            {kAnyLength, kAnyLength, kAnyLength, kAnyLength, kAnyLength, kAnyLength, kAnyValue, kAnyValue, kAnyValue,
             kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue},
            {5, 10, 20, 60, 120, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3}};
}

ParameterFileFields MacdFile(CDrawViewInfo& chart) {
    // The signal length comes first in the file, so 9, 12, 26 mean signal, short, long. All the
    // lists here follow that order.
    return {"\\exp\\macd_type.ar", {&chart.m_IndexMACD.m_nSignal, &chart.m_IndexMACD.m_nShort, &chart.m_IndexMACD.m_nLong}, {9, 12, 26}, {},
            {INDICATOR_MACD},
            {kPeriod, kPeriod, kPeriod},
            {9, 12, 26}};
}

ParameterFileFields VolFile(CDrawViewInfo& chart) {
    return {"\\exp\\volume_type.ar", {&chart.m_IndexVOL.m_Line[0].m_nDays, &chart.m_IndexVOL.m_Line[1].m_nDays}, {5, 10}, {},
            {INDICATOR_VOL},
            {kPeriod, kPeriod},
            {5, 10}};
}

ParameterFileFields CashFile(CDrawViewInfo& chart) {
    return {"\\exp\\cash_type.ar", {&chart.m_IndexCASH.m_Line[0].m_nDays, &chart.m_IndexCASH.m_Line[1].m_nDays}, {5, 10}, {},
            {INDICATOR_CASH},
            {kPeriod, kPeriod},
            {5, 10}};
}

ParameterFileFields DmiFile(CDrawViewInfo& chart) {
    // The only row with a range written in place: its length must be at least 5. The inner braces
    // are the one ValueRange, the outer ones the list.
    return {"\\exp\\dmi_type.ar", {&chart.m_IndexDMI.m_nDays}, {14}, {},
            {INDICATOR_DMI},
            {{5, 1000}},
            {14}};
}

ParameterFileFields RsiFile(CDrawViewInfo& chart) {
    // The two sets of defaults differ on purpose of use: construction gives 6, 12, 24, while a
    // reset sets the first two to 6 and 24 and leaves the third as it was. Only the first length
    // has to be at least 1.
    return {"\\exp\\rsi_type.ar", {&chart.m_IndexRSI.m_nDays[0], &chart.m_IndexRSI.m_nDays[1], &chart.m_IndexRSI.m_nDays[2]},
            {6, 12, 24}, {6, 24, kKept},
            {INDICATOR_RSI},
            {kPeriod, kAnyLength, kAnyLength},
            {6, 12, 24}};
}

ParameterFileFields VrsiFile(CDrawViewInfo& chart) {
    return {"\\exp\\vrsi_type.ar", {&chart.m_IndexVRSI.m_nDays[0], &chart.m_IndexVRSI.m_nDays[1]}, {6, 14}, {},
            {INDICATOR_VRSI},
            {kPeriod, kPeriod},
            {6, 12}};
}

ParameterFileFields MtmFile(CDrawViewInfo& chart) {
    // The second field belongs to the average nested in the block, which MtmLines reads for the
    // start of its second line. Construction uses 10 and 10, the last list 12 and 6.
    return {"\\exp\\mtm_type.ar", {&chart.m_IndexMTM.m_nDays, &chart.m_IndexMTM.m_MaLine.m_nDays}, {10, 10}, {},
            {INDICATOR_MTM},
            {kPeriod, kPeriod},
            {12, 6}};
}

ParameterFileFields WmsFile(CDrawViewInfo& chart) {
    return {"\\exp\\wms_type.ar", {&chart.m_IndexWMS.m_nDays[0], &chart.m_IndexWMS.m_nDays[1]}, {10, 40}, {},
            {INDICATOR_WMS},
            {kPeriod, kPeriod},
            {10, 6}};
}

ParameterFileFields KdjFile(CDrawViewInfo& chart) {
    // At a reset only the length goes back to 9; both smoothings keep their values, and
    // KeepSmoothingsPositive sees to those below 1.
    return {"\\exp\\kdj_type.ar", {&chart.m_IndexKDJ.m_nDays, &chart.m_IndexKDJ.m_nM1, &chart.m_IndexKDJ.m_nM2}, {9, 3, 3},
            {9, kKept, kKept},
            {INDICATOR_KDJ},
            {kStochastic, kSmoothing, kSmoothing},
            {9, 3, 3},
            &KeepSmoothingsPositive};
}

ParameterFileFields KdFile(CDrawViewInfo& chart) {
    return {"\\exp\\kd_type.ar", {&chart.m_IndexKD.m_nDays, &chart.m_IndexKD.m_nM1, &chart.m_IndexKD.m_nM2}, {9, 3, 3}, {},
            {INDICATOR_KD},
            {kStochastic, kSmoothing, kSmoothing},
            {9, 3, 3}};
}

ParameterFileFields BiasFile(CDrawViewInfo& chart) {
    return {"\\exp\\bias_type.ar", {&chart.m_IndexBIAS.m_nDays[0], &chart.m_IndexBIAS.m_nDays[1]}, {6, 12}, {},
            {INDICATOR_BIAS},
            {kPeriod, kPeriod},
            {6, 12}};
}

ParameterFileFields BollFile(CDrawViewInfo& chart) {
    // The second field is the band's width, not a length, and takes 0 to 10. A block is
    // constructed with 26 and 2, while the last list has 20 and 2.
    return {"\\exp\\blj_type.ar", {&chart.m_IndexBOLL.m_nDays, &chart.m_IndexBOLL.m_nWidth}, {26, 2}, {},
            {INDICATOR_BOLL},
            {kChannel, kWidth},
            {20, 2}};
}

ParameterFileFields BljtdFile(CDrawViewInfo& chart) {
    // Same shape and values as BOLL but its own block and file, so changing one channel's length
    // leaves the other alone.
    return {"\\exp\\bljtd_type.ar", {&chart.m_IndexBLJTD.m_nDays, &chart.m_IndexBLJTD.m_nWidth}, {26, 2}, {},
            {INDICATOR_BLJTD},
            {kChannel, kWidth},
            {20, 2}};
}

ParameterFileFields PercentBbFile(CDrawViewInfo& chart) {
    // The width has the range of a period here, not kWidth, whose limit of 10 would exclude the 80
    // it is constructed with. The three lists of defaults all differ: 10 and 80 at construction, 3
    // and 2 at a reset, 20 and 2 in the last list.
    return {"\\exp\\bb_type.ar", {&chart.m_IndexBB.m_nDays, &chart.m_IndexBB.m_nWidth}, {10, 80}, {3, 2},
            {INDICATOR_PERCENT_BB},
            {kPeriod, kPeriod},
            {20, 2}};
}

ParameterFileFields PsyFile(CDrawViewInfo& chart) {
    return {"\\exp\\psy_type.ar", {&chart.m_IndexPSY.m_Line[0].m_nDays, &chart.m_IndexPSY.m_Line[1].m_nDays}, {12, 24}, {},
            {INDICATOR_PSY},
            {kPeriod, kPeriod},
            {12, 24}};
}

ParameterFileFields ArbrFile(CDrawViewInfo& chart) {
    // The second length is constructed as 10 but becomes 26 at a reset, equal to the first. AR
    // reads the first line's length and BR the second's.
    return {"\\exp\\ar_br_type.ar", {&chart.m_IndexARBR.m_Line[0].m_nDays, &chart.m_IndexARBR.m_Line[1].m_nDays}, {26, 10},
            {26, 26},
            {INDICATOR_ARBR},
            {kPeriod, kPeriod},
            {26, 26}};
}

ParameterFileFields MaBiasFile(CDrawViewInfo& chart) {
    // The two pairs are stored flat, one after the other: 3, 6, 6, 12 are the pairs 3 with 6 and 6
    // with 12. Either order inside a pair will do, since AverageBiasLines sorts it.
    return {"\\exp\\ma_bias_price.ar",
            {&chart.m_IndexMABIAS.m_nPair[0][0], &chart.m_IndexMABIAS.m_nPair[0][1], &chart.m_IndexMABIAS.m_nPair[1][0],
             &chart.m_IndexMABIAS.m_nPair[1][1]},
            {3, 6, 6, 12},
            {},
            {INDICATOR_MA_BIAS},
            {kAnyLength, kAnyLength, kAnyLength, kAnyLength},
            {3, 6, 6, 12}};
}

ParameterFileFields MaVbiasFile(CDrawViewInfo& chart) {
    return {"\\exp\\ma_bias_volume.ar",
            {&chart.m_IndexMAVBIAS.m_nPair[0][0], &chart.m_IndexMAVBIAS.m_nPair[0][1], &chart.m_IndexMAVBIAS.m_nPair[1][0],
             &chart.m_IndexMAVBIAS.m_nPair[1][1]},
            {3, 6, 6, 12},
            {},
            {INDICATOR_MA_VBIAS},
            {kAnyLength, kAnyLength, kAnyLength, kAnyLength},
            {3, 6, 6, 12}};
}

ParameterFileFields OscFile(CDrawViewInfo& chart) {
    return {"\\exp\\osc_type.ar", {&chart.m_IndexOSC.m_nDays}, {9}, {},
            {INDICATOR_OSC},
            {kPeriod},
            {9}};
}

ParameterFileFields SmiFile(CDrawViewInfo& chart) {
    // The file name is not spelled like the indicator, as is also the case for OBV. It is the name
    // on disk, so correcting it would cut the indicator off from files already saved.
    return {"\\exp\\ami_type.ar", {&chart.m_IndexSMI.m_nDays}, {9}, {},
            {INDICATOR_SMI},
            {kPeriod},
            {9}};
}

ParameterFileFields SmFile(CDrawViewInfo& chart) {
    return {"\\exp\\sm_type.ar", {&chart.m_IndexSM.m_nDays}, {9}, {},
            {INDICATOR_SM},
            {kPeriod},
            {9}};
}

ParameterFileFields VrFile(CDrawViewInfo& chart) {
    return {"\\exp\\vr_type.ar", {&chart.m_IndexVR.m_Line[0].m_nDays, &chart.m_IndexVR.m_Line[1].m_nDays}, {20, 30}, {},
            {INDICATOR_VR},
            {kPeriod, kPeriod},
            {20, 30}};
}

ParameterFileFields ObvFile(CDrawViewInfo& chart) {
    return {"\\exp\\dbv_type.ar", {&chart.m_IndexOBV.m_Line[0].m_nDays, &chart.m_IndexOBV.m_Line[1].m_nDays}, {20, 30}, {},
            {INDICATOR_OBV},
            {kPeriod, kPeriod},
            {20, 30}};
}

ParameterFileFields BbiFile(CDrawViewInfo& chart) {
    return {"\\exp\\bbi_type.ar", {&chart.m_IndexBBI.m_Line[0].m_nDays, &chart.m_IndexBBI.m_Line[1].m_nDays}, {24, 24}, {},
            {INDICATOR_BBI},
            {kPeriod, kPeriod},
            {24, 24}};
}

ParameterFileFields SarFile(CDrawViewInfo& chart) {
    return {"\\exp\\sar_type.ar", {&chart.m_IndexSAR.m_nDays}, {20}, {},
            {INDICATOR_SAR},
            {kStochastic},
            {10}};
}

// EXPMA's lengths are fixed: no file, set at every read.
ParameterFileFields ExpmaFile(CDrawViewInfo& chart) {
    // The lengths 12 and 50 reach the block through this entry, and TwoLengths then shows them in
    // the title, so the row needs it even though there is nothing to edit.
    return {"", {&chart.m_IndexEXPMA.m_Line[0].m_nDays, &chart.m_IndexEXPMA.m_Line[1].m_nDays}, {12, 50}, {},
            {INDICATOR_EXPMA},
            {},
            {}};
}

ParameterFileFields DkFile(CDrawViewInfo& chart) {
    return {"\\exp\\dk_type.ar", {&chart.m_IndexDK.m_nDays1, &chart.m_IndexDK.m_nDays2}, {5, 10}, {},
            {INDICATOR_DK},
            {kChannel, kWidth},
            {5, 10}};
}

ParameterFileFields MassFile(CDrawViewInfo& chart) {
    return {"\\exp\\mass_type.ar", {&chart.m_IndexMASS.m_nDays}, {27}, {},
            {INDICATOR_MASS},
            {kPeriod},
            {27}};
}

ParameterFileFields MikeFile(CDrawViewInfo& chart) {
    return {"\\exp\\mike_type.ar", {&chart.m_IndexMIKE.m_nDays}, {10}, {},
            {INDICATOR_MIKE},
            {kChannel},
            {10}};
}

ParameterFileFields ChoFile(CDrawViewInfo& chart) {
    return {"\\exp\\cho_type.ar", {&chart.m_IndexCHO.m_nDays1, &chart.m_IndexCHO.m_nDays2}, {2, 3}, {},
            {INDICATOR_CHO},
            {kPeriod, kPeriod},
            {2, 3}};
}

// Takes a copy of the row, adds the function and returns it, so each kind of row can be given a
// file without another parameter. The function is only stored; it runs when
// IndicatorParameterFiles has a chart to bind its fields to.
constexpr IndicatorRow WithFile(IndicatorRow row, ParameterFileFields (*file)(CDrawViewInfo&)) {
    row.parameterFile = file;
    return row;
}

using enum IndicatorPaint;
using R = IndicatorRange;
using T = IndicatorText;

using Rule = ValueLineStyle::Rule;

// An identity is positional: list name, wizard key, wizard text, menu label, command, trail, then
// paneChecked, keepsHistory and pricePaneOnly. MA's true, false, true thus means that the pane is
// checked, no page is kept and it stands only in the price pane. The valueStyle slots repeat those
// in the row's Lines function, as 33, 34 and 35 do for RSI; change both together.
// AllIndicatorTraits hands the rows out in this order unsorted, so a new row belongs at the place
// of its id.
const IndicatorRow kRows[] = {
    WithFile(PriceAveragesRow(INDICATOR_MA, {"移动平均线", "MAL", "移动平均线", "MA  移动平均线", 32951, "CDrawGraphView切换MA  移动平均线", true, false, true},
        {.paint = PricePane, .range = R::PriceAverages, .text = T::Averages,
        .priceScaled = true, .titleName = "MA", .valueStyle = {Rule::Slots, {10, 11, 12, 13, 14, 15}, 6, 5, true},
        .titleBracketsAlways = true, .signedRange = true}, true), &MaFile),
    WithFile(Row<&CDrawViewInfo::m_IndexVOL, &CalculateVOLUME, &VolumeLines, &TwoLengths>(
        INDICATOR_VOL, {"成交量", "VOLUME", "成交量", "VOL  成交量", 1079, "CDrawGraphView切换VOL  成交量", true, true},
        {.paint = VolumeColumns, .range = R::VolumeColumns, .text = T::LabelFormat, .titleName = "VOL",
            .valueStyle = Colors({21, 22}), .scaleFromZero = true}), &VolFile),
    WithFile(Row<&CDrawViewInfo::m_IndexCASH, &CalculateCASH, &CashLines, &TwoLengths>(
        INDICATOR_CASH, {"持仓量", "CASH", "持仓量", "持仓量", 32952, "CDrawGraphView切换持仓量", true, true},
        {.paint = AmountColumns, .range = R::AmountColumns, .text = T::LabelFormat,
            .titleName = "CASH", .placedByFormula = true, .turnoverTitleId = 31538, .turnoverTitle = "成交额",
            .valueStyle = Colors({25, 26}), .scaleFromZero = true}), &CashFile),
    WithFile(Row<&CDrawViewInfo::m_IndexRSI, &CalculateRSI, &RsiLines, &RsiParams>(
        INDICATOR_RSI, {"相对强弱指标", "RSI", "相对强弱指标", "RSI  相对强弱指标", 32953, "CDrawGraphView切换RSI  相对强弱指标", true, true},
        {.paint = Curves, .range = R::Fixed, .text = T::Decimal, .titleName = "RSI",
            .placedByFormula = true,
            .valueStyle = Colors({33, 34, 35}), .oscillatorLevels = true}), &RsiFile),
    WithFile(Row<&CDrawViewInfo::m_IndexKDJ, &CalculateKDJ, &KdjLines, &KdjParams>(
        INDICATOR_KDJ, {"随机指标", "KDJ", "随机指标", "KDJ  随机指标", 32954, "CDrawGraphView切换KDJ  随机指标", true, true},
        {.paint = Curves, .range = R::Curves, .text = T::Decimal, .titleName = "KDJ",
            .placedByFormula = true,
            .valueStyle = Colors({40, 41, 42}), .oscillatorLevels = true}), &KdjFile),
    WithFile(Row<&CDrawViewInfo::m_IndexMTM, &CalculateMTM, &MtmLines, &MtmParams>(
        INDICATOR_MTM, {"动量指标", "MTM", "动量指标", "动量指标", 32955, "CDrawGraphView切换动量指标", true, true},
        {.paint = Curves, .range = R::RoundedCurvesOrFixed, .text = T::Decimal, .priceScaled = true,
            .titleName = "MTM", .placedByFormula = true,
            .valueStyle = Colors({36, 37}), .scaleInRawUnits = true}), &MtmFile),
    WithFile(Row<&CDrawViewInfo::m_IndexMACD, &CalculateMACD, &MacdLines, &MacdParams>(
        INDICATOR_MACD, {"MACD线", "MACD", "MACD线", "MACD  平滑异同移动平均线", 32956, "CDrawGraphView切换MACD  平滑异同移动平均线", true, true},
        {.paint = MacdSticks, .range = R::MacdSticks, .text = T::MacdSticks, .priceScaled = true,
            .titleName = "MACD",
            .valueStyle = Colors({16, 17}, Rule::MacdSign, 5), .signedRange = true}), &MacdFile),
    WithFile(Row<&CDrawViewInfo::m_IndexBIAS, &CalculateBIAS, &BiasLines, &BiasParams>(
        INDICATOR_BIAS, {"乖离率", "BIAS", "乖离率", "BIAS  乖离率", 1126, "CDrawGraphView切换BIAS  乖离率", true, true},
        {.paint = Curves, .range = R::Curves, .text = T::Decimal, .titleName = "BIAS",
            .placedByFormula = true,
            .valueStyle = Colors({43, 44})}), &BiasFile),
    WithFile(Row<&CDrawViewInfo::m_IndexBOLL, &CalculateBLJ, &BandLines<0>, &BandParams>(
        INDICATOR_BOLL, {"布林带(BOLL)", "BLJ", "布林带", "布林带(BOLL)", 32957, "CDrawGraphView切换布林带(BOLL)", true, true, true},
        {.paint = BandOverBars, .range = R::PriceBand, .text = T::Decimal, .priceScaled = true,
            .titleName = "BOLL",
            .valueStyle = Colors({45, 46, 47})}), &BollFile),
    RecordRow(INDICATOR_OPEN_CLOSE, {"开收盘价走势图", "OPENCLOSE", "开收盘价走势图", "开收盘价走势图", 32958, nullptr, false, true},
        {.paint = OpenCloseLines, .range = R::PriceBars, .text = T::None, .priceScaled = true, .signedRange = true}),
    WithFile(Row<&CDrawViewInfo::m_IndexWMS, &CalculateWMS, &WmsLines, &WmsParams>(
        INDICATOR_WMS, {"威廉指标", "WMS", "威廉指标", "W%R  威廉指标", 32959, "CDrawGraphView切换W%R  威廉指标", true, true},
        {.paint = Curves, .range = R::Fixed, .text = T::Decimal, .titleName = "WMS%R",
            .placedByFormula = true,
            .valueStyle = Colors({38, 39}), .oscillatorLevels = true}), &WmsFile),
    WithFile(Row<&CDrawViewInfo::m_IndexDMI, &CalculateDMI, &DmiLines, &DmiParams>(
        INDICATOR_DMI, {"趋向指标", "DMI", "趋向指标", "DMI  趋向指标", 1102, "CDrawGraphView切换DMI  趋向指标", true, true},
        {.paint = CurvesUnprinted, .range = R::Fixed, .text = T::Decimal, .textPad = "   ",
            .titleName = "DMI", .placedByFormula = true,
            .valueStyle = Colors({29, 30, 31, 32})}), &DmiFile),
    WithFile(Row<&CDrawViewInfo::m_IndexVRSI, &CalculateVRSI, &VrsiLines, &VrsiParams>(
        INDICATOR_VRSI, {"量相对强弱指标", "VRSI", "量相对强弱指标", "VRSI  量相对强弱指标", 32960, "CDrawGraphView切换VRSI  量相对强弱指标", true, true},
        {.paint = Curves, .range = R::Fixed, .text = T::Decimal, .titleName = "VRSI",
            .placedByFormula = true,
            .valueStyle = Colors({48, 49})}), &VrsiFile),
    WithFile(Row<&CDrawViewInfo::m_IndexBB, &CalculateBB, &PercentBBLines, &NoParams<INDEX_BB>>(
        INDICATOR_PERCENT_BB, {"%BB指标", "BB", "%BB指标", "%BB  指标", 1136, "CDrawGraphView切换%BB  指标", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal,
            .valueStyle = Colors({95})}), &PercentBbFile),
    WithFile(Row<&CDrawViewInfo::m_IndexPSY, &CalculatePSY, &PsyLines, &TwoLengths>(
        INDICATOR_PSY, {"心理线", "PSY", "心理线", "PSY  心理线", 33010, "切换PSY  心理线", true, true},
        {.paint = Curves, .range = R::Fixed, .text = T::LabelFormat, .titleName = "PSY",
            .placedByFormula = true,
            .valueStyle = Colors({56, 57})}), &PsyFile),
    WithFile(Row<&CDrawViewInfo::m_IndexARBR, &CalculateAR_BR, &ArbrLines, &FirstLength>(
        INDICATOR_ARBR, {"AR.BR", "ARBR", "AR.BR", "AR.BR", 33011, "CDrawGraphView切换AR.BR", true, true},
        {.paint = Curves, .range = R::Curves, .text = T::LabelFormat, .titleName = "ARBR",
            .placedByFormula = true,
            .valueStyle = Colors({58, 59})}), &ArbrFile),
    WithFile(Row<&CDrawViewInfo::m_IndexVR, &CalculateVR, &VrLines, &FirstLength, &VrRangeLines>(
        INDICATOR_VR, {"VR", "VR", "VR", "VR  成交量变异率", 33012, "切换VR  成交量变异率", true, true},
        {.paint = Curves, .range = R::Curves, .text = T::LabelFormat, .titleName = "VR",
            .placedByFormula = true,
            .valueStyle = Colors({60, 61})}), &VrFile),
    WithFile(Row<&CDrawViewInfo::m_IndexOBV, &CalculateOBV, &ObvLines, &TwoLengths>(
        INDICATOR_OBV, {"成交量净额", "OBV", "成交量净额", "成交量净额", 33013, "切换成交量净额", true, true},
        {.paint = Curves, .range = R::Curves, .text = T::LabelFormat, .titleName = "OBV",
            .placedByFormula = true,
            .valueStyle = Colors({62, 63})}), &ObvFile),
    WithFile(Row<&CDrawViewInfo::m_IndexBBI, &CalculateBBI, &BbiLines, &NoParams<INDEX_LINES<2>>>(
        INDICATOR_BBI, {"多空指标", "BBI", "多空指标", "多空指标", 33014, "切换多空指标", true, true, true},
        {.paint = Curves, .range = R::Curves, .text = T::Decimal, .priceScaled = true, .titleName = "BBI",
            .valueStyle = Colors({64, 65})}), &BbiFile),
    WithFile(Row<&CDrawViewInfo::m_IndexSAR, &CalculateSAR, &SarLines, &LineLength>(
        INDICATOR_SAR, {"抛物式转向", "SAR", "抛物式转向", "SAR  抛物式转向", 33015, "切换SAR  抛物式转向", true, true, true},
        {.paint = SarMarks, .range = R::PriceAndMarks, .text = T::Decimal, .priceScaled = true,
            .titleName = "SAR", .placedByFormula = true,
            .valueStyle = Colors({}, Rule::FirstTextOnly)}), &SarFile),
    Row<&CDrawViewInfo::m_IndexTOWER, &CalculateTOWER, &NoTowerLines, &NoParams<INDEX_TOWER>, &NoTowerLines,
        &TowerBuilt>(
        INDICATOR_TOWER, {"宝塔线", "TOWER", "宝塔线", "TWR  宝塔线", 33016, nullptr, false, true},
        {.paint = TowerBoxes, .range = R::TowerBoxes, .text = T::None, .priceScaled = true}),
    Row<&CDrawViewInfo::m_IndexTAPI, &CalculateTAPI, &TapiLines, &NoParams<INDEX_LINE>>(
        INDICATOR_TAPI, {"指数点成交值", "TAPI", "指数点成交值", "指数点成交值", 33017, "切换指数点成交值", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .priceScaled = true,
            .inverseScale = true, .textAtBarOnly = true, .placedByFormula = true,
            .valueStyle = Colors({69})}),
    Row<&CDrawViewInfo::m_IndexCDP, &CalculateCDP, &CdpLines, &NoParams<INDEX_LINES<5>>>(
        INDICATOR_CDP, {"逆势操作", "CDP", "逆势操作", "CDP  逆势操作", 33018, "切换CDP  逆势操作", true, true, true},
        {.paint = Curves, .range = R::Curves, .text = T::Decimal, .priceScaled = true,
            .textNeedsCursor = true, .titleName = "CDP",
            .valueStyle = Colors({70, 71, 72, 73, 74})}),
    WithFile(Row<&CDrawViewInfo::m_IndexEXPMA, &CalculateEXPMA, &ExpmaLines, &TwoLengths>(
        INDICATOR_EXPMA, {"EXPMA", "EXPMA", "EXPMA", "EXPMA  指数平均数", 33019, "切换EXPMA  指数平均数", true, true, true},
        {.paint = CurvesOverBars, .range = R::CurvesAndBars, .text = T::Decimal, .priceScaled = true,
            .textStopsAtEmptyLine = true, .titleName = "EXPMA",
            .valueStyle = Colors({75, 76})}), &ExpmaFile),
    WithFile(Row<&CDrawViewInfo::m_IndexDK, &CalculateDK, &DkLines, &DkParams>(
        INDICATOR_DK, {"DK", "DK", "DK", "DK", 33020, "切换DK", true, true},
        {.paint = Curves, .range = R::RoundedCurves, .text = T::Decimal, .priceScaled = true,
            .textNeedsCursor = true, .titleName = "DK", .textFromCursor = true, .placedByFormula = true,
            .valueStyle = Colors({77, 78, 79})}), &DkFile),
    WithFile(Row<&CDrawViewInfo::m_IndexMASS, &CalculateMASS, &MassLines, &NoParams<INDEX_MASS>>(
        INDICATOR_MASS, {"重量指标", "MASS", "重量指标", "重量指标", 33021, "切换重量指标", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .placedByFormula = true,
            .valueStyle = Colors({80})}), &MassFile),
    WithFile(Row<&CDrawViewInfo::m_IndexMIKE, &CalculateMIKE, &MikeLines, &MikeParams>(
        INDICATOR_MIKE, {"米奇基数通道(MIKE)", "MIKE", "米奇基数通道", "米奇基数通道(MIKE)", 33022, "切换米奇基数通道(MIKE)", true, true, true},
        {.paint = CurvesOverBars, .range = R::PriceChannel, .text = T::Decimal, .priceScaled = true,
            .titleName = "MIKE",
            .valueStyle = Colors({81, 82, 83}, Rule::CycleSlots)}), &MikeFile),
    WithFile(Row<&CDrawViewInfo::m_IndexCHO, &CalculateCHO, &ChoLines, &NoParams<INDEX_CHO>>(
        INDICATOR_CHO, {"齐坚指标", "CHO", "齐坚指标", "齐坚指标", 33023, "切换齐坚指标", true, true},
        {.paint = CurvesOverZero, .range = R::CurvesOrFixed, .text = T::Decimal,
            .placedByFormula = true,
            .valueStyle = Colors({84})}), &ChoFile),
    WithFile(Row<&CDrawViewInfo::m_IndexSM, &CalculateSM, &SmLines, &NoParams<INDEX_LINE>>(
        INDICATOR_SM, {"随机动量", "SM", "随机动量", "随机动量", 33024, "切换随机动量", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .priceScaled = true,
            .placedByFormula = true,
            .valueStyle = Colors({85})}), &SmFile),
    WithFile(Row<&CDrawViewInfo::m_IndexSMI, &CalculateSMI, &SmiLines, &NoParams<INDEX_LINE>>(
        INDICATOR_SMI, {"随机动量指数", "SMI", "随机动量指数", "随机动量指标", 33025, "切换随机动量指标", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .placedByFormula = true,
            .valueStyle = Colors({86})}), &SmiFile),
    Row<&CDrawViewInfo::m_IndexZYPPrice, &ZypPrice, &ZypLines<61671>, &NoParams<INDEX_LINE>>(
        INDICATOR_ZYP_PRICE, {"黑马价线", "ZYP", "黑马价线", "黑马价线", 33026, "切换黑马价线", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .textAtBarOnly = true,
            .valueStyle = Colors({87})}),
    Row<&CDrawViewInfo::m_IndexZYPVolume, &ZypVolume, &ZypLines<61672>, &NoParams<INDEX_LINE>>(
        INDICATOR_ZYP_VOLUME, {"黑马量线", "ZYV", "黑马量线", "黑马量线", 33027, "切换黑马量线", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .textAtBarOnly = true,
            .valueStyle = Colors({88})}),
    WithFile(Row<&CDrawViewInfo::m_IndexOSC, &CalculateOSC, &OscLines, &NoParams<INDEX_LINE>>(
        INDICATOR_OSC, {"振荡指标", "OSC", "振荡指标", "ZF  振荡指标", 33030, "切换ZF  振荡指标", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .placedByFormula = true,
            .valueStyle = Colors({89})}), &OscFile),
    Row<&CDrawViewInfo::m_IndexHOTPOINT, &CalculateHOTPOINT, &HotpointLines, &NoParams<INDEX_LINE>>(
        INDICATOR_HOTPOINT, {"热点线", "HOTPOINT", "热点线", "热点线", 33028, "切换热点线", true, true},
        {.paint = Curves, .range = R::CurvesOrFixed, .text = T::Decimal, .placedByFormula = true,
            .valueStyle = Colors({90})}),
    WithFile(Row<&CDrawViewInfo::m_IndexMABIAS, &PriceBias, &AverageBiasLines<true>, &NoParams<INDEX_MABIAS>>(
        INDICATOR_MA_BIAS, {"移动平均乖离", "MABIASPRICE", "移动平均乖离", "移动平均乖离", 33031, "切换移动平均乖离", true, true},
        {.paint = CurvesPaneScale, .range = R::Curves, .text = T::Decimal, .priceScaled = true,
            .textPad = " ", .titleName = "MA-BIAS",
            .valueStyle = Colors({91, 92})}), &MaBiasFile),
    WithFile(Row<&CDrawViewInfo::m_IndexMAVBIAS, &VolumeBias, &AverageBiasLines<false>, &NoParams<INDEX_MABIAS>>(
        INDICATOR_MA_VBIAS, {"移动平均量乖离", "MABIASVOLUME", "移动平均量乖离", "移动平均量乖离", 33032, "切换移动平均量乖离", true, true},
        {.paint = CurvesPaneScale, .range = R::Curves, .text = T::Decimal,
            .textPad = " ", .titleName = "MA-VBIAS",
            .valueStyle = Colors({93, 94})}), &MaVbiasFile),
    WithFile(Row<&CDrawViewInfo::m_IndexKD, &CalculateKD, &KdLines, &KdParams>(
        INDICATOR_KD, {"KD", "KD", "KD", "KD指标", 33207, "切换KD指标", true, true},
        {.paint = Curves, .range = R::Curves, .text = T::Decimal, .titleName = "KD",
            .placedByFormula = true,
            .valueStyle = Colors({96, 97}), .oscillatorLevels = true}), &KdFile),
    WithFile(Row<&CDrawViewInfo::m_IndexBLJTD, &CalculateBLJTD, &BandLines<61665>, &NoParams<INDEX_BAND>>(
        INDICATOR_BLJTD, {"保利价通道", "BLJTD", "保利价通道", "保利价通道", 33211, "CDrawGraphView切换保利价通道", true, true},
        {.paint = BandOverBars, .range = R::PriceBand, .text = T::Decimal, .priceScaled = true,
            .valueStyle = Colors({45, 46, 47}), .signedRange = true}), &BljtdFile),
    // The tick panes have no title but the header's.
    RecordRow(INDICATOR_TIK, {"TIK", "", "", "TIK", 32961, nullptr, false, false},
        {.paint = TickLine, .range = R::TickPrices, .text = T::None, .priceScaled = true,
        .titleName = "", .signedRange = true}, &BlockAt<&CDrawViewInfo::m_aTik>),
    RecordRow(INDICATOR_TIK_VOLUME, {"TIK_VOLUME", "", "", "TIK量", 32962, nullptr, false, false},
        {.paint = TickVolumes, .range = R::TickVolumes, .text = T::None, .titleName = "", .scaleFromZero = true},
        &BlockAt<&CDrawViewInfo::m_aTik>),
    PriceAveragesRow(INDICATOR_PRICE_AVERAGES, {""},
        {.paint = ClosingLine, .range = R::PriceAverages, .text = T::Averages,
        .priceScaled = true, .titleName = "均线"}, false),
};

// NOTE: the tick price-and-volume pane is listed by name but drawn by no
// row; the chart shows nothing in it.
constexpr IndicatorIdentity kNamedOnly[] = {{.listName = "TIK_PV", .id = INDICATOR_TIK_PRICE_VOLUME}};

// The rows' two halves, each in id order.
const std::vector<IndicatorTraits>& DrawnRows() {
    // Built by the first call and not changed afterwards, so pointers and spans into it stay valid
    // until the program ends. C++ runs this initializer once even if two threads arrive together.
    static const std::vector<IndicatorTraits> kDrawn = [] {
        std::vector<IndicatorTraits> drawn;
        for (const IndicatorRow& row : kRows) drawn.push_back(row.traits);
        return drawn;
    }();
    return kDrawn;
}

const std::vector<IndicatorIdentity>& Identities() {
    static const std::vector<IndicatorIdentity> kIdentities = [] {
        // Starts with the entries that have a name but no row, so that they too are found by id.
        std::vector<IndicatorIdentity> all(std::begin(kNamedOnly), std::end(kNamedOnly));
        for (const IndicatorRow& row : kRows) all.push_back(row.identity);
        // Sorting puts the named-only entries, added first, at their place among the rows. Ids
        // should be unique: std::sort does not keep the order of equal ones, and IdentityOf
        // returns the first it meets.
        std::sort(all.begin(), all.end(), [](const IndicatorIdentity& a, const IndicatorIdentity& b) { return a.id < b.id; });
        return all;
    }();
    return kIdentities;
}

}  // namespace

// A plain search through a short list. A result here does not promise one from TraitsOf: the tick
// price-and-volume id has an identity but no traits, so test each pointer separately.
const IndicatorIdentity* IdentityOf(int id) {
    for (const IndicatorIdentity& identity : Identities())
        if (identity.id == id) return &identity;
    return nullptr;
}

std::span<const IndicatorIdentity> AllIndicatorIdentities() { return Identities(); }

std::string_view IndicatorName(int id) {
    const IndicatorIdentity* identity = IdentityOf(id);
    // An unknown id gives an empty view, the same answer as for an indicator with no list name.
    // Use IdentityOf to tell the two apart.
    return identity ? identity->listName : "";
}

std::string_view IndicatorMenuLabel(int id) {
    const IndicatorIdentity* identity = IdentityOf(id);
    // Empty for an unknown id and also for an indicator without a menu entry, such as the price
    // averages.
    return identity ? identity->menuLabel : "";
}

const IndicatorTraits* TraitsOf(int id) {
    const std::vector<IndicatorTraits>& rows = DrawnRows();
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const IndicatorTraits& row) { return row.id == id; });
    // The pointer leads into the static list, so it may be kept. Null means that no row draws this
    // id.
    return found == rows.end() ? nullptr : &*found;
}

std::span<const IndicatorTraits> AllIndicatorTraits() { return DrawnRows(); }

// Calls each row's function with this chart, so the entries hold pointers to this chart's own
// fields. The list must not be used after the chart is gone or with another chart. It keeps row
// order and leaves out rows without a file function, such as the tower and the tick panes.
std::vector<ParameterFileFields> IndicatorParameterFiles(CDrawViewInfo& chart) {
    std::vector<ParameterFileFields> files;
    files.reserve(std::size(kRows));
    for (const IndicatorRow& row : kRows)
        if (row.parameterFile) files.push_back(row.parameterFile(chart));
    return files;
}

// Hands over the function, not a finished table, because the field pointers differ for each chart
// and can only be made once a chart is given.
void RegisterIndicatorParameterFiles() { SetIndicatorParameterFiles(&IndicatorParameterFiles); }

// Describes a block the caller supplies, which need not sit in a chart but must have the type this
// row expects; the thunk casts it unchecked. The result can point back into the block, as MIKE's
// latestOf does, so the block has to outlive it.
IndicatorLines LinesOfBlock(const IndicatorTraits& row, const void* block) {
    IndicatorLines lines;
    row.lines(block, lines);
    return lines;
}

// Reads what is already there and computes nothing: run the row's load first, if it has one, or
// the lines may be empty or out of date. For a row without a block the null pointer goes to
// NoLines, which ignores it.
IndicatorLines LinesOf(const IndicatorTraits& row, const CDrawViewInfo& chart) { return LinesOfBlock(row, row.block(chart)); }

// The lines that set the scale, to be used in place of LinesOf when finding the range. For most
// rows they are the same; for VR this adds the second line, which is not drawn.
IndicatorLines RangeLinesOf(const IndicatorTraits& row, const CDrawViewInfo& chart) {
    IndicatorLines lines;
    row.rangeLines(row.block(chart), lines);
    return lines;
}
