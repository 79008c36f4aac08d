// The converter's entry and the rules of its trades: which frames convert
// to what, trade times across midnight, the first trade of a day, the
// classification of trades by the bid and the ask, and the drops that leave
// the store as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "feed/AgentControlFrame.h"
#include "testing/AgentFrames.h"
#include "testing/FeedPacketEncoder.h"

namespace {

class FeedConverterTest : public ConverterFixture {
protected:
    // Compares all bytes of the snapshot, counters and reserved fields included, so a dropped
    // record that merely raised a counter is noticed too.
    bool Unchanged(const tagQUOTE_SNAPSHOT& before, const char* instrument) {
        const tagQUOTE_SNAPSHOT now = SnapshotOf(instrument);
        return std::memcmp(&before, &now, sizeof now) == 0;
    }
    // Field 1 is the price and field 3 the volume, both as decimal text; the time is hours,
    // minutes and seconds in six digits.
    std::string Trade(const char* code, const std::string& price, const std::string& time,
                      const std::string& volume = "10") {
        return TradePacket(code, {{1, price}, {3, volume}}, time, 0x5B);
    }
    // Fields 1 and 3 are the two prices. The volumes, fields 2 and 4, are left out.
    std::string BidAsk(const char* code, const std::string& bid, const std::string& ask) {
        return QuotePricePacket('i', code, {{1, bid}, {3, ask}}, 0x2E);
    }
};

}  // namespace

TEST_F(FeedConverterTest, FramesThatAreNoQuoteConvertToNothingOrToTheirOwnResults) {
    EXPECT_EQ(Feed(SubscriptionReplyPacket(0)), kResultAgentControl);
    // For control frames the out-value carries the agent's status instead of an instrument's
    // index.
    EXPECT_EQ(outValue, kAgentAccepted);
    EXPECT_EQ(Feed(KickOutPacket()), kResultAgentControl);
    EXPECT_EQ(outValue, kAgentKickedOut);

    std::string ignored = Trade(kSilver, "402150", "093015");
    // Keeps the low six bits of the last byte and forces the top two to 10; a byte 0x5B, for
    // example, becomes 0x9B.
    ignored.back() = static_cast<char>(0x80 | (ignored.back() & 0x3F));  // control bits 10
    EXPECT_EQ(Feed(ignored), kResultNothing);
    EXPECT_EQ(Feed(std::string(301, 'A')), kResultNothing) << "longer than the packet buffer";
    EXPECT_EQ(Feed(std::string("\xFF")), kResultNothing);
    // The update counter shows that none of the frames above reached the store.
    EXPECT_EQ(SnapshotOf(kSilver).counters[0], 0);

    // Stopping comes last: once stopped, the converter would return nothing for the earlier frames
    // as well, and their checks would prove nothing.
    converter.Stop();
    EXPECT_EQ(Feed(Trade(kSilver, "402150", "093015")), kResultNothing) << "a stopped converter converts nothing";
    EXPECT_EQ(SnapshotOf(kSilver).latestPrice, 0);
}

TEST_F(FeedConverterTest, GatedRecordsWaitForTheStartOrAServerTime) {
    // The fixture's converter already accepts trades, so the gate can be seen only on a new one
    // that has been started but has had no server time. Both write to the same store, which is why
    // SnapshotOf works below.
    CFeedConverter fresh;
    fresh.Start();
    // The packet is taken by value because a terminating zero is added to it, and that zero is
    // counted in the length passed on.
    auto feed = [&](std::string packet) {
        packet.push_back('\0');
        return fresh.Convert(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<uint16_t>(packet.size()),
                             &outValue, code);
    };
    EXPECT_EQ(feed(Trade(kSilver, "402150", "093015")), kResultNothing);
    EXPECT_EQ(feed(QuotePricePacket('Q', kSilver, {{1, "401900"}}, 0x44)), 7) << "levels 4 and 5 are not gated";
    // The record itself returns nothing; its effect is to open the gate and set the trading date,
    // which the next trade relies on.
    EXPECT_EQ(feed(ServerTimePacket("20191116", "0905", 0x11)), kResultNothing);
    EXPECT_TRUE(fresh.IsInitialised());
    EXPECT_EQ(feed(Trade(kSilver, "402150", "090615")), kResultTrade);
    const tagQUOTE_SNAPSHOT s = SnapshotOf(kSilver);
    EXPECT_EQ(s.day, 16) << "the trade takes the server's date";
    EXPECT_EQ(s.latestPrice, 402150);
}

