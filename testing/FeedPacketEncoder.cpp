/*
 * Builds feed packets by running the reader's steps backwards. Quote packets share one assembler,
 * which adds the checks, hides the type byte and rotates the bytes; record packets have an encoder
 * of their own that computes the check last. In both, the control byte picks the scrambling, so
 * payload and packet must be encoded with the same one. The other functions prepare field bytes
 * and text, and the packet builders among them hand the result to the quote encoder.
 */
#include "testing/FeedPacketEncoder.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "feed/ConverterUtilities.h"
#include "feed/FeedTitleChain.h"
#include "feed/FeedPacketScheme.h"

namespace {

// Each wire byte is the wire byte before it plus a keyed difference, modulo 256; the first is the
// difference itself. Differences of 200 and 100 give the wire bytes 200 and 44.
std::string DeltaEncode(std::string_view plain, const PacketScrambling& s) {
    std::string wire(plain.size(), '\0');
    uint8_t previous = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const uint8_t difference = DeltaUncombine(s.deltaVariant, s.deltaKey, static_cast<uint8_t>(plain[i]));
        const uint8_t byte = i == 0 ? difference : static_cast<uint8_t>(previous + difference);
        wire[i] = static_cast<char>(byte);
        previous = byte;
    }
    return wire;
}

std::string QuoteNibbles(std::string_view text, int offset) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = QuoteCharacterNibble(text[i], offset);
        // An odd last character is paired with a zero low nibble.
        const int low = i + 1 < text.size() ? QuoteCharacterNibble(text[i + 1], offset) : 0;
        if (high < 0 || low < 0) throw std::invalid_argument("character outside the nibble alphabet");
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

// The order matters: the checks cover the payload before hiding and rotation, then the type is
// swapped into its hiding place, and the rotation runs over the bytes as swapped.
std::string AssembleQuotePacket(char type, uint8_t control, uint8_t flag, const std::string& payload) {
    if (control & 0x80) throw std::invalid_argument("a quote packet's control byte is below 0x80");
    std::string packet(5, '\0');
    packet[0] = '\xFF';
    uint8_t exclusive = 0, sum = 0;
    for (char c : payload) {
        exclusive ^= static_cast<uint8_t>(c);
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    }
    packet[1] = static_cast<char>(exclusive);
    packet[2] = static_cast<char>(flag);
    packet[3] = type;
    packet[4] = static_cast<char>(sum);
    packet += payload;
    packet.push_back(static_cast<char>(control));
    // The length is one more than the bytes built here, as in a frame with its closing zero. A
    // 10-byte payload gives 17, so the rotation ends at index 14, the last payload byte, and the
    // control byte at 15 stays readable.
    const int length = static_cast<int>(packet.size()) + 1;
    std::swap(packet[3], packet[QuoteHidingPosition(control, length)]);
    const PacketScrambling s = QuoteScramblingOf(control);
    for (int i = 1; i <= length - 3; ++i)
        packet[i] = static_cast<char>(RotateByte(static_cast<uint8_t>(packet[i]), 1 - s.rotateDirection, s.rotateCount));
    return packet;
}

}  // namespace

std::string EncodeQuotePacket(char type, uint8_t control, uint8_t flag, std::string_view deltaField,
                              std::string_view nibbleText) {
    const PacketScrambling s = QuoteScramblingOf(control);
    return AssembleQuotePacket(type, control, flag, DeltaEncode(deltaField, s) + QuoteNibbles(nibbleText, s.alphabetOffset));
}

// The mask is a plain XOR, so applying it again restores the payload. The assembler's checks cover
// the masked bytes.
std::string EncodeMaskedPacket(uint8_t control, uint8_t flag, std::string_view payload) {
    std::string masked(payload);
    for (char& c : masked) c = static_cast<char>(static_cast<uint8_t>(c) ^ kQuoteKMask);
    return AssembleQuotePacket('K', control, flag, masked);
}

