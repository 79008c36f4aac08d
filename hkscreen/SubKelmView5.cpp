/*
 * Shows the price, the change and the key figures of one instrument, with rows chosen by its kind:
 * share, warrant, or type M or B contract. ShowCodes resets the pane, loads the goods data,
 * registers the window for later data blocks and triggers a first update. Outside quote messages,
 * arriving share blocks and that first update all pass through OnQuoteUpdate, which fills
 * m_Numbers, has the row texts made from it and asks for a paint. The painting code only reads
 * those results. Scaled prices and the range depend on m_nPriceScale, so ComputeNumbers has to run
 * before the steps that use them.
 */
#include "hkscreen/SubKelmView5.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "common/FieldText.h"
#include "common/HalfWidth.h"
#include "common/TextTrim.h"
#include "feed/ConverterServices.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/KelmLook.h"
#include "hkscreen/KelmQuoteValues.h"
#include "market/AllCodeInfo.h"
#include "market/DateRoutines.h"
#include "market/GB_ControlData.h"
#include "market/SeriesFileImage.h"
#include "market/SeriesFilePaths.h"
#include "market/Stock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kPriceIcon = 219;
constexpr size_t kBarSize = sizeof(stock);
constexpr size_t kHeaderSize = sizeof(SERIES_FILE_HEADER);

// A kind other than 1 or 2 falls back to the share titles, so the index stays inside the
// three-entry table.
const hk_titles::ShortTable& TitlesOfKind(int kind) {
    static const hk_titles::ShortTable* const kTables[] = {&hk_titles::kShareShortTitles,
                                                          &hk_titles::kWarrantShortTitles,
                                                          &hk_titles::kRecallShortTitles};
    return *kTables[kind == 1 || kind == 2 ? kind : 0];
}

// The stock stays owned by its code record; the pointer is borrowed and is looked up afresh for
// each use. A null code is searched for as an empty one.
CStock* StockOf(const char* code) {
    tagALL_CODE_INFO* record = FindCodeInfo(code ? code : "");
    return record ? record->m_pStock.get() : nullptr;
}

std::string CellText(const CStock& stock, int field) { return stock.GetFieldText(field).value_or(""); }

std::string TrimmedText(const std::string& text) { return std::string(Trim(text, kTrimLineBlanks)); }

// Copies the bytes instead of casting the pointer, since the blocks hold floats at offsets such as
// 9 and 31, where a direct float read could be misaligned.
float FloatAt(const void* block, size_t offset) {
    float value;
    std::memcpy(&value, static_cast<const char*>(block) + offset, sizeof value);
    return value;
}

std::string TextAt(const void* block, size_t offset, size_t size) {
    return std::string(FixedFieldText(static_cast<const char*>(block) + offset, size));
}

// A volume or amount of a bar made from the snapshot's total.
int64_t BarTotal(int64_t total, bool amountType) {
    // The low 32 bits are looked at first: with the top one set, the other 31 are returned
    // undivided, so 0x80000005 gives 5. Otherwise an amount-type total is divided by 10000,
    // 2,500,000 becoming 250, and other totals pass unchanged.
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(total) & 0xFFFFFFFFu);
    if (low & 0x80000000u) return low & 0x7FFFFFFF;
    return amountType ? total / 10000 : total;
}

// How a value row is coloured: rows 4 to 8 keep the default text colour.
enum class RowColour { Default, Sign, Compared, Unchanged, ValueText };
enum class Side { Left, Right };

// The tables have four entries, so the row must be tested before it is used as an index.
RowColour RowColourOf(int row, Side side) {
    static constexpr RowColour kLeft[] = {RowColour::Sign, RowColour::Compared, RowColour::ValueText,
                                          RowColour::Compared};
    static constexpr RowColour kRight[] = {RowColour::Default, RowColour::Unchanged, RowColour::ValueText,
                                           RowColour::Compared};
    if (row < 0 || row > 3) return RowColour::Default;
    return (side == Side::Left ? kLeft : kRight)[row];
}

bool SameDay(const stock& a, const stock& b) { return a.year == b.year && a.month == b.month && a.day == b.day; }

}  // namespace

CSubKelmView5::CSubKelmView5() { m_LeftTexts.fill("-"), m_RightTexts.fill("-"); }

const Font& CSubKelmView5::TitleFont() const {
    return KelmLookOf(*this).m_KelmFont[kelm_font::kValueTitle];
}

