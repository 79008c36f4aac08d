/*
 * Builds and paints the quote panel of one Hong Kong instrument as 24 rows of texts between a
 * header and a footer. SetTreeNode binds a page node, clears the previous figures and runs a first
 * pass; ReadGoods then adds the figures of the goods tables and runs a second. A pass is
 * OnQuoteUpdate: it reads the snapshot, builds rows 1 to 16, then lets the builder of the current
 * layout fill rows 17 to 24. The results rest in m_strLeft and m_strRight, which painting reads
 * back, so a stored figure reaches its row at the next pass, not when it is set.
 */
#include "hkscreen/SubKelmView1.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/HalfWidth.h"
#include "common/TextTrim.h"
#include "feed/ConverterServices.h"
#include "feed/ConverterUtilities.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/HKChartRecords.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/HKNumberTexts.h"
#include "hkscreen/KelmLook.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "pages/Tree.h"
#include "platform/Clock.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/Payload.h"

using namespace platform::ui;

namespace {

// Codes are cut to this length when a node is bound, and BlankPadded fills shorter ones up to it.
constexpr size_t kShownCodeLength = 6;
// Field numbers of the stock cells. Texts of these fields are copied as the cells give them, not
// formatted from the snapshot.
constexpr int kOpenField = 3, kHighField = 4, kLowField = 5, kPrevCloseField = 6, kChangeField = 20;
constexpr int kCodeField = 1;
constexpr uint32_t kHeaderIcon = 219;
constexpr ColorRef kPlainText = 0x000000;

// The values index the byStyle array in DrawValues, so the order here and the order there must
// change together.
enum class RowColour { Sign, Compared, ValueText, Plain };
// Where a row's left text ends, and for the type text where it starts.
enum class LeftSpan { None, TwoThirds, TypeToTwoThirds, TypeNarrow };

struct RowStyle {
    RowColour colour;
    LeftSpan left;
};

// Rows 1 to 16, the same in every layout; entry i styles row i + 1. Entry 5, for example, is row
// 6: the day's high stands on the left and is coloured against the previous close.
constexpr RowStyle kCommonRows[16] = {
    {RowColour::Sign, LeftSpan::None},           {RowColour::Compared, LeftSpan::None},
    {RowColour::Compared, LeftSpan::None},       {RowColour::ValueText, LeftSpan::None},
    {RowColour::ValueText, LeftSpan::None},      {RowColour::Compared, LeftSpan::TwoThirds},
    {RowColour::Compared, LeftSpan::TwoThirds},  {RowColour::Plain, LeftSpan::None},
    {RowColour::ValueText, LeftSpan::TwoThirds}, {RowColour::ValueText, LeftSpan::TwoThirds},
    {RowColour::ValueText, LeftSpan::TwoThirds}, {RowColour::Plain, LeftSpan::TwoThirds},
    {RowColour::Plain, LeftSpan::TwoThirds},     {RowColour::Plain, LeftSpan::None},
    {RowColour::Plain, LeftSpan::None},          {RowColour::ValueText, LeftSpan::None},
};
// Rows 17 to 24 of a share. Entry 4 is row 21, the one row here that BuildShareRows gives a left
// text, so it alone needs a left span.
constexpr RowStyle kShareRows[8] = {
    {RowColour::ValueText, LeftSpan::None}, {RowColour::ValueText, LeftSpan::None},
    {RowColour::ValueText, LeftSpan::None}, {RowColour::ValueText, LeftSpan::None},
    {RowColour::ValueText, LeftSpan::TwoThirds}, {RowColour::ValueText, LeftSpan::None},
    {RowColour::ValueText, LeftSpan::None}, {RowColour::Plain, LeftSpan::None},
};
// Rows 17 to 24 of puts and calls. Row 17 carries premium and hedge side by side; row 24 has the
// type text on the left and the expiry on the right.
constexpr RowStyle kWarrantRows[8] = {
    {RowColour::Plain, LeftSpan::TwoThirds}, {RowColour::Plain, LeftSpan::None}, {RowColour::Plain, LeftSpan::None},
    {RowColour::Plain, LeftSpan::None},      {RowColour::Plain, LeftSpan::None}, {RowColour::Plain, LeftSpan::None},
    {RowColour::Plain, LeftSpan::None},      {RowColour::Plain, LeftSpan::TypeToTwoThirds},
};
// Rows 17 to 24 of the two recallable kinds. Their single left text is the type in row 24, drawn
// in a narrow span of fixed width.
constexpr RowStyle kRecallRows[8] = {
    {RowColour::Plain, LeftSpan::None}, {RowColour::Plain, LeftSpan::None}, {RowColour::Plain, LeftSpan::None},
    {RowColour::Plain, LeftSpan::None}, {RowColour::Plain, LeftSpan::None}, {RowColour::Plain, LeftSpan::None},
    {RowColour::Plain, LeftSpan::None}, {RowColour::Plain, LeftSpan::TypeNarrow},
};

// What differs between the layouts: the row titles, the styles of the last eight rows and one grid
// line.
struct LayoutRows {
    const hk_titles::FullTable* titles;
    const RowStyle* lastRows;
    int lastLine;  // the grid line between the kind's rows, in units
};
// Indexed by m_nLayout, as is kBuilders in OnQuoteUpdate. A new layout needs an entry at the same
// position in both.
const LayoutRows kLayouts[] = {
    {&hk_titles::kShareTitles, kShareRows, 24},
    {&hk_titles::kWarrantTitles, kWarrantRows, 22},
    {&hk_titles::kRecallTitles, kRecallRows, 23},
};
constexpr int kGridLines[] = {8, 12, 14, 19};
constexpr int kBottomLine = 27;

// Null for a layout outside the table; callers then leave out the rows instead of indexing past
// the end.
const LayoutRows* RowsOf(int layout) {
    return layout >= 0 && layout < static_cast<int>(std::size(kLayouts)) ? &kLayouts[layout] : nullptr;
}

// Rows count from 1: row 16 reads kCommonRows[15] and row 17 reads lastRows[0]. The row must lie
// between 1 and 24, since nothing is checked here.
const RowStyle& StyleOf(const LayoutRows& rows, int row) {
    return row <= 16 ? kCommonRows[row - 1] : rows.lastRows[row - 17];
}

// Cuts the fraction off. Edges computed from the same unit count therefore land on the same pixel,
// and neighbouring rows meet.
int At(float value) { return static_cast<int>(value); }

// Snapshot prices are integers with a separate count of decimals: 12345 with 3 decimals becomes
// 12.345.
float Scaled(int32_t value, int decimals) {
    return static_cast<float>(value) / static_cast<float>(std::pow(10.0, decimals));
}

// The bytes are copied because the offsets used, such as 1 and 5, are not aligned for a float. The
// caller must keep offset + 4 within the block.
float FloatAt(const void* block, size_t offset) {
    float value = 0;
    std::memcpy(&value, static_cast<const char*>(block) + offset, sizeof value);
    return value;
}


// "700" becomes "700" followed by three blanks. An empty code stays empty, so callers can still
// test for having none.
std::string BlankPadded(std::string code) {
    if (!code.empty() && code.size() < kShownCodeLength) code.resize(kShownCodeLength, ' ');
    return code;
}

// A converter text: taken, then freed as the converter wants.
void TakeText(char* text, std::string& into) {
    // Without a text the target keeps what it held, and there is nothing to free.
    if (!text) return;
    into = text;
    ConverFree(text);
}

// The stock stays owned by its code record. Null means either an unknown code or a record without
// a stock.
CStock* FindStockByCode(const std::string& code) {
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    return info ? info->m_pStock.get() : nullptr;
}

// A kind that is none of the four warrant kinds, an unknown one included, gets the share layout,
// so there is always a valid set of rows.
int LayoutOfKind(int kind) {
    if (kind == kGoodsPut || kind == kGoodsCall) return CSubKelmView1::kWarrantLayout;
    if (kind == kGoodsWarrantM || kind == kGoodsWarrantB) return CSubKelmView1::kRecallLayout;
    return CSubKelmView1::kShareLayout;
}

std::string CellText(const CStock& cells, int field) { return cells.GetFieldText(field).value_or(std::string()); }

}  // namespace

