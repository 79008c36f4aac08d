/*
 * Keeps five quantity and count texts for a bid and an ask side and paints them as a table under
 * the best prices. SetTreeNode must come first: it empties both sides and stores the code, without
 * which OnPaint draws only the frame. Level blocks then arrive one side at a time through
 * SetLevelQuantities and SetLevelCounts, while a quote update for the same code rereads the
 * snapshot behind the two best prices. None of these setters repaints by itself; the stored values
 * show at the next OnPaint.
 */
#include "hkscreen/SubKelmView2.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "feed/ConverterServices.h"
#include "hkscreen/HKFieldTitles.h"
#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "hkscreen/HKNumberTexts.h"
#include "hkscreen/KelmLook.h"
#include "market/DrawViewInfo.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

struct Unit {
    char letter;
    int64_t multiplier;
};
constexpr Unit kUnits[] = {{'B', 1000000000}, {'M', 1000000}, {'K', 1000}};

// Any last character other than K, M or B, a digit included, gives 1, so a plain number goes
// through the same arithmetic. The cast to unsigned char is needed because std::toupper is
// undefined for negative char values.
int64_t MultiplierOf(char last) {
    for (const Unit& unit : kUnits)
        if (std::toupper(static_cast<unsigned char>(last)) == unit.letter) return unit.multiplier;
    return 1;
}

// Turns a fixed-width field into its own string for display. An empty field becomes "0", so a
// level without data still shows a figure.
std::string FieldText(const char* field, size_t size) {
    std::string text(FixedFieldText(field, size));
    return text.empty() ? "0" : text;
}

// DT_BOTTOM takes effect only together with DT_SINGLELINE, so the two must stay paired.
constexpr uint32_t kCellFormat = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
constexpr uint32_t kCaptionFormat = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;

}  // namespace