// Byte 1 stays zero until the end because the check is taken over the rotated packet, whereas the
// checks of a quote packet cover its payload before rotation. For the same reason the rotation
// starts at byte 2.
std::string EncodeRecordPacket(char letter, uint8_t control, uint8_t flag, std::string_view payload) {
    if (EncodingOf(control) != PacketEncoding::Record) throw std::invalid_argument("a record packet's control byte is 0xC0 or above");
    const PacketScrambling s = RecordScramblingOf(control);
    std::string packet = "\xFF";
    // The zero is appended on its own because a string built from a literal would end at it.
    packet.push_back('\0');
    packet.push_back(static_cast<char>(flag));
    packet.push_back(letter);
    for (char c : payload) packet.push_back(static_cast<char>(RecordTransform(s.transformVariant, static_cast<uint8_t>(c))));
    packet.push_back(static_cast<char>(control));
    const int length = static_cast<int>(packet.size()) + 1;
    std::swap(packet[3], packet[RecordHidingPosition(control, length)]);
    for (int i = 2; i <= length - 3; ++i)
        packet[i] = static_cast<char>(RotateByte(static_cast<uint8_t>(packet[i]), 1 - s.rotateDirection, s.rotateCount));
    packet[1] = static_cast<char>(RecordCheckByte(reinterpret_cast<const uint8_t*>(packet.data()), length));
    return packet;
}

// Fields 1 with "12.5" and 3 with "7" give "E112.5E37E0"; without fields the text is just "E0".
std::string NumberFieldsText(const std::vector<NumberField>& fields) {
    std::string text;
    for (const NumberField& field : fields) text += "E" + std::to_string(field.index) + field.value;
    return text + "E0";
}

std::string FixedText(std::string_view text, size_t width) {
    std::string fixed(text.substr(0, width));
    fixed.resize(width, ' ');
    return fixed;
}

// "0930" becomes the bytes 9 and 30. An unpaired last digit is dropped, and callers must pass
// digits only.
std::string DigitPairBytes(std::string_view digits) {
    std::string bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0')));
    return bytes;
}

std::string PackedCodeText(std::string_view code, int characters) {
    const std::string text = FixedText(code, characters);
    std::string bytes(PackedCodeBytes(characters), '\0');
    if (!PackCode(text.data(), characters, reinterpret_cast<uint8_t*>(bytes.data())))
        throw std::invalid_argument("character outside the packed code classes");
    return bytes;
}

