// The dispatcher's table: for each record letter that changes a quote, the
// packet the agent server encodes goes in, and out come the fields of the
// instrument's stored snapshot and the message the data thread posts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "feed/DataThread.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// What the data thread makes of a converter result.
std::string Posted(int16_t result) {
    // Results 3 to 9 and those of steps and price sources fall through to the last line, where
    // UpdateKindOf gives the kind: 3 becomes 1, 4 becomes 14 and 9 becomes 19. The ranges are
    // spelled out here, so a change to them in the data thread must be repeated in this helper.
    if (result == -1) return "busy window";
    if (result == 0 || result == 1) return "nothing";
    if (result >= 10 && result <= 16) return "economy update";
    if (result == 18) return "agent reply";
    return "quote kind " + std::to_string(UpdateKindOf(result)) + " with the code";
}

// Returned as a string so that EXPECT_EQ compares the text and not addresses. In the rows below
// index 0 belongs to the latest price, 1 to the high and 3 to the open.
std::string Source(const tagQUOTE_SNAPSHOT& s, int index) { return s.sourceCodes[index]; }

// The earlier total is kept as eight raw bytes at the start of reserved1. Copying them out avoids
// reading through a pointer that may not suit the type.
int64_t PreviousTotalVolume(const tagQUOTE_SNAPSHOT& s) {
    int64_t value;
    std::memcpy(&value, s.reserved1, sizeof value);
    return value;
}

struct DispatchCase {
    // The part before the colon becomes the test's name, so it must be unique among the rows and
    // made of letters, digits or underscores.
    const char* name;
    // Packets that bring the store to the state the row needs. Each must give a result above 1, or
    // the test stops.
    std::vector<std::string> before;  // packets fed first
    std::string packet;
    int16_t result;
    std::string posted;
    // Gets the stored snapshot after the packet and checks the fields that this record sets or
    // clears.
    std::function<void(const tagQUOTE_SNAPSHOT&)> expect;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Without it a failure would print the raw bytes of the row.
void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }

std::string SilverBidAsk() {
    return QuotePricePacket('i', "AG", {{1, "402100"}, {2, "35"}, {3, "402200"}, {4, "12"}}, 0x2E);
}

std::string SilverTrade(const std::string& price, const std::string& time, uint8_t control = 0x5B) {
    return TradePacket("AG", {{1, price}, {3, "10"}}, time, control);
}

