// The series caches: queries, maintenance, saving, and their real-time updates.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ReplyBuilder.h"
#include "StoreFixture.h"
#include "market/SeriesFilePaths.h"

namespace {

// Gold (commodity type 1: the amount field is a holding), a stock-like
// instrument (type 0: amounts are summed), a twin of each, and one that keeps
// open interest (type 7), all with a midday break.
class SeriesCaches : public StoreFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金", "9:00-11:30|13:30-15:00", 1),
                                   Instrument("SHFE", "AV", "黄金二", "9:00-11:30|13:30-15:00", 1),
                                   Instrument("SHFE", "ST", "股票", "9:00-11:30|13:30-15:00", 0),
                                   Instrument("SHFE", "SU", "股票二", "9:00-11:30|13:30-15:00", 0),
                                   Instrument("SHFE", "OP", "期权", "9:00-11:30|13:30-15:00", 7)}),
                  1);
        // Only these two are active from the start. Tests that feed one of the other instruments
        // make it active themselves first.
        store.SetCodeActive("AU", 1);
        store.SetCodeActive("ST", 1);
    }
    // Creates and opens the entries of every kind for a code.
    void OpenEntries(const char* code) {
        // The kinds run without a gap from tick to time-sharing. Loading creates the entry even
        // though no file is there, and opening then needs that entry, so the order of the two
        // calls matters.
        for (int kind = SERIES_TICK; kind <= SERIES_TIME; ++kind) {
            ASSERT_EQ(store.LoadHistoryFile(code, "SHFE", kind, nullptr, read, nullptr), 1);
            ASSERT_EQ(store.OpenSeriesCache(code, kind), 1);
        }
    }
    // The defaults are a trade of volume 1 and amount 10 with a total of 500. Fields not set here,
    // among them the volume flag, stay zero.
    static tagQUOTE_SNAPSHOT Quote(int day, int hour, int minute, int second, int32_t price, int64_t volume = 1,
                                   int64_t amount = 10, int64_t totalAmount = 500) {
        tagQUOTE_SNAPSHOT quote{};
        quote.year = 2019;
        quote.month = 11;
        quote.day = static_cast<uint8_t>(day);
        quote.hour = static_cast<uint8_t>(hour);
        quote.minute = static_cast<uint8_t>(minute);
        quote.second = static_cast<uint8_t>(second);
        quote.latestPrice = price;
        quote.volume = volume;
        quote.amount = amount;
        quote.totalAmount = totalAmount;
        return quote;
    }
    std::vector<stock> CurrentBar(const char* code, int kind) {
        std::vector<stock> bars;
        // The call's result is dropped: when nothing may be copied the vector is simply empty.
        // Callers that index it with [0] must have fed a quote before.
        store.CopySeries(code, kind, bars);
        return bars;
    }
    // Every update a quote of the feed makes, in the feed's order.
    void Feed(const char* code, const tagQUOTE_SNAPSHOT& quote) {
        store.AddRealTimeTik(code, quote);
        store.UpdateRealTimeMinute(code, quote);
        store.UpdateRealTimeMin30(code, quote);
        store.UpdateRealTimeTime(code, quote);
    }
    // A bar reply merged into the history of a kind.
    void MergeBars(const char* code, int kind, const std::vector<stock>& bars) {
        // The count in the head is taken from the vector, so it agrees with the records added
        // below.
        ReplyBuilder reply(static_cast<int32_t>(bars.size()));
        for (const stock& bar : bars) reply.Add(bar);
        int count = 0;
        std::string first;
        std::string last;
        ASSERT_GT(store.MergeHistoryReply(code, "", reply.Data(), reply.Length(), kind, 1, &first, &last, &count), 0);
    }

    int32_t read[3] = {};
};

}  // namespace

TEST_F(SeriesCaches, OperationsOnAMissingEntryDoNothing) {
    std::string first = "unchanged";
    std::string last = "unchanged";
    std::vector<TIK> ticks;
    std::vector<stock> bars;
    // Nothing has been loaded in this test, so no entry exists for any kind. Each call must report
    // 0 or an empty text and leave the caller's strings as they were.
    EXPECT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 0);
    EXPECT_EQ(store.GetTikTimeRange("AU", first, last), 0);
    EXPECT_EQ(store.GetBarTimeRange("AU", first, last, SERIES_MINUTE), 0);
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_DAY, 0), "");
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_TICK), 0);
    EXPECT_EQ(store.DrainTikCache("AU", ticks), 0);
    EXPECT_EQ(store.CopySeries("AU", SERIES_MINUTE, bars), 0);
    EXPECT_EQ(store.SaveSeriesCache("AU", "", SERIES_MINUTE, read), 0);
    EXPECT_EQ(store.AddRealTimeTik("AU", Quote(15, 10, 0, 0, 100)), 0);
    EXPECT_EQ(first, "unchanged");
}

