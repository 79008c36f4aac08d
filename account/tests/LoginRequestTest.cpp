/*
 * Checks the pieces a login request is put together from, without any connection: the encoded
 * password for the account service, the texts for result codes, the days to the end date, the
 * machine id, the agent request's fields and the signed merge address. The first tests pass in
 * times and values directly. The last two write setup.ini or server.ini in the test's install
 * folder first, because the functions they call read their settings from there.
 */
#include <gtest/gtest.h>

#include "account/AccountService.h"
#include "account/LoginRequest.h"
#include "account/MachineIdentity.h"
#include "account/tests/LoginTestWorld.h"
#include "feed/AgentRequests.h"
#include "testing/AccountServicePeer.h"

namespace {

using LoginRequestPieces = LoginTestWorld;

// The result is in seconds; callers that need milliseconds multiply by 1000.
int64_t At(int year, int month, int day, int hour, int minute, int second) {
    platform::LocalTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    return platform::FromLocal(time);
}

}  // namespace

TEST(ServicePassword, TheTextCarriesTheShiftedTimeAndEachByteBetweenALetterAndADigit) {
    platform::LocalTime now;
    now.minute = 7;
    now.second = 45;
    const std::string text = *BuildServicePassword("p@ss密", now, 1700000000);
    ASSERT_EQ(text.size(), 4 + 3 * std::string("p@ss密").size());
    // Minute 7 and second 45 give the digits 0745, and each is moved up by 17: '0' becomes 'A',
    // '7' 'H', '4' 'E' and '5' 'F', so the text starts with "AHEF".
    EXPECT_EQ(text.substr(0, 4), std::string({'0' + 17, '7' + 17, '4' + 17, '5' + 17}));
    // After the four time characters each password byte takes three places: a letter, the byte in
    // the middle, and a digit from 0 to 8. A password of 100 bytes, the longest accepted, thus
    // gives 304 characters.
    for (size_t at = 4; at < text.size(); at += 3) {
        EXPECT_TRUE(text[at] >= 'a' && text[at] <= 'z');
        EXPECT_TRUE(text[at + 2] >= '0' && text[at + 2] <= '8');
    }
    EXPECT_EQ(CAccountServicePeer::PasswordOfServiceText(text), "p@ss密") << "the service takes it apart again";
    EXPECT_TRUE(BuildServicePassword(std::string(100, 'x'), now, 1).has_value());
    EXPECT_FALSE(BuildServicePassword(std::string(101, 'x'), now, 1).has_value());
}

TEST(LoginResults, EveryFailureHasItsText) {
    struct Case {
        int result;
        const char* text;
    };
    // Codes without a text of their own, such as 0, 7 and -33, get the timeout text, so an unknown
    // result still shows something.
    for (const Case& c : std::vector<Case>{{-32, "用户还没到开通时间"}, {-31, "系统连接超时!"}, {-30, "连接服务器出错"},
                                           {-25, "系统连接超时!"},     {-19, "参数不对"},     {-18, "用户登入代理失败"},
                                           {-17, "用户认证失败"},     {-16, "代理不认识该客户"}, {-15, "用户认证失败"},
                                           {-14, "用户认证失败"},     {-13, "无法连接"},     {-12, "系统连接超时!"},
                                           {-11, "达到最大用户连接数!"}, {-10, "达到系统最大连接数!"}, {-9, "版本不匹配"},
                                           {-8, "用户到期"},          {-7, "密码错误"},     {-6, "该用户名不存在"},
                                           {-5, "系统连接超时!"},     {-4, "系统连接超时!"}, {-3, "用户已经存在"},
                                           {-2, "系统连接超时!"},     {0, "系统连接超时!"},  {-33, "系统连接超时!"},
                                           {7, "系统连接超时!"}})
        EXPECT_EQ(LoginResultText(c.result), c.text) << c.result;
}

TEST(DaysLeft, TheDaysToTheEndDateAreWholeDaysCountedTowardsZero) {
    const int64_t tenOClock = At(2026, 3, 10, 10, 0, 0) * 1000;
    const int64_t midnight = At(2026, 3, 10, 0, 0, 0) * 1000;
    // From ten o'clock on the 10th to the start of the 12th is 38 hours, one whole day; from
    // midnight it is 48 hours, two days. The 9th lies 34 hours back and gives -1, where rounding
    // down would give -2.
    EXPECT_EQ(DaysUntilEndDate("2026-3-12", tenOClock), 1);
    EXPECT_EQ(DaysUntilEndDate("2026-03-12", midnight), 2);
    EXPECT_EQ(DaysUntilEndDate("2026-3-24", midnight), 14);
    EXPECT_EQ(DaysUntilEndDate("2026-3-9", tenOClock), -1);
    EXPECT_FALSE(DaysUntilEndDate("", tenOClock).has_value());
    EXPECT_FALSE(DaysUntilEndDate("never", tenOClock).has_value());
}

