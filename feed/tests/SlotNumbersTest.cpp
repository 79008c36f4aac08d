// The numbers a decoder keeps beside its number slots are the ones the
// converter's readers took from the slot texts before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "feed/ConverterUtilities.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/FeedRecordLayouts.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// Lengths 1 to 19 around every edge of the slot forms: signs, points,
// leading zeros, the plain form's eight characters, the magnitude forms of
// seven to twelve digits and the longer ones that no reader takes.
const char* const kFields[] = {
    "0", "7", "-", "+", ".", "-0", "+9", "-1", "12", "1.5", "1-2", "12-", "--1", "+-1", "-+",
    "00000", "99999", "123456", "-12345", "+12345", "12345.", ".12345", "999999",
    "1234567", "-123456", "+123456", "12345.7", "123456.", "1234.67", "123456-", "0000001",
    "12345678", "-1234567", "99999999", "00000001", "1234567.", "123456.8", "1.345678",
    "123456789", "-12345678", "1234567890", "9999999999", "12345678901", "123456789012",
    "999999999999", "1234567890123", "9999999999999999999", "12.4567890", "0000000000001",
};

// What the converter's readers give for a slot text.
struct Read {
    bool wholeValid;
    int64_t whole;
    bool scaledValid;
    int64_t scaled;
};

Read FromText(const char* slot) {
    Read read{};
    read.wholeValid = ParseSlotInt(slot, &read.whole) > 0;
    read.scaledValid = ParseSlotScaled(slot, &read.scaled) > 0;
    if (!read.wholeValid) read.whole = 0;
    if (!read.scaledValid) read.scaled = 0;
    return read;
}

Read FromNumbers(const FeedSlotNumbers& numbers, int slot) {
    Read read{};
    read.wholeValid = (numbers.wholeValid >> slot) & 1;
    read.scaledValid = (numbers.scaledValid >> slot) & 1;
    read.whole = read.wholeValid ? numbers.whole[slot] : 0;
    read.scaled = read.scaledValid ? numbers.scaled[slot] : 0;
    return read;
}

// Every slot of the record whose numbers were kept reads as its text does;
// the number of such slots.
int ExpectKeptNumbersReadAsTexts(const FEED_RECORD& record, const std::string& what) {
    int kept = 0;
    for (int slot = 0; slot < FEED_RECORD::kMaxSlots; ++slot) {
        if (((record.numbers.known >> slot) & 1) == 0) continue;
        ++kept;
        const Read text = FromText(record.Slot(slot));
        const Read numbers = FromNumbers(record.numbers, slot);
        EXPECT_EQ(numbers.wholeValid, text.wholeValid) << what << " slot " << slot << " \"" << record.Slot(slot) << "\"";
        EXPECT_EQ(numbers.whole, text.whole) << what << " slot " << slot << " \"" << record.Slot(slot) << "\"";
        EXPECT_EQ(numbers.scaledValid, text.scaledValid) << what << " slot " << slot << " \"" << record.Slot(slot) << "\"";
        EXPECT_EQ(numbers.scaled, text.scaled) << what << " slot " << slot << " \"" << record.Slot(slot) << "\"";
    }
    return kept;
}

class SlotNumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        FeedDecoderInit(0);
        FeedRecordDecoderInit(0);
    }
    int Decode(std::string packet) {
        packet.push_back('\0');
        return DecodeFeedPacket(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()),
                                &record);
    }
    FEED_RECORD record;
};

}  // namespace

TEST_F(SlotNumbersTest, EveryFieldFormReadsAsItsText) {
    int kept = 0;
    for (const char* field : kFields) {
        for (const bool large : {false, true}) {
            record.Clear();
            char slot[FEED_RECORD::kSlotSize] = {};
            const bool fits = NumberFieldSlot(field, large, slot);
            ASSERT_EQ(PutNumberField(&record, 3, field, large), fits) << field;
            if (!fits) continue;
            EXPECT_STREQ(record.Slot(3), slot) << field;
            ASSERT_EQ(record.numbers.known, 1u << 3) << field;
            kept += ExpectKeptNumbersReadAsTexts(record, std::string(field) + (large ? " large" : ""));
        }
    }
    EXPECT_GT(kept, 60);
}

TEST_F(SlotNumbersTest, TheDecodersKeepTheNumbersTheirSlotsReadAs) {
    for (const char* field : kFields) {
        const std::string value = field;
        int kept = 0;
        // Bid/ask 1 (the volumes large) and its prices alone, totals (the volume large), a trade
        // (its volumes and amounts large), levels 2 and 3, and a day bar's
        // correction (its fifth field on large), then the record encoding.
        if (Decode(QuotePricePacket('i', "CU1612", {{1, value}, {2, value}, {3, "3"}, {4, value}}, 0x2D)) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " i");
        if (Decode(QuotePricePacket('i', "CU1612", {{1, value}, {3, value}}, 0x63)) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " i, prices only");
        if (Decode(QuotePricePacket('l', "CU1612", {{1, value}, {2, value}}, 0x11)) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " l");
        if (Decode(TradePacket("CU1612", {{1, value}, {2, "5"}, {3, value}, {6, value}}, "093000", 0x47)) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " h");
        if (Decode(QuotePricePacket('o', "CU1612", {{1, value}, {2, value}, {7, value}, {8, value}}, 0x5A)) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " o");
        const std::string day = "AU1612" + std::string("4") + DigitPairBytes("202612150000");
        if (Decode(EncodeQuotePacket('y', 0x3A, 0, day, "1E" + value + "E3E4E" + value + "E6E" + value + "E")) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " y");
        if (value.find_first_not_of("0123456789") == std::string::npos &&
            Decode(EncodeRecordPacket('t', 0xD2, 0, PackedCodeText("IF1612", 6) + DigitFieldBytes({value, value}))) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " record t");
        if (value.find_first_not_of("0123456789") == std::string::npos &&
            Decode(EncodeRecordPacket('q', 0xC1, 0,
                                      PackedCodeText("IF1612", 6) + DigitFieldBytes({value, value, std::nullopt, "7"}))) > 0)
            kept += ExpectKeptNumbersReadAsTexts(record, value + " record q");
        char slot[FEED_RECORD::kSlotSize] = {};
        if (NumberFieldSlot(value, false, slot) || NumberFieldSlot(value, true, slot))
            EXPECT_GT(kept, 0) << value << ": no decoder kept its numbers";
        else
            EXPECT_EQ(kept, 0) << value << " fits no slot";
    }
}

TEST_F(SlotNumbersTest, ATextSlotWrittenOverANumberSlotIsReadAsText) {
    ASSERT_TRUE(PutNumberField(&record, 2, "12345", false));
    ASSERT_TRUE(PutSlot(&record, 2, "3678"));
    EXPECT_EQ(record.numbers.known & (1u << 2), 0u);
}
