/*
 * Tests the account service client from address splitting and reply parsing up to whole look-ups
 * over HTTP. The plain tests call the helpers directly. The fixture starts a local peer with one
 * demo account and writes its addresses to server.ini, where the client finds them, so a test
 * redirects the client by writing another address. Results are then checked in three places: the
 * return value, the stored USER_INFO keys and the requests the peer received.
 */
#include <gtest/gtest.h>

#include "account/AccountService.h"
#include "account/LoginRequest.h"
#include "account/tests/LoginTestWorld.h"
#include "testing/AccountServicePeer.h"

namespace {

// The spaces around the 1 in usertypebh are deliberate: the accepted-login test expects
// UserTypeFlag 1 from them. The login code and the password are also the strings searched for in
// the log.
PeerAccount DemoAccount() {
    PeerAccount account;
    account.loginName = "demo用户";
    account.email = "demo@example.com";
    account.phone = "13800001111";
    account.password = "demo123";
    account.usercenterid = "UC-1001";
    account.usertypebh = " 1 ";
    account.loginCode = "LC-XYZ";
    return account;
}

// A service that answers one fixed element text, for reply shapes the real
// peer never sends.
class FixedReplyService {
public:
    // Construct it inside the test body: it points Userserver at itself, replacing the address
    // that the fixture's SetUp wrote. The text is captured by value because the handler answers
    // after the constructor's parameter is gone.
    explicit FixedReplyService(std::string text)
        : peer_([text](const HttpPeerRequest&) {
              HttpPeerResponse response;
              response.body = ServiceStringElement(text);
              return response;
          }) {
        peer_.Start();
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", peer_.BaseUrl() + "/svc");
    }

private:
    CHttpPeer peer_;
};

class AccountServiceClient : public LoginTestWorld {
protected:
    void SetUp() override {
        LoginTestWorld::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a peer
        // that did not start.
        ASSERT_TRUE(service.Start());
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", service.UserServerAddress());
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Clltserver", service.LoginCodeAddress());
    }
    // The password text is built from the current time, so it is made anew for each look-up and
    // not kept as a constant.
    static std::string PasswordText(const std::string& password) {
        return *BuildServicePassword(password, platform::NowLocal(), platform::NowSeconds());
    }
    int LookUp(const std::string& name, const std::string& password) {
        return GetHCNUserInfoByLoginNameAndPwd(name, PasswordText(password), code, usercenterid);
    }

    CAccountServicePeer service{{DemoAccount()}};
    std::string code = "unset";
    std::string usercenterid;
};

}  // namespace

TEST(AccountServiceAddress, TheUserServerAddressSplitsIntoHostPortAndPath) {
    struct Case {
        const char* configured;
        const char* host;
        int port;
        const char* path;
    };
    // Without a port, http gives 80; without a path, the path stays empty and does not become "/".
    for (const Case& c : std::vector<Case>{{"http://H:8080/svc", "H", 8080, "/svc"},
                                           {"http://H/svc", "H", 80, "/svc"},
                                           {"http://H", "H", 80, ""}}) {
        const ServiceAddress address = SplitUserServerAddress(c.configured);
        EXPECT_EQ(address.host, c.host) << c.configured;
        EXPECT_EQ(address.port, c.port) << c.configured;
        EXPECT_EQ(address.path, c.path) << c.configured;
    }
    // Url takes the whole path and does not put the address's own "/svc" in front, or the result
    // would hold it twice. The port is written out even when it is the default, as in H:443.
    EXPECT_EQ(SplitUserServerAddress("http://H:8080/svc").Url("/svc/SendCaptcha"), "http://H:8080/svc/SendCaptcha");
    EXPECT_EQ(SplitUserServerAddress("https://H/svc").Url("/svc/SendCaptcha"), "https://H:443/svc/SendCaptcha");
    EXPECT_EQ(SplitUserServerAddress("https://H:8443/svc").port, 8443);
}