TEST_F(SeriesCaches, LookupsCompareTheCodeExactly) {
    ASSERT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_MINUTE, nullptr, read, nullptr), 1);
    // Neither case nor trailing blanks are forgiven here, although the live updates below accept
    // the padded form of the same code.
    EXPECT_EQ(store.OpenSeriesCache("au", SERIES_MINUTE), 0);
    EXPECT_EQ(store.OpenSeriesCache("AU ", SERIES_MINUTE), 0);
    EXPECT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 1);
    EXPECT_EQ(store.UpdateRealTimeMinute("AU    ", Quote(15, 10, 0, 0, 100)), 1) << "live updates trim the code";
}

TEST_F(SeriesCaches, OpeningADayEntryLeavesItInactive) {
    ASSERT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_DAY, nullptr, read, nullptr), 1);
    EXPECT_EQ(store.OpenSeriesCache("AU", SERIES_DAY), 1);
    // Opening returns 1 for a day entry as for the others, but does not make it take live bars.
    // The update is refused and the history range stays empty.
    EXPECT_EQ(store.UpdateRealTimeDay("AU", ReplyBar(15, 0, 0, 100)), 0);
    std::string first;
    std::string last;
    EXPECT_EQ(store.GetBarTimeRange("AU", first, last, SERIES_DAY), 0);
}

TEST_F(SeriesCaches, OpeningCopiesTheLastHistoryBarIntoTheCurrentBar) {
    ASSERT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_MINUTE, nullptr, read, nullptr), 1);
    ASSERT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 1);
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_MINUTE), 0) << "empty history leaves the current bar";
    EXPECT_EQ(store.UpdateRealTimeMinute("AU", Quote(15, 10, 0, 0, 100)), 1) << "but the entry is active";

    // Two bars go into the history behind the open entry. Only the second open brings the newest
    // of them, 9:59 with close 400, into the current bar, and from then on the count is 1.
    MergeBars("AU", SERIES_MINUTE, {ReplyBar(15, 9, 58, 300), ReplyBar(15, 9, 59, 400)});
    ASSERT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 1);
    ASSERT_EQ(store.GetSeriesCount("AU", SERIES_MINUTE), 1);
    const std::vector<stock> current = CurrentBar("AU", SERIES_MINUTE);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(+current[0].close, 400);
    EXPECT_EQ(current[0].minute, 59);
}

TEST_F(SeriesCaches, CurrentBarIsCopiedOnlyOnceALiveQuoteStoredIt) {
    ASSERT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_MINUTE, nullptr, read, nullptr), 1);
    MergeBars("AU", SERIES_MINUTE, {ReplyBar(15, 9, 59, 400)});
    ASSERT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 1);
    // The count already includes a bar taken from history, but the copy is withheld until a quote
    // has been stored. Code that wants the current bar has to allow for this gap after an open.
    EXPECT_TRUE(CurrentBar("AU", SERIES_MINUTE).empty()) << "state -1 after the open";
    store.UpdateRealTimeMinute("AU", Quote(15, 9, 59, 30, 410));
    ASSERT_EQ(CurrentBar("AU", SERIES_MINUTE).size(), 1u);
}

TEST_F(SeriesCaches, ClearingEmptiesWhatItsKindSays) {
    OpenEntries("AU");
    MergeBars("AU", SERIES_MINUTE, {ReplyBar(15, 9, 59, 400)});
    MergeBars("AU", SERIES_DAY, {ReplyBar(14, 0, 0, 400)});
    ASSERT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 1);
    // This gives the entry both history and live data, so that the checks below can tell which of
    // the two a clear removes.
    Feed("AU", Quote(15, 10, 0, 0, 100));
    store.ClearSeriesCache("AU", SERIES_MINUTE);
    std::string first;
    std::string last;
    EXPECT_EQ(store.GetBarTimeRange("AU", first, last, SERIES_MINUTE), 0);
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_MINUTE), 1) << "minute clears keep the current bar";
    // For ticks the clear does empty the live queue: the one tick fed above is gone, while the
    // minute's current bar survived its own clear.
    store.ClearSeriesCache("AU", SERIES_TICK);
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_TICK), 0);
    store.ClearSeriesCache("AU", SERIES_DAY);
    EXPECT_EQ(store.GetBarTimeRange("AU", first, last, SERIES_DAY), 0);
}