TEST_F(FeedConverterTest, ServerTimesOutsideTheCalendarAreDropped) {
    // Each pair breaks one part of the date or time: year 1899, month 13, day 0, hour 24, minute
    // 60.
    for (const auto& [date, time] : {std::pair{"18991231", "1000"}, {"20191301", "1000"}, {"20191100", "1000"},
                                     {"20191115", "2400"}, {"20191115", "1060"}}) {
        // A new converter for each pair, so that IsInitialised answers for this record alone.
        CFeedConverter fresh;
        fresh.Start();
        std::string packet = ServerTimePacket(date, time, 0x11);
        packet.push_back('\0');
        fresh.Convert(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<uint16_t>(packet.size()), &outValue,
                      code);
        EXPECT_FALSE(fresh.IsInitialised()) << date << " " << time;
        // An accepted server time also returns kResultNothing, so the result cannot tell the two
        // apart; the out-value can.
        EXPECT_EQ(outValue, kDropped) << date << " " << time;
    }
}

TEST_F(FeedConverterTest, TradeWithoutAPriceLeavesTheStoreAsItWas) {
    ASSERT_EQ(Feed(Trade(kSilver, "402150", "093015")), kResultTrade);
    const tagQUOTE_SNAPSHOT before = SnapshotOf(kSilver);
    // One second later than the stored trade, so the time is no ground for dropping it: the zero
    // price is.
    EXPECT_EQ(Feed(Trade(kSilver, "0", "093016")), kResultNothing);
    EXPECT_TRUE(Unchanged(before, kSilver));
}

TEST_F(FeedConverterTest, DroppedRecordsLeaveTheStoreAsItWas) {
    ASSERT_EQ(Feed(Trade(kSilver, "402150", "093015")), kResultTrade);
    const tagQUOTE_SNAPSHOT before = SnapshotOf(kSilver);
    // The prices differ from the stored 402150, so a packet that slipped through would alter the
    // snapshot. The older trade falls in minute 29 against the stored minute 30; seconds alone
    // would not make it older.
    const std::vector<std::pair<const char*, std::string>> drops = {
        {"a trade without its time uses a slot the record lacks",
         EncodeQuotePacket('h', 0x5B, 0, FixedText(kSilver, 6), NumberFieldsText({{1, "402160"}}))},
        {"a trade older than the last one", Trade(kSilver, "402160", "092959")},
        {"a trade without a last price", TradePacket(kSilver, {{3, "10"}}, "093020", 0x5B)},
        {"an unknown instrument", Trade("ZZ", "402160", "093020")},
        {"a price source of an unknown field letter",
         EncodeQuotePacket('P', 0x13, 0, FixedText(kSilver, 6) + "EU  W", NumberFieldsText({{1, "403500"}}))},
        {"a price source without its price", EncodeQuotePacket('P', 0x13, 0, FixedText(kSilver, 6) + "EU  H", "E0")},
        {"bid and ask without a field", QuotePricePacket('i', kSilver, {}, 0x2E)},
    };
    // One baseline serves the whole list, so a packet that changes the store also fails those
    // after it.
    for (const auto& [why, packet] : drops) {
        EXPECT_EQ(Feed(packet), kResultNothing) << why;
        EXPECT_TRUE(Unchanged(before, kSilver)) << why;
    }
}