// Each field is a two-digit length and its text, and the whole run is then packed two characters
// to a byte. "125" and an absent field give "0312500", which fills four bytes with a zero last
// nibble. Absent and empty fields look alike, both "00".
std::string DigitFieldBytes(const std::vector<std::optional<std::string>>& fields) {
    std::string text;
    for (const auto& field : fields) {
        const std::string value = field.value_or("");
        if (value.size() > 19) throw std::invalid_argument("field longer than 19 characters");
        text += static_cast<char>('0' + value.size() / 10);
        text += static_cast<char>('0' + value.size() % 10);
        text += value;
    }
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = RecordCharacterNibble(text[i]);
        const int low = i + 1 < text.size() ? RecordCharacterNibble(text[i + 1]) : 0;
        if (high < 0 || low < 0) throw std::invalid_argument("character outside the digit text");
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

std::string QuotePricePacket(char type, std::string_view code, const std::vector<NumberField>& fields,
                             uint8_t control, uint8_t flag) {
    return EncodeQuotePacket(type, control, flag, FixedText(code, 6), NumberFieldsText(fields));
}

std::string TradePacket(std::string_view code, const std::vector<NumberField>& fields, std::string_view time,
                        uint8_t control) {
    return EncodeQuotePacket('h', control, 0, FixedText(code, 6), NumberFieldsText(fields) + std::string(time));
}

// "20240105" and "0930" travel as the six bytes 20, 24, 1, 5, 9 and 30.
std::string ServerTimePacket(std::string_view date, std::string_view time, uint8_t control) {
    return EncodeQuotePacket('d', control, 0, DigitPairBytes(std::string(date) + std::string(time)));
}

// The digit 0 is nibble 10 because nibble 0 fills up an odd count: "10K" gives 0x1A 0xE0. An
// escaped letter takes two nibbles, 15 and its place in the list counted from 1, so "P" is 0xF1.
std::string PackedDigitText(std::string_view text) {
    std::vector<int> nibbles;
    static constexpr std::string_view kEscaped = "PYDXUM";
    for (const char c : text) {
        if (c >= '1' && c <= '9') nibbles.push_back(c - '0');
        else if (c == '0') nibbles.push_back(10);
        else if (c == ' ') nibbles.push_back(11);
        else if (c == ':') nibbles.push_back(12);
        else if (c == '.') nibbles.push_back(13);
        else if (c == 'K') nibbles.push_back(14);
        else if (kEscaped.find(c) != std::string_view::npos) {
            nibbles.push_back(15);
            nibbles.push_back(static_cast<int>(kEscaped.find(c)) + 1);
        } else {
            throw std::invalid_argument("no packed digit for this character");
        }
    }
    if (nibbles.size() % 2 != 0) nibbles.push_back(0);
    std::string bytes;
    for (size_t i = 0; i < nibbles.size(); i += 2) bytes.push_back(static_cast<char>(nibbles[i] << 4 | nibbles[i + 1]));
    return bytes;
}

// The text starts at offset 11, after six code characters, the id with its low byte first (0x1234
// goes out as 0x34 0x12) and three line digits. The chain works in place, hence the copy.
std::string GoodsTextPacket(std::string_view code, uint16_t textId, int line, std::string_view text,
                            uint8_t control, char letter) {
    if (line < 0 || line > 999) throw std::invalid_argument("a goods-text line has three digits");
    std::string chained(text);
    ApplyFeedTitleChain(reinterpret_cast<uint8_t*>(chained.data()), static_cast<int>(chained.size()));
    // Room for three digits and the terminating null, which the range check above guarantees to be
    // enough.
    char number[4];
    std::snprintf(number, sizeof number, "%03d", line);
    std::string field = FixedText(code, 6);
    field.push_back(static_cast<char>(textId & 0xFF));
    field.push_back(static_cast<char>(textId >> 8));
    return EncodeQuotePacket(letter, control, 0, field + number + chained);
}

// The text starts at offset 15, after the sub-kind, the place bytes and two zeros; another number
// of place bytes would shift it.
std::string BulletinPacket(uint8_t subKind, std::string_view placeBytes, std::string_view text, uint8_t control) {
    if (placeBytes.size() != 12) throw std::invalid_argument("a bulletin carries 12 place bytes");
    std::string field(1, static_cast<char>(subKind));
    field += placeBytes;
    field += std::string(2, '\0');
    return EncodeQuotePacket('A', control, 0, field + std::string(text));
}

namespace {

std::string DateNumbers(std::string_view date) {
    if (date.size() != 8) throw std::invalid_argument("a date has eight digits");
    std::string bytes;
    for (size_t i = 0; i < 8; i += 2) bytes.push_back(static_cast<char>((date[i] - '0') * 10 + (date[i + 1] - '0')));
    return bytes;
}

}  // namespace

// Four zeros, three numbers, four date bytes and a closing zero make the 12 bytes that
// `BulletinPacket` demands.
std::string EconomyPlace(uint8_t fileKind, uint8_t line, uint8_t lines, std::string_view date) {
    std::string place(4, '\0');
    place += static_cast<char>(fileKind);
    place += static_cast<char>(line);
    place += static_cast<char>(lines);
    return place + DateNumbers(date) + '\0';
}

// Three currency characters and four numbers fill the first seven bytes, so the date sits at
// offset 7, as in an economy line.
std::string SupportResistancePlace(std::string_view currency, uint8_t column, uint8_t columns, uint8_t row,
                                   uint8_t rows, std::string_view date) {
    std::string place = FixedText(currency, 3);
    for (const uint8_t byte : {column, columns, row, rows}) place += static_cast<char>(byte);
    return place + DateNumbers(date) + '\0';
}

std::string TeletextPacket(std::string_view code, uint8_t dataInfo, std::string_view data, uint8_t control) {
    return EncodeQuotePacket('T', control, 0, FixedText(code, 6) + static_cast<char>(dataInfo) + std::string(data));
}