TEST_F(SeriesCaches, TimeTextsFollowTheHistoryRecords) {
    OpenEntries("AU");
    ReplyBuilder ticks(2);
    ticks.Add(ReplyTick(15, 9, 0, 5, 100)).Add(ReplyTick(15, 9, 1, 7, 101));
    int count = 0;
    ASSERT_EQ(store.MergeHistoryReply("AU", "", ticks.Data(), ticks.Length(), SERIES_TICK, 1, nullptr, nullptr, &count), 2);
    std::string first;
    std::string last;
    EXPECT_EQ(store.GetTikTimeRange("AU", first, last), 2);
    EXPECT_EQ(first, "20191115090005");
    EXPECT_EQ(last, "20191115090107");
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_TICK, 1), "20191115090107");
    // With two ticks the valid indexes are 0 and 1; an index just past the end gives an empty text
    // and no error.
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_TICK, 2), "");
    MergeBars("AU", SERIES_MIN30, {ReplyBar(15, 9, 30, 100)});
    // A bar has no seconds of its own, so its text ends in 00 to keep the 14 digits that tick
    // times have.
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_MIN30, 0), "201911150930" "00");
}

TEST_F(SeriesCaches, SavingWritesTheHistoryButNeverTheLiveRecords) {
    OpenEntries("AU");
    MergeBars("AU", SERIES_MINUTE, {ReplyBar(15, 9, 58, 300), ReplyBar(15, 9, 59, 400)});
    Feed("AU", Quote(15, 10, 0, 0, 100));
    int32_t markers[3] = {1, 2, 3};
    EXPECT_EQ(store.SaveSeriesCache("AU", "", SERIES_MINUTE, markers), 1);
    // The file holds the 32-byte header and the two merged bars of 46 bytes, 124 in all. The live
    // 10:00 bar would have made it 170.
    EXPECT_EQ(platform::FileSize("MIN\\SHFE\\AU.MIN"), 32 + 2 * 46);
    // One live tick is waiting, but only history ticks are written, so the save returns 0 and sets
    // the first marker to -1. A caller must not reuse its markers after a failed save.
    EXPECT_EQ(store.SaveSeriesCache("AU", "", SERIES_TICK, markers), 0) << "no history ticks to write";
    EXPECT_EQ(markers[0], -1);
    EXPECT_EQ(store.SaveSeriesCache("XX", "", SERIES_MINUTE, markers), 0);
    EXPECT_EQ(store.SaveSeriesCache("AU", "", 5, markers), 0);

    std::vector<stock> bars;
    int32_t fileMarkers[3] = {};
    // The file is read back with a reader that does not go through the cache, which shows what
    // really reached the disk.
    ASSERT_EQ(store.ReadBarFileMapped(platform::InstallPath("MIN\\SHFE\\AU.MIN").string(), DATATYPE_MIN1, bars, fileMarkers), 1);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].close, 400);
}

TEST_F(SeriesCaches, LiveTicksCollectUntilAChartDrainsThem) {
    OpenEntries("AU");
    // Volume 3 and amount 40 differ from the defaults, so the first tick can be told from the
    // second. The volume flag set on this quote is expected to be zero in the stored tick.
    tagQUOTE_SNAPSHOT quote = Quote(15, 10, 0, 1, 100, 3, 40);
    quote.volumeFlag = kVolumeFlagBit;
    Feed("AU", quote);
    Feed("AU", Quote(15, 10, 0, 2, 101));
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_TICK), 2);
    std::vector<TIK> ticks;
    // Draining hands over the waiting ticks in the order they came and empties the queue, so a
    // second call finds nothing and returns 0.
    EXPECT_EQ(store.DrainTikCache("AU", ticks), 1);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].second, 1);
    EXPECT_EQ(+ticks[0].price, 100);
    EXPECT_EQ(+ticks[0].volume, 3);
    EXPECT_EQ(+ticks[0].amount, 40);
    EXPECT_EQ(+ticks[0].volumeFlag, 0u);
    EXPECT_EQ(store.DrainTikCache("AU", ticks), 0);
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_TICK), 0);
}

TEST_F(SeriesCaches, NewMinuteReplacesTheBarAndItsOpenIsTheNewQuote) {
    OpenEntries("AU");
    Feed("AU", Quote(15, 10, 0, 59, 100));
    // One second after the last quote the minute changes from 0 to 1. The open becomes 105, this
    // quote's price, and not the previous close of 100; the count stays 1 because the bar is
    // replaced, not added to.
    Feed("AU", Quote(15, 10, 1, 0, 105));
    const std::vector<stock> bars = CurrentBar("AU", SERIES_MINUTE);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].minute, 1);
    EXPECT_EQ(+bars[0].open, 105);
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_MINUTE), 1);
}