const Font& CSubKelmView5::TextFont() const { return KelmLookOf(*this).m_KelmFont[kelm_font::kValueText]; }

// The heights are set in the look shared by the page, so they apply wherever these two fonts are
// used. At 170 pixels the pane counts as wide; at 169 it takes the smaller pair.
void CSubKelmView5::AdjustFonts(int width) {
    if (width <= 0) return;
    auto& fonts = KelmLookOf(*this).m_KelmFont;
    const bool wide = width >= 170;
    fonts[kelm_font::kValueTitle].height = wide ? 16 : 14;
    fonts[kelm_font::kValueText].height = wide ? 15 : 12;
}

// Puts back the dashes and forgets everything tied to the former instrument. TakeWarrantBlock
// relies on the linked code being zeroed here.
void CSubKelmView5::ResetValues() {
    m_strName.clear();
    m_strCode.clear();
    m_nKind = 0;
    m_nPriceScale = 0;
    m_LeftTexts.fill("-");
    m_RightTexts.fill("-");
    std::memset(m_szLinkedCode, 0, sizeof m_szLinkedCode);
    m_Bars.clear();
    m_strDayFileCode.clear();
    m_strDayFileMarket.clear();
    m_Numbers = HKValueNumbers{};
    m_cTypeLetter = 0;
    m_fBaseValue = 0;
    m_fLast = 0;
    m_fChange = 0;
}

void CSubKelmView5::Clear() {
    ResetValues();
    Invalidate(false);
    UpdateWindow();
}

// The reset comes before the lookups, so an unknown code leaves dashes and not the former
// instrument's figures. A null code returns earlier and changes nothing.
void CSubKelmView5::ShowCodes(const char* shownCode, const char* secondCode) {
    if (!shownCode || !secondCode) return;
    ResetValues();
    m_strCode = secondCode;
    if (!StockOf(secondCode)) return;
    const int index = ConverGetCodeIndex(shownCode);
    if (index < 0) return;
    const tagALL_CODE_INFO* shown = GetCodeInfoAt(index);
    if (!shown || !shown->m_pStock) return;
    // NOTE: the names, kind and goods data are those of the code whose
    // quotes the pane shows (the second code), so its title, its rows and
    // its prices all speak of one instrument; the shown code only has to be
    // a known instrument.
    const std::string goodsCode = TrimmedText(CellText(*StockOf(secondCode), 1));
    // The goods code is field 1 of the second code's stock, trimmed; when that is blank the second
    // code itself is looked up.
    const bool known = LoadGoods(goodsCode.empty() ? std::string(secondCode) : goodsCode);
    // NOTE: the day bars read are the pane's own instrument's, on its market.
    m_strDayFileCode = m_strCode;
    m_strDayFileMarket = GetMarketOfCode(m_strCode.c_str());
    if (!known) return;
    // NOTE: registered for the second code's blocks, the shown code as its
    // link: the share data blocks the pane takes are those of its own code.
    if (TheHongKongGoods().RegisterGoodsPairWindow(secondCode, shownCode, Handle().id) < 0) return;
    // Sent rather than posted, so the numbers and texts are ready before the repaint asked for
    // below.
    UpdateSelf();
    Invalidate(false);
    UpdateWindow();
}

// True says that the kind is one the pane can show, not that its data was there. ShowCodes then
// still registers, and a share's figures can arrive later through OnHKData.
bool CSubKelmView5::LoadGoods(const std::string& goodsCode) {
    CHongKongGoods& goods = TheHongKongGoods();
    if (const char* name = goods.GetGoodsName(goodsCode)) m_strName = TrimmedText(ToHalfWidth(name));
    const int kind = goods.GetGoodsKind(goodsCode);
    if (kind == kGoodsShare) {
        HK_SHARE_BLOCK share{};
        if (goods.GetGoodsShareInfo(goodsCode, &share) == 1) TakeShareBlock(share);
        return true;
    }
    // The range test depends on the order of the kind constants: a kind placed between these two
    // would be accepted as a warrant.
    if (kind < kGoodsPut || kind > kGoodsWarrantB) return false;
    const bool contract = kind == kGoodsWarrantM || kind == kGoodsWarrantB;
    m_nKind = contract ? 2 : 1;
    // A provisional letter from the goods kind; TakeWarrantBlock replaces it with the block's own
    // type when the block can be read.
    if (contract) m_cTypeLetter = kind == kGoodsWarrantM ? 'M' : 'B';
    HK_WARRANT_BLOCK warrant{};
    if (goods.GetGoodsWarrantInfo(goodsCode, &warrant) == 1) TakeWarrantBlock(warrant, contract);
    return true;
}