// The letter in a row's name is not the one given to the encoder: row q is encoded with 'i', row p
// with 'j'. GoogleTest builds a new fixture for each row, which is why the counters can be
// expected to be exactly 1.
std::vector<DispatchCase> Cases() {
    return {
        {"n: a trade",
         {},
         TradePacket("AG", {{1, "402150"}, {3, "120"}, {5, "3500"}, {6, "99000000"}}, "093015", 0x5B),
         3,
         "quote kind 1 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             // Fields 1, 3, 5 and 6 of the packet land in the price, volume, total volume and
             // total amount. The packet has a time but no date, so the date checked below is the
             // fixture's trading date.
             EXPECT_EQ(s.latestPrice, 402150);
             EXPECT_EQ(s.volume, 120);
             EXPECT_EQ(s.totalVolume, 3500);
             EXPECT_EQ(s.totalAmount, 99000000);
             EXPECT_EQ(PreviousTotalVolume(s), 3500);
             EXPECT_EQ(s.year, 2019);
             EXPECT_EQ(s.month, 11);
             EXPECT_EQ(s.day, 15);
             EXPECT_EQ(s.hour, 9);
             EXPECT_EQ(s.minute, 30);
             EXPECT_EQ(s.second, 15);
             EXPECT_EQ(s.open, 402150) << "the first price opens the day";
             EXPECT_EQ(s.high, 402150);
             EXPECT_EQ(s.low, 402150);
             EXPECT_EQ(s.counters[0], 1) << "update counter";
             EXPECT_EQ(s.counters[1], 1) << "trade counter";
             // This byte changes with the record last applied: '+' here, ',' in row p, ')' in row
             // q, '*' in row v, and 0x08 in both o and x.
             EXPECT_EQ(s.reserved3[0], '+');
         }},
        {"m: a trade with its price source and ask",
         {},
         EncodeQuotePacket('g', 0x13, 0, FixedText("AG", 6) + "LDN1",
                           NumberFieldsText({{1, "402150"}, {2, "402170"}, {3, "10"}}) + "093016"),
         3,
         "quote kind 1 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             // The source is the first two characters of "LDN1".
             EXPECT_EQ(Source(s, 0), "LD");
             EXPECT_EQ(Source(s, 3), "LD") << "the open takes the price's source";
             // The record sets the bid and ask it is then classified by: its price is 0 away from
             // the bid and 20 from the ask, so all 10 go to the inner volume.
             EXPECT_EQ(s.bid1, 402150) << "the bid takes the trade's price";
             EXPECT_EQ(s.ask1, 402170);
             EXPECT_EQ(s.flag & (kBidSetFlag | kAskSetFlag), kBidSetFlag | kAskSetFlag);
             EXPECT_EQ(s.innerVolume, 10) << "a trade at the bid is the seller's";
             EXPECT_EQ(s.volumeFlag, 1u);
         }},
        {"o: a price only",
         {},
         QuotePricePacket('H', "AG", {{1, "402180"}}, 0x71),
         3,
         "quote kind 1 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             EXPECT_EQ(s.latestPrice, 402180);
             EXPECT_EQ(s.counters[1], 1) << "a price-only record counts as a trade";
             EXPECT_EQ(s.reserved3[0], 0x08);
         }},
        {"p: open, high, low and previous close",
         {},
         QuotePricePacket('j', "AG", {{1, "401000"}, {2, "403000"}, {3, "400500"}, {4, "400000"}}, 0x06),
         4,
         "quote kind 14 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             EXPECT_EQ(s.open, 401000);
             EXPECT_EQ(s.high, 403000);
             EXPECT_EQ(s.low, 400500);
             EXPECT_EQ(s.previousClose, 400000);
             EXPECT_EQ(s.reserved3[0], ',');
         }},
        {"q: bid and ask level 1",
         {},
         SilverBidAsk(),
         5,
         "quote kind 15 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             EXPECT_EQ(s.bid1, 402100);
             EXPECT_EQ(s.bidVolume1, 35);
             EXPECT_EQ(s.ask1, 402200);
             EXPECT_EQ(s.askVolume1, 12);
             EXPECT_EQ(s.flag & (kBidSetFlag | kAskSetFlag), kBidSetFlag | kAskSetFlag);
             EXPECT_EQ(s.reserved3[0], ')');
         }},
        {"r: levels 2 and 3",
         {},
         QuotePricePacket('o', "AG",
                          {{1, "402000"}, {2, "5"}, {3, "402050"}, {4, "6"}, {5, "402250"}, {6, "7"}, {7, "402300"}, {8, "8"}},
                          0x3A),
         6,
         "quote kind 16 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             // Level 1 has its own fields, so index 0 of the arrays is level 2. The packet runs
             // from the lowest price to the highest: the bids come deepest first, the asks nearest
             // first, hence index 1 before 0 here and 0 before 1 below.
             EXPECT_EQ(s.bids[1], 402000);
             EXPECT_EQ(s.bidVolumes[1], 5);
             EXPECT_EQ(s.bids[0], 402050);
             EXPECT_EQ(s.bidVolumes[0], 6);
             EXPECT_EQ(s.asks[0], 402250);
             EXPECT_EQ(s.askVolumes[0], 7);
             EXPECT_EQ(s.asks[1], 402300);
             EXPECT_EQ(s.askVolumes[1], 8);
         }},
        {"s: levels 4 and 5",
         {},
         QuotePricePacket('Q', "AG",
                          {{1, "401900"}, {2, "1"}, {3, "401950"}, {4, "2"}, {5, "402350"}, {6, "3"}, {7, "402400"}, {8, "4"}},
                          0x44),
         7,
         "quote kind 17 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             // Same order as for levels 2 and 3: field 1 is the bid of level 5, at index 3, and
             // field 3 that of level 4, at index 2.
             EXPECT_EQ(s.bids[3], 401900);
             EXPECT_EQ(s.bidVolumes[3], 1);
             EXPECT_EQ(s.bids[2], 401950);
             EXPECT_EQ(s.asks[2], 402350);
             EXPECT_EQ(s.asks[3], 402400);
             EXPECT_EQ(s.askVolumes[3], 4);
         }},
        {"t: the totals",
         {},
         QuotePricePacket('l', "AG", {{1, "123456789"}, {2, "98765"}}, 0x19),
         8,
         "quote kind 18 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             EXPECT_EQ(s.totalVolume, 123450000) << "a large field of nine digits keeps its first five";
             // Five digits fit whole, so nothing is cut from this one.
             EXPECT_EQ(s.totalAmount, 98765);
         }},
        {"u: settlement and the extra price",
         {},
         QuotePricePacket('k', "AG", {{1, "402500"}, {2, "402600"}}, 0x27),
         9,
         "quote kind 19 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             EXPECT_EQ(s.settlementPrice, 402500);
             EXPECT_EQ(s.price2, 402600);
         }},
        {"B: bid and ask steps fill levels 2 to 5",
         {SilverBidAsk()},
         EncodeRecordPacket('B', 0xC5, 0, PackedCodeText("AG", 6) + DigitFieldBytes({"10", "20", std::nullopt})),
         kResultBidAskSteps,
         "quote kind 0 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             // The steps themselves are stored as well as the prices made from them. From 402100
             // and 402200 the bids run 402090 to 402060 and the asks 402220 to 402280, so the bid
             // and ask packet must come first.
             EXPECT_EQ(s.sideValues[0], 10);
             EXPECT_EQ(s.sideValues[1], 20);
             for (int level = 0; level < 4; ++level) {
                 EXPECT_EQ(s.bids[level], 402100 - 10 * (level + 1));
                 EXPECT_EQ(s.asks[level], 402200 + 20 * (level + 1));
             }
         }},
        {"x: a price with its source",
         {},
         EncodeQuotePacket('P', 0x13, 0, FixedText("AG", 6) + "EU  H", NumberFieldsText({{1, "403500"}})),
         kResultPriceSources,
         "quote kind 0 with the code",
         [](const tagQUOTE_SNAPSHOT& s) {
             // The H after the source code selects the high. The price and its source go to
             // matching places, the source at index 1.
             EXPECT_EQ(s.high, 403500);
             EXPECT_EQ(Source(s, 1), "EU");
             EXPECT_EQ(s.reserved3[0], 0x08);
         }},
        {"v: a new trading day",
         {SilverTrade("402150", "093015"), QuotePricePacket('j', "AG", {{4, "400000"}}, 0x06), SilverBidAsk()},
         EncodeQuotePacket('r', 0x4D, 0, FixedText("AG", 6)),
         1,
         "nothing",
         [](const tagQUOTE_SNAPSHOT& s) {
             // The packets before set a previous close of 400000, so finding 402150 proves that it
             // was replaced and not merely kept.
             EXPECT_EQ(s.previousClose, 402150) << "the last price closes the day";
             EXPECT_EQ(s.latestPrice, 0);
             EXPECT_EQ(s.open, 0);
             EXPECT_EQ(s.high, 0);
             EXPECT_EQ(s.bid1, 0);
             EXPECT_EQ(s.ask1, 0);
             EXPECT_EQ(s.bidVolume1, 0);
             EXPECT_EQ(s.totalVolume, 0);
             EXPECT_EQ(PreviousTotalVolume(s), 0);
             // Only the low four bits are checked; nothing is said here about the others.
             EXPECT_EQ(s.flag & 0x0F, 0) << "the update flags are cleared";
             // With the time cleared, the new day's first trade has no later time to be compared
             // with.
             EXPECT_EQ(s.hour, 0);
             EXPECT_EQ(s.year, 0);
             EXPECT_EQ(s.reserved3[0], '*');
         }},
    };
}

