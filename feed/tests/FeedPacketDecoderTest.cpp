/*
 * Pins the feed packet scheme by building packets with the test encoder, decoding them and
 * comparing the record's letters, presence byte, slots and raw bytes. A packet starts with 0xFF
 * and ends with its control byte: values below 0x80 belong to quote packets, 0xC0 and above to
 * record packets, and both forms fill the same FEED_RECORD. Decoding needs state set by the two
 * start-up calls, so the fixture makes them before each of its tests; the last test drops that
 * state on purpose and stands outside the fixture. A plain number slot starts with its length, so
 * "123" is stored as "3123".
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "feed/FeedPacketDecoder.h"
#include "feed/FeedPacketScheme.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// Takes numbers because packets hold zero bytes, at which a plain string literal would end when
// turned into a std::string.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Both decoders ready and the counters at zero, as after the converter's start-up.
class FeedPacketDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The argument comes back as the two-digit first text of a server time record: 0 gives
        // "00" in this fixture, 7 gives "07" in the last test.
        FeedDecoderInit(0);
        FeedRecordDecoderInit(0);
        // The counters are global and the tests compare exact totals, so counts left by an earlier
        // test would make them fail.
        ClearFeedPacketCounters();
    }
    // The packet as the converter holds it: the unstuffed frame and its zero.
    int Decode(std::string packet) {
        // The packet is a copy, so the caller's string stays without the zero and can be changed
        // or decoded again. The length handed over includes the zero.
        packet.push_back('\0');
        return DecodeFeedPacket(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()),
                                &record);
    }
    // The index counts the slots filled, not the field numbers: when field 2 is the only one sent,
    // it is slot 0.
    std::string Slot(int index) const { return record.Slot(index); }
    std::string TextSlot(int index) const { return record.TextSlot(index); }
    // One record serves every Decode of a test, so its contents must be checked before the next
    // packet is decoded.
    FEED_RECORD record;
};

}  // namespace

// These bytes were worked out by hand from docs/FEED-PACKETS.md; they pin the
// scheme itself, not only the agreement of encoder and decoder.
TEST_F(FeedPacketDecoderTest, PinnedPacketsOfTheSchemeDocumentDecode) {
    const std::string price = Bytes({0xFF, 0x9A, 0x00, 0x7A, 0xEE, 0x48, 0xE8, 0x03, 0x1E, 0x39, 0x54, 0xB1, 0x12,
                                     0x3B, 0xE0, 0x00});
    EXPECT_EQ(QuotePricePacket('H', "AU", {{1, "123"}}, 0x00), price);
    // A positive result depends on the packet's type: 6 for this 'H' price, 5 for the trade and 4
    // for the bid and ask packet below.
    ASSERT_EQ(Decode(price), 6);
    EXPECT_EQ(record.Letter(), 'o');
    EXPECT_EQ(record.TypeLetter(), 'H');
    // A code shorter than six characters is filled up with blanks.
    EXPECT_EQ(record.Code(), "AU    ");
    // Field n sets the bit 0x80 >> (n - 1), so field 1 alone gives 0x80.
    EXPECT_EQ(record.Presence(), 0x80);
    EXPECT_EQ(record.SlotCount(), 1);
    EXPECT_EQ(Slot(0), "3123");

    const std::string trade = Bytes({0xFF, 0xA6, 0x00, 0x63, 0x00, 0xF9, 0xDB, 0x15, 0x76, 0xAF, 0xE8, 0x53, 0xCE,
                                     0xD5, 0x4F, 0x43, 0x5D, 0xB4, 0x67, 0x37, 0xCC, 0x62, 0xD4, 0x07, 0x5B});
    EXPECT_EQ(TradePacket("IF1612", {{1, "402150"}, {3, "120"}, {5, "35"}}, "093015", 0x5B), trade);
    ASSERT_EQ(Decode(trade), 5);
    EXPECT_EQ(record.Letter(), 'n');
    EXPECT_EQ(record.Code(), "IF1612");
    EXPECT_EQ(record.Presence(), 0x80 | 0x20 | 0x08);
    // The trade time takes a slot but sets no presence bit, hence four slots for three bits.
    EXPECT_EQ(record.SlotCount(), 4);
    EXPECT_EQ(Slot(0), "6402150");
    EXPECT_EQ(Slot(1), "3120");
    EXPECT_EQ(Slot(2), "235");
    // The time is stored bare, without the length character that the number slots carry.
    EXPECT_EQ(Slot(3), "093015");

    const std::string bidAsk = Bytes({0xFF, 0x9C, 0xF6, 0x73, 0x7D, 0xFF, 0x53, 0xA7, 0xB7, 0xAB, 0x26, 0xC5, 0xAF,
                                      0x73, 0xBB, 0xA2, 0x76, 0x7A, 0xBF, 0xE6});
    // The fourth field is absent: it leaves bit 0x10 clear and takes no slot, which gives presence
    // 0xE0 and three slots.
    EXPECT_EQ(EncodeRecordPacket('q', 0xE6, 0xBD,
                                 PackedCodeText("CL1612", 6) + DigitFieldBytes({"6512", "120", "6515", std::nullopt})),
              bidAsk);
    ASSERT_EQ(Decode(bidAsk), 4);
    EXPECT_EQ(record.Letter(), 'q');
    EXPECT_EQ(record.TypeLetter(), 'i');
    EXPECT_EQ(record.Flag(), 0xBD);
    EXPECT_EQ(record.Code(), "CL1612");
    EXPECT_EQ(record.Presence(), 0xE0);
    EXPECT_EQ(record.SlotCount(), 3);
    EXPECT_EQ(Slot(2), "46515");
}

// The code's six bytes under every control byte (each delta variant and
// key), with bytes whose differences wrap and carry their high bits.
TEST_F(FeedPacketDecoderTest, EveryCodeByteRoundTripsUnderEveryControlByte) {
    // The last code alternates 0x01 and 0xFF, so neighbouring bytes differ by 0xFE upwards and by
    // -0xFE, which wraps to 0x02, downwards.
    const std::string codes[] = {"XAUUSD", "000001", "z\x01~\x80\x7F\xFF", "\xFF\xFE\x81\x80\x01\x02",
                                 "\xB0\xC4 a\x7F\x9C", "\x01\xFF\x01\xFF\x01\xFF"};
    for (const std::string& code : codes) {
        // Quote control bytes have the top bit clear, so these 128 values are all of them.
        for (int control = 0; control < 0x80; ++control) {
            ASSERT_EQ(Decode(QuotePricePacket('i', code, {{1, "17234"}}, static_cast<uint8_t>(control))), 4)
                << control;
            EXPECT_EQ(record.Code(), code) << "control " << control;
        }
    }
}

TEST_F(FeedPacketDecoderTest, EveryQuoteControlByteRoundTrips) {
    for (int control = 0; control < 0x80; ++control) {
        // Field 2 is the large one for type 'i', while fields 1, 3 and 4 are plain. The flag 0x42
        // must come through unchanged under each control byte.
        const std::string packet =
            QuotePricePacket('i', "XAUUSD", {{1, "17234"}, {2, "1234567"}, {3, "-17236"}, {4, "88"}},
                             static_cast<uint8_t>(control), 0x42);
        ASSERT_EQ(Decode(packet), 4) << control;
        EXPECT_EQ(record.Letter(), 'q');
        EXPECT_EQ(record.Flag(), 0x42);
        EXPECT_EQ(record.Code(), "XAUUSD");
        EXPECT_EQ(record.Presence(), 0xF0);
        EXPECT_EQ(Slot(0), "517234");
        EXPECT_EQ(Slot(1), "7012345");  // a large field of 7 digits
        // The minus sign counts towards the length: "-17236" has six characters.
        EXPECT_EQ(Slot(2), "6-17236");
        EXPECT_EQ(Slot(3), "288");
    }
}

TEST_F(FeedPacketDecoderTest, EveryRecordControlByteRoundTrips) {
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int control = 0xC0; control <= 0xFF; ++control) {
        // Field 3 of the eight is left out. That clears bit 0x20, so presence is 0xDF, and moves
        // the later fields down one slot: field 8, "-3", is found in slot 6.
        const std::string packet = EncodeRecordPacket(
            'r', static_cast<uint8_t>(control), 7,
            PackedCodeText("ag1612", 6) +
                DigitFieldBytes({"4120", "123456789", std::nullopt, "5", "4119", "12", "4121", "-3"}));
        ASSERT_EQ(Decode(packet), 4) << control;
        EXPECT_EQ(record.Letter(), 'r');
        EXPECT_EQ(record.TypeLetter(), 'o');
        EXPECT_EQ(record.Code(), "ag1612");
        EXPECT_EQ(record.Presence(), 0xDF);
        EXPECT_EQ(record.SlotCount(), 7);
        EXPECT_EQ(Slot(1), "8012345");  // a large field of 9 digits
        EXPECT_EQ(Slot(6), "2-3");
    }
}

// One quote type with the record it must give when fields 1 and 2 are sent.
struct PriceTypeCase {
    char type;
    // Several types share a record letter: 'l' and 'm' both give 't', and 'n' to 'q' all give 'r'.
    char letter;
    // Tells 'l' from 'm' within the 't' records, but is 'o' for each of the four 'r' types, which
    // only the presence byte can tell apart.
    char typeLetter;
    int result;
    // Types that carry later fields shift the bits: 'm' by one (0x60), 'n' by two (0x30), 'p' by
    // four (0x0C) and 'q' by six (0x03).
    uint8_t presence;  // of fields 1 and 2
    // Shows whether the field is plain or large for this type: plain keeps all eight digits behind
    // their length, "812345678", and large shortens them to "7123456".
    std::string secondSlot;  // field 2 = 12345678
};

TEST_F(FeedPacketDecoderTest, PriceTypesGiveTheirRecordLettersAndShifts) {
    const PriceTypeCase cases[] = {
        {'H', 'o', 'H', 6, 0xC0, "812345678"}, {'Q', 's', 'Q', 4, 0xC0, "7123456"},
        {'V', 'w', 'V', 4, 0xC0, "812345678"}, {'i', 'q', 'i', 4, 0xC0, "7123456"},
        {'j', 'p', 'j', 4, 0xC0, "812345678"}, {'k', 'u', 'k', 4, 0xC0, "812345678"},
        {'l', 't', 'l', 4, 0xC0, "812345678"}, {'m', 't', 'm', 4, 0x60, "812345678"},
        {'n', 'r', 'o', 4, 0x30, "7123456"},   {'o', 'r', 'o', 4, 0xC0, "7123456"},
        {'p', 'r', 'o', 4, 0x0C, "7123456"},   {'q', 'r', 'o', 4, 0x03, "7123456"},
    };
    for (const PriceTypeCase& c : cases) {
        // Both values go in as fields 1 and 2 for every type; the shift seen in the presence byte
        // is made on the way to the record.
        ASSERT_EQ(Decode(QuotePricePacket(c.type, "600000", {{1, "10"}, {2, "12345678"}}, 0x21)), c.result) << c.type;
        EXPECT_EQ(record.Letter(), c.letter) << c.type;
        EXPECT_EQ(record.TypeLetter(), c.typeLetter) << c.type;
        EXPECT_EQ(record.Presence(), c.presence) << c.type;
        EXPECT_EQ(record.SlotCount(), 2) << c.type;
        EXPECT_EQ(Slot(1), c.secondSlot) << c.type;
    }
}

TEST_F(FeedPacketDecoderTest, LargeFieldsTakeTheMagnitudeForm) {
    struct Case {
        std::string value;
        std::string slot;
    };
    // Up to six digits a large field looks like a plain one. Beyond that it keeps six digits and
    // drops the rest in pairs, adding one to the leading '6' for each pair. An odd count gets a
    // zero in front first: 1234567 becomes 01234567, loses "67" and is stored as "7012345".
    // Thirteen digits drop four pairs, and '6' + 4 is the character ':'.
    const Case cases[] = {{"123456", "6123456"},      {"1234567", "7012345"},       {"12345678", "7123456"},
                          {"123456789", "8012345"},   {"1234567890", "8123456"},    {"12345678901", "9012345"},
                          {"123456789012", "9123456"}, {"1234567890123", ":012345"}};
    for (const Case& c : cases) {
        ASSERT_EQ(Decode(QuotePricePacket('Q', "EURUSD", {{2, c.value}}, 0x33)), 4) << c.value;
        EXPECT_EQ(Slot(0), c.slot) << c.value;
    }
    // A plain field holds at most eight characters.
    EXPECT_EQ(Decode(QuotePricePacket('Q', "EURUSD", {{1, "123456789"}}, 0x33)), -5);
    // Eight characters is the longest plain value accepted, the other side of the limit tested
    // above.
    EXPECT_EQ(Decode(QuotePricePacket('Q', "EURUSD", {{1, "12345678"}}, 0x33)), 4);
}

TEST_F(FeedPacketDecoderTest, NewPriceCarriesItsSourceSlotAndTradeTime) {
    // After the six-character code come four characters of source, then the number fields, then
    // six characters of time.
    ASSERT_EQ(Decode(EncodeQuotePacket('g', 0x0F, 0, "IF1612SH01", NumberFieldsText({{1, "4021"}, {4, "-2"}}) + "101112")), 5);
    EXPECT_EQ(record.Letter(), 'm');
    EXPECT_EQ(record.Code(), "IF1612");
    // The source is the first slot and, like the time, has neither a length character nor a
    // presence bit.
    EXPECT_EQ(Slot(0), "SH01");
    EXPECT_EQ(Slot(1), "44021");
    EXPECT_EQ(Slot(2), "2-2");
    EXPECT_EQ(Slot(3), "101112");
    EXPECT_EQ(record.SlotCount(), 4);
    // Fields 1 and 4 set 0x80 and 0x10.
    EXPECT_EQ(record.Presence(), 0x90);
    // A source that is not four letters or digits becomes blanks; a short tail is no time.
    ASSERT_EQ(Decode(EncodeQuotePacket('g', 0x0F, 0, "IF1612S.01", NumberFieldsText({{1, "4021"}}) + "1011")), 5);
    EXPECT_EQ(Slot(0), "    ");
    // Only the blank source and field 1 remain. The four characters "1011" are too few for a time
    // and are left out without failing the packet.
    EXPECT_EQ(record.SlotCount(), 2);
}

TEST_F(FeedPacketDecoderTest, PriceSourceKeepsItsFieldLetterInThePresenceByte) {
    // The eleventh character of the text, 'H' here, names the field. It takes the place of the bit
    // mask in the presence byte, so for this record the byte must not be read as bits.
    ASSERT_EQ(Decode(EncodeQuotePacket('P', 0x11, 0, "GC1612CMX H", NumberFieldsText({{1, "17250"}}))), 4);
    EXPECT_EQ(record.Letter(), 'x');
    EXPECT_EQ(record.Presence(), 'H');
    // The trailing blank belongs to the source and is kept.
    EXPECT_EQ(Slot(0), "CMX ");
    EXPECT_EQ(Slot(1), "517250");
    EXPECT_EQ(record.SlotCount(), 2);
}

TEST_F(FeedPacketDecoderTest, TextAndControlTypesFillTheirLayouts) {
    ASSERT_EQ(Decode(ServerTimePacket("20261215", "0930", 0x44)), 1);
    EXPECT_EQ(record.Letter(), 'a');
    EXPECT_EQ(record.TextSlotCount(), 3);
    // This text is not in the packet; it comes from the number given to FeedDecoderInit.
    EXPECT_EQ(TextSlot(0), "00");
    EXPECT_EQ(TextSlot(1), "20261215");
    EXPECT_EQ(TextSlot(2), "0930");
    // Reads the raw bytes to fix the layout itself: text slot 1 starts at byte 15 and slot 2 at
    // byte 25, ten bytes apart.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 15, 8), "20261215");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 25, 4), "0930");

    ASSERT_EQ(Decode(EncodeQuotePacket('r', 0x05, 0, "AU1612")), 4);
    EXPECT_EQ(record.Letter(), 'v');
    EXPECT_EQ(record.Code(), "AU1612");

    // The texts run together without separators, so finding the right text in slots 2 and 5 also
    // shows that the widths before them were cut correctly.
    ASSERT_EQ(Decode(EncodeQuotePacket('a', 0x05, 0, "ABCD123456abcdefgh1WXYZ2")), 1);
    EXPECT_EQ(record.Letter(), 'k');
    EXPECT_EQ(record.TextSlotCount(), 6);
    EXPECT_EQ(TextSlot(2), "abcdefgh");
    EXPECT_EQ(TextSlot(5), "2");

    ASSERT_EQ(Decode(EncodeQuotePacket('b', 0x05, 0, "ABCD123456")), 1);
    EXPECT_EQ(record.Letter(), 'l');
    EXPECT_EQ(TextSlot(1), "123456");

    // The packet holds only sixteen characters of text. "TVCARD" and "**" are not among them and
    // are supplied by the decoder.
    ASSERT_EQ(Decode(EncodeQuotePacket('W', 0x05, 0, "CARD0001PASSWORD")), 1);
    EXPECT_EQ(record.Letter(), 'b');
    EXPECT_EQ(TextSlot(0), "TVCARD");
    EXPECT_EQ(TextSlot(2), "PASSWORD");
    EXPECT_EQ(TextSlot(3), "**");

    ASSERT_EQ(Decode(EncodeQuotePacket('C', 0x05, 0, "********" "A1XNEWS12" "123456789" "abc")), 1);
    EXPECT_EQ(record.Letter(), 'c');
    EXPECT_EQ(TextSlot(0), "********");
    EXPECT_EQ(TextSlot(1), "N");
    EXPECT_EQ(TextSlot(2), "A1XNEWS12");
    // The last text may be shorter than the nine characters of the ones before it.
    EXPECT_EQ(TextSlot(4), "abc");
    EXPECT_EQ(record.TextSlotCount(), 5);
    EXPECT_EQ(record.bytes[15], 'N');
    // Nine characters and their zero fill the ten-byte slot exactly, and this unbounded read
    // relies on that zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 25), "A1XNEWS12");
}

TEST_F(FeedPacketDecoderTest, NewsPacketsFillTheNewsLayouts) {
    // The number 0x1234 travels low byte first. The letters of "CB007" count from 'A' as 0, so 'C'
    // gives 2 and 'B' gives 1, and the digits give 7.
    ASSERT_EQ(Decode(EncodeQuotePacket('E', 0x17, 0, Bytes({0x34, 0x12}) + "CB007" + "黄金大涨")), 2);
    EXPECT_EQ(record.Letter(), 'h');
    EXPECT_EQ(record.Word(3), 0x1234);
    EXPECT_EQ(record.Word(5), 7);
    EXPECT_EQ(record.bytes[7], 2);
    EXPECT_EQ(record.bytes[8], 1);
    // The length is in bytes: four characters make 8 only when the literal is compiled in a
    // two-byte Chinese encoding. Saving or compiling this source as UTF-8 would give 12 and fail
    // the test.
    EXPECT_EQ(record.Word(10), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 12), "黄金大涨");

    ASSERT_EQ(Decode(EncodeQuotePacket('e', 0x17, 0, Bytes({1, 0}) + "AAend" + "x")), 2);
    // "end" in place of the three digits is stored as 1000, one more than three digits can
    // express. Any other non-digit text, such as "E1D" below, is refused.
    EXPECT_EQ(record.Word(5), 1000);
    EXPECT_EQ(Decode(EncodeQuotePacket('E', 0x17, 0, Bytes({1, 0}) + "AAE1D" + "x")), -5);
    EXPECT_EQ(Decode(EncodeQuotePacket('E', 0x17, 0, Bytes({1, 0}) + "AA001" + std::string(81, 'x'))), -5);

    ASSERT_EQ(Decode(EncodeQuotePacket('N', 0x17, 0, Bytes({9, 0, 'Q', '3'}) + "abc" + Bytes({0x12, 0x34, 0x56}))), 2);
    EXPECT_EQ(record.Letter(), 'e');
    EXPECT_EQ(record.Word(3), 9);
    EXPECT_EQ(record.bytes[5], 'Q');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 7, 3), "abc");
    // Three bytes follow "abc", and their count stands right before them.
    EXPECT_EQ(record.Word(14), 3);
    EXPECT_EQ(record.bytes[16], 0x12);
}

TEST_F(FeedPacketDecoderTest, GoodsTextBulletinAndTeletextFillTheirLayouts) {
    // The digits "012" become the number 12, and the text's byte length is added at byte 16, ahead
    // of the text at 18.
    ASSERT_EQ(Decode(EncodeQuotePacket('G', 0x29, 0, "00700 " + Bytes({5, 0}) + "012" + "商品说明")), 3);
    EXPECT_EQ(record.Letter(), 'i');
    EXPECT_EQ(record.Code(), "00700 ");
    EXPECT_EQ(record.Word(12), 5);
    EXPECT_EQ(record.Word(14), 12);
    EXPECT_EQ(record.Word(16), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 18), "商品说明");

    // These fourteen bytes come before the text in the packet but after it in the record: text at
    // byte 5, this block from byte 85. Index 7, the 20, therefore lands at 92, and index 12, the
    // 1, at 97.
    const std::string info = Bytes({'E', 'U', 'R', 2, 3, 4, 5, 20, 26, 12, 15, 0, 1, 2});
    ASSERT_EQ(Decode(EncodeQuotePacket('A', 0x29, 0, Bytes({4}) + info + "Support 1.0850")), 3);
    EXPECT_EQ(record.Letter(), 'j');
    EXPECT_EQ(record.bytes[3], 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 85, 3), "EUR");
    EXPECT_EQ(record.bytes[88], 2);
    EXPECT_EQ(record.bytes[92], 20);
    EXPECT_EQ(record.bytes[97], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes) + 5), "Support 1.0850");

    ASSERT_EQ(Decode(EncodeQuotePacket('T', 0x29, 0, "00700 " + Bytes({12, 0xAB, 0xCD}))), 4);
    EXPECT_EQ(record.Letter(), 'T');
    EXPECT_EQ(record.bytes[12], 12);
    // The number of bytes that follow, here 0xAB and 0xCD, is worked out by the decoder.
    EXPECT_EQ(record.bytes[13], 2);
    EXPECT_EQ(record.bytes[14], 0xAB);
    // The bulletin decoded just before had a text character at this byte, so the zero also shows
    // that nothing of it remains.
    EXPECT_EQ(record.bytes[16], 0);
}

TEST_F(FeedPacketDecoderTest, HistoryChangesCarryPeriodDateAndFields) {
    // A six-character code, the period letter and the date packed two digits to a byte.
    const std::string day = "AU1612" + std::string("4") + DigitPairBytes("202612150000");
    ASSERT_EQ(Decode(EncodeQuotePacket('y', 0x3A, 0, day, "4000E4100E3900E4050E1234567E99E8E")), 1);
    EXPECT_EQ(record.Letter(), 'y');
    // For history records the presence byte holds the period letter instead of a bit mask.
    EXPECT_EQ(record.Presence(), '4');
    // Seven fields and the date in front of them. Seven is the limit for period '4', as the eight
    // fields below are refused.
    EXPECT_EQ(record.SlotCount(), 8);
    // Only the eight digits of the day are kept; the "0000" behind them is dropped.
    EXPECT_EQ(Slot(0), "20261215");
    EXPECT_EQ(Slot(1), "44000");
    EXPECT_EQ(Slot(5), "7012345");  // the fifth field on is large
    EXPECT_EQ(Slot(7), "18");
    // More fields than the period allows.
    EXPECT_EQ(Decode(EncodeQuotePacket('y', 0x3A, 0, day, "1E2E3E4E5E6E7E8E")), -5);
    // A field without its closing 'E'.
    EXPECT_EQ(Decode(EncodeQuotePacket('s', 0x3A, 0, day, "1E2")), -5);

    ASSERT_EQ(Decode(EncodeQuotePacket('t', 0x3A, 0, "AU1612D" + DigitPairBytes("202612150000"))), 1);
    EXPECT_EQ(record.Letter(), 'z');
    EXPECT_EQ(record.SlotCount(), 2);
    EXPECT_EQ(Slot(0), "0");
    EXPECT_EQ(Slot(1), "20261215");
    // An unknown period letter has its own result, apart from the -5 of malformed contents.
    EXPECT_EQ(Decode(EncodeQuotePacket('t', 0x3A, 0, "AU1612Q" + DigitPairBytes("202612150000"))), -14);
    // A minute date of twelve digits does not fit a slot.
    EXPECT_EQ(Decode(EncodeQuotePacket('t', 0x3A, 0, "AU1612m" + DigitPairBytes("202612150930"))), -5);
}

TEST_F(FeedPacketDecoderTest, RawTypesKeepTheirBytes) {
    ASSERT_EQ(Decode(EncodeQuotePacket('B', 0x09, 0, Bytes({7, 8, 9}))), 1);
    EXPECT_EQ(record.Letter(), '3');
    // The three raw forms start their data at different bytes: 4 for letter '3', 3 for letter '2',
    // and 5 for letter '1', which puts a count at byte 4.
    EXPECT_EQ(record.bytes[4], 7);
    EXPECT_EQ(record.bytes[6], 9);
    ASSERT_EQ(Decode(EncodeQuotePacket('S', 0x09, 0, Bytes({7, 8, 9}))), 1);
    EXPECT_EQ(record.Letter(), '2');
    EXPECT_EQ(record.bytes[3], 7);
    EXPECT_EQ(record.bytes[5], 9);
    // The zero at the start of the data must not be taken for its end, so the count has to be 3.
    ASSERT_EQ(Decode(EncodeMaskedPacket(0x09, 0, Bytes({0, 0x6B, 0xFF}))), 1);
    EXPECT_EQ(record.Letter(), '1');
    EXPECT_EQ(record.bytes[4], 3);
    EXPECT_EQ(record.bytes[6], 0x6B);
    EXPECT_EQ(record.bytes[7], 0xFF);
}

TEST_F(FeedPacketDecoderTest, RecordPacketsCarryTheSameContents) {
    // The ten packed characters are the code and its source; the field letter after them goes to
    // the presence byte, as with quote type 'P'.
    ASSERT_EQ(Decode(EncodeRecordPacket('x', 0xC1, 0, PackedCodeText("GC1612CME ", 10) + "L" +
                                                          DigitFieldBytes({"17250"}))),
              4);
    EXPECT_EQ(record.Letter(), 'x');
    EXPECT_EQ(record.TypeLetter(), 'P');
    EXPECT_EQ(record.Presence(), 'L');
    EXPECT_EQ(Slot(0), "CME ");
    EXPECT_EQ(Slot(1), "517250");

    ASSERT_EQ(Decode(EncodeRecordPacket('t', 0xD2, 0, PackedCodeText("IF1612", 6) + DigitFieldBytes({std::nullopt, "123456789012"}))), 4);
    // Record letter 't' stands for type 'l' or 'm'; with field 1 absent and field 2 present the
    // decoder reports 'm'.
    EXPECT_EQ(record.TypeLetter(), 'm');
    EXPECT_EQ(record.Presence(), 0x40);
    EXPECT_EQ(Slot(0), "9123456");

    ASSERT_EQ(Decode(EncodeRecordPacket('a', 0xE3, 0, DigitPairBytes("202612151015"))), 1);
    EXPECT_EQ(record.Letter(), 'a');
    EXPECT_EQ(record.TypeLetter(), 'd');
    EXPECT_EQ(TextSlot(1), "20261215");

    ASSERT_EQ(Decode(EncodeRecordPacket('h', 0xF4, 0, Bytes({3, 0}) + "AB000" + "标题")), 2);
    EXPECT_EQ(record.TypeLetter(), 'e');
    // Two characters of two bytes each, again dependent on the encoding of this source.
    EXPECT_EQ(record.Word(10), 4);

    // The explicit length 8 keeps the two zeros after "TVCARD". In this form the packet carries
    // that text itself, unlike quote type 'W'.
    ASSERT_EQ(Decode(EncodeRecordPacket('b', 0xC5, 0, std::string("TVCARD\0\0", 8) + "CARD0001PASSWORD")), 1);
    EXPECT_EQ(record.TypeLetter(), 'W');
    ASSERT_EQ(Decode(EncodeRecordPacket('c', 0xC6, 0, "********A1XNEWS12")), 1);
    EXPECT_EQ(record.TypeLetter(), 'C');
    // The first eight characters decide the type letter: stars give 'C', digits here give 'u'.
    ASSERT_EQ(Decode(EncodeRecordPacket('c', 0xC6, 0, "12345678A1XNEWS12")), 1);
    EXPECT_EQ(record.TypeLetter(), 'u');

    ASSERT_EQ(Decode(EncodeRecordPacket('i', 0xC7, 0, PackedCodeText("00700", 6) + Bytes({5, 0}) + "003" + "text")), 3);
    EXPECT_EQ(record.Letter(), 'i');
    EXPECT_EQ(record.Code(), "00700 ");
    EXPECT_EQ(record.Word(14), 3);

    ASSERT_EQ(Decode(EncodeRecordPacket('1', 0xC8, 0, Bytes({1, 2, 3}))), 1);
    EXPECT_EQ(record.bytes[4], 3);
    EXPECT_EQ(record.bytes[7], 3);
}

TEST_F(FeedPacketDecoderTest, PackedCodesHoldDigitsBlanksAndLettersAToP) {
    // 'X' lies beyond 'P' and has no packed form, so the encoder throws instead of building a
    // packet for another code.
    EXPECT_THROW(PackedCodeText("XAUUSD", 6), std::invalid_argument);
    ASSERT_EQ(Decode(EncodeRecordPacket('v', 0xC0, 0, PackedCodeText("ab 09P", 6))), 4);
    EXPECT_EQ(record.Code(), "ab 09P");
    // A digit class with a value above 9 is no code.
    EXPECT_EQ(Decode(EncodeRecordPacket('v', 0xC0, 0, Bytes({0x00, 0x00, 0xF0, 0x00, 0x00}))), -3);
}

TEST_F(FeedPacketDecoderTest, ShortPacketGivesZeroAndIsCounted) {
    EXPECT_EQ(Decode(Bytes({0xFF, 1, 2})), 0);  // four bytes with the zero
    // A packet too short to decode still counts as received.
    EXPECT_EQ(g_FeedPacketCounters.packets, 1u);
}

TEST_F(FeedPacketDecoderTest, WrongCheckFailsAndIsCountedUnlessItReadsAAAA) {
    std::string packet = QuotePricePacket('H', "AU", {{1, "123"}}, 0x00);
    packet[1] = static_cast<char>(packet[1] ^ 0x01);
    EXPECT_EQ(Decode(packet), -1);
    EXPECT_EQ(g_FeedPacketCounters.failedChecks, 1u);
    // Control 0 neither rotates nor hides the letter before byte 5.
    EXPECT_EQ(Decode("\xFF" "AAAAA" "yz" + Bytes({0})), -1);
    // Bytes 1 to 4 read "AAAA", so the packet is refused with -1 but the count of failed checks
    // stays at 1. It does count as a packet, which makes two.
    EXPECT_EQ(g_FeedPacketCounters.failedChecks, 1u);
    EXPECT_EQ(g_FeedPacketCounters.packets, 2u);
    // This string hides the fixture's record within the test; Decode still writes to the member.
    std::string record = EncodeRecordPacket('v', 0xC0, 0, PackedCodeText("AG1612", 6));
    record[1] = static_cast<char>(record[1] ^ 0x10);
    EXPECT_EQ(Decode(record), -1);
    EXPECT_EQ(g_FeedPacketCounters.failedChecks, 2u);
}

// Under every control byte (each rotation and hiding place), a packet with
// any one byte changed from its byte 3 to the last checked one fails its
// check: the payload's bytes and the one whose place the type letter took.
// The letter itself, in the hiding place, is not checked.
TEST_F(FeedPacketDecoderTest, AnyOneChangedByteUnderEveryControlByteFailsTheCheck) {
    for (int control = 0; control < 0x80; ++control) {
        const std::string packet = QuotePricePacket('i', "XAUUSD", {{1, "17234"}, {2, "88"}, {3, "17236"}, {4, "9"}},
                                                    static_cast<uint8_t>(control));
        // The unchanged packet must decode first, or the failures below would prove nothing about
        // the changed byte.
        ASSERT_EQ(Decode(packet), 4) << control;
        // The position depends on the length as the decoder sees it, one more than the string's
        // size because of the added zero.
        const int letterAt = QuoteHidingPosition(static_cast<uint8_t>(packet.back()), static_cast<int>(packet.size()) + 1);
        // Adding 2 on the left avoids subtracting from an unsigned size. The last two bytes, the
        // control byte among them, are left out.
        for (size_t at = 3; at + 2 < packet.size(); ++at) {
            if (at == 4 || static_cast<int>(at) == letterAt) continue;  // the sum itself, the letter
            std::string changed = packet;
            changed[at] = static_cast<char>(changed[at] ^ 0x24);
            EXPECT_EQ(Decode(changed), -1) << "control " << control << ", byte " << at;
        }
    }
}

// A field is written as 'E', its index and its value, and "E0" closes the list, so "E1123" is
// field 1 with the value 123.
TEST_F(FeedPacketDecoderTest, MalformedNumberTextsFail) {
    // No closing "E0".
    EXPECT_EQ(Decode(EncodeQuotePacket('i', 0x12, 0, "AU1612", "E1123E2456")), -5);
    // A ninth field.
    EXPECT_EQ(Decode(EncodeQuotePacket('i', 0x12, 0, "AU1612", "E11E22E33E44E55E66E77E88E99E0")), -5);
    // Fields out of order, and a field index repeated.
    EXPECT_EQ(Decode(EncodeQuotePacket('i', 0x12, 0, "AU1612", "E21E11E0")), -5);
    EXPECT_EQ(Decode(EncodeQuotePacket('i', 0x12, 0, "AU1612", "E11E11E0")), -5);
    // An empty field and a field of twenty characters.
    EXPECT_EQ(Decode(EncodeQuotePacket('i', 0x12, 0, "AU1612", "E1E0")), -5);
    EXPECT_EQ(Decode(EncodeQuotePacket('i', 0x12, 0, "AU1612", "E1" + std::string(20, '1') + "E0")), -5);
    // A delta field shorter than the code.
    EXPECT_EQ(Decode(EncodeQuotePacket('i', 0x12, 0, "AU")), -13);
}

TEST_F(FeedPacketDecoderTest, UnknownLettersAndIgnoredControlBytesProduceNoRecord) {
    EXPECT_EQ(Decode(EncodeQuotePacket('Z', 0x12, 0, "AU1612")), -1);
    EXPECT_EQ(Decode(EncodeRecordPacket('Z', 0xC2, 0, "AU1612")), -1);
    std::string ignored = QuotePricePacket('H', "AU", {{1, "1"}}, 0x00);
    // 0x92 has the top bit set but not the next one, so it belongs to neither packet form. The
    // result is 0, not an error.
    ignored.back() = static_cast<char>(0x80 | 0x12);
    EXPECT_EQ(Decode(ignored), 0);
    // Only the two packets with unknown letters are counted; the ignored one is not.
    EXPECT_EQ(g_FeedPacketCounters.packets, 2u);
}

TEST_F(FeedPacketDecoderTest, PacketLongerThanThePacketBufferIsDropped) {
    // The payload's 294 bytes get six more from the encoder and one from Decode.
    const std::string packet = EncodeQuotePacket('B', 0x01, 0, std::string(294, 'x'));
    EXPECT_EQ(Decode(packet), -5);  // 301 bytes with its zero
}

TEST_F(FeedPacketDecoderTest, RandomTruncatedAndDamagedPacketsNeverBreakTheDecoders) {
    // The fixed seed repeats the same packets in every run, so a failure can be reproduced.
    std::mt19937 random(4103);
    std::vector<std::string> valid = {
        QuotePricePacket('Q', "EURUSD", {{1, "10850"}, {2, "1234567"}, {7, "10852"}}, 0x2C),
        TradePacket("IF1612", {{1, "402150"}, {3, "120"}}, "093015", 0x5B),
        EncodeQuotePacket('E', 0x17, 0, Bytes({0x34, 0x12}) + "CB007" + "title"),
        EncodeQuotePacket('y', 0x3A, 0, "AU16124" + DigitPairBytes("202612150000"), "1E2E3E4E5E6E7E"),
        EncodeRecordPacket('s', 0xE1, 0, PackedCodeText("AG1612", 6) + DigitFieldBytes({"1", "2", "3", "4", "5", "6", "7", "8"})),
        ServerTimePacket("20261215", "0930", 0x44),
    };
    // Accepts any result, since a damaged packet may still happen to be valid. What must hold is
    // that a record reported as filled ends in a zero and has no more slots than fit.
    auto check = [&](std::string packet) {
        packet.push_back('\0');
        FEED_RECORD out;
        const int result =
            DecodeFeedPacket(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()), &out);
        if (result > 0) {
            EXPECT_EQ(out.bytes[FEED_RECORD::kSize - 1], 0) << "the record's texts stay terminated";
            // Of the letters 'm' to 'z' only 'v' is skipped, the record that holds just a code.
            if (out.Letter() >= 'm' && out.Letter() <= 'z' && out.Letter() != 'v') {
                EXPECT_LE(out.SlotCount(), FEED_RECORD::kMaxSlots);
            }
        }
        // Calls each decoder directly as well, so both also meet packets whose control byte
        // belongs to the other form. Their results do not matter here.
        FeedPacketDecode(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()), &out);
        FeedRecordParse(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()), &out);
    };
    for (const std::string& packet : valid) {
        for (size_t cut = 1; cut <= packet.size(); ++cut) check(packet.substr(0, cut));
        for (int i = 0; i < 500; ++i) {
            std::string damaged = packet;
            damaged[random() % damaged.size()] = static_cast<char>(random());
            check(damaged);
        }
    }
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 1 to 320 and so pass the longest packet that is accepted.
        std::string noise(1 + random() % 320, '\0');
        for (char& c : noise) c = static_cast<char>(random());
        // A real first byte lets the noise start as a packet does.
        noise[0] = '\xFF';
        check(noise);
    }
}

TEST(FeedDecoderState, DecodersAreUsableOnlyAfterTheirStartUp) {
    ResetFeedDecodersForTests();
    // The zero is added by hand because these tests bypass Decode. A literal "\0" would append
    // nothing.
    std::string quote = QuotePricePacket('H', "AU", {{1, "123"}}, 0x00) + std::string(1, '\0');
    std::string record = EncodeRecordPacket('v', 0xC0, 0, PackedCodeText("AG1612", 6)) + std::string(1, '\0');
    FEED_RECORD out;
    EXPECT_EQ(FeedPacketDecode(reinterpret_cast<const uint8_t*>(quote.data()), static_cast<int>(quote.size()), &out), -10);
    EXPECT_EQ(FeedRecordParse(reinterpret_cast<const uint8_t*>(record.data()), static_cast<int>(record.size()), &out), -10);
    // The start-up calls are separate, one for each decoder, and both must be made before either
    // form can be relied on.
    FeedDecoderInit(7);
    FeedRecordDecoderInit(0);
    EXPECT_EQ(FeedPacketDecode(reinterpret_cast<const uint8_t*>(quote.data()), static_cast<int>(quote.size()), &out), 6);
    const std::string time = ServerTimePacket("20261215", "0930", 0x44) + std::string(1, '\0');
    ASSERT_EQ(FeedPacketDecode(reinterpret_cast<const uint8_t*>(time.data()), static_cast<int>(time.size()), &out), 1);
    EXPECT_STREQ(out.TextSlot(0), "07");
    // The number is process-wide state, so it is put back to the value the other tests use.
    FeedDecoderInit(0);
}
