/*
 * Exercises, with no network, the functions that turn community replies into sorted lists and
 * summary text, and those that build request addresses. Small helpers assemble JSON text, the
 * parser under test cuts it up, and the resulting list or string is compared with fixed values.
 * The parsers work on the text itself, so commas and the order of members matter as much as the
 * values. The clock is passed in as kNow, which keeps date limits, time stamps and signatures
 * repeatable.
 */
#include "webpanels/CommunityReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webpanels/CommunityService.h"

namespace {

// The default time of day shows up in expected texts: 09:15:05 becomes 091505 in the signing
// suffix and 09:15 in the summary. Changing a default therefore breaks tests that never mention
// it.
platform::LocalTime At(int year, int month, int day, int hour = 9, int minute = 15, int second = 5) {
    platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// Expected start dates are counted back from this day: 2026-12-09 for a week and 2026-11-16 for a
// month. The 180-day limit on trades is measured from it too.
const platform::LocalTime kNow = At(2026, 12, 16);

// Reads the prices in stored order without sorting them, so a comparison with the result also
// checks where the insertions put the levels.
std::vector<std::string> Prices(const LiveReports& levels) {
    std::vector<std::string> prices;
    for (const auto& level : levels) prices.push_back(level.strPrice);
    return prices;
}

// The expected results spell out the return codes: 1 for an inserted level, 2 for a key already in
// the list, -1 for an empty key. Keys compare character by character, so "1002.0" comes before
// "998.5" because '1' is less than '9'.
TEST(CommunitySortedInsert, KeysSortAsTextsAndAnEqualOrEmptyKeyIsNotInserted) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<int> results;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"ascending", {"1", "2", "3"}, {1, 1, 1}, {"1", "2", "3"}},
        {"descending", {"3", "2", "1"}, {1, 1, 1}, {"1", "2", "3"}},
        {"into the middle", {"1", "5", "3", "4", "2"}, {1, 1, 1, 1, 1}, {"1", "2", "3", "4", "5"}},
        {"texts, not numbers", {"1002.0", "998.5", "1000"}, {1, 1, 1}, {"1000", "1002.0", "998.5"}},
        {"an equal key keeps the first", {"5", "3", "5", "3"}, {1, 1, 2, 2}, {"3", "5"}},
        {"an empty key", {"", "2", ""}, {-1, 1, -1}, {"2"}},
    };
    for (const Case& c : cases) {
        LiveReports levels;
        std::vector<int> results;
        // The loop index goes into the level as a lots text, which makes two levels with the same
        // price distinguishable afterwards.
        for (size_t i = 0; i < c.keys.size(); ++i)
            results.push_back(InsertLiveReport(levels, {c.keys[i], "XAU", std::to_string(i), "0"}));
        EXPECT_EQ(results, c.results) << c.what;
        EXPECT_EQ(Prices(levels), c.order) << c.what;
        // The name is wrapped in std::string because comparing two const char* values would
        // compare addresses and not the text.
        if (std::string(c.what) == "an equal key keeps the first") {
            // The key "5" arrives at i = 0 and again at i = 2. Finding "0" here shows that the
            // repeat neither replaced nor changed the first level.
            EXPECT_EQ(levels[1].strSellLots, "0");
        }
    }
}

// The slot names the last element compared and how it stands to the key, so a caller has to handle
// both sides. With 02, 04 and 06 stored, 05 ends on 06 as ElementGreater at 2, meaning insert
// before it, while 03 ends on 02 as ElementSmaller at 0, meaning insert after it.
TEST(CommunitySortedInsert, TheSearchEndsOnTheLastComparison) {
    NewTradeInfos trades;
    // An empty list has no element to compare with, hence the separate Append value. The index is
    // left unchecked for this case.
    EXPECT_EQ(FindNewTradeInfoSlot(trades, "x").order, SlotOrder::Append);
    for (const char* time : {"2026-01-02", "2026-01-04", "2026-01-06"}) {
        tagNewTradeInfo trade;
        trade.strInputTime = time;
        trades.push_back(trade);
    }
    struct Case {
        const char* key;
        SlotOrder order;
        int index;
    };
    const Case cases[] = {{"2026-01-01", SlotOrder::ElementGreater, 0},
                          {"2026-01-04", SlotOrder::Equal, 1},
                          {"2026-01-05", SlotOrder::ElementGreater, 2},
                          {"2026-01-07", SlotOrder::ElementSmaller, 2},
                          {"2026-01-03", SlotOrder::ElementSmaller, 0}};
    for (const Case& c : cases) {
        const Slot slot = FindNewTradeInfoSlot(trades, c.key);
        EXPECT_EQ(slot.order, c.order) << c.key;
        EXPECT_EQ(slot.index, c.index) << c.key;
    }
}