// Offsets are in bytes from the start of the block. The jump from 20 to 32 passes over bytes that
// the pane does not use.
void CSubKelmView5::TakeShareBlock(const HK_SHARE_BLOCK& share) {
    m_Numbers.week52High = FloatAt(&share, 0);
    m_Numbers.week52Low = FloatAt(&share, 4);
    m_Numbers.earnings = FloatAt(&share, 8);
    m_Numbers.dividend = FloatAt(&share, 12);
    m_Numbers.marketValue = FloatAt(&share, 16);
    m_Numbers.shareCapital = FloatAt(&share, 20);
    m_Numbers.pe = FloatAt(&share, 32);
}

// Both kinds share one block layout but use different parts of it: the call price and base value
// are read only for contracts, the hedge value and implied volatility only for warrants.
void CSubKelmView5::TakeWarrantBlock(const HK_WARRANT_BLOCK& warrant, bool contract) {
    m_cTypeLetter = warrant.type;
    if (contract) {
        m_Numbers.callPrice = FloatAt(&warrant, 31);
        m_fBaseValue = FloatAt(&warrant, 9);
    } else {
        m_Numbers.hedgeValue = FloatAt(&warrant, 39);
        m_Numbers.impliedVolatility = FloatAt(&warrant, 43);
    }
    m_Numbers.conversionRatio = FloatAt(&warrant, 13);
    // This field is an integer, so it is copied as one and then converted; FloatAt would take its
    // bits for a float.
    int32_t outstanding;
    std::memcpy(&outstanding, reinterpret_cast<const char*>(&warrant) + 35, sizeof outstanding);
    m_Numbers.outstanding = static_cast<float>(outstanding);
    m_Numbers.strike = FloatAt(&warrant, 27);
    m_Numbers.expiry = TextAt(&warrant, 47, sizeof warrant.dateText);
    const std::string linked = TextAt(&warrant, 17, sizeof warrant.text);
    // Copies no terminator. The zeros left by ResetValues end the text, and the last byte is kept
    // free for that.
    std::memcpy(m_szLinkedCode, linked.data(), std::min(linked.size(), sizeof m_szLinkedCode - 1));
}

// Takes the same path as an outside quote message. The code sits in a local buffer, which is
// enough because SendMessage returns only after the handler has run; at most 6 characters are
// copied, so the seventh byte stays zero.
void CSubKelmView5::UpdateSelf() {
    char code[7] = {};
    std::strncpy(code, m_strCode.c_str(), 6);
    SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(code), 0);
}

LResult CSubKelmView5::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_QUOTE_UPDATE) return OnQuoteUpdate(reinterpret_cast<const char*>(wParam));
    // NOTE: the posted message owns the block and frees it after this handler.
    if (number == WM_HK_DATA) return OnHKData(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
    return CKelmPane::OnMessage(number, wParam, lParam);
}

// Blocks of another kind, or none at all, are answered with 1; a share block for another code is
// answered with 0 and ignored. A matching one goes through the whole quote update, because the
// yield is computed from the dividend it brings.
LResult CSubKelmView5::OnHKData(int kind, const void* block) {
    if (kind != kShareQuoteBlock || !block) return 1;
    const auto* quote = static_cast<const HK_SHARE_QUOTE_BLOCK*>(block);
    const std::string code(FixedFieldText(quote->code, sizeof quote->code));
    if (m_strCode.empty() || code != m_strCode) return 0;
    TakeShareBlock(quote->share);
    UpdateSelf();
    return 1;
}

// A raw 0 stands for no price, and the scale is 0 after a reset until ComputeNumbers sets it; both
// give 0 and avoid the division. With a scale of 1000, 12345 becomes 12.345.
float CSubKelmView5::ScaledPrice(int32_t raw) const {
    if (raw == 0 || m_nPriceScale == 0) return 0;
    return static_cast<float>(raw) / static_cast<float>(m_nPriceScale);
}