// A dash stands in each cell until a builder writes it.
CSubKelmView1::CSubKelmView1() {
    m_strLeft.fill("-");
    m_strRight.fill("-");
}

CSubKelmView1::~CSubKelmView1() = default;

// Runs when another node is bound. ReadGoods returns early for kinds it has no block for, so
// without this the first pass would format the earnings or strike of the previous instrument under
// the new code.
void CSubKelmView1::ResetValues() {
    m_fPrevClose = m_fHigh = m_fLow = m_fAveragePrice = 0;
    m_fIEP = m_fIEV = m_fBidStep = m_fAskStep = 0;
    m_nTradingUnit = 0;
    m_strCurrency.clear();
    m_f52WeekHigh = m_f52WeekLow = m_f30DayHigh = m_f30DayLow = 0;
    m_f10DayAverage = m_f50DayAverage = m_fStrengthIndex = 0;
    m_fPE = m_fYield = m_fEarnings = m_fDividend = 0;
    m_fShareCapital = m_fMarketValue = 0;
    m_nTradeCount = 0;
    m_fSharesPerTrade = m_fAmountPerTrade = 0;
    m_strBottom = "-";
    m_cType = 0;
    m_fBaseValue = m_fPremium = m_fHedge = m_fGearing = m_fEffectiveGearing = 0;
    m_fVolatility = m_fConversionRatio = m_fOutstanding = m_fStrike = 0;
    m_strTypeText.clear();
    m_strExpiry.clear();
    m_fMoneyness = m_fCallPrice = m_fLastPrice = m_fChange = m_fUnderlyingPrice = 0;
}