// Digits are cut off, not rounded: "1234.5678" with 2 decimals gives "1234.56" and not "1234.57".
// With 0 decimals the point itself stays, and a price that is too short is not padded with zeros.
TEST(CommunityReplies, PriceIsCutAfterThePointPlusTheDecimals) {
    struct Case {
        const char* price;
        int decimals;
        const char* cut;
    };
    const Case cases[] = {{"1234.5678", 2, "1234.56"}, {"1234.5678", 0, "1234."}, {"1234", 2, "1234"},
                          {"1.5", 3, "1.5"},           {".75", 1, ".7"}};
    for (const Case& c : cases) EXPECT_EQ(CutPriceDecimals(c.price, c.decimals), c.cut) << c.price;
}

// The status comes back as text, sign included. A reply whose status has no member after it yields
// an empty string, the same as an empty reply, so callers cannot tell these two apart.
TEST(CommunityReplies, StatusIsTheFirstMember) {
    EXPECT_EQ(ReplyStatus(R"({"status":1,"results":[]})"), "1");
    EXPECT_EQ(ReplyStatus(R"({"status":-1,"message":"x"})"), "-1");
    EXPECT_EQ(ReplyStatus(R"({"status":1})"), "");
    EXPECT_EQ(ReplyStatus(""), "");
}

TEST(CommunityLiveReport, LevelsAreCutSortedByPriceAndBrokenObjectsSkipped) {
    const std::string reply =
        R"({"status":1,"results":[)"
        R"({"sellLots":"3","Price":"1002.0512","buyLots":"4","code":"XAU"},)"
        R"({"sellLots":"1","Price":"998.5","buyLots":"2","code":"XAU"},)"
        R"({"sellLots":"9","Price":"1002.0599","buyLots":"9","code":"XAU"},)"
        R"({"sellLots":"5","buyLots":"6","code":"XAU"},)"
        R"({"sellLots":"7","Price":"1000","buyLots":"8","code":"XAG"}]})";
    // The list starts with three blank levels, so the checks below also show that parsing replaces
    // the old contents and does not add to them.
    LiveReports levels(3);
    ParseLiveReport(reply, 2, levels);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(Prices(levels), (std::vector<std::string>{"1000", "1002.05", "998.5"}));
    // The later level of an equal cut price is dropped.
    EXPECT_EQ(levels[1].strSellLots, "3");
    EXPECT_EQ(levels[1].strBuyLots, "4");
    EXPECT_EQ(levels[0].strCode, "XAG");

    // A good status with an empty array is a valid answer and clears the list filled above.
    ParseLiveReport(R"({"status":1,"results":[]})", 2, levels);
    EXPECT_TRUE(levels.empty());
}

// The limit and stop texts are pasted in raw, so a caller passes either null or a value with its
// own quotes. The time and cName are put between quotes here and must come without them.
std::string TrendObject(const std::string& time, const std::string& cName = "Gold",
                        const std::string& limit = "null", const std::string& stop = "\"1190\"") {
    return R"({"dearName":"Ann","lots":"2","Type":"1","ZJLimitPrice":)" + limit + R"(,"CName":")" + cName +
           R"(","TradeType":"1","input_time":")" + time + R"(","Price":"1200.5","ZJStopPrice":)" + stop +
           R"(,"loginCode":"7001"})";
}

