/*
 * Turns one quote into the block of cell texts the lists show. FormatStockCells fills every text
 * with a blank, then hands the quote to a row of Write functions, each covering a group of fields
 * through one CellWriter. The writer holds the price precision and the validity rule, so a value
 * that fails its check is not written and its cell stays blank. The side fields and the direction
 * arrow come last. Nothing is kept between calls: the one thing carried over from an earlier quote
 * is the arrow, which the caller passes in.
 */
#include "market/StockCellFormat.h"

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/TextTrim.h"
#include "market/CodeBookRecords.h"
#include "market/CodeText.h"
#include "market/QuoteFieldTitles.h"
#include "market/RegionBankName.h"

namespace {

// Strings 31686, 62066 and 62067 of the string table.
const char* const kTenThousand = "万";
const char* const kArrowUp = "↑";
const char* const kArrowDown = "↓";
const char* const kBlank = " ";

constexpr int kCommodityTypeMetal = 4;
constexpr int kCommodityTypeFutures = 1;
constexpr int kCommodityTypeOptionBlock = 7;

bool IsOneOf(int value, std::initializer_list<int> values) {
    for (int candidate : values)
        if (candidate == value) return true;
    return false;
}

// Exchange-id groups that change the price and depth cells.
bool IsAskTailGroup(uint8_t id) { return id == 71 || id == 98 || id == 99; }
// The groups overlap. Id 99 has source cells and hides the deeper asks but not the bids, 85 and
// ids from 191 have source cells and hide both sides, and ids 151 to 190 hide both sides without
// having source cells.
bool IsSourceGroup(uint8_t id) { return id == 85 || id == 99 || id >= 191; }
bool HidesBidDepth(uint8_t id) { return id == 85 || id >= 151; }
bool HidesAskDepth(uint8_t id) { return id == 85 || id == 99 || id >= 151; }

class CellWriter {
public:
    // Keeps references to the source and the cells, so both must outlive the writer.
    CellWriter(const STOCK_CELL_SOURCE& source, STOCK_CELLS& cells)
        : m_source(source), m_snapshot(source.snapshot), m_cells(cells) {
        // A damaged decimals byte must not make a format of its own; the
        // block still records it as it came.
        const int decimals = static_cast<int8_t>(m_snapshot.decimals);
        m_precision = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
        // The clamp above keeps the exponent within 0 to 9, where each power of ten is exact in a
        // float; m_precision and m_scale must stay in step, or the decimal point moves.
        m_scale = std::pow(10.0f, static_cast<float>(m_precision));
    }

    // Zero counts as a real price for commodity type 4 alone; for the other types it means nothing
    // to show. The no-value mark is refused for all of them.
    bool IsValidPrice(int32_t price) const {
        if (price == kNoValuePrice) return false;
        return m_source.commodityType == kCommodityTypeMetal || price != 0;
    }

    void Text(int field, const char* text) { CopyField(m_cells.texts[field], kCellTextSize, text); }

    // A scaled price in the price format, with an optional tail.
    void Price(int field, int64_t value, const char* suffix = "") {
        // With two decimals, 12345 and the suffix "/47" give "123.45/47". This does not check the
        // value, so callers test prices with IsValidPrice first where a blank is wanted.
        std::snprintf(m_cells.texts[field], kCellTextSize, "%.*f%s", m_precision, Scaled(value), suffix);
    }
    // A value that is already a number, in the price format.
    void Fixed(int field, double value) {
        // The value is not divided by the scale here; a raw price passed in would show too large
        // by that factor.
        std::snprintf(m_cells.texts[field], kCellTextSize, "%.*f", m_precision, value);
    }
    void PriceIfValid(int field, int32_t price) {
        if (IsValidPrice(price)) Price(field, price);
    }
    void PriceWithSource(int field, int32_t price, const char* sourceCode) {
        // The joined suffix is a temporary that lives until the call to Price ends, so its pointer
        // must not be kept.
        if (IsValidPrice(price)) Price(field, price, (" " + SourceName(sourceCode)).c_str());
    }

