/*
 * Lays each record out as text, of fixed-width fields or parted by blanks, packs it with
 * PackedDigitText and wraps it with TeletextPacket under the number of its record type. The long
 * text skips the packing and goes in as raw bytes. The functions share no state, so tests may call
 * them in any order.
 */
#include "testing/HongKongPackets.h"

#include "testing/FeedPacketEncoder.h"

namespace {

constexpr uint8_t kBidQueue = 4, kAskQueue = 5;
constexpr uint8_t kShareValue = 10;
constexpr uint8_t kLongText = 12;
constexpr uint8_t kTick = 15;
constexpr size_t kLongTextSize = 36;
constexpr uint8_t kBidLevels = 16, kAskLevels = 17;

// Cuts before it pads, so the result is exactly `width` bytes: "12K" at 6 gains three blanks, and
// a longer text loses its tail.
std::string Padded(std::string_view text, size_t width) {
    std::string padded(text.substr(0, width));
    padded.resize(width, ' ');
    return padded;
}

}  // namespace

std::string ShareValuePacket(std::string_view code, int64_t value, uint8_t control) {
    return TeletextPacket(code, kShareValue, PackedDigitText(std::to_string(value)), control);
}

std::string BrokerQueuePacket(std::string_view code, char side, const std::vector<std::string>& entries,
                              uint8_t control) {
    // Nothing parts the entries but their width: "12" and " 3" become "12   3  ". A side other
    // than 'B' counts as ask.
    std::string text;
    for (const std::string& entry : entries) text += Padded(entry, 4);
    return TeletextPacket(code, side == 'B' ? kBidQueue : kAskQueue, PackedDigitText(text), control);
}

std::string FiveLevelsPacket(std::string_view code, char side, const std::vector<HongKongLevel>& levels,
                             uint8_t control) {
    std::string text;
    for (const HongKongLevel& level : levels) text += Padded(level.quantity, 6) + Padded(level.count, 4);
    return TeletextPacket(code, side == 'B' ? kBidLevels : kAskLevels, PackedDigitText(text), control);
}

std::string TickPacket(std::string_view code, std::string_view time, char flag, int64_t volume,
                       std::string_view price, uint8_t control) {
    // "09:30", 'P', 500 and "12.5" give "09:30P 500 12.5"; the flag follows the time without a
    // blank.
    const std::string text = std::string(time) + flag + ' ' + std::to_string(volume) + ' ' + std::string(price);
    return TeletextPacket(code, kTick, PackedDigitText(text), control);
}

std::string LongTextPacket(std::string_view code, std::string_view text, uint8_t flag, uint8_t control) {
    std::string data(text.substr(0, kLongTextSize));
    // The fill keeps the flag at offset 36 however short the text is.
    data.resize(kLongTextSize, '\0');
    data.push_back(static_cast<char>(flag));
    return TeletextPacket(code, kLongText, data, control);
}

std::string GoodsReportLine(std::initializer_list<std::pair<int, std::string>> columns) {
    std::vector<std::string> fields(35);
    // A column outside 0 to 34 raises std::out_of_range from at(); one given twice keeps its last
    // text.
    for (const auto& [column, text] : columns) fields.at(column) = text;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line + "\r\n";
}
