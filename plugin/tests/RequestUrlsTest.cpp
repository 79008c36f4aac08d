/*
 * Checks how request parameters become the URLs sent to the trading service. Most tests call
 * ComposeRequestUrls with a fixed time and sign word, so whole URLs can be compared as text,
 * signature included. The others look at number and time formatting, at the masking used for
 * traces, and at Business, which takes the address and paths from the configuration before
 * composing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/model/Business.h"
#include "plugin/model/RequestUrls.h"
#include "plugin/tests/PluginTestSupport.h"

namespace {
using namespace plugin;

// The std::tm fields count years from 1900 and months from 0, so 2019 and 10 are stored as 119 and
// 9.
std::tm At(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return t;
}

// Fills each field with a distinct, awkward value: the account, login code and tickets exceed 32
// bits, and the position and order tickets differ by one so that a mix-up shows. The symbol and
// date hold characters that need escaping. The two stop prices are parameters because they decide
// which keys appear.
tagRequestParam Param(int64_t type, double takeProfit = 0, double stopLoss = 0) {
    tagRequestParam p;
    p.type = type;
    p.account = 8800000001;
    p.raceNo = 7;
    p.loginCode = 123456789012;
    p.lots = 0.1;
    p.code = 1001;
    p.stopLoss = stopLoss;
    p.takeProfit = takeProfit;
    p.limitPrice = 12345.678;
    std::strcpy(p.disabledDate, "2024-06-01 10:00");
    p.orderType = 2;
    p.itemflag = 3;
    p.positionTicket = 5000000001;
    p.orderTicket = 5000000002;
    std::strcpy(p.symbol, "XAU/USD");
    p.index = 2;
    return p;
}

// md5("20191014050709" "abcde")
const std::string kTail = "interfaceTimep=20191014050709&encryptTimeStr=e767edb1824caaa60c4bf2ea32c2d2b9&_type=json";
const std::string kHead = "http://h/p?";

TEST(PluginRequestUrls, EveryFormIsWrittenWithItsOwnKeyCase) {
    // New orders write 0.1 lots as 10, a hundredfold, whereas closing a position sends 0.1
    // unchanged.
    const std::string order = "loginCode=123456789012&raceNo=7&account=8800000001&itemflag=3&type=2&lots=10&"
                              "symbol=XAU%2FUSD&code=1001&";
    // The limit price is cut to six significant digits, 12345.678 to 12345.7, and the blank and
    // colon of the date are escaped.
    const std::string pending = order + "limitprice=12345.7&disabledDate=2024-06-01%2010%3A00&";
    const std::string position = "raceNo=7&account=8800000001&itemflag=3&symbol=XAU%2FUSD&ticket=5000000001&";
    // One query is listed for each expected URL; the quotes request gives four. Key case and order
    // vary by form and must be kept: pending orders write zjstopPrice, market orders zJStopPrice.
    // New orders drop a stop price of zero or below, while modifying an order sends both, even -1.
    struct Case {
        const char* name;
        tagRequestParam param;
        std::vector<std::string> queries;
    } cases[] = {
        {"account info", Param(0x1010), {"account=8800000001&"}},
        {"race accounts", Param(0x1020), {"loginCode=123456789012&raceNo=7&"}},
        {"race list", Param(0x1030), {"loginCode=123456789012&status=1&"}},
        {"quotes", Param(0x1040), {"itemflag=1&", "itemflag=2&", "itemflag=3&", "itemflag=4&"}},
        {"closed trades", Param(0x1060),
         {"loginCode=123456789012&account=8800000001&raceNo=7&size=20&index=2&"}},
        {"pending orders", Param(0x1070), {"account=8800000001&raceNo=7&"}},
        {"positions", Param(0x1080), {"account=8800000001&raceNo=7&"}},
        {"modify order", Param(0x1090, 1850, -1),
         {"raceNo=7&account=8800000001&itemflag=3&symbol=XAU%2FUSD&ticket=5000000002&limitprice=12345.7&"
          "zjlimitPrice=1850&zjstopPrice=-1&"}},
        {"modify position, both", Param(0x1100, 1850.5, 1800), {position + "zJLimitPrice=1850.5&zJStopPrice=1800&"}},
        {"modify position, take-profit", Param(0x1100, 1850.5, -1), {position + "zJLimitPrice=1850.5&"}},
        {"modify position, stop-loss", Param(0x1100, -1, 1800), {position + "zJStopPrice=1800&"}},
        {"close position", Param(0x1110),
         {"loginCode=123456789012&raceNo=7&account=8800000001&itemflag=3&type=2&lots=0.1&symbol=XAU%2FUSD&"
          "code=1001&ticket=5000000001&"}},
        {"cancel order", Param(0x1120),
         {"loginCode=123456789012&raceNo=7&account=8800000001&itemflag=3&symbol=XAU%2FUSD&ticket=5000000002&"}},
        {"pending, both", Param(0x1130, 1900, 1800), {pending + "zjstopPrice=1800&zjlimitPrice=1900&"}},
        {"pending, stop-loss", Param(0x1130, 0, 1800), {pending + "zjstopPrice=1800&"}},
        {"pending, take-profit", Param(0x1130, 1900, -5), {pending + "zjlimitPrice=1900&"}},
        {"pending, neither", Param(0x1130, 0, 0), {pending}},
        {"market, both", Param(0x1140, 1900, 1800), {order + "zJStopPrice=1800&zJLimitPrice=1900&"}},
        {"market, stop-loss", Param(0x1140, -1, 1800), {order + "zJStopPrice=1800&"}},
        {"market, take-profit", Param(0x1140, 1900, 0), {order + "zJLimitPrice=1900&"}},
        {"market, neither", Param(0x1140, 0, 0), {order}},
        {"symbols", Param(0x1150), {"raceNo=7&"}},
    };
    // Makes a change to the table deliberate: a form added or dropped has to be counted here too.
    EXPECT_EQ(std::size(cases), 22u);
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& query : c.queries) expected.push_back(kHead + query + kTail);
        EXPECT_EQ(ComposeRequestUrls(c.param, "http://h", "/p?", "abcde", At(2019, 10, 14, 5, 7, 9)), expected)
            << c.name;
    }
}

// A price of 0 is sent when modifying a position, unlike the -1 in the table above, which leaves
// its key out. With both at zero the change is split over two URLs, the limit first and the stop
// second.
TEST(PluginRequestUrls, BothPricesAtZeroModifyAPositionTwice) {
    auto urls = ComposeRequestUrls(Param(0x1100, 0, 0), "http://h", "/p?", "abcde", At(2019, 10, 14, 5, 7, 9));
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0].find("zJLimitPrice=0&"), std::string::npos);
    EXPECT_NE(urls[1].find("zJStopPrice=0&"), std::string::npos);
}

TEST(PluginRequestUrls, TypesWithoutAFormGiveNoUrl) {
    // Covers a gap between known types, the values just outside their range, and zero.
    for (int64_t type : {0x1050, 0x1000, 0x1160, 0})
        EXPECT_TRUE(ComposeRequestUrls(Param(type), "b", "p", "w", At(2019, 1, 1, 0, 0, 0)).empty()) << type;
}

TEST(PluginRequestUrls, WireNumbersAndTheTimeStamp) {
    // Numbers keep six significant digits, lose trailing zeros and turn to exponent form when
    // tiny.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12345.678, "12345.7"}, {1850.0, "1850"}, {0.1, "0.1"}, {-1, "-1"}, {1e-7, "1e-07"}};
    for (const Case& c : cases) EXPECT_EQ(WireNumber(c.value), c.text);
    // Each part of the time is padded to two digits, so the hour 5 becomes 05 and the stamp has 14
    // digits.
    EXPECT_EQ(RequestTimeText(At(2019, 10, 14, 5, 7, 9)), "20191014050709");
    EXPECT_EQ(RequestSignature(20191014050709LL, "abcde"), "e767edb1824caaa60c4bf2ea32c2d2b9");
}

TEST(PluginRequestUrls, TheSecretsAreMaskedInTraces) {
    // The key xaccount ends in a masked name but is a different key, so its value must stay;
    // matching on the bare text would hide it.
    const std::string url = "http://h/p?loginCode=1234&raceNo=7&account=88&xaccount=5&interfaceTimep=1&"
                            "encryptTimeStr=abc&_type=json";
    EXPECT_EQ(MaskRequestUrl(url), "http://h/p?loginCode=***&raceNo=7&account=***&xaccount=5&interfaceTimep=1&"
                                   "encryptTimeStr=***&_type=json");
    // A masked value also ends at a blank, so the rest of a request line survives.
    EXPECT_EQ(MaskRequestUrl("GET /p?account=9 HTTP/1.1"), "GET /p?account=*** HTTP/1.1");
}

TEST(PluginRequestUrls, ATypeMissingFromTheConfigurationBuildsNothing) {
    plugin::testing::ScopedHostFolder folder;
    // Types are looked up by their hexadecimal text, and 1040 is the single one given a path here.
    folder.WriteConfiguration("<setup><business><interface_http url=\"http://h\"><interface_request_type>"
                              "<node key=\"1040\" value=\"/q?\"/></interface_request_type></interface_http>"
                              "</business></setup>");
    Business business(&TheGlobal());
    std::vector<std::string> urls;
    EXPECT_EQ(business.BuildRequestUrls(Param(0x1010), urls), -1);
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(business.BuildRequestUrls(Param(0x1040), urls), 0);
    ASSERT_EQ(urls.size(), 4u);
    // One time stamp and one digest for the four.
    auto tailOf = [](const std::string& u) { return u.substr(u.find("interfaceTimep")); };
    // The stamp and digest must be taken once for the whole batch; reading the clock for each URL
    // could make them differ when a second passes.
    for (const std::string& u : urls) EXPECT_EQ(tailOf(u), tailOf(urls[0]));
    // A reverse search limited to position 0 tests for a prefix: address, configured path and
    // first itemflag in that order.
    EXPECT_EQ(urls[0].rfind("http://h/q?itemflag=1&", 0), 0u);
}

}  // namespace