TEST(AccountServiceAddress, PlainHttpIsUsedOnTheLoopbackAloneAndRefusedByName) {
    struct Case {
        const char* configured;
        bool refused;
    };
    for (const Case& c : std::vector<Case>{{"http://127.0.0.1:8801/svc", false},
                                           {"http://localhost/svc", false},
                                           {"http://127.9.0.1/svc", false},
                                           {"https://accounts.example.com/svc", false},
                                           {"http://accounts.example.com/svc", true},
                                           {"http://10.0.0.1/svc", true},
                                           {"http://128.0.0.1/svc", true},
                                           {"http://127.0.0.1.example.com/svc", true},
                                           {"ftp://accounts.example.com/svc", true}}) {
        const std::string refusal = PlainAddressRefusal(SplitUserServerAddress(c.configured));
        EXPECT_EQ(!refusal.empty(), c.refused) << c.configured;
        if (c.refused) {
            EXPECT_NE(refusal.find("https"), std::string::npos) << refusal;
        }
    }
    ServiceAddress code;
    ASSERT_TRUE(SplitLoginCodeAddress("http://codes.example.com/api/", code));
    // The second argument is the ini key named in the message, so the user learns which entry to
    // change. The address appears with its port 80 although none was configured.
    EXPECT_EQ(PlainAddressRefusal(code, "Clltserver"),
              "账户服务地址须使用https：http://codes.example.com:80/api/（server.ini [PASSWD SERVER] Clltserver）");
    ASSERT_TRUE(SplitLoginCodeAddress("http://127.0.0.1:8801/api/", code));
    EXPECT_EQ(PlainAddressRefusal(code), "");
}

TEST(AccountServiceAddress, TheLoginCodeAddressGoesOverTlsOnPort443UnlessNamed) {
    ServiceAddress address;
    ASSERT_TRUE(SplitLoginCodeAddress("https://H/api/", address));
    // The path keeps its trailing slash, so the file name is appended directly.
    EXPECT_EQ(address.Url(address.path + "UsercenterIdGetLoginCode.ashx"),
              "https://H:443/api/UsercenterIdGetLoginCode.ashx");
    ASSERT_TRUE(SplitLoginCodeAddress("https://H:8443/api/", address));
    EXPECT_EQ(address.port, 8443);
    EXPECT_FALSE(SplitLoginCodeAddress("H/api/", address));
}