TEST_F(SeriesCaches, ThirtyMinuteBarsFollowTheHalfHours) {
    OpenEntries("AU");
    // Minute 29 belongs to the bar that starts at minute 0 and minute 31 to the one that starts at
    // 30. The bar carries the start of its half hour, not the time of the quote.
    Feed("AU", Quote(15, 10, 29, 0, 100));
    EXPECT_EQ(CurrentBar("AU", SERIES_MIN30)[0].minute, 0);
    Feed("AU", Quote(15, 10, 31, 0, 90));
    EXPECT_EQ(CurrentBar("AU", SERIES_MIN30)[0].minute, 30);
    EXPECT_EQ(+CurrentBar("AU", SERIES_MIN30)[0].open, 90);
    // 10:59 is still in the half hour that began at 10:30, so the bar goes on: open and low stay
    // at 90, while high and close move to 120.
    Feed("AU", Quote(15, 10, 59, 0, 120));
    const stock bar = CurrentBar("AU", SERIES_MIN30)[0];
    EXPECT_EQ(+bar.open, 90);
    EXPECT_EQ(+bar.high, 120);
    EXPECT_EQ(+bar.low, 90);
    EXPECT_EQ(+bar.close, 120);
}

TEST_F(SeriesCaches, TimeSharingBarIgnoresOlderDaysAndSessionBreaks) {
    OpenEntries("AU");
    Feed("AU", Quote(15, 10, 0, 0, 100));
    // The minute bar serves as the control. It takes every quote of this test, the older day's
    // included, so a time-sharing bar that stands still was held back by its own rules and not by
    // a quote that never arrived.
    Feed("AU", Quote(14, 10, 5, 0, 50));
    EXPECT_EQ(+CurrentBar("AU", SERIES_TIME)[0].close, 100) << "a quote of the day before changes nothing";
    EXPECT_EQ(+CurrentBar("AU", SERIES_MINUTE)[0].close, 50);

    // 12:00 lies between the sessions that end at 11:30 and start at 13:30.
    Feed("AU", Quote(15, 12, 0, 0, 70));
    EXPECT_EQ(+CurrentBar("AU", SERIES_TIME)[0].close, 100) << "inside the midday break";
    EXPECT_EQ(+CurrentBar("AU", SERIES_MINUTE)[0].close, 70);

    // The first quote of a later day starts a new bar, so the open is 80 and nothing of the 15th
    // remains.
    Feed("AU", Quote(16, 9, 0, 0, 80));
    const stock next = CurrentBar("AU", SERIES_TIME)[0];
    EXPECT_EQ(next.day, 16);
    EXPECT_EQ(+next.open, 80);
}

TEST_F(SeriesCaches, AmountsAreSummedOnlyForAmountTypes) {
    OpenEntries("AU");
    OpenEntries("ST");
    for (const char* code : {"AU", "ST"}) {
        // Both codes get the same two quotes. Volumes add up to 2 + 3 = 5 for either type; the
        // amount is 10 + 20 = 30 for type 0, but the last quote's total, 510, for type 1.
        Feed(code, Quote(15, 10, 0, 0, 100, 2, 10, 500));
        Feed(code, Quote(15, 10, 0, 5, 101, 3, 20, 510));
    }
    const stock holding = CurrentBar("AU", SERIES_MINUTE)[0];
    EXPECT_EQ(+holding.volume, 5);
    EXPECT_EQ(+holding.amount, 510) << "type 1 follows the total holding";
    const stock amount = CurrentBar("ST", SERIES_MINUTE)[0];
    EXPECT_EQ(+amount.volume, 5);
    EXPECT_EQ(+amount.amount, 30);
}

TEST_F(SeriesCaches, ReplacedBarKeepsTheOpenInterestOfTheBarBefore) {
    store.SetCodeActive("OP", 1);
    ASSERT_EQ(store.LoadHistoryFile("OP", "SHFE", SERIES_MINUTE, nullptr, read, nullptr), 1);
    MergeBars("OP", SERIES_MINUTE, {ReplyBar(15, 9, 59, 400)});
    // Opening puts the 9:59 bar with its open interest of 30 into the current bar. The 10:00 quote
    // then replaces that bar, and the 30 is carried over into the new one.
    ASSERT_EQ(store.OpenSeriesCache("OP", SERIES_MINUTE), 1);
    Feed("OP", Quote(15, 10, 0, 0, 100));
    const stock bar = CurrentBar("OP", SERIES_MINUTE)[0];
    EXPECT_EQ(bar.minute, 0);
    EXPECT_EQ(+bar.openInterest, 30);
}