// Only the first six characters are compared, and an update for another code is ignored.
LResult CSubKelmView5::OnQuoteUpdate(const char* code) {
    if (m_strCode.empty() || !code || m_strCode.compare(0, 6, std::string(FixedFieldText(code, 6))) != 0) return 0;
    tagQUOTE_SNAPSHOT snapshot{};
    const bool read = ConverAccessSnapshot(m_strCode.c_str(), &snapshot, kSnapshotRead, nullptr);
    CStock* stock = StockOf(m_strCode.c_str());
    if (!stock) return 0;
    if (read) m_Snapshot = snapshot;
    // Has to come first: the range below divides by the price scale set here, and the warrant
    // measures use the last price set here.
    ComputeNumbers(m_Snapshot);
    m_Numbers.changeCell = CellText(*stock, 20);
    m_Numbers.openCell = CellText(*stock, 3);
    m_Numbers.previousCloseCell = CellText(*stock, 6);
    // Only shares show the 30-day range, so the day file is not read for warrants and contracts.
    if (m_nKind == 0) GetRangeHighLow(30, m_Numbers.day30High, m_Numbers.day30Low);
    else ComputeWarrantMeasures();
    m_Numbers.kind = m_nKind;
    FillValueRows(m_Numbers, m_LeftTexts, m_RightTexts);
    // NOTE: the new texts wait for the next paint, which this asks for.
    Invalidate(false);
    return 0;
}

void CSubKelmView5::ComputeNumbers(const tagQUOTE_SNAPSHOT& snapshot) {
    // Three decimals give 1000. Rounding keeps a pow result just under a whole number from being
    // cut to the number below.
    m_nPriceScale = static_cast<int16_t>(std::lround(std::pow(10.0, static_cast<int8_t>(snapshot.decimals))));
    m_fLast = ScaledPrice(snapshot.latestPrice);
    m_Numbers.previousClose = ScaledPrice(snapshot.previousClose);
    // Both prices must be present. Without this, a previous close of 10 and no trade yet would
    // show a change of -10.
    m_fChange = m_fLast > 0 && m_Numbers.previousClose > 0 ? m_fLast - m_Numbers.previousClose : 0;
    // High and low stay at 0 until there is a latest price, even if the snapshot already carries
    // values for them.
    m_Numbers.high = snapshot.high != 0 && snapshot.latestPrice != 0 ? ScaledPrice(snapshot.high) : 0;
    m_Numbers.low = snapshot.low != 0 && snapshot.latestPrice != 0 ? ScaledPrice(snapshot.low) : 0;
    m_Numbers.totalVolume = HKSnapshotTotal(snapshot.totalVolume);
    m_Numbers.totalAmount = HKSnapshotTotal(snapshot.totalAmount);
    // NOTE: the share's yield, beside its PE, is the dividend against the
    // last price in percent; the share data carries no yield of its own.
    m_Numbers.yield = m_fLast > 0 ? m_Numbers.dividend / m_fLast * 100 : 0;
}

// Relates the pane's own price to that of the linked instrument. The base value is nonzero only
// for contracts, where TakeWarrantBlock read it, and only they get a moneyness figure.
void CSubKelmView5::ComputeWarrantMeasures() {
    const double w = m_fLast;
    const double u = GetLinkedPrice();
    const double r = m_Numbers.conversionRatio;
    m_Numbers.gearing = static_cast<float>(HKWarrantGearing(w, u, r));
    m_Numbers.premium = static_cast<float>(HKWarrantPremium(m_cTypeLetter, w, u, r, m_fBaseValue));
    m_Numbers.moneyness =
        m_nKind == 2 ? static_cast<float>(HKContractMoneyness(m_cTypeLetter, m_Numbers.strike, u)) : 0.0f;
}

// Gives 0 when there is no linked code, the code is unknown, its snapshot cannot be read or it has
// no latest price.
float CSubKelmView5::GetLinkedPrice() {
    if (m_szLinkedCode[0] == 0) return 0;
    char padded[7];
    // Pads with blanks, or cuts, to exactly six characters for the lookup: "700" becomes "700" and
    // three blanks.
    std::snprintf(padded, sizeof padded, "%-6.6s", m_szLinkedCode);
    if (ConverGetCodeIndex(padded) < 0) return 0;
    if (!ConverAccessSnapshot(padded, &m_LinkedSnapshot, kSnapshotRead, nullptr)) return 0;
    if (m_LinkedSnapshot.latestPrice == 0) return 0;
    // The linked instrument's own decimals are used, as they can differ from those behind
    // m_nPriceScale.
    const double scale = std::pow(10.0, static_cast<int8_t>(m_LinkedSnapshot.decimals));
    return static_cast<float>(m_LinkedSnapshot.latestPrice / scale);
}