TEST(AccountServiceReplies, TheElementTextAndTheQuotedValuesAreCutOut) {
    EXPECT_EQ(ElementText("<?xml version=\"1.0\"?>\r\n<string xmlns=\"http://tempuri.org/\">2</string>"), "2");
    std::string value;
    // The first value ends in phone followed by a quote, just like the key after it. A search for
    // that text alone would stop inside the value.
    const std::string reply = R"({"loginName":"my phone","phone":"139","code":"0003"})";
    ASSERT_TRUE(KeyTextValue(reply, "phone", value));
    EXPECT_EQ(value, "139") << "a value holding a key's name is not the key";
    ASSERT_TRUE(KeyTextValue(reply, "code", value));
    EXPECT_EQ(value, "0003");
    EXPECT_FALSE(KeyTextValue(reply, "email", value));
    // The raw string ends right after 0003, so the closing quote of the value is absent.
    EXPECT_FALSE(KeyTextValue(R"({"code":"0003)", "code", value)) << "an unclosed value";
}

TEST(AccountServiceReplies, FormValuesAreEncodedSoTheyCannotAddFields) {
    // Unencoded, the name would end at the & and bring in a second loginPwd field. A space becomes
    // %20 and a plus %2B, so the two stay distinct.
    EXPECT_EQ(FormBody({{"loginName", "a&loginPwd=x"}, {"loginPwd", "p w+%"}}),
              "loginName=a%26loginPwd%3Dx&loginPwd=p%20w%2B%25");
    EXPECT_EQ(GetMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(AccountServiceClient, AnAcceptedLoginReportsWhichNameMatchedAndRecordsTheAccount) {
    struct Case {
        std::string name;
        std::string password;
        int result;
    };
    // Phone, e-mail and login name each give 2 when they match exactly. The upper-case e-mail
    // gives 0, so the comparison respects case.
    for (const Case& c : std::vector<Case>{{"13800001111", "demo123", 2},
                                           {"demo@example.com", "demo123", 2},
                                           {"demo用户", "demo123", 2},
                                           {"DEMO@EXAMPLE.COM", "demo123", 0},
                                           {"13800001111", "wrong", 0}}) {
        code = "unset";
        EXPECT_EQ(LookUp(c.name, c.password), c.result) << c.name << " " << c.password;
    }
    // Looked up again because the last case of the loop was a refusal, and the checks below need
    // the values of an accepted login.
    EXPECT_EQ(LookUp("13800001111", "demo123"), 2);
    EXPECT_EQ(usercenterid, "UC-1001");
    EXPECT_EQ(code, "0000");
    EXPECT_EQ(Setup("USER_INFO", "loginName"), "demo用户");
    EXPECT_EQ(Setup("USER_INFO", "phone"), "13800001111");
    EXPECT_EQ(Setup("USER_INFO", "isSuccess"), "1");
    EXPECT_EQ(UserTypeFlag, 1) << "the type is trimmed before it is compared";
}

TEST_F(AccountServiceClient, AReplyThatMatchesNoTypedNameIsStillAccepted) {
    // The typed name equals none of x, y and z, yet isSuccess is 1, so the result is 1 where a
    // match would give 2.
    FixedReplyService fixed(R"({"isSuccess":"1","loginName":"x","email":"y","phone":"z","usercenterid":"u","usertypebh":"0"})");
    EXPECT_EQ(LookUp("typed", "pw"), 1);
    EXPECT_EQ(UserTypeFlag, 0);
}

TEST_F(AccountServiceClient, AMissingKeyGivesMinusOneAfterTheKeysBeforeItWereWritten) {
    // Only usertypebh is left out. The typed "z" equals the phone and would otherwise give 2, so
    // the missing key outweighs the match. The phone is stored all the same, so -1 does not mean
    // that nothing was written.
    FixedReplyService fixed(R"({"isSuccess":"1","loginName":"x","email":"y","phone":"z","usercenterid":"u"})");
    EXPECT_EQ(LookUp("z", "pw"), -1);
    EXPECT_EQ(Setup("USER_INFO", "phone"), "z");
}

TEST_F(AccountServiceClient, AMergeRefusalCarriesItsCodeAndWritesOnlyTheSuccessFlag) {
    // The refusing account needs a peer of its own, since the fixture's peer already holds the
    // plain demo account; Userserver is then moved to the new one.
    PeerAccount merge = DemoAccount();
    merge.refusalCode = "0003";
    CAccountServicePeer mergeService{{merge}};
    ASSERT_TRUE(mergeService.Start());
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", mergeService.UserServerAddress());
    EXPECT_EQ(LookUp("13800001111", "demo123"), 0);
    EXPECT_EQ(code, "0003");
    EXPECT_EQ(Setup("USER_INFO", "isSuccess"), "0");
    EXPECT_EQ(Setup("USER_INFO", "phone"), "<none>");
}

TEST_F(AccountServiceClient, AServiceThatIsDownSilentOrFailingGivesMinusOneAndNoHang) {
    struct Case {
        CAccountServicePeer::Mode mode;
        const char* name;
        const char* posted;
    };
    // An empty reply fails the look-up like the other two modes, but a single post returns it as
    // "" and not as "-1", so callers of PostUserServer can tell the two apart.
    for (const Case& c : std::vector<Case>{{CAccountServicePeer::Mode::Silent, "silent", "-1"},
                                           {CAccountServicePeer::Mode::ServerError, "status 500", "-1"},
                                           {CAccountServicePeer::Mode::EmptyReply, "empty", ""}}) {
        service.SetMode(c.mode);
        EXPECT_EQ(LookUp("13800001111", "demo123"), -1) << c.name;
        EXPECT_EQ(PostUserServer("SendCaptcha", "phone=1"), c.posted) << c.name;
    }
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", "http://" + ClosedAddress() + "/svc");
    EXPECT_EQ(LookUp("13800001111", "demo123"), -1);
    // Three modes with three look-up tries and one post make 3 * 4 = 12 requests. The look-up at
    // the closed address never reaches this peer and adds none.
    EXPECT_EQ(service.Requests().size(), 3u * (3 + 1)) << "three tries for each look-up, one post each";
}

TEST_F(AccountServiceClient, TheLoginCodeComesFromTheUserCentreAndIsEmptyOnAnyFailure) {
    EXPECT_EQ(UsercenterIdGetLoginCode("UC-1001"), "LC-XYZ");
    EXPECT_EQ(UsercenterIdGetLoginCode("UC-unknown"), "");
    const HttpPeerRequest last = service.Requests().back();
    EXPECT_EQ(last.path, "/api/UsercenterIdGetLoginCode.ashx");
    EXPECT_EQ(last.body, "UserCenterId=UC-unknown");
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Clltserver", "no-scheme-address");
    // Counted just before the call, so equality afterwards shows that the malformed address
    // stopped the client before it sent anything.
    const size_t before = service.Requests().size();
    EXPECT_EQ(UsercenterIdGetLoginCode("UC-1001"), "");
    EXPECT_EQ(service.Requests().size(), before) << "no request without \"//\"";
    // The log file is named after the current day with zero-padded parts, so month 3 is written
    // 03. The name is built here on the spot to open the file these calls wrote to.
    const std::string log = Read("Log/" + std::string([] {
        char day[16];
        const platform::LocalTime now = platform::NowLocal();
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", now.year, now.month, now.day);
        return std::string(day);
    }()) + ".txt");
    EXPECT_EQ(log.find("LC-XYZ"), std::string::npos) << "the login code is never logged";
    EXPECT_EQ(log.find("demo123"), std::string::npos) << "nor a password";
}
