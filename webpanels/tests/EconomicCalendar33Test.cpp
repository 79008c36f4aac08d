/*
 * Covers the economic calendar in two steps: first the parsing of list and history replies given
 * as text, then the requests sent to a local HTTP peer. List records become comma-separated rows,
 * and history replies become points with a value range. The parsing tests need no setup, while the
 * request tests read the peer's address from server.ini in a temporary install folder. Many cases
 * pin how incomplete or unusual replies are read, so a stricter parser would change the expected
 * rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "testing/HttpPeer.h"
#include "webpanels/EconomicCalendar33.h"

namespace {

// A record of the list reply: the members as given, in order, all quoted.
std::string Record(const std::vector<std::pair<std::string, std::string>>& members) {
    // The value is inserted exactly as given, so a case can pass a bare 2 as well as a quoted "2".
    // No braces are added, since BuildRowText takes the inside of a record.
    std::string text;
    for (const auto& [key, value] : members) text += (text.empty() ? "" : ",") + ("\"" + key + "\":" + value);
    return text;
}

// The row has its own order: time, weight, country and content joined by two spaces into one
// field, previous, predicted and current value, and the column code last. A missing key shifts the
// later fields to the left, except for the column code, whose place is kept.
TEST(CalendarRows, EachRecordBecomesItsCommaTerminatedFieldsByTheServicesKeyRule) {
    // CurrentValue is deliberately the last member, because a last member reads as empty. Cases
    // that need its value add an Id after it through followed().
    const std::vector<std::pair<std::string, std::string>> full = {
        {"Time", "\"08:30\""},   {"Weightiness", "\"2\""}, {"CountryName", "\"美国\""}, {"Content", "\"X\""},
        {"ColumnCode", "\"A1\""}, {"Previous", "\"1.0\""},  {"Predict", "\"1.1\""},      {"CurrentValue", "\"1.2\""}};
    auto without = [&](const std::string& key) {
        auto members = full;
        std::erase_if(members, [&](const auto& m) { return m.first == key; });
        return members;
    };
    // The members are taken by value, so the calls can be nested and the full list stays unchanged
    // for the other cases.
    auto with = [&](std::vector<std::pair<std::string, std::string>> members, const std::string& key,
                    const std::string& value) {
        for (auto& m : members)
            if (m.first == key) m.second = value;
        return members;
    };
    auto followed = [](std::vector<std::pair<std::string, std::string>> members) {
        members.push_back({"Id", "\"7\""});
        return members;
    };
    struct Case {
        const char* name;
        std::string record;
        std::string row;
    };
    const Case cases[] = {
        {"a member after CurrentValue lets it be read", Record(followed(full)), "08:30,2,美国  X,1.0,1.1,1.2,A1,"},
        {"the last member reads as empty", Record(full), "08:30,2,美国  X,1.0,1.1,,A1,"},
        {"a missing key adds no field", Record(followed(without("Previous"))), "08:30,2,美国  X,1.1,1.2,A1,"},
        {"a bare number and a value holding a comma read as empty",
         Record(followed(with(with(full, "Weightiness", "2"), "Previous", "\"1,5\""))), "08:30,,美国  X,,1.1,1.2,A1,"},
        {"without ColumnCode its field is still there, empty", Record(followed(without("ColumnCode"))),
         "08:30,2,美国  X,1.0,1.1,1.2,,"},
    };
    for (const Case& c : cases) {
        // BuildRowText replaces the record with the row in place and returns its length in bytes,
        // so it works on a copy and the case stays intact.
        std::string record = c.record;
        EXPECT_EQ(CEconomicCalendar33::BuildRowText(record), static_cast<int>(c.row.size())) << c.name;
        EXPECT_EQ(record, c.row) << c.name;
    }
}

TEST(CalendarRows, TheListIsCutFromTheArrayAndAnEmptyReplyKeepsThePreviousRows) {
    CEconomicCalendar33 calendar;
    const std::string two = "{\"FinancialCalendarData\":[{\"Time\":\"1\",\"Id\":\"a\"},{\"Time\":\"2\",\"Id\":\"b\"}]}";
    calendar.ParseCalendar(two);
    // Time is the one field found, and the empty column code still adds its comma, which gives
    // "1,,".
    EXPECT_EQ(calendar.m_arRowText, (std::vector<std::string>{"1,,", "2,,"}));
    // The content height is 19 for each row, so two rows make 38.
    EXPECT_EQ(calendar.m_nContentHeight, 2 * 19);
    calendar.ParseCalendar("");
    EXPECT_EQ(calendar.m_arRowText.size(), 2u) << "an empty reply changes nothing";
    struct Case {
        const char* reply;
        size_t rows;
    };
    const Case cases[] = {
        {"{\"Other\":[{\"Time\":\"1\",\"Id\":\"a\"}]}", 0},
        {"{\"FinancialCalendarData\":[{\"Time\":\"1\",\"Id\":\"a\"}", 0},
        // A "]" in a value ends the array early.
        {"{\"FinancialCalendarData\":[{\"Time\":\"]\",\"Id\":\"a\"},{\"Time\":\"2\",\"Id\":\"b\"}]}", 0},
        {"{\"FinancialCalendarData\":[{\"Time\":\"1\",\"Id\":\"a\"},{\"Time\":\"2\"]}", 1},
    };
    // One calendar serves all cases, so rows left from the case before would show up in the count.
    // An unclosed array yields no rows, while an unclosed record loses just that record.
    for (const Case& c : cases) {
        calendar.ParseCalendar(c.reply);
        EXPECT_EQ(calendar.m_arRowText.size(), c.rows) << c.reply;
    }
}

// The values 1.2 and 2.4 widen to a range of 0 to 3, while three equal whole values keep 2 to 2.
// Unquoted values and a reply without the callback wrapper give no points.
TEST(CalendarHistory, PointsComeNewestFirstAndTheRangeIsWidenedToWholeNumbers) {
    struct Case {
        const char* name;
        std::string reply;
        size_t points;
        float max, min;
    };
    const Case cases[] = {
        {"two values", "SuccessCallback({\"DataHistory\":[{\"DataPubTime\":\"2015-03-05 20:30:00\",\"DataValue\":\"1.2\"},"
                       "{\"DataPubTime\":\"2015-04-05 20:30:00\",\"DataValue\":\"2.4\"}]})",
         2, 3.0f, 0.0f},
        {"equal whole values", "SuccessCallback({\"DataHistory\":[{\"DataPubTime\":\"a\",\"DataValue\":\"2\"},"
                               "{\"DataPubTime\":\"b\",\"DataValue\":\"2\"},{\"DataPubTime\":\"c\",\"DataValue\":\"2\"}]})",
         3, 2.0f, 2.0f},
        {"an unquoted value", "SuccessCallback({\"DataHistory\":[{\"DataPubTime\":\"a\",\"DataValue\":2}]})", 0,
         -1399998.0f, 0},
        {"no callback", "{\"DataHistory\":[{\"DataPubTime\":\"a\",\"DataValue\":\"2\"}]}", 0,
         -1399998.0f, 0},
    };
    for (const Case& c : cases) {
        CEconomicCalendar33 calendar;
        // The range is reset before parsing, and the large negative maximum is what it reads when
        // no point was found.
        calendar.ResetValueRange();
        EXPECT_EQ(calendar.ParseHistory(c.reply), static_cast<int>(c.points)) << c.name;
        EXPECT_FLOAT_EQ(calendar.m_fMaxValue, c.max) << c.name;
        // The minimum in the table is a placeholder for cases without points, so it is compared
        // only when there are some.
        if (c.points > 0) EXPECT_FLOAT_EQ(calendar.m_fMinValue, c.min) << c.name;
    }
    CEconomicCalendar33 calendar;
    // This calendar's range was not reset, so just the stored points are checked from here on.
    calendar.ParseHistory(cases[0].reply);
    ASSERT_EQ(calendar.m_arHistory.size(), 2u);
    EXPECT_STREQ(calendar.m_arHistory[1].szTime, "2015-03-05 20:3") << "cut to 15 characters, reply order reversed";
    EXPECT_DOUBLE_EQ(calendar.m_arHistory[1].dValue, 1.2);
    EXPECT_DOUBLE_EQ(calendar.m_arHistory[0].dValue, 2.4);
}

// The data service on the loopback, named in the install folder's server.ini.
class CalendarRequests : public ::testing::Test {
protected:
    void SetUp() override {
        // The port is known only once the peer has started, so the address is written to
        // server.ini after that.
        ASSERT_TRUE(peer.Start());
        platform::ProfileWriteString("server.ini", "WEB SITES", "DataPlatform", "127.0.0.1:" + std::to_string(peer.Port()));
    }
    platform::ScopedInstallFolder install;
    std::string answer = "{\"FinancialCalendarData\":[]}";
    int status = 200;
    // The reply is built from answer and status at the time of each request, so a test can change
    // them while the peer is running. The peer is declared after them and is therefore destroyed
    // first.
    CHttpPeer peer{[this](const HttpPeerRequest&) {
        HttpPeerResponse response;
        response.status = status;
        response.body = answer;
        return response;
    }};
};

// Country is an index: 0 sends all eight codes joined by "|", 1 and 8 send the first and the last
// of them, and -1 and 9 lie outside and send nothing. The date is stored as 20150305 and sent as
// 2015-03-05.
TEST_F(CalendarRequests, TheListRequestSendsTheDateAndTheCountrysParameter) {
    CEconomicCalendar33 calendar;
    calendar.m_strDate = "20150305";
    struct Case {
        int country;
        const char* sent;  // null: no request
    };
    const Case cases[] = {{8, "10003"}, {0, "10001|10011|10004|10002|10010|10007|10017|10003"}, {1, "10001"},
                          {9, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        // The peer keeps its earlier requests, so each case compares with the count before its own
        // call.
        const size_t before = peer.Requests().size();
        const std::string reply = calendar.RequestCalendar(c.country);
        if (!c.sent) {
            EXPECT_EQ(reply, "") << c.country;
            EXPECT_EQ(peer.Requests().size(), before) << c.country;
            // Skipping the rest is necessary, as the query check below would build a string from a
            // null pointer.
            continue;
        }
        ASSERT_EQ(peer.Requests().size(), before + 1) << c.country;
        const HttpPeerRequest request = peer.Requests().back();
        EXPECT_EQ(request.path, "/IDataPlatform/FinancialCalendarNew/IFinancialCalendarData.ashx");
        EXPECT_EQ(request.query, std::string("user=tenvar&beginDate=2015-03-05&country=") + c.sent);
        EXPECT_EQ(reply, answer);
    }
}

TEST_F(CalendarRequests, TheReplysFirstLineComesBackInGbkAndAFailureGivesNothing) {
    CEconomicCalendar33 calendar;
    // The bytes are written as escapes to make the reply UTF-8 regardless of the source's
    // character set. The expected text is a plain literal, and the returned length counts its
    // bytes after conversion.
    answer = "{\"CountryName\":\"\xe7\xbe\x8e\xe5\x9b\xbd\"}\r\nsecond line";
    std::string history = "kept";
    EXPECT_EQ(calendar.RequestHistory("A1", history), static_cast<int>(std::string("{\"CountryName\":\"美国\"}").size()));
    EXPECT_EQ(history, "{\"CountryName\":\"美国\"}");
    EXPECT_EQ(peer.Requests().back().query, "user=tenvar&columnCode=A1&dataCount=10&succ_callback=SuccessCallback");
    status = 404;
    // The text is set again so that the check below can tell an untouched output from one that was
    // cleared or still holds the first reply.
    history = "kept";
    EXPECT_EQ(calendar.RequestHistory("A1", history), 0);
    EXPECT_EQ(history, "kept") << "a failed request leaves the output as it was";
    EXPECT_EQ(calendar.RequestCalendar(1), "");
}

}  // namespace