int64_t ParseLevelQuantity(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return 0;
    const int64_t multiplier = MultiplierOf(text.back());
    // Drops the last character when it is not a digit, whether or not it is a known unit. A lone
    // letter such as "K" is kept, finds no digits below and so counts 0.
    if (text.size() > 1 && !std::isdigit(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    size_t at = text.find_first_not_of(' ');
    int64_t quantity = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        quantity = quantity * 10 + (text[at] - '0');
    quantity *= multiplier;
    // NOTE: the fraction of a unit counts ("1.5M" is 1,500,000), down to one share.
    if (at < text.size() && text[at] == '.') {
        // Each fraction digit is worth a tenth of the one before, and place reaches 0 after the
        // last whole share. "1.2345K" gives 1000 + 200 + 30 + 4 = 1234 and ignores the 5; without
        // a unit, place starts at 0 and the fraction is skipped.
        int64_t place = multiplier / 10;
        for (++at; place > 0 && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, place /= 10)
            quantity += (text[at] - '0') * place;
    }
    return quantity;
}

std::string LevelTotalText(int64_t total, char side) { return HKUnitText(static_cast<double>(total), {.billions = side == 'B', .wholeQuotient = true}); }

std::string LevelRatioText(int64_t bidTotal, int64_t askTotal) {
    int bidShare = 0;
    int askShare = 0;
    if (bidTotal > 0 && askTotal > 0) {
        // The sum is formed in double, so two large totals cannot overflow int64_t. Totals of 300
        // and 100 give "75:25"; since each share is rounded by itself, 1 and 7 give "13:88".
        const double sum = static_cast<double>(bidTotal) + static_cast<double>(askTotal);
        bidShare = static_cast<int>(static_cast<double>(bidTotal) / sum * 100 + 0.5);
        askShare = static_cast<int>(static_cast<double>(askTotal) / sum * 100 + 0.5);
    }
    return std::to_string(bidShare) + ":" + std::to_string(askShare);
}

// The result points into this pane and is null for any side other than 'A' or 'B'; the setters
// then change nothing.
LevelSide* CSubKelmView2::SideOf(char side) {
    if (side == 'A') return &m_Ask;
    if (side == 'B') return &m_Bid;
    return nullptr;
}

void CSubKelmView2::SetTreeNode(CTree* node) {
    if (!node || !node->DrawViewInfo()) return;
    // Clearing the sides also sets previousTotal to 0, so the first block of a new code is not
    // compared with the old code's total. The level texts need the explicit "0", as their default
    // is an empty string.
    for (LevelSide* side : {&m_Bid, &m_Ask}) {
        *side = LevelSide{};
        side->quantityTexts.fill("0");
        side->countTexts.fill("0");
    }
    m_strCode = node->DrawViewInfo()->m_strCode.substr(0, 6);
    ReadSnapshot();
}

void CSubKelmView2::ReadSnapshot() {
    // Clearing first means that a read which fills in nothing leaves both prices at 0 instead of
    // keeping those of the earlier code.
    m_Snapshot = tagQUOTE_SNAPSHOT{};
    int index = -1;
    ConverAccessSnapshot(m_strCode.c_str(), &m_Snapshot, kSnapshotRead, &index);
    // The snapshot's prices are scaled by its own decimals: a bid1 of 12345 with decimals 3
    // becomes 12.345.
    const double scale = std::pow(10.0, static_cast<int8_t>(m_Snapshot.decimals));
    m_fBestBid = static_cast<float>(m_Snapshot.bid1 / scale);
    m_fBestAsk = static_cast<float>(m_Snapshot.ask1 / scale);
}

int CSubKelmView2::SetLevelQuantities(const char (*quantities)[7], char side) {
    LevelSide* levels = SideOf(side);
    if (!levels || !quantities) return 1;
    // The old total has to be saved before it is zeroed, because DrawValues picks the total's
    // colour by comparing the two. Each call moves this on by one block, so sending the same block
    // twice makes both totals equal.
    levels->previousTotal = levels->total;
    levels->total = 0;
    for (int i = 0; i < kLevelCount; ++i) {
        levels->quantityTexts[i] = FieldText(quantities[i], sizeof quantities[i]);
        // An empty field shows "0" but counts nothing, as its text does not.
        levels->quantities[i] = ParseLevelQuantity(FixedFieldText(quantities[i], 7));
        levels->total += levels->quantities[i];
    }
    levels->totalText = LevelTotalText(levels->total, side);
    return 1;
}

int CSubKelmView2::SetLevelCounts(const char (*counts)[5], char side) {
    LevelSide* levels = SideOf(side);
    if (!levels || !counts) return 1;
    for (int i = 0; i < kLevelCount; ++i) levels->countTexts[i] = FieldText(counts[i], sizeof counts[i]);
    return 1;
}

// Writes into the font table of the page's look, which the paint code reads back through
// KelmLookOf. A width of 190 gives the larger caption and text, 189 the smaller; the price height
// does not depend on the width.
void CSubKelmView2::AdjustFonts(int width) {
    if (width < 0) return;
    std::array<Font, kKelmFontCount>& fonts = KelmLookOf(*this).m_KelmFont;
    const bool wide = width >= 190;
    fonts[kelm_font::kLevelCaption].height = wide ? 20 : 15;
    fonts[kelm_font::kLevelText].height = wide ? 15 : 13;
    fonts[kelm_font::kLevelPrice].height = 22;
}

int CSubKelmView2::OnCreate() {
    const int result = CKelmPane::OnCreate();
    AdjustFonts(ClientRect().Width());
    return result;
}

void CSubKelmView2::OnSize(uint32_t type, int width, int height) {
    CKelmPane::OnSize(type, width, height);
    AdjustFonts(width);
}

void CSubKelmView2::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    CKelmPane::OnMouseMove(flags, point);
}

// The code comes from the current message's payload when there is one, otherwise from wParam read
// as a pointer. Only its first six characters are compared, and an update for another code leaves
// the snapshot alone.
LResult CSubKelmView2::OnQuoteUpdate(WParam wParam) {
    const Message* message = CurrentMessage();
    const char* code = message && message->payload ? message->payload.As<const char>()
                                                    : reinterpret_cast<const char*>(wParam);
    if (m_strCode.empty() || !code) return 0;
    std::string_view given = FixedFieldText(code, 6);
    if (Trim(given) != m_strCode) return 0;
    ReadSnapshot();
    return 0;
}

LResult CSubKelmView2::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_QUOTE_UPDATE) return OnQuoteUpdate(wParam);
    return CKelmPane::OnMessage(number, wParam, lParam);
}