    void Volume(int field, int64_t volume) { VolumeText(m_cells.texts[field], volume); }
    void VolumeIfNotZero(int field, int64_t volume) {
        if (volume != 0) Volume(field, volume);
    }
    void Integer(int field, int64_t value) {
        std::snprintf(m_cells.texts[field], kCellTextSize, "%" PRId64, value);
    }
    void Decimal(int field, const char* format, double value) {
        std::snprintf(m_cells.texts[field], kCellTextSize, format, value);
    }

    double Scaled(int64_t value) const { return static_cast<double>(value) / static_cast<double>(m_scale); }
    float Scale() const { return m_scale; }

    // The last two digits of ask 1's raw value, or one blank.
    std::string AskTail() const {
        // Raw digits, before any scaling: 12347 gives "47", and a single digit such as 7 gives the
        // blank. The ask is not tested for validity here.
        const std::string digits = std::to_string(m_snapshot.ask1);
        return digits.size() < 2 ? std::string(kBlank) : digits.substr(digits.size() - 2);
    }

    static std::string SourceName(const char* sourceCode) {
        char name[kRegionBankNameSize];
        GetRegionBankName(sourceCode, name);
        return name;
    }

private:
    static void VolumeText(char* cell, int64_t volume) {
        char text[32];
        std::snprintf(text, sizeof text, "%" PRId64, volume);
        // The length test counts characters, a minus sign included: 99999999 stays whole,
        // 123456789 becomes 12345 with the unit, and -12345678 becomes -1234 with it. The division
        // drops the remainder without rounding.
        if (std::strlen(text) >= 9) std::snprintf(text, sizeof text, "%" PRId64 "%s", volume / 10000, kTenThousand);
        CopyField(cell, kCellTextSize, text);
    }

    const STOCK_CELL_SOURCE& m_source;
    const tagQUOTE_SNAPSHOT& m_snapshot;
    STOCK_CELLS& m_cells;
    int m_precision = 0;
    float m_scale = 1.0f;
};

std::string TrimmedCode(const char* field, size_t size, int shortForm) {
    char text[8] = {};
    // At most seven bytes are copied into the cleared buffer, so the text ends in a NUL even when
    // the field has none.
    std::memcpy(text, field, size < sizeof text - 1 ? size : sizeof text - 1);
    TrimCode(shortForm, text);
    return text;
}

std::string TrimTrailingSpace(std::string_view text) { return std::string(TrimRight(text, kTrimWhiteSpace)); }

void WriteTimeAndNames(const tagQUOTE_SNAPSHOT& s, CellWriter& cells) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", s.hour, s.minute, s.second);
    cells.Text(FIELD_TIME, time);
    cells.Text(FIELD_CODE, TrimmedCode(s.code, kCodeLength, 0).c_str());
    // Both name cells come from this text, but only FIELD_NAME loses its trailing white space.
    const std::string name = FieldText(s.fullName, sizeof s.fullName);
    cells.Text(FIELD_NAME, TrimTrailingSpace(name).c_str());
    cells.Text(FIELD_CURRENCY_NAME, name.c_str());
    cells.Text(FIELD_EXCHANGE, TrimmedCode(s.market, 4, 1).c_str());
}