// True means that bars were read from the file and today's is still to be merged. On false the
// caller must not merge: either that is already done here, or the list is to stay empty.
bool CSubKelmView5::LoadDayBars() {
    m_Bars.clear();
    const std::string path = SeriesFilePath(SERIES_DAY, m_strDayFileMarket, m_strDayFileCode);
    const int64_t length = path.empty() ? -1 : platform::FileSize(path);
    if (length < 0) {
        MergeTodayBar();
        return false;
    }
    const int64_t body = length - static_cast<int64_t>(kHeaderSize);
    // The file must hold at least one record after its header, and only whole ones; otherwise it
    // is deleted.
    if (body <= 0 || body % static_cast<int64_t>(kBarSize) != 0) {
        platform::RemoveFile(path);
        return false;
    }
    SeriesFileImage image;
    if (!ReadSeriesFile(path, kBarSize, kBarSize, image)) return false;
    // NOTE: the header's write position counts the bars, but never beyond
    // the records the file holds.
    const int64_t count = std::clamp<int64_t>(image.header.writePosition, 0, image.stored);
    m_Bars.resize(static_cast<size_t>(count));
    CopySeriesRecords(image, 0, count, m_Bars.data(), [](const unsigned char* from) {
        stock bar;
        std::memcpy(&bar, from, sizeof bar);
        return bar;
    });
    return true;
}

// Builds a day bar from the snapshot's raw integer prices, unscaled like the file's bars, so that
// one division by the price scale serves them all.
void CSubKelmView5::MergeTodayBar() {
    if (m_strCode.empty()) return;
    tagQUOTE_SNAPSHOT snapshot{};
    if (!ConverAccessSnapshot(m_strCode.c_str(), &snapshot, kSnapshotRead, nullptr)) return;
    stock today{};
    today.year = snapshot.year;
    today.month = snapshot.month;
    today.day = snapshot.day;
    today.open = snapshot.open;
    today.high = snapshot.high;
    today.low = snapshot.low;
    today.close = snapshot.latestPrice;
    const bool amountType = ConverCheckCodeType(m_strCode.c_str());
    today.volume = BarTotal(snapshot.totalVolume, amountType);
    today.amount = BarTotal(snapshot.totalAmount, amountType);
    // A last bar of the same day is overwritten, so repeated updates during a day do not pile up
    // bars. If neither test holds, the list is left alone.
    if (m_Bars.empty() || CompareBarTime(m_Bars.back(), today)) m_Bars.push_back(today);
    else if (SameDay(m_Bars.back(), today)) m_Bars.back() = today;
}

// Both results are zeroed first and stay 0 when there are no bars or no price scale.
void CSubKelmView5::GetRangeHighLow(int span, float& high, float& low) {
    high = low = 0;
    // NOTE: a file deleted for its size leaves no bars at all for this
    // update; a missing file leaves today's bar, which the load merged.
    if (LoadDayBars()) MergeTodayBar();
    if (m_Bars.empty() || m_nPriceScale == 0) return;
    const kelm::HighLow range = kelm::RangeHighLow(m_Bars, m_Bars.size(), span, static_cast<float>(m_nPriceScale));
    high = range.high;
    low = range.low;
}

int CSubKelmView5::OnCreate() {
    if (CKelmPane::OnCreate() < 0) return -1;
    AdjustFonts(ClientRect().Width());
    return 0;
}

void CSubKelmView5::OnSize(uint32_t type, int width, int height) {
    CKelmPane::OnSize(type, width, height);
    AdjustFonts(width);
}

void CSubKelmView5::OnDestroy() {
    CKelmPane::OnDestroy();
    TheHongKongGoods().UnregisterGoodsWindow(Handle().id);
    m_Bars.clear();
}

void CSubKelmView5::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
}

// The cell is judged by its number against the previous close, so that figure must be current
// before painting.
ColorRef CSubKelmView5::ComparedColour(const std::string& text) const {
    return MoveColour(KelmLookOf(*this), m_Numbers.previousClose, HKCellNumber(text));
}

