// The account service at a plain-http address on another host: what
// carries no secret goes there as configured, what carries a password is
// refused before any byte leaves, naming the setting to change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/AccountService.h"
#include "account/HttpSession.h"
#include "account/LoginRequest.h"
#include "account/tests/LoginTestWorld.h"
#include "testing/AccountServicePeer.h"
#include "RegistrationTestSupport.h"

namespace {

constexpr const char* kPhone = kTakenPhone;

// The peer answers for "accounts.example.com", a host that is not the
// loopback, as a hosts file entry would make it.
class PlainHttpService : public LoginTestWorld {
protected:
    void SetUp() override {
        LoginTestWorld::SetUp();
        ASSERT_TRUE(service.Start());
        // Sends connections for this host at port 80 to the port the peer listens on at the
        // loopback. The addresses below give no port, so http's default of 80 makes them match.
        // Start comes first because the port is read from the running peer.
        SetHostRoutesForTests({"accounts.example.com:80:127.0.0.1:" + std::to_string(service.Port())});
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", "http://accounts.example.com/svc");
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "MsgCount", "http://accounts.example.com/services/");
    }
    // Searches the whole path for the name, so a method under /svc/ and an .ashx page under
    // /services/ are both found.
    bool Reached(const std::string& method) const {
        for (const HttpPeerRequest& request : service.Requests())
            if (request.path.find(method) != std::string::npos) return true;
        return false;
    }
    static std::string PasswordText(const std::string& password) {
        return *BuildServicePassword(password, platform::NowLocal(), platform::NowSeconds());
    }

    CAccountServicePeer service{{Registered()}};
};

}  // namespace

TEST_F(PlainHttpService, OnlyRequestsWithoutASecretGoToAPlainAddressOfAnotherHost) {
    struct Case {
        const char* method;
        std::function<void()> call;
        bool reached;
    };
    std::string code, usercenterid;
    // Starts at -1, so the 1 checked at the end must have come from the service.
    int count = -1;
    // The order matters for the count: SendCaptcha runs first, so GetMsgCountByPhoneToday later
    // finds one code for kPhone. The -1 of the last two calls is also what a dead server gives,
    // which is why Reached is asked as well.
    const std::vector<Case> cases{
        {"SendCaptcha", [] { EXPECT_GT(SendCaptcha("", kPhone), 0); }, true},
        {"VerifyPhoneExist", [] { EXPECT_EQ(VerifyPhoneExist(kPhone), 1); }, true},
        {"GetMsgCountByPhoneToday", [&] { EXPECT_TRUE(GetMsgCountByPhoneToday(kPhone, count)); }, true},
        {"GetHCNUserInfoByLoginNameAndPwd",
         [&] {
             EXPECT_EQ(GetHCNUserInfoByLoginNameAndPwd(kPhone, PasswordText("old-pass"), code, usercenterid,
                                                       Carries::NoSecret),
                       2);
         },
         true},
        {"RegisterHCNAccountNew",
         [] { EXPECT_EQ(RegisterHCNAccountNew("13900002222", "secret1", "", "13900002222", "123456", "", ""), -1); },
         false},
        {"ResetPasswordByEmailOrPhone", [] { EXPECT_EQ(ResetPasswordByEmailOrPhone(kPhone, "new-pass", "123456"), -1); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        c.call();
        EXPECT_EQ(Reached(c.method), c.reached);
    }
    EXPECT_EQ(count, 1) << "the code sent above was counted";
}

TEST_F(PlainHttpService, APersonsPasswordIsNotSentAndTheRefusalNamesTheSetting) {
    std::string code, usercenterid;
    EXPECT_EQ(GetHCNUserInfoByLoginNameAndPwd(kPhone, PasswordText("old-pass"), code, usercenterid), -1);
    EXPECT_TRUE(service.Requests().empty());
    // The text spells out port 80 although the setting has none.
    EXPECT_EQ(UserServerRefusal(),
              "账户服务地址须使用https：http://accounts.example.com:80/svc（server.ini [PASSWD SERVER] Userserver）");
}