// Binds the panel to a node. A null node, or one without view information, changes nothing and
// leaves the previous instrument shown. Otherwise the texts and figures are cleared before the new
// code is looked up, so each later early return leaves dashes rather than old values.
void CSubKelmView1::SetTreeNode(CTree* node) {
    CDrawViewInfo* info = node ? node->DrawViewInfo() : nullptr;
    if (!info) return;
    m_strLeft.fill("-");
    m_strRight.fill("-");
    ResetValues();
    m_pNode = node;
    // NOTE: the series and the name are the new node's at once, also when the
    // store does not know its code: the old node's chart data may be gone.
    m_pViewInfo = info;
    m_strName.clear();
    m_strCode = info->m_strCode.substr(0, kShownCodeLength);
    if (TheStore().GetExchangeCodeOfCode(m_strCode).empty()) return;
    const int index = ConverGetCodeIndex(m_strCode.c_str());
    if (index < 0) return;
    tagALL_CODE_INFO* record = GetCodeInfoAt(index);
    if (!record) return;
    TheStore().CopySnapshot(record, &m_Snapshot);
    m_fLastPrice = Scaled(m_Snapshot.latestPrice, m_Snapshot.decimals);
    m_fPrevClose = Scaled(m_Snapshot.previousClose, m_Snapshot.decimals);
    // These decimals feed PriceScale for the tick and day series; the snapshot carries its own
    // count. Without a stock 0 is used, which makes the scale 1.
    m_nDisplayDecimals = record->m_pStock ? record->m_pStock->GetDecimals() : 0;
    // NOTE: the kind's layout is taken before the first pass, so that no row
    // keeps a text the previous instrument's layout put there.
    m_nLayout = LayoutOfKind(TheHongKongGoods().GetGoodsKind(m_strCode));
    // The first pass fills the rows from the snapshot and the series. Rows that depend on the
    // goods tables are still built from zeros until ReadGoods runs.
    OnQuoteUpdate(m_strCode.c_str());
    BuildSpreadTable();
    const char* name = TheHongKongGoods().GetGoodsName(m_strCode);
    m_strName = name ? std::string(Trim(ToHalfWidth(name), " \t")) : std::string();
    ReadGoods();
}

// Loads the figures that come from the goods tables and rebuilds the rows. When the block of a
// share or warrant cannot be had, the figures stay as they were and the rows are still rebuilt.
void CSubKelmView1::ReadGoods() {
    CHongKongGoods& goods = TheHongKongGoods();
    const int kind = goods.GetGoodsKind(m_strCode);
    m_nLayout = LayoutOfKind(kind);
    if (kind == kGoodsShare) {
        HK_SHARE_BLOCK share{};
        // The result 1 means the block was filled; on any other result the zeroed block is not
        // used.
        if (goods.GetGoodsShareInfo(m_strCode, &share) == 1) {
            SetShareData(share);
            TakeText(goods.GetGoodsExtraText2(m_strCode), m_strBottom);
            TakeText(goods.GetGoodsExtraText(m_strCode), m_strCurrency);
            m_nTradingUnit = goods.GetGoodsTradingUnit(m_strCode);
            // Must follow SetShareData, which stores the count found in the block; the value asked
            // for here replaces it.
            m_nTradeCount = goods.GetGoodsShareValue(m_strCode);
        }
    } else if (kind >= kGoodsPut && kind <= kGoodsWarrantB) {
        HK_WARRANT_BLOCK warrant{};
        if (goods.GetGoodsWarrantInfo(m_strCode, &warrant) == 1) {
            SetWarrantData(warrant);
            TakeText(goods.GetGoodsExtraText2(m_strCode), m_strBottom);
            TakeText(goods.GetGoodsExtraText(m_strCode), m_strCurrency);
            // The expiry is taken for a type letter that has a text, the same test by which
            // SetWarrantData decides whether to read the fields beyond the 52-week range.
            if (!kelm::WarrantTypeText(warrant.type).empty())
                m_strExpiry.assign(FixedFieldText(warrant.dateText, sizeof warrant.dateText));
        }
    } else {
        // No block exists for other kinds, so the rows of the first pass stand.
        return;
    }
    // The setters above merely store figures; this second pass turns them into row texts.
    OnQuoteUpdate(m_strCode.c_str());
}

// The values are known by position alone: high and low of 52 weeks, earnings, dividend, market
// value, share capital, then the two figures of row 9. The rows change at the next OnQuoteUpdate.
void CSubKelmView1::SetShareData(const HK_SHARE_BLOCK& share) {
    m_f52WeekHigh = share.values[0];
    m_f52WeekLow = share.values[1];
    m_fEarnings = share.values[2];
    m_fDividend = share.values[3];
    m_fMarketValue = share.values[4];
    m_fShareCapital = share.values[5];
    m_fIEP = share.values[6];
    m_fIEV = share.values[7];
    m_nTradeCount = share.shareValue;
}

