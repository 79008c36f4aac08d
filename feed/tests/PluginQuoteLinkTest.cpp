// The quotes the dispatcher pushes to the trading-panel plug-in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// The callback is a plain function without a context argument, so what it records has to live
// outside the fixture; SetUp empties it for each test.
std::vector<shared::Quote> received;

int RecordQuote(int reserved, const shared::Quote* quote) {
    EXPECT_EQ(reserved, 0);
    // The record is copied, so a test can still inspect it after Feed has returned.
    received.push_back(*quote);
    return 0;
}

// The plug-in open and asking for silver.
class PluginQuoteLinkTest : public ConverterFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, since the tests need its store and converter before the
        // plug-in is opened.
        ConverterFixture::SetUp();
        received.clear();
        PluginCodeList.Add(kSilver);
        ThePluginQuoteLink().Open(RecordQuote);
    }
};

}  // namespace

TEST_F(PluginQuoteLinkTest, PriceBidAskAndOpenHighLowRecordsArePushedAndPriceOnlyRecordsAreNot) {
    struct Case {
        const char* what;
        std::string packet;
        bool pushed;
    };
    // The three rows that expect no push also carry a positive field 1 for the listed code, so it
    // is the kind of record that decides, not a missing price or code.
    const Case cases[] = {
        {"n", TradePacket(kSilver, {{1, "402150"}, {3, "1"}}, "093000", 0x5B), true},
        {"m", EncodeQuotePacket('g', 0x13, 0, FixedText(kSilver, 6) + "LDN1", NumberFieldsText({{1, "402160"}}) + "093001"),
         true},
        {"q", QuotePricePacket('i', kSilver, {{1, "402100"}, {3, "402200"}}, 0x2E), true},
        {"p", QuotePricePacket('j', kSilver, {{2, "403000"}}, 0x06), true},
        {"o", QuotePricePacket('H', kSilver, {{1, "402180"}}, 0x71), false},
        {"t", QuotePricePacket('l', kSilver, {{1, "1000"}}, 0x19), false},
        {"r", QuotePricePacket('n', kSilver, {{1, "402000"}}, 0x3A), false},
    };
    for (const Case& c : cases) {
        received.clear();
        // A result above 1 is required of the quiet rows too, so a packet that gives less cannot
        // pass as one that was rightly not pushed.
        ASSERT_GT(Feed(c.packet), 1) << c.what;
        EXPECT_EQ(received.size(), c.pushed ? 1u : 0u) << c.what;
    }
}

TEST_F(PluginQuoteLinkTest, RecordCarriesNamesCodeTimeAndScaledPrices) {
    ASSERT_EQ(Feed(QuotePricePacket('i', kSilver, {{1, "402100"}, {3, "402200"}}, 0x2E)), 5);
    // Read between the two packets, because the pushed record is expected to hold the time cell as
    // it stood before the trade.
    const std::string timeBefore = store.FindCodeInfo(kSilver)->m_pStock->GetFieldText(0).value();
    ASSERT_EQ(Feed(TradePacket(kSilver, {{1, "402150"}, {3, "1"}}, "093000", 0x5B)), kResultTrade);
    ASSERT_EQ(received.size(), 2u);
    // The first record comes from the bid and ask packet, the second from the trade. The second
    // joins both: the last price 402150 becomes 4021.50, while the bid and ask still come from
    // 402100 and 402200 of the earlier packet.
    const shared::Quote& quote = received[1];
    EXPECT_STREQ(quote.name, "白银");
    EXPECT_STREQ(quote.short_name, "白银");
    EXPECT_STREQ(quote.code, "AG    ") << "the plug-in cuts the code at its first blank";
    EXPECT_DOUBLE_EQ(quote.last, 4021.50) << "two decimals";
    EXPECT_DOUBLE_EQ(quote.bid, 4021.00);
    EXPECT_DOUBLE_EQ(quote.ask, 4022.00);
    EXPECT_EQ(std::string(quote.time), timeBefore) << "the time cell as the record before left it";
    EXPECT_EQ(quote.high, 0.0) << "the trade's new high is pushed before the quote path sets it";
    EXPECT_EQ(quote.low, 0.0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&quote);
    // The scan takes the name to start at offset 0 of the record and checks from behind its
    // terminating zero up to byte 31. A plug-in reading the whole field must not find leftovers
    // there.
    for (size_t i = std::strlen(quote.name) + 1; i < 32; ++i) ASSERT_EQ(bytes[i], 0) << "unwritten bytes are zero";
}

TEST_F(PluginQuoteLinkTest, TradeWithANewHighArrivesWithThePreviousHigh) {
    // Sets a high of 4100 for the trade at 4200 to exceed. The pushed record then shows 42.00 as
    // last price beside the old high of 41.00, while the snapshot already holds 4200 once Feed has
    // returned.
    ASSERT_EQ(Feed(QuotePricePacket('j', kSilver, {{1, "4000"}, {2, "4100"}, {3, "3900"}}, 0x06)), 4);
    ASSERT_EQ(Feed(TradePacket(kSilver, {{1, "4200"}, {3, "1"}}, "093000", 0x5B)), kResultTrade);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_DOUBLE_EQ(received[1].last, 42.00);
    EXPECT_DOUBLE_EQ(received[1].high, 41.00);
    EXPECT_EQ(SnapshotOf(kSilver).high, 4200);
}

TEST_F(PluginQuoteLinkTest, SwappedFlagTurnsTheBidIntoTheAsk) {
    // Without the flag field 1 is the bid and field 3 the ask. With it 4000 arrives as the ask of
    // 40.00 and 4010 as the bid of 40.10.
    ASSERT_EQ(Feed(QuotePricePacket('i', kSilver, {{1, "4000"}, {3, "4010"}}, 0x2E, kSwappedBidAskFlag)), 5);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_DOUBLE_EQ(received[0].ask, 40.00);
    EXPECT_DOUBLE_EQ(received[0].bid, 40.10);
}

TEST_F(PluginQuoteLinkTest, NothingIsPushedWithoutAPositivePriceOrACodeOrAnOpenPlugin) {
    // Feed returns 4 in all three steps, so the record itself is processed as usual and only the
    // push is left out.
    ASSERT_EQ(Feed(QuotePricePacket('j', kSilver, {{4, "4000"}}, 0x06)), 4);
    EXPECT_TRUE(received.empty()) << "a previous close is none of the five prices";

    ASSERT_EQ(Feed(QuotePricePacket('j', kMarkedMetal, {{1, "4000"}}, 0x06)), 4);
    EXPECT_TRUE(received.empty()) << "a code the plug-in did not ask for";

    ThePluginQuoteLink().Close();
    // The same kind of record with a positive price and a listed code would be pushed if the link
    // were open, so an entry in the list is not enough by itself.
    ASSERT_EQ(Feed(QuotePricePacket('j', kSilver, {{1, "4000"}}, 0x06)), 4);
    EXPECT_TRUE(received.empty()) << "the plug-in has closed though its codes are still listed";
    EXPECT_FALSE(PluginCodeList.Empty());
}