// Open, high, low, settlement and board rate depend on a valid latest price as well as their own
// value; the previous close and the order book show without one.
void WritePrices(const tagQUOTE_SNAPSHOT& s, CellWriter& cells) {
    const bool latestValid = cells.IsValidPrice(s.latestPrice);
    if (latestValid) {
        if (cells.IsValidPrice(s.open)) cells.Price(FIELD_OPEN, s.open);
        if (cells.IsValidPrice(s.high)) cells.Price(FIELD_HIGH, s.high);
        if (cells.IsValidPrice(s.low)) cells.Price(FIELD_LOW, s.low);
        if (cells.IsValidPrice(s.settlementPrice)) cells.Price(FIELD_SETTLEMENT, s.settlementPrice);
        if (IsAskTailGroup(s.exchangeId)) cells.Price(FIELD_LATEST, s.latestPrice, ("/" + cells.AskTail()).c_str());
        else cells.Price(FIELD_LATEST, s.latestPrice);
        cells.Price(FIELD_BOARD_RATE, s.latestPrice);
    }
    cells.PriceIfValid(FIELD_PREVIOUS_CLOSE, s.previousClose);
    cells.PriceIfValid(FIELD_BID1, s.bid1);
    cells.PriceIfValid(FIELD_ASK1, s.ask1);
    cells.PriceIfValid(FIELD_BUY, s.bid1);
    cells.PriceIfValid(FIELD_SELL, s.ask1);
    // In the source groups the first two deeper levels carry day highs and lows, which
    // WriteSources shows in cells of their own. Levels 4 and 5 are not subject to these group
    // tests.
    if (!HidesBidDepth(s.exchangeId)) {
        cells.PriceIfValid(FIELD_BID2, s.bids[0]);
        cells.PriceIfValid(FIELD_BID3, s.bids[1]);
    }
    if (!HidesAskDepth(s.exchangeId)) {
        cells.PriceIfValid(FIELD_ASK2, s.asks[0]);
        cells.PriceIfValid(FIELD_ASK3, s.asks[1]);
    }
    cells.PriceIfValid(FIELD_BID4, s.bids[2]);
    cells.PriceIfValid(FIELD_BID5, s.bids[3]);
    cells.PriceIfValid(FIELD_ASK4, s.asks[2]);
    cells.PriceIfValid(FIELD_ASK5, s.asks[3]);
}

// Writes the volumes of five levels a side, then two figures that weigh the first three levels
// against each other.
void WriteDepthVolumes(const tagQUOTE_SNAPSHOT& s, CellWriter& cells) {
    cells.VolumeIfNotZero(FIELD_BID_VOLUME1, s.bidVolume1);
    cells.VolumeIfNotZero(FIELD_BID_VOLUME2, s.bidVolumes[0]);
    cells.VolumeIfNotZero(FIELD_BID_VOLUME3, s.bidVolumes[1]);
    cells.VolumeIfNotZero(FIELD_BID_VOLUME4, s.bidVolumes[2]);
    cells.VolumeIfNotZero(FIELD_BID_VOLUME5, s.bidVolumes[3]);
    cells.VolumeIfNotZero(FIELD_ASK_VOLUME1, s.askVolume1);
    cells.VolumeIfNotZero(FIELD_ASK_VOLUME2, s.askVolumes[0]);
    cells.VolumeIfNotZero(FIELD_ASK_VOLUME3, s.askVolumes[1]);
    cells.VolumeIfNotZero(FIELD_ASK_VOLUME4, s.askVolumes[2]);
    cells.VolumeIfNotZero(FIELD_ASK_VOLUME5, s.askVolumes[3]);

    // Order ratio and bid share over the first three levels.
    const int64_t bids = s.bidVolume1 + s.bidVolumes[0] + s.bidVolumes[1];
    const int64_t asks = s.askVolume1 + s.askVolumes[0] + s.askVolumes[1];
    const int64_t total = bids + asks;
    if (total != 0) {
        // Runs from -100 (asks only) to 100 (bids only) for volumes that are not negative: bids of
        // 300 against asks of 100 give 50, shown with the price's decimals. An empty book leaves
        // the cell blank.
        const float ratio = static_cast<float>(bids - asks) * 100.0f / static_cast<float>(total);
        cells.Fixed(FIELD_ORDER_RATIO, ratio);
    }
    // The same 300 against 100 gives "75.0". Unlike the ratio, this cell is written for an empty
    // book too, as "-1.0", so a reader can tell that case from a share of zero.
    const float share = total == 0 ? -1.0f : static_cast<float>(bids) * 100.0f / static_cast<float>(total);
    cells.Decimal(FIELD_BID_SHARE, "%.1f", share);
}