TEST_F(FeedConverterTest, TradeTimesKeepTheTradingDateAcrossMidnight) {
    struct Case {
        int tradingHour, tradingMinute;
        int snapshotHour;  // of the trade before, -1 for none
        const char* time;
        int16_t result;
        // The day and hour the stored snapshot must show afterwards; for a refused trade they are
        // those of the trade before.
        int day, hour;
    };
    // The trading date starts on the 15th. It moves forward when the trading hour is 23 and the
    // trade's is 0, and back when they are 0 and 23. With trading hour 22 a trade at 0:01 stays on
    // the 15th, yet it is accepted after one at 23:00.
    const Case cases[] = {
        {23, 50, 23, "000100", kResultTrade, 16, 0},   // the trading date moves to the next day
        {0, 5, -1, "235900", kResultTrade, 14, 23},    // and back to the day before
        {10, 0, 10, "095900", kResultNothing, 15, 10}, // older than the last trade
        {10, 0, 10, "100000", kResultTrade, 15, 10},   // the same minute is not older
        {22, 0, 23, "000100", kResultTrade, 15, 0},    // 0:mm after 23:mm opens a day without comparison
    };
    for (const Case& c : cases) {
        store.SetCodeActive(kSilver, 1);
        // The earlier trade is fed with the trading hour equal to its own, so it stays on the 15th
        // itself and only the trade under test can shift the date.
        SetTradingTime(c.snapshotHour >= 0 ? c.snapshotHour : c.tradingHour, c.tradingMinute);
        if (c.snapshotHour >= 0) {
            char before[32];
            // Builds a time on the full minute: 23 and 50 give "235000".
            std::snprintf(before, sizeof before, "%02d%02d00", c.snapshotHour, c.tradingMinute);
            ASSERT_EQ(Feed(Trade(kSilver, "402000", before)), kResultTrade);
        }
        // Back to the trading time of the case, which decides how the next trade is dated.
        SetTradingTime(c.tradingHour, c.tradingMinute);
        EXPECT_EQ(Feed(Trade(kSilver, "402150", c.time)), c.result) << c.time;
        const tagQUOTE_SNAPSHOT s = SnapshotOf(kSilver);
        EXPECT_EQ(s.day, c.day) << c.time;
        EXPECT_EQ(s.hour, c.hour) << c.time;
        // The new-day record clears the stored trade time; otherwise the next case would be
        // compared with this one's trade.
        ASSERT_EQ(Feed(EncodeQuotePacket('r', 0x4D, 0, FixedText(kSilver, 6))), kResultNothing);
    }
}

TEST_F(FeedConverterTest, FirstTradeOfADayOpensItUnlessAPriceIsAlreadyThere) {
    // Type 1 holds 0 for an unset price; type 4 holds the no-value mark, so 0 is a price there.
    for (const char* instrument : {kSilver, kMarkedMetal}) {
        ASSERT_EQ(Feed(EncodeQuotePacket('r', 0x4D, 0, FixedText(instrument, 6))), kResultNothing);
        // Compares pointers, which works because the loop runs over these very constants.
        const int32_t unset = instrument == kMarkedMetal ? kNoValuePrice : 0;
        EXPECT_EQ(SnapshotOf(instrument).open, unset) << instrument;
        // Field 3 of this record is the low. Setting it to 0 before the first trade is what
        // separates the two types.
        ASSERT_EQ(Feed(QuotePricePacket('j', instrument, {{3, "0"}}, 0x06)), 4) << instrument;
        ASSERT_EQ(Feed(Trade(instrument, "5000", "093000")), kResultTrade) << instrument;
        const tagQUOTE_SNAPSHOT s = SnapshotOf(instrument);
        EXPECT_EQ(s.open, 5000) << instrument;
        EXPECT_EQ(s.high, 5000) << instrument;
        // For type 1 the 0 means unset, so the trade's 5000 becomes the low. For type 4 the 0 is a
        // real price below 5000 and stays.
        EXPECT_EQ(s.low, instrument == kMarkedMetal ? 0 : 5000) << instrument;
    }
}

