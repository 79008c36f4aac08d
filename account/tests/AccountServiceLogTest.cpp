// The account service's replies in the log against a service that answers
// with a huge text: the log keeps a bounded line of each, not the reply.
#include <gtest/gtest.h>

#include <string>

#include "account/AccountService.h"
#include "account/LoginRequest.h"
#include "account/tests/LoginTestWorld.h"
#include "common/LogWriters.h"
#include "testing/AccountServicePeer.h"

namespace {

PeerAccount Account() {
    PeerAccount account;
    account.loginName = "demo";
    account.phone = "13800001111";
    account.password = "demo123";
    account.usercenterid = "UC-1001";
    return account;
}

using AccountServiceLog = LoginTestWorld;

// Before, each try's reply went into the log whole: a 600 MB reply made a
// 629 MB log.
TEST_F(AccountServiceLog, AHugeAccountServiceReplyLeavesABoundedLineInTheLog) {
    CAccountServicePeer service{{Account()}};
    service.SetMode(CAccountServicePeer::Mode::HugeText);
    ASSERT_TRUE(service.Start());
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "Userserver", service.UserServerAddress());
    const size_t before = TodaysDownloadLog().size();
    std::string code, usercenterid;
    const std::string password = *BuildServicePassword("demo123", platform::NowLocal(), platform::NowSeconds());
    GetHCNUserInfoByLoginNameAndPwd("13800001111", password, code, usercenterid);
    const std::string written = TodaysDownloadLog().substr(before);
    EXPECT_LT(written.size(), 8 * kLogLineLimit) << "a few bounded lines";
    EXPECT_NE(written.find("接收:"), std::string::npos) << "the reply's line is still written";
    EXPECT_NE(written.find(" bytes)"), std::string::npos) << "with the size of what was cut";
}

}  // namespace