// Values end at the next comma even inside quotes, which is why "Go,ld" is read as "Go". A null
// price turns into "--", the text shown for a price that is not set.
TEST(CommunityTradeTrends, MembersAreCutAtCommasWithNullAsDashes) {
    const std::string reply = R"({"status":1,"results":[)" + TrendObject("2026-12-16 09:00:00", "Go,ld") + "," +
                              TrendObject("2026-12-15 10:00:00", "Gold", "\"1250\"", "null") + "]}";
    TradeTrends trades;
    ParseTradeTrends(reply, kNow, trades);
    ASSERT_EQ(trades.size(), 2u);
    // The reply lists the trade of the 16th first, yet it is stored second: trades are kept in
    // ascending order of input time.
    const tagTradeTrendData& older = trades[0];
    EXPECT_EQ(older.strInputTime, "2026-12-15 10:00:00");
    EXPECT_EQ(older.strLimitPrice, "1250");
    EXPECT_EQ(older.strStopPrice, "--");
    const tagTradeTrendData& newer = trades[1];
    EXPECT_EQ(newer.strDearName, "Ann");
    EXPECT_EQ(newer.strLots, "2");
    EXPECT_EQ(newer.strType, "1");
    EXPECT_EQ(newer.strLimitPrice, "--");
    EXPECT_EQ(newer.strCName, "Go");
    EXPECT_EQ(newer.strTradeType, "1");
    EXPECT_EQ(newer.strPrice, "1200.5");
    EXPECT_EQ(newer.strStopPrice, "1190");
    EXPECT_EQ(newer.strLoginCode, "7001");
}

// The limit falls between June 20, which is 179 days before kNow and is kept, and June 19, which
// is 180 days before and is dropped. A date ahead of the clock is kept. Months 0 and 13, day 32,
// the year 1899, non-digits and shortened dates are dropped instead of being adjusted.
TEST(CommunityTradeTrends, OldAndMalformedDatesAreDropped) {
    struct Case {
        const char* time;
        bool kept;
    };
    const Case cases[] = {
        {"2026-12-16 09:00:00", true},   // today
        {"2026-06-20 23:59:59", true},   // 179 days and the hours of today
        {"2026-06-19 09:00:00", false},  // 180 days and 9 hours
        {"2026-06-18 09:00:00", false},  // 181 days
        {"2027-01-01 00:00:00", true},   // ahead of the clock
        {"2026-13-01 09:00:00", false},  {"2026-00-10 09:00:00", false}, {"2026-12-32 09:00:00", false},
        {"1899-12-31 09:00:00", false},  {"2026-1x-01 09:00:00", false}, {"2026-12", false},
        {"", false},
    };
    // A new list for each case means that the size reflects that one object and nothing left from
    // an earlier one.
    for (const Case& c : cases) {
        TradeTrends trades;
        ParseTradeTrends(R"({"status":1,"results":[)" + TrendObject(c.time) + "]}", kNow, trades);
        EXPECT_EQ(trades.size(), c.kept ? 1u : 0u) << c.time;
    }
}

TEST(CommunityTradeTrends, AnObjectMissingAMemberIsSkippedAndTheRestCut) {
    std::string broken = TrendObject("2026-12-16 09:00:00");
    // Removes the 16 characters of the member together with its comma, so what is left is still
    // well-formed and differs just by the missing member.
    broken.erase(broken.find(R"("TradeType":"1",)"), 16);
    TradeTrends trades;
    ParseTradeTrends(R"({"status":1,"results":[)" + broken + "," + TrendObject("2026-12-16 09:30:00") + "]}", kNow,
                     trades);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].strInputTime, "2026-12-16 09:30:00");
}

// The ref argument is the ticket of the trade being closed, and is empty for an opening trade. The
// price is fixed at 1200.5, which the tests rely on.
std::string TraderTrade(const char* ref, const char* ticket, const char* time, const char* type, const char* kind) {
    return std::string(R"({"by_trade_ticket":")") + ref + R"(","ticket":")" + ticket + R"(","input_Time":")" + time +
           R"(","tradeprice":"1200.5","type":")" + type + R"(","tradekind":")" + kind + R"("})";
}

