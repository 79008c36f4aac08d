/*
 * Tests how a history download is split into pages: when another page is asked for, from which
 * time, and what then reaches the cache, the file and the views. The first two tests call the rule
 * functions alone with tables of cases. The HistoryPaging tests run RequestHistoryData against a
 * scripted peer, where these rules show in the number of requests sent. The views and caches must
 * be set up and the peer given its data before the request goes out.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "feed/CurrentViewOfCode.h"
#include "history/HistoryPaging.h"
#include "history/HistoryProtocol.h"
#include "history/ToolOfNewHistoryServer.h"
#include "history/tests/HistoryClientFixture.h"
#include "platform/Files.h"
#include "testing/HistoryServerPeer.h"

namespace {

using Fault = CHistoryServerPeer::Fault;

TEST(HistoryPagingRules, ThresholdsPrefixesAndPassLimitsByKind) {
    struct Case {
        int kind;
        int mainThreshold, gapThreshold;
        size_t mainPrefix, gapPrefix;
        int passesWithLimit;  // finished passes at which pass limit 1 stops; 0: never
    };
    // The prefixes count characters of a YYYYMMDDHHMMSS time: 8 keeps the date, 12 the minute,
    // npos the whole text. With 11, 10:00 and 10:09 compare equal and 10:10 does not. The
    // time-sharing kind has thresholds and prefixes for Main only, and the unknown kind 7 has
    // none, yet its pass limit still applies.
    const Case cases[] = {{SERIES_TICK, 1000, 1000, std::string::npos, std::string::npos, 1},
                          {SERIES_MINUTE, 500, 500, 12, 12, 2},
                          {SERIES_MIN30, 500, 500, 11, 11, 2},
                          {SERIES_DAY, 500, 500, 8, 8, 2},
                          {SERIES_TIME, 500, 0, 12, 0, 0},
                          {7, 0, 0, 0, 0, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(PagingThreshold(c.kind, PagingFunction::Main), c.mainThreshold) << c.kind;
        EXPECT_EQ(PagingThreshold(c.kind, PagingFunction::Gap), c.gapThreshold) << c.kind;
        EXPECT_EQ(RangeComparePrefix(c.kind, PagingFunction::Main), c.mainPrefix) << c.kind;
        EXPECT_EQ(RangeComparePrefix(c.kind, PagingFunction::Gap), c.gapPrefix) << c.kind;
        for (int passes = 0; passes < 4; ++passes) {
            // For ticks the limit is reached at passes 1, 2 and 3; for minute bars only at 2 and
            // 3. A value of 0 in the table expects false throughout.
            const bool expected = c.passesWithLimit > 0 && passes >= c.passesWithLimit;
            EXPECT_EQ(PassLimitReached(1, c.kind, passes), expected) << c.kind << " " << passes;
            EXPECT_FALSE(PassLimitReached(2, c.kind, passes));
        }
    }
}

TEST(HistoryPagingRules, NextStartFollowsFormDirectionAndLimits) {
    struct Case {
        const char* name;
        PageRequest request;
        PageResult page;
        bool goOn;
        std::string next;
    };
    // A request lists kind, form, direction, record limit and end time; a page lists its record
    // count, the total so far and its first and last time. Form 1 goes on from the first time when
    // direction is 1 and from the last when it is 0. Form 0 goes on from the last time until that
    // reaches the end within the kind's prefix: a day bar of 20240103 at midnight already meets an
    // end of 20240103150000, while minute 14:00 is short of 15:00.
    const Case cases[] = {
        {"fewer bars than 500", {SERIES_MINUTE, 1, 1, 10000, ""}, {499, 499, "A", "B"}, false, ""},
        {"fewer ticks than 1000", {SERIES_TICK, 1, 1, 10000, ""}, {999, 999, "A", "B"}, false, ""},
        {"older page from the first", {SERIES_MINUTE, 1, 1, 10000, ""}, {500, 500, "A", "B"}, true, "A"},
        {"newer page from the last", {SERIES_MINUTE, 1, 0, 10000, ""}, {500, 500, "A", "B"}, true, "B"},
        {"record limit reached", {SERIES_MINUTE, 1, 1, 1000, ""}, {500, 1000, "A", "B"}, false, ""},
        {"day bars ignore the limit", {SERIES_DAY, 1, 1, 0, ""}, {500, 9000, "A", "B"}, true, "A"},
        {"range reached its end day", {SERIES_DAY, 0, -1, 0, "20240103150000"},
         {600, 600, "x", "20240103000000"}, false, ""},
        {"range short of its end", {SERIES_MINUTE, 0, -1, 0, "202401031500"},
         {500, 500, "x", "20240103140000"}, true, "20240103140000"},
    };
    for (const Case& c : cases) {
        std::string next;
        EXPECT_EQ(NextPageStart(c.request, c.page, PagingFunction::Main, &next), c.goOn) << c.name;
        // The next start is compared only when paging goes on; after a stop its content is not
        // part of the rule tested here.
        if (c.goOn) {
            EXPECT_EQ(next, c.next) << c.name;
        }
    }
}

// Paging against the peer, the instrument's caches loaded as a job loads them.
class HistoryPaging : public HistoryClientFixture {
protected:
    void SetUp() override {
        HistoryClientFixture::SetUp();
        ShowIn({DATATYPE_TICK, DATATYPE_MIN1, DATATYPE_MIN5, DATATYPE_DAY, 21});
        for (int kind : {SERIES_TICK, SERIES_MINUTE, SERIES_DAY, SERIES_TIME})
            ASSERT_EQ(store.LoadHistoryFile("AU", "SHFE", kind, nullptr, nullptr, nullptr), 1);
    }
    // Asks in the direct form, backwards from 10:00:00, the fixture's clock. There is no end time,
    // so only a short page, the record limit or the pass limit can end the paging.
    int Direct(int kind, int limit, uint8_t passLimit) {
        int32_t markers[3] = {-1, -1, -1};
        return m_client.RequestHistoryData("AU", "SHFE", kind, 1, "20240103100000", "", 1, limit, markers, passLimit);
    }
    // Records the cache holds of the instrument's downloaded series.
    int Held(int kind) {
        std::string first, last;
        return kind == SERIES_TICK ? store.GetTikTimeRange("AU", first, last)
                                   : store.GetBarTimeRange("AU", first, last, kind);
    }
    bool FileWritten(int kind) const { return platform::FileExists(PathOf(kind)); }
};

TEST_F(HistoryPaging, AShortMinutePageIsOneRequestSavedAndNoticedToEachMinuteView) {
    // 499 bars are one below the threshold of 500, so the first page already counts as the last.
    m_peer.SetBars("AU", SERIES_MINUTE, CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20240103095900", 499, 500, 1));
    EXPECT_EQ(Direct(SERIES_MINUTE, 10000, 1), 1);
    EXPECT_EQ(m_peer.RequestCount(), 1u);
    EXPECT_EQ(Held(SERIES_MINUTE), 499);
    EXPECT_TRUE(FileWritten(SERIES_MINUTE));
    // Comparing the whole maps also fails on a notice under another wParam or on a second one
    // under these.
    const std::map<int, int> expected = {{DATATYPE_MIN1, 1}, {DATATYPE_MIN5, 1}, {11, 1}};
    EXPECT_EQ(m_notices, expected);
}

TEST_F(HistoryPaging, ARangeDayRequestStopsOnAReplyThatReachesItsEndDate) {
    m_peer.SetBars("AU", SERIES_DAY, CHistoryServerPeer::GenerateBars(SERIES_DAY, "20240103000000", 700, 500, 2));
    m_peer.SetPageSizes(600, 1000);
    int32_t markers[3] = {-1, -1, -1};
    const auto bars = CHistoryServerPeer::GenerateBars(SERIES_DAY, "20240103000000", 700, 500, 2);
    // Starting at bar 100 of 700 leaves 600 bars, exactly one page of the size set above. That is
    // over the threshold of 500, so the short-page rule cannot stop the paging; only the last
    // bar's date, equal to the end date in its first 8 characters, does.
    const std::string start = BarTimeText(bars[100]).substr(0, 8) + "000000";
    EXPECT_EQ(m_client.RequestHistoryData("AU", "SHFE", SERIES_DAY, 0, start, "20240103100000", -1, 0, markers, 2), 1);
    EXPECT_EQ(m_peer.RequestCount(), 1u);
    EXPECT_EQ(m_peer.Requests().front().requestCode, kRequestDaysRange);
}

// The page of 1000 ticks is full and below the record limit of 10000, so the pass limit of 1 alone
// prevents a second request.
TEST_F(HistoryPaging, ATickRequestWithThePassLimitSendsOneRequest) {
    m_peer.SetTicks("AU", CHistoryServerPeer::GenerateTicks("20240103095959", 5000, 500, 3));
    EXPECT_EQ(Direct(SERIES_TICK, 10000, 1), 1);
    EXPECT_EQ(m_peer.RequestCount(), 1u);
    EXPECT_EQ(Held(SERIES_TICK), 1000);
}

TEST_F(HistoryPaging, LongTickPagingNoticesAfterTwoRepliesAndOnceAtTheEnd) {
    const auto ticks = CHistoryServerPeer::GenerateTicks("20240103095959", 5000, 500, 4);
    m_peer.SetTicks("AU", ticks);
    EXPECT_EQ(Direct(SERIES_TICK, 10000, 2), 1);
    // A pass limit of 2 does not stop the paging, and 5000 ticks stay below the limit of 10000, so
    // only the empty sixth reply, being under the threshold, ends it.
    EXPECT_EQ(m_peer.RequestCount(), 6u);  // five full pages, then none left
    EXPECT_EQ(Held(SERIES_TICK), 5000);
    EXPECT_EQ(m_notices[DATATYPE_TICK], 3);
    // Each page asked from the earliest tick of the one before.
    const auto requests = m_peer.Requests();
    // The ticks run from oldest to newest, so the first page holds 4000 to 4999 and its earliest
    // is 4000. Its time is copied into a TIK because TickTimeText formats that type.
    TIK earliest{};
    earliest.year = ticks[4000].year;
    earliest.month = ticks[4000].month;
    earliest.day = ticks[4000].day;
    earliest.hour = ticks[4000].hour;
    earliest.minute = ticks[4000].minute;
    earliest.second = ticks[4000].second;
    EXPECT_EQ(requests[1].startTime, TickTimeText(earliest));
}

// This series is asked for with the minute request code, which is why the peer is given minute
// bars.
TEST_F(HistoryPaging, TimeSharingBarsAreMergedButNotSaved) {
    m_peer.SetBars("AU", SERIES_MINUTE, CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20240103095900", 100, 500, 5));
    EXPECT_EQ(Direct(SERIES_TIME, 0, 1), 1);
    EXPECT_EQ(m_peer.Requests().front().requestCode, kRequestMinutesDirect);
    EXPECT_FALSE(FileWritten(SERIES_TIME));
}

TEST_F(HistoryPaging, EveryScriptedFaultEndsInItsResultWithNothingWritten) {
    m_peer.SetBars("AU", SERIES_MINUTE, CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20240103095900", 300, 500, 6));
    struct Case {
        const char* name;
        Fault fault;
        int64_t parameter;
        int result;  // 0: no server answered
    };
    // A bad magic still gives 1: the reply arrived in full, so the server counts as having
    // answered, though its bars are dropped. The true reply is 34 + 300 * 46 = 13834 bytes; the
    // wrong total announces one record of 46 more, which does not come.
    const Case cases[] = {
        {"silence", Fault::Silence, 0, 0},
        {"larger than the buffer", Fault::Oversized, kHistoryReplyCapacity + 1, 0},
        {"cut reply", Fault::CutReply, 0, 0},
        {"bad magic", Fault::BadMagic, 0, 1},
        {"wrong total length", Fault::WrongTotalLength, 34 + 300 * 46 + 46, 0},
        {"negative total length", Fault::WrongTotalLength, -1, 0},
        {"closes after 20 bytes", Fault::CloseAfterBytes, 20, 0},
        {"closes after the head", Fault::CloseAfterBytes, 34, 0},
        {"holds after 12 bytes", Fault::HoldAfterBytes, 12, 0},
    };
    // The cases share one client, cache and notice map without a reset, so each must leave them
    // empty for the next to mean anything.
    for (const Case& c : cases) {
        m_peer.SetFault(c.fault, c.parameter, -1);
        EXPECT_EQ(Direct(SERIES_MINUTE, 10000, 1), c.result) << c.name;
        EXPECT_EQ(Held(SERIES_MINUTE), 0) << c.name;
        EXPECT_FALSE(FileWritten(SERIES_MINUTE)) << c.name;
        EXPECT_TRUE(m_notices.empty()) << c.name;
    }
}

}  // namespace