void WriteChangeAndVolumes(const STOCK_CELL_SOURCE& source, CellWriter& cells) {
    const tagQUOTE_SNAPSHOT& s = source.snapshot;
    const int type = source.commodityType;
    const bool latestValid = cells.IsValidPrice(s.latestPrice);
    const bool previousValid = cells.IsValidPrice(s.previousClose);
    // Widened before subtracting, since the difference of two 32-bit prices can overflow.
    const int64_t change = static_cast<int64_t>(s.latestPrice) - s.previousClose;
    if (latestValid && previousValid) {
        // With two decimals, a latest price of 10500 against a previous close of 10000 shows a
        // change of "5.00" and a percentage of "5.00". A previous close of zero, valid for type 4,
        // still gives a change but no percentage, which would divide by it.
        cells.Price(FIELD_CHANGE, change);
        if (s.previousClose != 0)
            cells.Decimal(FIELD_CHANGE_PERCENT, "%.2f",
                          static_cast<float>(change) * 100.0f / static_cast<float>(s.previousClose));
    }
    // NOTE: the amplitude also needs a valid previous close: against the
    // no-value mark it would show a meaningless "-0.00".
    if (latestValid && previousValid && s.previousClose != 0 && cells.IsValidPrice(s.high) &&
        cells.IsValidPrice(s.low))
        cells.Decimal(FIELD_AMPLITUDE, "%.2f",
                      static_cast<float>(static_cast<int64_t>(s.high) - s.low) * 100.0f /
                          static_cast<float>(s.previousClose));

    // The volume shows in full, while the total volume goes through the shortened form.
    if (latestValid && s.volume != 0) cells.Integer(FIELD_VOLUME, s.volume);
    if (latestValid && s.totalVolume != 0) cells.Volume(FIELD_TOTAL_VOLUME, s.totalVolume);
    // Written even when zero, so these types show "0" here; the total amount below stays blank at
    // zero.
    if (IsOneOf(type, {1, 2, 6, 7})) cells.Volume(FIELD_AMOUNT, s.amount);
    if (IsOneOf(type, {0, 1, 2, 5, 6, 7})) cells.VolumeIfNotZero(FIELD_TOTAL_AMOUNT, s.totalAmount);
    cells.VolumeIfNotZero(FIELD_INNER_VOLUME, s.innerVolume);
    cells.VolumeIfNotZero(FIELD_OUTER_VOLUME, s.outerVolume);
    if (type == kCommodityTypeFutures && latestValid) {
        // Splits the volume into two parts that differ by the amount: a volume of 100 and an
        // amount of 20 give 60 opened and 40 closed. An odd sum is cut toward zero in both cells.
        cells.Integer(FIELD_OPENED, (s.volume + s.amount) / 2);
        cells.Integer(FIELD_CLOSED, (s.volume - s.amount) / 2);
    }

    // NOTE: a side holding the no-value mark has no middle price; the mark
    // itself would show as a huge negative number.
    const int64_t sum = static_cast<int64_t>(s.bid1) + s.ask1;
    // Halving and scaling are one division, which keeps the half unit: 10000 and 10005 with two
    // decimals make 20005 / 200, or 100.025 before the format rounds it.
    if (sum != 0 && s.bid1 != kNoValuePrice && s.ask1 != kNoValuePrice)
        cells.Fixed(FIELD_MIDDLE, static_cast<double>(sum) / (2.0 * static_cast<double>(cells.Scale())));
}

// For the groups that name a source beside each price. It reads the depth slots as highs and lows,
// so it runs only for ids that IsSourceGroup accepts.
void WriteSources(const STOCK_CELL_SOURCE& source, CellWriter& cells) {
    const tagQUOTE_SNAPSHOT& s = source.snapshot;
    if (!IsSourceGroup(s.exchangeId)) return;
    const char(&sources)[9][3] = s.sourceCodes;
    // The order is that of the rows in sourceCodes; a change to one must be made in the other.
    enum { kLatest, kHigh, kLow, kOpen, kPreviousClose, kAskHigh, kAskLow, kBidHigh, kBidLow };

    // Type 4 gets no latest-with-source cell, though the other source cells below are still
    // written for it.
    if (source.commodityType != kCommodityTypeMetal && cells.IsValidPrice(s.latestPrice)) {
        const std::string name = CellWriter::SourceName(sources[kLatest]);
        const std::string suffix = s.exchangeId == 99 ? "/" + cells.AskTail() + " " + name : " " + name;
        cells.Price(FIELD_LATEST_SOURCE, s.latestPrice, suffix.c_str());
    }
    cells.PriceWithSource(FIELD_HIGH_SOURCE, s.high, sources[kHigh]);
    cells.PriceWithSource(FIELD_LOW_SOURCE, s.low, sources[kLow]);
    cells.PriceWithSource(FIELD_OPEN_SOURCE, s.open, sources[kOpen]);
    cells.PriceWithSource(FIELD_PREVIOUS_CLOSE_SOURCE, s.previousClose, sources[kPreviousClose]);
    cells.PriceWithSource(FIELD_BID_HIGH_SOURCE, s.bids[0], sources[kBidHigh]);
    cells.PriceWithSource(FIELD_BID_LOW_SOURCE, s.bids[1], sources[kBidLow]);
    // The ask side is stored the other way round from the bids: slot 1 holds the high and slot 0
    // the low.
    cells.PriceWithSource(FIELD_ASK_HIGH_SOURCE, s.asks[1], sources[kAskHigh]);
    cells.PriceWithSource(FIELD_ASK_LOW_SOURCE, s.asks[0], sources[kAskLow]);
    // The buy and sell prices have no source code of their own and show that of the latest price.
    cells.PriceWithSource(FIELD_BUY_SOURCE, s.bid1, sources[kLatest]);
    cells.PriceWithSource(FIELD_SELL_SOURCE, s.ask1, sources[kLatest]);
    cells.PriceIfValid(FIELD_BID_HIGH, s.bids[0]);
    cells.PriceIfValid(FIELD_BID_LOW, s.bids[1]);
    cells.PriceIfValid(FIELD_ASK_HIGH, s.asks[1]);
    cells.PriceIfValid(FIELD_ASK_LOW, s.asks[0]);
}