// Tickets 11 and 12 open trades and get numbers 1 and 2. Ticket 13 refers to 11 and so shows (1),
// while 14 refers to 99, which matches no ticket, and shows (0). Ticket 15 has an unknown type and
// kind but still takes the number 2 from ticket 12. It is listed before 14 because its time is
// earlier.
TEST(CommunityTraderTrades, ClosingTradesCarryTheNumberOfTheTradeTheyClose) {
    const std::string reply = std::string(R"({"status":1,"results":[)") +
                              TraderTrade("", "11", "2026-12-16 09:00:00", "1", "1") + "," +
                              TraderTrade("", "12", "2026-12-16 09:05:00", "0", "1") + "," +
                              TraderTrade("11", "13", "2026-12-16 09:10:00", "0", "2") + "," +
                              TraderTrade("99", "14", "2026-12-16 09:20:00", "1", "2") + "," +
                              TraderTrade("12", "15", "2026-12-16 09:15:00", "7", "3") + "]}";
    NewTradeInfos trades;
    ParseNewTradeInfos(reply, trades);
    ASSERT_EQ(trades.size(), 5u);
    std::vector<std::string> labels;
    for (const tagZbptPoint& point : TradePointsOf(trades)) labels.push_back(point.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"(1)买开 ", "(2)卖开 ", "(1)卖平 ", "(2)未知类型", "(0)买平 "}));
    const tagZbptPoint first = TradePointsOf(trades)[0];
    EXPECT_EQ(first.time, "2026-12-16 09:00:00");
    EXPECT_EQ(first.price, "1200.5");
    EXPECT_EQ(trades[2].strRefTicket, "11");
    EXPECT_EQ(trades[2].strTicket, "13");
}

// Numbers are given in reply order and the sorting by time comes on top of that. Ticket 22 is
// second in the reply but earliest by time, so it sits at index 0 with nSeq 2.
TEST(CommunityTraderTrades, OpeningTradesAreNumberedInReplyOrder) {
    const std::string reply = std::string(R"({"status":1,"results":[)") +
                              TraderTrade("", "21", "2026-12-16 10:00:00", "1", "1") + "," +
                              TraderTrade("", "22", "2026-12-16 09:00:00", "1", "1") + "]}";
    NewTradeInfos trades;
    ParseNewTradeInfos(reply, trades);
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].strTicket, "22");
    EXPECT_EQ(trades[0].nSeq, 2);
    EXPECT_EQ(trades[1].nSeq, 1);
}

// The three values go in without quotes, and results is a single object here, not an array as in
// the other replies.
std::string Summary(const char* submit, const char* count, const char* hold) {
    return std::string(R"({"status":1,"results":{"submit_num_ratio":)") + submit + R"(,"trade_num":)" + count +
           R"(,"code":"XAU","hold_num_ratio":)" + hold + "}}";
}

// The fraction is cut to two digits and shown as a whole percentage: 0.655 gives 65%, 0.5 counts
// as 0.50 and gives 50%, and an empty ratio gives 0%. The trade count is copied through unchanged.
TEST(CommunitySummary, RatiosShowAsPercentagesAndTheCountAsSent) {
    EXPECT_EQ(ParseCodeTradeInfo(Summary("0.65", "128", "1.00"), kNow),
              "成交状况 2026/12/16 09:15\n\n多单（挂单）占比65%\n\n多单（持仓）占比100%\n\n成交量（笔数）128");
    struct Case {
        const char* ratio;
        const char* percent;
    };
    const Case cases[] = {{"0.65", "65%"}, {"1.00", "100%"}, {"0.05", "5%"}, {"0.5", "50%"},
                          {"1", "100%"},   {"0", "0%"},      {"", "0%"},     {"0.655", "65%"}};
    for (const Case& c : cases) EXPECT_EQ(RatioPercentText(c.ratio), c.percent) << c.ratio;
}

// Renaming one member at a time shows that all four are required. That includes code, although its
// value does not appear in the summary text.
TEST(CommunitySummary, AMissingMemberLeavesAnEmptySummary) {
    const std::string whole = Summary("0.65", "128", "0.40");
    for (const char* member : {"submit_num_ratio", "trade_num", "code", "hold_num_ratio"}) {
        std::string reply = whole;
        reply.replace(reply.find(member), std::string(member).size(), "other");
        EXPECT_EQ(ParseCodeTradeInfo(reply, kNow), "") << member;
    }
}