// Reads the block by byte offsets, since its numbers lie unaligned. The 52-week range is stored
// for any type letter, the remaining fields for a recognised one.
void CSubKelmView1::SetWarrantData(const HK_WARRANT_BLOCK& warrant) {
    m_cType = warrant.type;
    m_f52WeekHigh = FloatAt(&warrant, 1);
    m_f52WeekLow = FloatAt(&warrant, 5);
    if (kelm::WarrantTypeText(m_cType).empty()) return;
    m_strUnderlying = BlankPadded(std::string(FixedFieldText(warrant.text, sizeof warrant.text)));
    // Types B and M fill the call price and the base value used by the premium; other types fill
    // hedge and volatility in their place. The pair not read keeps its earlier values, which are 0
    // after ResetValues.
    if (m_cType == 'B' || m_cType == 'M') {
        m_fCallPrice = FloatAt(&warrant, 31);
        m_fBaseValue = FloatAt(&warrant, 9);
    } else {
        m_fHedge = FloatAt(&warrant, 39);
        m_fVolatility = FloatAt(&warrant, 43);
    }
    m_fConversionRatio = FloatAt(&warrant, 13);
    // This field is a 32-bit integer among floats; reading it through FloatAt would misread its
    // bits. As a float it is exact up to 16,777,216 and rounded to the nearest float above that.
    int32_t outstanding = 0;
    std::memcpy(&outstanding, reinterpret_cast<const char*>(&warrant) + 35, sizeof outstanding);
    m_fOutstanding = static_cast<float>(outstanding);
    m_fStrike = FloatAt(&warrant, 27);
}

// Null keeps the present text. The new one appears in row 11 once BuildCommonRows has run again.
void CSubKelmView1::SetExtraText(const char* text) {
    if (text) m_strCurrency = text;
}
// Needs no pass over the rows: DrawValues draws m_strBottom directly, so the next paint shows it.
void CSubKelmView1::SetExtraText2(const char* text) {
    if (text) m_strBottom = text;
}
void CSubKelmView1::SetTradingUnit(int unit) { m_nTradingUnit = unit; }
// Stored for SetTypeRow, which formats it into row 24; a share layout does not show it.
void CSubKelmView1::SetWarrantText(const char* text) {
    if (text) m_strExpiry = text;
}

// One pass over the rows for a quote of the shown code. A null code, another code or a panel
// without a code is ignored. The snapshot must be read first, because the builders calculate with
// the prices it leaves in the members.
LResult CSubKelmView1::OnQuoteUpdate(const char* code) {
    if (!code || m_strCode.empty() || TrimRight(code) != m_strCode) return 0;
    ReadSnapshotValues();
    const CStock* cells = FindStockByCode(m_strCode);
    if (!cells) return 0;
    BuildCommonRows(*cells);
    if (m_nLayout != kShareLayout && !m_strUnderlying.empty()) m_fUnderlyingPrice = GetLinkedPrice(m_strUnderlying);
    using Builder = void (CSubKelmView1::*)();
    static constexpr Builder kBuilders[] = {&CSubKelmView1::BuildShareRows, &CSubKelmView1::BuildWarrantRows,
                                            &CSubKelmView1::BuildRecallRows};
    // RowsOf serves as the range check for the builder index.
    if (RowsOf(m_nLayout)) (this->*kBuilders[m_nLayout])();
    // The node may be bound before the window exists; the texts are built all the same, and the
    // drawing is left to the first paint.
    if (Exists()) UpdateWindow();
    return 0;
}

// Turns the snapshot's integers into prices with the snapshot's own decimals. The average price
// comes from the day's ticks instead, so each pass also goes through the tick data.
void CSubKelmView1::ReadSnapshotValues() {
    int index = 0;
    ConverAccessSnapshot(m_strCode.c_str(), &m_Snapshot, kSnapshotRead, &index);
    const int decimals = m_Snapshot.decimals;
    m_fLastPrice = Scaled(m_Snapshot.latestPrice, decimals);
    m_fPrevClose = Scaled(m_Snapshot.previousClose, decimals);
    // Both prices must be positive. Before the first trade, a last price of 0 against a close of
    // 10 would otherwise show as a fall of 10.
    m_fChange = m_fLastPrice > 0 && m_fPrevClose > 0 ? m_fLastPrice - m_fPrevClose : 0.0f;
    m_fHigh = Scaled(m_Snapshot.high, decimals);
    m_fLow = Scaled(m_Snapshot.low, decimals);
    m_fBestBid = Scaled(m_Snapshot.bid1, decimals);
    m_fBestAsk = Scaled(m_Snapshot.ask1, decimals);
    m_fTotalVolume = static_cast<double>(HKSnapshotTotal(m_Snapshot.totalVolume));
    m_fTotalAmount = static_cast<double>(HKSnapshotTotal(m_Snapshot.totalAmount));
    m_fAveragePrice = GetAveragePrice();
}

// Unless evenEmpty is set, an empty or single-blank cell leaves the earlier text standing. The
// high and low rows set it, so they go blank when their cell does.
void CSubKelmView1::CopyCell(const CStock& cells, int field, std::string& text, bool evenEmpty) const {
    const std::string cell = CellText(cells, field);
    if (evenEmpty || (!cell.empty() && cell != " ")) text = cell;
}