// The height is cut into 11 equal rows: two for the header, then one for each value row from row 2
// on. At a height of 330 a row is 30 and the header ends at 60. The label column is a third of the
// width but at least 53 pixels: 80 at a width of 240, 53 at 150.
void CSubKelmView5::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) return;
    AdjustFonts(w);
    const int row = h / 11;
    const int label = std::max(w / 3, 53);
    // Kept before any colour is set and put back ahead of DrawValues, which takes the colour then
    // current as its default for the plain rows.
    const ColorRef defaultText = dc.CurrentTextColor();
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(Rect{0, 0, w, 2 * row}, KelmColour(kelm_palette::kHeader));
    dc.FillSolidRect(Rect{0, 2 * row, label, h - 2}, KelmColour(kelm_palette::kLabel));
    dc.FillSolidRect(Rect{label, 2 * row, w, h - 2}, KelmColour(kelm_palette::kValue));
    const int middleLine = m_nKind == 1 ? 9 * row : 8 * row;
    for (int y : {6 * row, middleLine, h - 2}) dc.FillSolidRect(Rect{0, y, w, y + 1}, KelmColour(kelm_palette::kGrid));
    dc.SelectFont(TitleFont());
    dc.SetTextColor(KelmColour(kelm_palette::kHeaderTitleText));
    dc.DrawText(m_strCode + " " + m_strName, Rect{3, 0, w, row}, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    dc.SelectFont(TextFont());
    dc.SetTextColor(KelmColour(kelm_palette::kTitleText));
    const hk_titles::ShortTable& titles = TitlesOfKind(m_nKind);
    for (int i = 0; i < kValueRowCount; ++i)
        dc.DrawText(titles[static_cast<size_t>(i)], Rect{0, (i + 2) * row, label, (i + 3) * row},
                    DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    dc.SetTextColor(defaultText);
    if (StockOf(m_strCode.c_str())) DrawValues(dc, w, row);
}

void CSubKelmView5::DrawValues(DeviceContext& dc, int width, int row) {
    const CPageColors& look = KelmLookOf(*this);
    const ColorRef defaultText = dc.CurrentTextColor();
    // Taken from the first left text compared with 0, and used for the last price, the change and
    // that first cell, so the three agree.
    const ColorRef signColour = MoveColour(look, 0, HKCellNumber(m_LeftTexts[0]));
    constexpr uint32_t kFormat = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
    dc.SelectFont(TextFont());
    dc.SetTextColor(signColour);
    dc.DrawText(HKFixedText(m_fLast, 3), Rect{1, row, width / 2, 2 * row}, kFormat);
    dc.DrawText(HKFixedText(m_fChange, 3), Rect{width / 2, row, width - 2, 2 * row}, kFormat);
    // The icon's top lies 32 pixels above the end of the header. If the bitmap cannot be loaded,
    // the rest is drawn without it.
    if (const std::optional<Bitmap> icon = LoadNumberedBitmap(kPriceIcon))
        dc.BitBlt(1, 2 * row - 32, icon->Width(), icon->Height(), *icon, 0, 0, SRCCOPY);
    const auto colourOf = [&](RowColour role, const std::string& text) -> ColorRef {
        switch (role) {
        case RowColour::Sign: return signColour;
        case RowColour::Compared: return ComparedColour(text);
        case RowColour::Unchanged: return look.m_KelmColor[kelm_text::kUnchanged];
        case RowColour::ValueText: return KelmColour(kelm_palette::kValueText);
        case RowColour::Default: break;
        }
        return defaultText;
    };
    for (int i = 0; i < kValueRowCount; ++i) {
        const int top = (i + 2) * row;
        const int bottom = (i + 3) * row;
        // Some kinds leave a side of a row blank. At a width of 240 the left value is
        // right-aligned in 80 to 158 and the right one in 162 to 238, which keeps a gap between
        // them.
        if (ValueRowShowsLeft(m_nKind, i)) {
            dc.SetTextColor(colourOf(RowColourOf(i, Side::Left), m_LeftTexts[static_cast<size_t>(i)]));
            dc.DrawText(m_LeftTexts[static_cast<size_t>(i)], Rect{width / 3, top, 2 * width / 3 - 2, bottom}, kFormat);
        }
        if (ValueRowShowsRight(m_nKind, i)) {
            dc.SetTextColor(colourOf(RowColourOf(i, Side::Right), m_RightTexts[static_cast<size_t>(i)]));
            dc.DrawText(m_RightTexts[static_cast<size_t>(i)], Rect{2 * width / 3 + 2, top, width - 2, bottom}, kFormat);
        }
    }
}