// Kind 1 filters by name, kind 2 by a top count with a period, kind 3 by a ratio range. Kind 3
// moves in steps of 10 up to choice 4, which is 40 to 50, and choice 5 covers 50 to 100. An
// unknown kind or choice 6 leaves a bare "&". Names are escaped, so "a&profitTop=5" stays one
// value.
TEST(CommunityAddresses, FilterQueryFollowsTheKindAndChoice) {
    struct Case {
        int kind;
        int choice;
        int period;
        const char* name;
        const char* query;
    };
    const Case cases[] = {
        {1, 0, 0, "Ann", "&dearName=Ann"},
        {1, 0, 0, "a&profitTop=5", "&dearName=a%26profitTop%3D5"},
        {2, 0, 0, "", "&profitTop=5&staticType=oneweek"},
        {2, 1, 1, "", "&profitTop=10&staticType=onemonth"},
        {2, 2, 3, "", "&profitTop=20&staticType=onemonth"},
        {2, 3, 0, "", "&profitTop=&staticType=oneweek"},
        {3, 0, 0, "", "&startRRatio=0&endRRatio=10"},
        {3, 4, 0, "", "&startRRatio=40&endRRatio=50"},
        {3, 5, 0, "", "&startRRatio=50&endRRatio=100"},
        {3, 6, 0, "", "&"},
        {0, 0, 0, "", "&"},
    };
    for (const Case& c : cases) {
        CommunityRequest request;
        request.filterKind = c.kind;
        request.filterChoice = c.choice;
        request.period = c.period;
        request.dearName = c.name;
        EXPECT_EQ(BuildFilterQuery(request), c.query) << c.kind << "/" << c.choice;
    }
}

TEST(CommunityAddresses, EveryRequestCarriesTheSigningSuffixInOrder) {
    // The hexadecimal text belongs to this exact time and sign word. Changing kNow or "vorns"
    // calls for a new value here and in the test of the logged address.
    const std::string suffix = "&interfaceTimep=20261216091505&encryptTimeStr=2de1df9f8e76819f1552d63973084971&_type=json";
    EXPECT_EQ(SigningSuffix(kNow, "vorns"), suffix);

    CommunityRequest request;
    request.code = "XAU";
    request.tradeType = '1';
    EXPECT_EQ(LiveReportAddress("http://h/", request, kNow, "vorns"),
              "http://h/getLiveReport?code=XAU&startTime=2026-12-09&endTime=2026-12-16&tradeType=1" + suffix);
    // Period 1 has two effects: the start date moves back one month, and staticType changes to
    // onemonth.
    request.period = 1;
    request.userFilter = true;
    request.filterKind = 2;
    request.priceFilter = true;
    request.startPrice = "1100";
    request.endPrice = "1300";
    // Both filters follow the signing suffix, the user filter before the price range. The
    // signature is the same as without filters, since the suffix is made from the time and the
    // sign word alone.
    EXPECT_EQ(LiveReportAddress("http://h/", request, kNow, "vorns"),
              "http://h/getLiveReport?code=XAU&startTime=2026-11-16&endTime=2026-12-16&tradeType=1" + suffix +
                  "&profitTop=5&staticType=onemonth&startPrice=1100&endPrice=1300");
    EXPECT_EQ(CodeTradeInfoAddress("http://h/", request, kNow, "vorns"), "http://h/getCodeTradeInfo?code=XAU" + suffix);
    EXPECT_EQ(TradeTrendsAddress("http://h/", request, kNow, "vorns"),
              "http://h/getTradeTrends?code=XAU&number=200" + suffix);
    // The "&" in the login code has to arrive as %26, or the peer would read the rest as another
    // parameter.
    request.loginCode = "70&01";
    EXPECT_EQ(NewTradeInfosAddress("http://h/", request, kNow, "vorns"),
              "http://h/getNewTradeInfos?code=XAU&loginCode=70%2601" + suffix);
}

// Just the signature value is masked. The time stamp and the rest stay readable in the log, and an
// address without a signature passes through unchanged.
TEST(CommunityAddresses, TheLoggedAddressHidesTheSignature) {
    const std::string address = "http://h/getTradeTrends?code=XAU" + SigningSuffix(kNow, "vorns");
    const std::string logged = LoggedAddress(address);
    EXPECT_EQ(logged.find("2de1df9f8e76819f1552d63973084971"), std::string::npos);
    EXPECT_EQ(logged, "http://h/getTradeTrends?code=XAU&interfaceTimep=20261216091505&encryptTimeStr=********&_type=json");
    EXPECT_EQ(LoggedAddress("http://h/x"), "http://h/x");
}

}  // namespace