// Rows count from 1 as in the layout, hence the - 1 on the index; row 0 would wrap round to a huge
// index.
void CSubKelmView1::SetRow(int row, std::string left, std::string right) {
    m_strLeft[static_cast<size_t>(row - 1)] = std::move(left);
    SetRight(row, std::move(right));
}

void CSubKelmView1::SetRight(int row, std::string right) { m_strRight[static_cast<size_t>(row - 1)] = std::move(right); }

// Fills the rows shared by the layouts. The order counts: price steps are found before row 10 is
// written, and the day bars are loaded before the range, averages and strength that read them.
void CSubKelmView1::BuildCommonRows(const CStock& cells) {
    CopyCell(cells, kChangeField, m_strRight[0], false);
    CopyCell(cells, kOpenField, m_strRight[1], false);
    CopyCell(cells, kPrevCloseField, m_strRight[2], false);
    SetRight(4, HKUnitText(m_fTotalVolume));
    SetRight(5, HKUnitText(m_fTotalAmount));
    CopyCell(cells, kHighField, m_strLeft[5], true);
    // The right side of rows 6 and 7 is the distance from the last price. With a high of 12.50, a
    // low of 12.00 and a last price of 12.30, they are 0.20 and -0.30.
    SetRight(6, HKSignedText(m_fHigh - m_fLastPrice, m_nLayout == kShareLayout));
    CopyCell(cells, kLowField, m_strLeft[6], true);
    SetRight(7, HKSignedText(m_fLow - m_fLastPrice, false));
    SetRight(8, HKFixedText(m_fAveragePrice, 4));
    SetRow(9, HKFixedText(m_fIEP, 3, false), HKFixedText(m_fIEV, 3, false));
    FindPriceSteps();
    SetRow(10, HKFixedText(m_fBidStep, 3, false), HKFixedText(m_fAskStep, 3, false));
    SetRow(11, std::to_string(m_nTradingUnit), m_strCurrency);
    SetRow(12, HKFixedText(m_f52WeekHigh, 3, false), HKFixedText(m_f52WeekLow, 3, false));
    // One load serves the figures below. The count goes with the range and the averages so that
    // they can tell whether the file held any bars.
    const size_t stored = LoadDayBars();
    const kelm::HighLow range = GetRangeHighLow(30, stored);
    m_f30DayHigh = range.high;
    m_f30DayLow = range.low;
    SetRow(13, HKFixedText(m_f30DayHigh, 3, false), HKFixedText(m_f30DayLow, 3, false));
    m_f10DayAverage = GetDayAverage(10, stored);
    m_f50DayAverage = GetDayAverage(50, stored);
    m_fStrengthIndex = GetStrengthIndex(14);
    SetRight(14, HKFixedText(m_f10DayAverage, 3));
    SetRight(15, HKFixedText(m_f50DayAverage, 3));
    SetRight(16, HKFixedText(m_fStrengthIndex, 2));
}

void CSubKelmView1::BuildShareRows() {
    m_fPE = m_fEarnings > 0 ? m_fLastPrice / m_fEarnings : 0.0f;
    m_fYield = m_fLastPrice > 0 ? m_fDividend / m_fLastPrice * 100 : 0.0f;
    // NOTE: without a trade count both per-trade values are 0, not a division by 0.
    const bool traded = m_nTradeCount > 0;
    // For example, 1,000,000 shares in 400 trades are 2,500 a trade.
    m_fSharesPerTrade = traded ? static_cast<float>(m_fTotalVolume / m_nTradeCount) : 0.0f;
    m_fAmountPerTrade = traded ? static_cast<float>(m_fTotalAmount / m_nTradeCount) : 0.0f;
    SetRight(17, HKFixedText(m_fPE, 2));
    SetRight(18, HKFixedText(m_fYield, 2));
    SetRight(19, HKFixedText(m_fEarnings, 3));
    SetRight(20, HKFixedText(m_fDividend, 3));
    SetRow(21, HKUnitText(m_fShareCapital), HKUnitText(m_fMarketValue));
    SetRight(22, std::to_string(m_nTradeCount));
    SetRight(23, HKUnitText(m_fSharesPerTrade));
    SetRight(24, HKUnitText(m_fAmountPerTrade));
}

// Effective gearing is gearing times hedge, so it must be computed after GetGearing: a gearing of
// 5 with a hedge of 0.4 gives 2.
void CSubKelmView1::BuildWarrantRows() {
    m_fPremium = GetPremium(m_cType);
    m_fGearing = GetGearing();
    m_fEffectiveGearing = m_fGearing * m_fHedge;
    SetRow(17, HKFixedText(m_fPremium, 2), HKFixedText(m_fHedge, 3));
    SetRight(18, HKFixedText(m_fGearing, 2));
    SetRight(19, HKFixedText(m_fEffectiveGearing, 2));
    SetRight(20, HKFixedText(m_fVolatility, 3));
    SetRight(21, HKFixedText(m_fConversionRatio, 0));
    SetRight(22, HKUnitText(m_fOutstanding));
    SetRight(23, HKFixedText(m_fStrike, 3));
    SetTypeRow();
}