TEST_F(FeedConverterTest, PriceMovesRaiseTheTickFlagsAndTheExtremes) {
    ASSERT_EQ(Feed(Trade(kSilver, "5000", "093000")), kResultTrade);
    EXPECT_EQ(SnapshotOf(kSilver).flag & (kUpTickFlag | kDownTickFlag), 0) << "no price before";
    ASSERT_EQ(Feed(Trade(kSilver, "5100", "093001")), kResultTrade);
    // Masked to the two tick bits, since the same field holds other flags. Going up and then down
    // must clear the one as it sets the other.
    EXPECT_EQ(SnapshotOf(kSilver).flag & (kUpTickFlag | kDownTickFlag), kUpTickFlag);
    ASSERT_EQ(Feed(Trade(kSilver, "4900", "093002")), kResultTrade);
    const tagQUOTE_SNAPSHOT s = SnapshotOf(kSilver);
    EXPECT_EQ(s.flag & (kUpTickFlag | kDownTickFlag), kDownTickFlag);
    EXPECT_EQ(s.high, 5100);
    EXPECT_EQ(s.low, 4900);
    EXPECT_EQ(s.open, 5000);
    // Counts the trades, here 5000, 5100 and 4900.
    EXPECT_EQ(s.counters[1], 3);
}

TEST_F(FeedConverterTest, TradesAreTheBuyersOrTheSellersByTheBidAndTheAsk) {
    struct Case {
        const char* instrument;
        const char* bid;
        const char* ask;
        const char* last;
        const char* volume;
        // The inner volume is the seller's, traded at the bid; the outer volume is the buyer's,
        // traded at the ask.
        int64_t inner, outer;
        uint32_t volumeFlag;
        int64_t volume_;  // the trade volume as stored
    };
    // With bid 100 and ask 110, a last price of 108 is 8 from the bid and 2 from the ask, so it
    // goes to outer; 105 is 5 from both and goes to inner. In the last row 10 is nearer to bid 0
    // than to ask 110. Were that 0 taken as unset, only the ask would be left and the trade would
    // count as outer. Its seller's mark is bit 31 of the volume, not volumeFlag.
    const Case cases[] = {
        {kSilver, "100", "110", "108", "5", 0, 5, 0, 5},     // nearer the ask
        {kSilver, "100", "110", "102", "5", 5, 0, 1, 5},     // nearer the bid
        {kSilver, "100", "110", "105", "5", 5, 0, 1, 5},     // halfway counts as the bid
        {kSilver, "0", "110", "105", "5", 0, 5, 0, 5},       // only the ask
        {kSilver, "100", "0", "105", "5", 5, 0, 1, 5},       // only the bid
        {kSilver, "100", "110", "102", "0", 0, 0, 0, 0},     // nothing to mark
        {kMarkedMetal, "0", "110", "10", "5", 5, 0, 0, 5 | int64_t{0x80000000}},  // 0 is a bid of type 4
    };
    for (const Case& c : cases) {
        // A new day clears the prices and the inner and outer volumes, which would otherwise add
        // up from case to case.
        ASSERT_EQ(Feed(EncodeQuotePacket('r', 0x4D, 0, FixedText(c.instrument, 6))), kResultNothing);
        // The bid and the ask must be in place before the trade, because it is classified as it
        // arrives.
        ASSERT_EQ(Feed(BidAsk(c.instrument, c.bid, c.ask)), 5);
        ASSERT_EQ(Feed(Trade(c.instrument, c.last, "093000", c.volume)), kResultTrade);
        const tagQUOTE_SNAPSHOT s = SnapshotOf(c.instrument);
        const std::string label = std::string(c.instrument) + " bid " + c.bid + " ask " + c.ask + " last " + c.last;
        EXPECT_EQ(s.innerVolume, c.inner) << label;
        EXPECT_EQ(s.outerVolume, c.outer) << label;
        EXPECT_EQ(s.volumeFlag, c.volumeFlag) << label;
        EXPECT_EQ(s.volume, c.volume_) << label;
    }
}