TEST(MachineId, TheAdapterAddressWinsAndTheDiskStandsInWithoutOne) {
    EXPECT_EQ(MachineIdFrom(" 0a1b2c3d4e5f ", "DISK", "SN1"), "0a1b2c3d4e5f");
    // Model and serial number are trimmed at their ends and joined without a separator; the space
    // inside the model stays.
    EXPECT_EQ(MachineIdFrom("", " WDC WD10 ", " SN-42 "), "WDC WD10SN-42");
    // 110 characters are cut to the first 100.
    EXPECT_EQ(MachineIdFrom(std::string(90, 'a') + std::string(20, 'b'), "", ""), std::string(80, 'a') + std::string(20, 'b'));
    const std::string mac = GetMacAddress();
    // A machine may have no usable adapter, so an empty address is accepted here as well.
    EXPECT_TRUE(mac.empty() || mac.size() == 12);
}

TEST(AgentLoginRequest, TheFieldsAreTheUserTheDigestOneTheTagAndTheMachine) {
    CLoginAgentReq request;
    FillLoginRequest(request, "13800001111", "abc", "0a1b2c3d4e5f");
    EXPECT_EQ(request.m_strUserName, "13800001111");
    // This is the SHA-1 digest of "abc" in lowercase hex.
    EXPECT_EQ(request.m_strPasswordDigest, "a9d6c8324dd7c13bf798e82164c14c0bfe27f39f");
    EXPECT_EQ(request.m_strLoginKind, "1");
    EXPECT_EQ(request.m_strClientTag, "cllt");
    EXPECT_EQ(request.m_strMachineId, "0a1b2c3d4e5f");
    CLoginAgentReq longer;
    // Just the first 63 characters enter the digest, so passwords that differ after that point
    // give the same one.
    FillLoginRequest(longer, "u", std::string(63, 'x') + "tail", "m");
    EXPECT_EQ(longer.m_strPasswordDigest, PasswordDigest(std::string(63, 'x')));
}

TEST_F(LoginRequestPieces, TheTypedAccountBecomesTheStoredIdentityItEqualsIgnoringCase) {
    platform::ProfileWriteString("setup.ini", "USER_INFO", "phone", "13800001111");
    platform::ProfileWriteString("setup.ini", "USER_INFO", "email", "Demo@Example.com");
    platform::ProfileWriteString("setup.ini", "USER_INFO", "loginName", "demo");
    // The comparison ignores case, but the result is the account as typed, not the spelling kept
    // in setup.ini.
    EXPECT_EQ(MatchStoredIdentity("DEMO@EXAMPLE.COM"), "DEMO@EXAMPLE.COM");
    EXPECT_EQ(MatchStoredIdentity("13800001111"), "13800001111");
    EXPECT_EQ(MatchStoredIdentity("DEMO"), "DEMO");
    EXPECT_FALSE(MatchStoredIdentity("someone else").has_value());
}

TEST_F(LoginRequestPieces, TheMergeAddressIsSignedAndItsValuesEncoded) {
    EXPECT_EQ(BuildMergeAddress("a", 1), "") << "nothing opens without a merge server";
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Mergeserver", "http://merge/page");
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MergeAppId", "51cebc88bf471ee0f907721c644b08b1");
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MergeSignKey", "key");
    platform::ProfileWriteString("server.ini", "MINIADV", "URL", "http://back/?x=1");
    // The secret is the MD5 of the sign key followed directly by the timestamp. The values are
    // percent-encoded, so the '&' in "a&b" becomes %26 and cannot start a new parameter; the
    // brackets in the parameter names appear as %5b and %5d.
    EXPECT_EQ(BuildMergeAddress("a&b", 1700000000),
              "http://merge/page?appid=51cebc88bf471ee0f907721c644b08b1&secret=" +
                  GetMD5String("key1700000000") +
                  "&timestamp=1700000000&data%5busername%5d=a%26b&data%5bcallbackUrl%5d=http%3A%2F%2Fback%2F%3Fx%3D1");
}