// Like the warrant rows, but moneyness and the call price take the place of hedge, volatility and
// effective gearing, which shifts the shared figures to other rows.
void CSubKelmView1::BuildRecallRows() {
    m_fPremium = GetPremium(m_cType);
    m_fGearing = GetGearing();
    m_fMoneyness = GetMoneyness(m_cType);
    SetRight(17, HKFixedText(m_fPremium, 2));
    SetRight(18, HKFixedText(m_fGearing, 2));
    SetRight(19, HKFixedText(m_fMoneyness, 2));
    SetRight(20, HKFixedText(m_fConversionRatio, 0));
    SetRight(21, HKUnitText(m_fOutstanding));
    SetRight(22, HKFixedText(m_fStrike, 3));
    SetRight(23, HKFixedText(m_fCallPrice, 3));
    SetTypeRow();
}

// Shared by both warrant layouts, whose last row has the same meaning. The left text is replaced
// each time; an expiry that formats to nothing leaves the right text as it was.
void CSubKelmView1::SetTypeRow() {
    m_strTypeText = kelm::WarrantTypeText(m_cType);
    m_strLeft[kPanelRowCount - 1] = m_strTypeText;
    const std::string expiry = HKExpiryText(m_strExpiry);
    if (!expiry.empty()) SetRight(kPanelRowCount, expiry);
}

void CSubKelmView1::BuildSpreadTable() { m_aSpread = kelm::BuiltInSpreadTable(); }

// Needs a bid and an ask. When either is missing both steps keep their last values, so row 10 does
// not drop to 0 while one side of the book is empty.
void CSubKelmView1::FindPriceSteps() {
    if (m_fBestBid <= 0 || m_fBestAsk <= 0) return;
    kelm::FindPriceStep(m_aSpread, m_fBestBid, m_fBidStep);
    kelm::FindPriceStep(m_aSpread, m_fBestAsk, m_fAskStep);
}

// A power of ten from the stock's decimals: 3 gives 1000. The tick and day calculations take it
// along with the series.
float CSubKelmView1::PriceScale() const { return static_cast<float>(std::pow(10.0, m_nDisplayDecimals)); }

namespace {
// The date is read from the local clock at each call, so a panel left open past midnight goes on
// with the new day.
kelm::DayDate Today() {
    const platform::LocalTime now = platform::NowLocal();
    return {now.year, now.month, now.day};
}
}  // namespace

float CSubKelmView1::GetAveragePrice() {
    if (!m_pViewInfo) return 0;
    // NOTE: the chart pane shares the chart data; a plain reload of the
    // file would drop the live ticks either pane drained from the store.
    ReloadTicksKeepingLive(*m_pViewInfo, m_strTickCode);
    return kelm::AveragePriceOfTicks(m_pViewInfo->m_aTik, Today(), PriceScale());
}

// NOTE: the day file is read once for all the day figures of a build, not
// once per figure on every quote; the count is the file's, from before
// today's bar is refreshed: the range leaves out a bar the refresh appends.
size_t CSubKelmView1::LoadDayBars() {
    if (!m_pViewInfo) return 0;
    m_pViewInfo->GetDayData();
    const size_t stored = m_pViewInfo->m_aDayBars.size();
    // With no bars and no price, no figure reads today's bar.
    if (stored > 0 || m_fLastPrice >= 0) m_pViewInfo->RefreshLastDayBar();
    return stored;
}

// Takes the count from before the refresh, which can be smaller than the present size of
// m_aDayBars.
kelm::HighLow CSubKelmView1::GetRangeHighLow(int span, size_t stored) {
    if (!m_pViewInfo || stored == 0) return {};
    return kelm::RangeHighLow(m_pViewInfo->m_aDayBars, stored, span, PriceScale());
}

// A last price of 0 is let through; a negative price or a file without bars gives 0.
float CSubKelmView1::GetDayAverage(int days, size_t stored) {
    if (!m_pViewInfo || m_fLastPrice < 0 || stored == 0) return 0;
    return kelm::DayAverage(m_pViewInfo->m_aDayBars, days, m_fLastPrice, Today(), PriceScale());
}

float CSubKelmView1::GetStrengthIndex(int days) {
    if (!m_pViewInfo || days <= 0 || m_fLastPrice < 0) return 0;
    return kelm::StrengthIndex(m_pViewInfo->m_aDayBars, days, m_fLastPrice, PriceScale());
}