// The change is the new total less the one before, held within plus or minus the trade's volume of
// 100: 1040 - 1000 = 40 passes, 1500 - 1040 = 460 becomes 100, and 1200 - 1500 = -300 becomes
// -100. The first trade has nothing to compare with and gives 0.
TEST_F(FeedConverterTest, HoldingChangeOfAFutureIsBoundByTheTradeVolume) {
    auto trade = [&](const char* time, const char* volume, const char* total) {
        return TradePacket(kSilver, {{1, "5000"}, {3, volume}, {6, total}}, time, 0x5B);
    };
    ASSERT_EQ(Feed(trade("093000", "100", "1000")), kResultTrade);
    EXPECT_EQ(SnapshotOf(kSilver).amount, 0) << "no holding before";
    ASSERT_EQ(Feed(trade("093001", "100", "1040")), kResultTrade);
    EXPECT_EQ(SnapshotOf(kSilver).amount, 40);
    ASSERT_EQ(Feed(trade("093002", "100", "1500")), kResultTrade);
    EXPECT_EQ(SnapshotOf(kSilver).amount, 100);
    ASSERT_EQ(Feed(trade("093003", "100", "1200")), kResultTrade);
    EXPECT_EQ(SnapshotOf(kSilver).amount, -100);
}

TEST_F(FeedConverterTest, AskOfATradeWithoutAPriceSetsOnlyTheAsk) {
    ASSERT_EQ(Feed(QuotePricePacket('i', kSilver, {{1, "4000"}}, 0x2E)), 5);
    EXPECT_EQ(Feed(TradePacket(kSilver, {{1, "0"}, {2, "4100"}}, "093000", 0x5B)), kResultNothing);
    // The converter's own copy takes the ask even though the result is nothing and the store is
    // left alone. With a valid price the bid would have taken that price; here it must not fall to
    // 0.
    const tagQUOTE_SNAPSHOT& working = converter.WorkingSnapshot();
    EXPECT_EQ(working.ask1, 4100);
    EXPECT_EQ(working.bid1, 4000) << "the bid keeps its price";
    EXPECT_EQ(SnapshotOf(kSilver).ask1, 0) << "the trade without a price is not stored";
}

TEST_F(FeedConverterTest, BidStepsNeedABidAndAnAsk) {
    ASSERT_EQ(Feed(QuotePricePacket('i', kSilver, {{3, "4100"}}, 0x2E)), 5);
    // The first two digit fields are the bid step and the ask step; the third is sent as absent.
    ASSERT_EQ(Feed(EncodeRecordPacket('B', 0xC5, 0, PackedCodeText(kSilver, 6) + DigitFieldBytes({"10", "20", std::nullopt}))),
              kResultBidAskSteps);
    const tagQUOTE_SNAPSHOT s = SnapshotOf(kSilver);
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(s.bids[level], 0) << "bid 1 is 0";
        // Levels 2 to 5 become 4120, 4140, 4160 and 4180. The bids stay at 0 instead of running to
        // -10 and below.
        EXPECT_EQ(s.asks[level], 4100 + 20 * (level + 1));
    }


    // Type 4 marks an unset bid 1 with the no-value mark, which is no price to step from.
    ASSERT_EQ(Feed(EncodeQuotePacket('r', 0x4D, 0, FixedText(kMarkedMetal, 6))), kResultNothing);
    ASSERT_EQ(Feed(QuotePricePacket('i', kMarkedMetal, {{3, "4100"}}, 0x2E)), 5);
    ASSERT_EQ(Feed(EncodeRecordPacket('B', 0xC5, 0,
                                      PackedCodeText(kMarkedMetal, 6) + DigitFieldBytes({"10", "20", std::nullopt}))),
              kResultBidAskSteps);
    const tagQUOTE_SNAPSHOT marked = SnapshotOf(kMarkedMetal);
    for (int level = 0; level < 4; ++level) {
        // The mark is copied to the deeper levels unchanged, not lowered by 10 for each level.
        EXPECT_EQ(marked.bids[level], kNoValuePrice);
        EXPECT_EQ(marked.asks[level], 4100 + 20 * (level + 1));
    }
}