// ConverterFixture brings the test base class, so only the parameter interface is added to it.
class FeedDispatchTable : public ConverterFixture, public ::testing::WithParamInterface<DispatchCase> {};

}  // namespace

TEST_P(FeedDispatchTable, EncodedPacketGivesTheSnapshotFieldsAndThePostedUpdate) {
    const DispatchCase& c = GetParam();
    // Results 0 and 1 mean that no quote was posted, so the row would start from the wrong state;
    // the assertion ends it there.
    for (const std::string& packet : c.before) ASSERT_GT(Feed(packet), 1) << "a packet before the one tried";
    const int16_t result = Feed(c.packet);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Posted(result), c.posted);
    // Row v gives 1 and posts nothing, so its code and out-value are not checked. For the others
    // the code comes back padded with spaces to six characters.
    if (result > 1) {
        EXPECT_STREQ(code, "AG    ");
        EXPECT_EQ(outValue, store.FindCode(kSilver)) << "the out-value is the instrument's index";
    }
    // Runs for row v too: posting nothing does not mean that the store is unchanged.
    c.expect(SnapshotOf(kSilver));
}

INSTANTIATE_TEST_SUITE_P(RecordLetters, FeedDispatchTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             // Cuts the name at the colon, because GoogleTest accepts no spaces or
                             // punctuation in a test name: "n: a trade" becomes Letter_n.
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (c == ':') break;
                                 name += c;
                             }
                             return "Letter_" + name;
                         });