void CSubKelmView2::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width();
    const int height = client.Height();
    if (width <= 0 || height <= 0) return;
    const CPageColors& look = KelmLookOf(*this);
    // The pane is cut into tenths: three for the header, five for the levels, one for the totals
    // and one for the ratio. The lower band is measured from the bottom, so the totals row takes
    // up the rounding: at height 205, q is 20, the totals run from 160 to 185 and the ratio from
    // 185 to 205.
    const int q = height / 10;
    dc.SetBkMode(TRANSPARENT);
    // Must run before the fonts are selected below, since it sets their heights for the current
    // width.
    AdjustFonts(width);
    dc.FillSolidRect({0, 0, width / 2, 3 * q}, KelmColour(kelm_palette::kBidHeader));
    dc.FillSolidRect({width / 2, 0, width, 3 * q}, KelmColour(kelm_palette::kAskHeader));
    dc.FillSolidRect({0, 3 * q, width, height - q}, KelmColour(kelm_palette::kValue));
    dc.FillSolidRect({0, height - q, width, height}, KelmColour(kelm_palette::kRatioBand));
    dc.SelectPen(Pen{PS_SOLID, 1, KelmColour(kelm_palette::kGrid)});
    dc.MoveTo(width / 2, 0);
    dc.LineTo(width / 2, height - q);
    for (const int y : {3 * q, 8 * q, height - q}) {
        dc.MoveTo(0, y);
        dc.LineTo(width, y);
    }
    dc.SelectFont(look.m_KelmFont[kelm_font::kLevelCaption]);
    dc.SetTextColor(KelmColour(kelm_palette::kBidText));
    dc.DrawText(hk_titles::kBuyTitle, Rect{0, 1, width / 2, q * 3 / 2}, kCaptionFormat);
    dc.SetTextColor(KelmColour(kelm_palette::kAskText));
    dc.DrawText(hk_titles::kSellTitle, Rect{width / 2, 1, width, q * 3 / 2}, kCaptionFormat);
    dc.SelectFont(look.m_KelmFont[kelm_font::kLevelText]);
    dc.SetTextColor(KelmColour(kelm_palette::kRatioText));
    dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.TextOut(0, height - 1, hk_titles::kRatioTitle);
    // Puts back top alignment after the bottom-aligned TextOut, because the DrawText calls in
    // DrawValues place their text by rectangle and expect it.
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    if (!m_strCode.empty()) DrawValues(dc, width, height);
}

void CSubKelmView2::DrawValues(DeviceContext& dc, int width, int height) {
    const CPageColors& look = KelmLookOf(*this);
    const int q = height / 10;
    dc.SelectFont(look.m_KelmFont[kelm_font::kLevelPrice]);
    dc.SetTextColor(KelmColour(kelm_palette::kBidText));
    dc.DrawText(HKFixedText(m_fBestBid, 2), Rect{0, q * 3 / 2, width / 2, 3 * q}, kCaptionFormat);
    dc.SetTextColor(KelmColour(kelm_palette::kAskText));
    dc.DrawText(HKFixedText(m_fBestAsk, 2), Rect{width / 2, q * 3 / 2, width, 3 * q}, kCaptionFormat);

    dc.SelectFont(look.m_KelmFont[kelm_font::kLevelText]);
    dc.SetTextColor(KelmColour(kelm_palette::kValueText));
    // Blanks are trimmed so that right alignment lines up the last visible character and not the
    // field's padding.
    const auto cell = [&dc](std::string_view text, int left, int top, int right, int bottom) {
        dc.DrawText(Trim(text), Rect{left, top, right, bottom}, kCellFormat);
    };
    for (int i = 0; i < kLevelCount; ++i) {
        // Levels start below the three header tenths: with q at 20, level 0 covers 60 to 80 and
        // level 4 ends at 160, where the totals row begins.
        const int top = (3 + i) * q;
        const int bottom = (4 + i) * q;
        cell(m_Bid.quantityTexts[i], 0, top, width / 4, bottom);
        cell(m_Bid.countTexts[i], width / 4, top, width / 2 - 2, bottom);
        cell(m_Ask.quantityTexts[i], width / 4, top, 3 * width / 4, bottom);
        cell(m_Ask.countTexts[i], 3 * width / 4, top, width - 2, bottom);
    }
    dc.SetTextColor(MoveColour(look, static_cast<double>(m_Bid.previousTotal), static_cast<double>(m_Bid.total)));
    cell(m_Bid.totalText, 0, 8 * q, width / 4, height - q);
    dc.SetTextColor(MoveColour(look, static_cast<double>(m_Ask.previousTotal), static_cast<double>(m_Ask.total)));
    cell(m_Ask.totalText, width / 4, 8 * q, 3 * width / 4, height - q);

    // The ratio is worked out here and not in the setters, so RatioText() returns what the last
    // paint showed and is empty before the first one.
    m_strRatio = LevelRatioText(m_Bid.total, m_Ask.total);
    dc.SetTextColor(KelmColour(kelm_palette::kRatioText));
    dc.DrawText(m_strRatio, Rect{0, height - q, width, height - 1}, kCaptionFormat);
}