TEST_F(FeedConverterTest, TradesReachTheSeriesCachesAndTheTickRingThatAreOpen) {
    tagALL_CODE_INFO* info = store.FindCodeInfo(kSilver);
    ASSERT_EQ(store.LoadHistoryFile(kSilver, "SHFE", SERIES_TICK, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(store.OpenSeriesCache(kSilver, SERIES_TICK), 1);
    ASSERT_EQ(Feed(Trade(kSilver, "5000", "093000")), kResultTrade);
    // Switched on between the two trades, so the cache must end up with both and the ring with the
    // second one alone.
    info->m_nTickRingOn = 1;
    ASSERT_EQ(Feed(Trade(kSilver, "5010", "093001", "7")), kResultTrade);
    // Returns the result of a trade and counts as one in the snapshot, but adds no tick to the
    // cache or the ring.
    ASSERT_EQ(Feed(QuotePricePacket('H', kSilver, {{1, "5020"}}, 0x71)), kResultTrade);

    std::vector<TIK> cached;
    ASSERT_EQ(store.DrainTikCache(kSilver, cached), 1);
    ASSERT_EQ(cached.size(), 2u) << "a price-only record is no trade";
    EXPECT_EQ(cached[1].price, 5010);
    EXPECT_EQ(cached[1].second, 1);

    // Get receives a bare pointer without a length, so the buffer has room for a full ring.
    std::vector<TIK> ring(kTickRingCapacity);
    int cursor = -1;
    ASSERT_EQ(info->m_TickRing.Get(ring.data(), &cursor), 1) << "only the trade after the switch went on";
    EXPECT_EQ(ring[0].price, 5010);
    EXPECT_EQ(ring[0].volume, 7);
    EXPECT_EQ(ring[0].hour, 9);
    EXPECT_EQ(ring[0].second, 1);
    EXPECT_EQ(ring[0].day, 15);
}

TEST_F(FeedConverterTest, EachTradeRaisesTheInstrumentsActivityAndANewDayClearsIt) {
    tagALL_CODE_INFO* info = store.FindCodeInfo(kSilver);
    ASSERT_NE(info, nullptr);
    struct Step {
        const char* what;
        std::string packet;
        int16_t result;
        int32_t activity;
    };
    // The rows build on each other, giving an activity of 1, 2, 2, 2, 0 and 1; adding or moving a
    // row changes the numbers after it.
    const Step steps[] = {
        {"a trade", Trade(kSilver, "5000", "093000"), kResultTrade, 1},
        {"another", Trade(kSilver, "5010", "093001"), kResultTrade, 2},
        {"a bid and an ask is no trade", BidAsk(kSilver, "5000", "5020"), 5, 2},
        {"a dropped trade counts nothing", Trade(kSilver, "5010", "092959"), kResultNothing, 2},
        {"a new trading day", EncodeQuotePacket('r', 0x4D, 0, FixedText(kSilver, 6)), kResultNothing, 0},
        {"the new day's first trade", Trade(kSilver, "5030", "093002"), kResultTrade, 1},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Feed(step.packet), step.result) << step.what;
        EXPECT_EQ(info->m_nActivity, step.activity) << step.what;
    }
}