TEST_F(SeriesCaches, InactiveEntriesTakeNoLiveUpdates) {
    // The entries are loaded but not opened, the one step left out compared with OpenEntries. The
    // code itself is active, so the refusals below come from the entries.
    for (int kind = SERIES_TICK; kind <= SERIES_TIME; ++kind)
        ASSERT_EQ(store.LoadHistoryFile("AU", "SHFE", kind, nullptr, read, nullptr), 1);
    const tagQUOTE_SNAPSHOT quote = Quote(15, 10, 0, 0, 100);
    EXPECT_EQ(store.AddRealTimeTik("AU", quote), 0);
    EXPECT_EQ(store.UpdateRealTimeMinute("AU", quote), 0);
    EXPECT_EQ(store.UpdateRealTimeMin30("AU", quote), 0);
    EXPECT_EQ(store.UpdateRealTimeTime("AU", quote), 0);
    EXPECT_EQ(store.GetSeriesCount("AU", SERIES_TICK), 0);
}

TEST_F(SeriesCaches, TheFeedsOneCallForATradeLeavesEveryCacheAsItsFourCallsDo) {
    // Same minute, next minute, next half hour, the midday break, the day
    // before, the next day, a year too wide for four digits, after midnight.
    struct Trade {
        int year, day, hour, minute;
        int32_t price;
    };
    const Trade trades[] = {{2019, 15, 10, 0, 100}, {2019, 15, 10, 0, 104}, {2019, 15, 10, 1, 99},
                            {2019, 15, 10, 31, 120}, {2019, 15, 12, 0, 70}, {2019, 14, 10, 5, 50},
                            {2019, 16, 9, 45, 80},   {10000, 1, 9, 50, 81}, {2019, 16, 0, 10, 82}};
    // One instrument of each pair takes the one call, its twin the four.
    for (const auto& [oneCall, fourCalls] : {std::pair{"AU", "AV"}, std::pair{"ST", "SU"}}) {
        store.SetCodeActive(fourCalls, 1);
        OpenEntries(oneCall);
        OpenEntries(fourCalls);
        // The total grows by 7 with each trade, from 507 for the first to 563 for the ninth. For
        // the holding type this shows which trade last reached the bar.
        int64_t total = 500;
        for (const Trade& trade : trades) {
            tagQUOTE_SNAPSHOT quote = Quote(trade.day, trade.hour, trade.minute, 0, trade.price, 2, 10, total += 7);
            // Quote always sets 2019, so the year is replaced afterwards; 10000 still fits the
            // 16-bit field.
            quote.year = static_cast<int16_t>(trade.year);
            store.UpdateRealTimeTrade(oneCall, quote);
            Feed(fourCalls, quote);
            // The day series is not compared, since neither path is expected to change it: Feed
            // makes no day update.
            for (int kind : {SERIES_MINUTE, SERIES_MIN30, SERIES_TIME}) {
                const std::vector<stock> mine = CurrentBar(oneCall, kind);
                const std::vector<stock> theirs = CurrentBar(fourCalls, kind);
                ASSERT_EQ(mine.size(), theirs.size()) << oneCall << " kind " << kind << " price " << trade.price;
                // The record's 46 bytes are all fields, with no padding of undefined content, so
                // comparing the raw memory compares every field.
                for (size_t i = 0; i < mine.size(); ++i)
                    EXPECT_EQ(std::memcmp(&mine[i], &theirs[i], sizeof(stock)), 0)
                        << oneCall << " kind " << kind << " price " << trade.price;
            }
        }
        std::vector<TIK> mine, theirs;
        store.DrainTikCache(oneCall, mine);
        store.DrainTikCache(fourCalls, theirs);
        // Every trade queues a tick, including those that the time-sharing bar passes over, so
        // nine trades must give nine ticks.
        ASSERT_EQ(mine.size(), std::size(trades));
        ASSERT_EQ(theirs.size(), mine.size());
        EXPECT_EQ(std::memcmp(mine.data(), theirs.data(), mine.size() * sizeof(TIK)), 0) << oneCall;
    }
    EXPECT_EQ(+CurrentBar("AU", SERIES_TIME)[0].close, 82) << "the time-sharing bar followed the trades at all";
}