// Gives 0 for an empty or unknown code, which the callers pass on as the underlying's price. Each
// successful call overwrites m_UnderlyingSnapshot.
float CSubKelmView1::GetLinkedPrice(const std::string& code) {
    if (code.empty()) return 0;
    const std::string padded = BlankPadded(code);
    if (ConverGetCodeIndex(padded.c_str()) < 0) return 0;
    int index = 0;
    ConverAccessSnapshot(padded.c_str(), &m_UnderlyingSnapshot, kSnapshotRead, &index);
    return Scaled(m_UnderlyingSnapshot.latestPrice, m_UnderlyingSnapshot.decimals);
}

// Reads the underlying's price afresh, so the premium follows the underlying each time the warrant
// itself gets a quote.
float CSubKelmView1::GetPremium(char letter) {
    return kelm::Premium(letter, m_fLastPrice, GetLinkedPrice(m_strUnderlying), m_fConversionRatio, m_fBaseValue);
}

float CSubKelmView1::GetGearing() {
    return kelm::Gearing(m_fLastPrice, GetLinkedPrice(m_strUnderlying), m_fConversionRatio);
}

// Measured against the strike, not the call price.
float CSubKelmView1::GetMoneyness(char letter) {
    return kelm::Moneyness(letter, m_fStrike, GetLinkedPrice(m_strUnderlying));
}

CPageColors& CSubKelmView1::Colours() const { return KelmLookOf(*this); }

// A width without font heights leaves the fonts alone. The heights are written through the
// reference from Colours, not to a copy held by the pane.
void CSubKelmView1::AdjustFonts(int width) {
    const std::optional<kelm::FontHeights> heights = kelm::PanelFontHeights(width);
    if (!heights) return;
    CPageColors& colours = Colours();
    colours.m_KelmFont[kelm_font::kPanelTitle].height = heights->title;
    colours.m_KelmFont[kelm_font::kPanelText].height = heights->text;
}

int CSubKelmView1::OnCreate() {
    const int result = CKelmPane::OnCreate();
    AdjustFonts(ClientRect().Width());
    return result;
}

void CSubKelmView1::OnSize(uint32_t type, int width, int height) {
    CKelmPane::OnSize(type, width, height);
    AdjustFonts(width);
}

// The hook is optional, so it is tested before use; the base class handles the move either way.
void CSubKelmView1::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
}

// The code comes as the message's payload or, without one, as a pointer in wParam. In the second
// case it must point to zero-terminated text that is still alive when the message is handled; null
// is ignored by OnQuoteUpdate.
LResult CSubKelmView1::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_QUOTE_UPDATE) return CKelmPane::OnMessage(number, wParam, lParam);
    const Message* message = CurrentMessage();
    const char* payload = message && message->payload ? message->payload.As<const char>() : nullptr;
    return OnQuoteUpdate(payload ? payload : reinterpret_cast<const char*>(wParam));
}

// Divides the height into 30 units: 3 for the header, 24 for the rows, 3 for the footer. The frame
// is drawn without a known code too, so an unbound panel shows its titles with no values.
void CSubKelmView1::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width();
    const int height = client.Height();
    if (width <= 0 || height <= 0) return;
    const float unit = static_cast<float>(height) / 30;
    dc.SetBkMode(TRANSPARENT);
    AdjustFonts(width);
    DrawFrame(dc, width, height, unit);
    if (!m_strCode.empty() && ConverGetCodeIndex(m_strCode.c_str()) >= 0) DrawValues(dc, width, height, unit);
}

// Paints the bands, grid, heading and row titles. The label column is a third of the width, the
// values take the rest. Fills come first because they would cover the lines and texts.
void CSubKelmView1::DrawFrame(DeviceContext& dc, int width, int height, float unit) {
    const int third = width / 3;
    dc.FillSolidRect(Rect{0, 0, width, At(3 * unit)}, KelmColour(kelm_palette::kHeader));
    dc.FillSolidRect(Rect{0, At(3 * unit) + 1, third, At(27 * unit)}, KelmColour(kelm_palette::kLabel));
    dc.FillSolidRect(Rect{third, At(3 * unit) + 1, width, At(27 * unit)}, KelmColour(kelm_palette::kValue));
    dc.FillSolidRect(Rect{0, At(27 * unit) + 1, width, height}, KelmColour(kelm_palette::kFooter));
    const LayoutRows* rows = RowsOf(m_nLayout);
    if (!rows) return;
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, KelmColour(kelm_palette::kGrid)});
    std::vector<int> lines(std::begin(kGridLines), std::end(kGridLines));
    lines.push_back(rows->lastLine);
    lines.push_back(kBottomLine);
    for (const int line : lines) {
        dc.MoveTo(0, At(line * unit));
        dc.LineTo(width, At(line * unit));
    }
    CPageColors& colours = Colours();
    dc.SelectFont(colours.m_KelmFont[kelm_font::kPanelTitle]);
    dc.SetTextColor(KelmColour(kelm_palette::kHeaderTitleText));
    dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.TextOut(5, At(1.5f * unit), m_strCode + " " + m_strName);
    dc.SelectFont(colours.m_KelmFont[kelm_font::kPanelText]);
    dc.SetTextColor(KelmColour(kelm_palette::kTitleText));
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    // With right and bottom alignment the point given is the lower right corner of the label cell.
    // Row 1 ends at unit 4, the same edge as its value's rectangle in DrawValues.
    for (int row = 1; row <= kPanelRowCount; ++row)
        dc.TextOut(third, At(static_cast<float>(row + 3) * unit), (*rows->titles)[static_cast<size_t>(row - 1)]);
    // DrawText expects left and top alignment; with the right and bottom setting its texts would
    // be misplaced.
    dc.SetTextAlign(TA_LEFT | TA_TOP);
}

