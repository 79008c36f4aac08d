#pragma once
// The agent server's side of the feed packet scheme: builds quote packets
// and record packets as the decoder expects them. Each function returns the
// unstuffed packet from its 0xFF to its control byte (StuffFrame gives the
// wire form). Input the scheme cannot carry raises std::invalid_argument.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Quote packets (control byte below 0x80): the delta field in plain bytes
// and the characters of the nibble text that follows it.
std::string EncodeQuotePacket(char type, uint8_t control, uint8_t flag, std::string_view deltaField,
                              std::string_view nibbleText = {});
// Type 'K': the payload under its fixed mask.
std::string EncodeMaskedPacket(uint8_t control, uint8_t flag, std::string_view payload);
// Record packets (control byte 0xC0 and above): the payload in plain bytes.
std::string EncodeRecordPacket(char letter, uint8_t control, uint8_t flag, std::string_view payload);

// A numbered field of a quote packet's number text: index 1 to 8.
struct NumberField {
    int index;
    std::string value;
};
// "E<index><value>" for each field, then "E0".
std::string NumberFieldsText(const std::vector<NumberField>& fields);
// A code blank-padded or cut to `width` characters.
std::string FixedText(std::string_view text, size_t width);
// Digit pairs: each two digits of `digits` as one byte.
std::string DigitPairBytes(std::string_view digits);

// Record packets: a packed code text of 6 or 10 characters, and the digit
// text of the fields a letter carries (one entry per carried field, in field
// order; nullopt for an absent field).
std::string PackedCodeText(std::string_view code, int characters);
std::string DigitFieldBytes(const std::vector<std::optional<std::string>>& fields);

// Common packets, for tests and the demo provider.
std::string QuotePricePacket(char type, std::string_view code, const std::vector<NumberField>& fields,
                             uint8_t control, uint8_t flag = 0);
// A trade ('h'), with its time "HHMMSS".
std::string TradePacket(std::string_view code, const std::vector<NumberField>& fields, std::string_view time,
                        uint8_t control);
// Server time ('d'): date "YYYYMMDD" and time "HHMM".
std::string ServerTimePacket(std::string_view date, std::string_view time, uint8_t control);

// The packed digit text of the Hong Kong records (DecodePackedDigits reads
// it): digits, blank, ':', '.', 'K' and the escaped letters P Y D X U M.
std::string PackedDigitText(std::string_view text);
// A goods-text line ('G', or the same record under 'f' or '~'): the text is
// sent under the feed's title chain.
std::string GoodsTextPacket(std::string_view code, uint16_t textId, int line, std::string_view text,
                            uint8_t control, char letter = 'G');
// A bulletin ('A'): the sub-kind, the 12 bytes of record bytes 85 to 96 and
// the line text.
std::string BulletinPacket(uint8_t subKind, std::string_view placeBytes, std::string_view text, uint8_t control);
// The place bytes of an economy line and of a support/resistance line; the
// date "YYYYMMDD" travels as four two-digit numbers.
std::string EconomyPlace(uint8_t fileKind, uint8_t line, uint8_t lines, std::string_view date);
std::string SupportResistancePlace(std::string_view currency, uint8_t column, uint8_t columns, uint8_t row,
                                   uint8_t rows, std::string_view date);
// A Hong Kong record ('T'): the data-info byte and its data.
std::string TeletextPacket(std::string_view code, uint8_t dataInfo, std::string_view data, uint8_t control);