void WriteOptionBlock(const STOCK_CELL_SOURCE& source, CellWriter& cells) {
    if (source.commodityType != kCommodityTypeOptionBlock) return;
    cells.VolumeIfNotZero(FIELD_SPOT_HOLDING, source.spotHolding);
    // The settlement arrives as ready text and is shown as it stands, without the price format; an
    // empty one leaves the blank in place.
    const std::string settlement = FieldText(source.previousSettlement, sizeof source.previousSettlement);
    if (!settlement.empty()) cells.Text(FIELD_PREVIOUS_SETTLEMENT, settlement.c_str());
}

}  // namespace

// The previousArrow may be null; the arrow then starts out empty.
STOCK_CELLS FormatStockCells(const STOCK_CELL_SOURCE& source, const char* previousArrow) {
    STOCK_CELLS cells;
    // Must come before the writers, which skip a cell they have no value for and rely on the blank
    // already being there.
    for (auto& text : cells.texts) CopyField(text, kCellTextSize, kBlank);
    CellWriter writer(source, cells);
    const tagQUOTE_SNAPSHOT& s = source.snapshot;
    WriteTimeAndNames(s, writer);
    WritePrices(s, writer);
    WriteDepthVolumes(s, writer);
    WriteChangeAndVolumes(source, writer);
    WriteSources(source, writer);
    WriteOptionBlock(source, writer);

    // Must precede WriteStockSideFields: when both low flag bits are set, the arrow is left as it
    // is, so the earlier one has to be in place by then.
    if (previousArrow) std::memcpy(cells.arrow, previousArrow, 2);
    WriteStockSideFields(s, cells);
    return cells;
}

void WriteStockSideFields(const tagQUOTE_SNAPSHOT& snapshot, STOCK_CELLS& cells) {
    // The byte as signed and unclamped, so it can differ from the precision the texts were
    // formatted with: 12 is kept here while the prices show nine decimals.
    cells.decimals = static_cast<int8_t>(snapshot.decimals);
    cells.typeLetter = static_cast<char>(snapshot.exchangeId);
    cells.finalByte = snapshot.reserved3[0];
    WriteDirectionArrow(snapshot.flag, cells.arrow);
}

// Only the low two bits count. CStock also calls this at each store with the arrow it keeps, so
// that value 3 carries on the direction of the quote written before.
void WriteDirectionArrow(uint8_t flag, char* arrow) {
    switch (flag & 3) {
        case 1: std::memcpy(arrow, kArrowUp, 2); break;
        case 2: std::memcpy(arrow, kArrowDown, 2); break;
        case 0: std::memcpy(arrow, "  ", 2); break;
        default: break;
    }
    // Also set when the arrow is kept, so the mark ends in a NUL in each case; the caller's array
    // needs three bytes.
    arrow[2] = 0;
}