namespace {

// The type text starts at a fixed 53 pixels whatever the pane's width; other left texts may begin
// at the edge, as they are right-aligned.
int LeftEdge(LeftSpan span) { return span == LeftSpan::TypeToTwoThirds || span == LeftSpan::TypeNarrow ? 53 : 0; }

// Divides before doubling so that the end falls on twice the label column's width: 2 * (100 / 3)
// is 66, with the column at 33.
int LeftRight(LeftSpan span, int width) { return span == LeftSpan::TypeNarrow ? 106 : 2 * (width / 3); }

}  // namespace

// Draws the texts the last pass left. It needs the stock's cells for the colours and draws nothing
// without them.
void CSubKelmView1::DrawValues(DeviceContext& dc, int width, int height, float unit) {
    const CStock* cells = FindStockByCode(m_strCode);
    const LayoutRows* rows = RowsOf(m_nLayout);
    if (!cells || !rows) return;
    CPageColors& colours = Colours();
    const double previousClose = HKCellNumber(CellText(*cells, kPrevCloseField));
    const double change = HKCellNumber(CellText(*cells, kChangeField));
    const ColorRef sign = MoveColour(colours, 0, change);
    DrawStateSaver saved(dc);
    dc.SelectFont(colours.m_KelmFont[kelm_font::kPanelText]);
    constexpr uint32_t kRowFormat = DT_SINGLELINE | DT_RIGHT | DT_BOTTOM;
    for (int row = 1; row <= kPanelRowCount; ++row) {
        // Done at row 17, ahead of row 22, so that the trade count drawn in this same paint is the
        // one just read.
        if (row == 17 && m_nLayout == kShareLayout) {
            m_nTradeCount = TheHongKongGoods().GetGoodsShareValue(CellText(*cells, kCodeField));
            SetRight(22, std::to_string(m_nTradeCount));
        }
        const RowStyle& style = StyleOf(*rows, row);
        const std::string& left = LeftText(row);
        const std::string& right = RightText(row);
        const bool hasLeft = style.left != LeftSpan::None;
        // A compared row turns its own text back into a number. With a left text that one decides,
        // so in rows 6 and 7 the high or low sets the colour of the distance beside it as well.
        const ColorRef byStyle[] = {
            sign, MoveColour(colours, previousClose, HKCellNumber(hasLeft ? left : right)), KelmColour(kelm_palette::kValueText),
            kPlainText};
        dc.SetTextColor(byStyle[static_cast<int>(style.colour)]);
        const int top = At(static_cast<float>(row + 2) * unit);
        const int bottom = At(static_cast<float>(row + 3) * unit);
        if (hasLeft)
            dc.DrawText(left, Rect{LeftEdge(style.left), top, LeftRight(style.left, width), bottom}, kRowFormat);
        dc.DrawText(right, Rect{0, top, width - 2, bottom}, kRowFormat);
    }
    // Without DT_SINGLELINE, line breaks in the text are kept and it can fill several lines of the
    // footer.
    dc.DrawText(m_strBottom, Rect{5, At(27 * unit), width, height}, DT_LEFT | DT_TOP);
    DrawHeaderValues(dc, width, unit, sign);
}

// Uses the lower half of the header, units 1.5 to 3, since the code and name end at 1.5. The last
// price is right-aligned in the left half and the change in the right half, both in the colour of
// the change.
void CSubKelmView1::DrawHeaderValues(DeviceContext& dc, int width, float unit, ColorRef colour) {
    dc.SelectFont(Colours().m_KelmFont[kelm_font::kPanelTitle]);
    dc.SetTextColor(colour);
    const int top = At(1.5f * unit);
    const int bottom = At(3 * unit);
    const std::string last = m_fLastPrice > 0 ? HKFixedText(m_fLastPrice, 3, false) : "0";
    dc.DrawText(last, Rect{0, top, width / 2, bottom}, DT_SINGLELINE | DT_RIGHT);
    dc.DrawText(HKSignedText(m_fChange, false), Rect{width / 2, top, width - 2, bottom}, DT_SINGLELINE | DT_RIGHT);
    // Loaded at the first paint and kept for the life of the program. A failed load is kept too,
    // so the icon is then left out without another try at each paint.
    static const std::optional<Bitmap> icon = LoadNumberedBitmap(kHeaderIcon);
    if (icon) dc.BitBlt(5, At(3 * unit) - 32, 32, 32, *icon, 0, 0, SRCCOPY);
}
