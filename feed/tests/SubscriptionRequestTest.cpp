/*
 * Checks the bytes of a subscription message first, then the sender that transmits it, then the
 * plugin code list it merges in. The builder tests call BuildSubscriptionRequest directly, while
 * the fixture gives CSubscriptionRequest two callbacks in place of a connection: one records each
 * message and returns a scripted result, the other says whether the connection is open. The
 * offsets rest on an 18-byte header and a body that starts with one marker byte and the
 * three-digit package number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "feed/AgentControlFrame.h"
#include "feed/PluginCodeList.h"
#include "feed/SubscriptionRequest.h"
#include "platform/TestSupport.h"

namespace {

// Drops the header: "RZINFO" and its \x01 take 7 bytes, the six digits of the total length bring
// it to 13, and five more end it at 18.
std::string Body(const std::string& message) { return message.substr(18); }

}  // namespace

TEST(SubscriptionRequest, TwoCodesGiveTheBytesOfTheProtocol) {
    const std::string message = BuildSubscriptionRequest({"600000", "IF"}, "abc", "0A1B2C3D4E5F", 7);
    ASSERT_EQ(message.size(), 61u);
    // The literals are split wherever a hex digit follows an escape, because \x takes in every hex
    // digit after it. The 000061 is the size of the whole message.
    EXPECT_EQ(message.substr(0, 18), std::string("RZINFO\x01" "000061\x01 5\x01\x02", 18));
    const std::string body = Body(message);
    ASSERT_EQ(body.size(), 43u);
    EXPECT_EQ(body.substr(0, 41), std::string("\x11" "007ABC\x01" "0A1B2C3D4E5F\x01" "0002\x01" "600000IF    \x01\x03\x04", 41));
    EXPECT_EQ(body.back(), '\x05');
    // The check covers the first 59 of the 61 bytes, leaving out the check byte itself and the
    // closing \x05.
    const uint8_t expected =
        AgentCheckByte(reinterpret_cast<const uint8_t*>(message.data()), static_cast<int>(message.size()) - 2);
    EXPECT_EQ(static_cast<uint8_t>(message[message.size() - 2]), expected);
}

TEST(SubscriptionRequest, AtMost340CodesAreSent) {
    std::vector<std::string> codes;
    for (int i = 0; i < 400; ++i) codes.push_back(std::to_string(100000 + i));
    const std::string message = BuildSubscriptionRequest(codes, "u", "m", 0);
    // With one-letter user and machine texts the count starts at body offset 8: marker, 000, U,
    // \x01, M, \x01. The codes kept are the first 340, 100000 to 100339.
    EXPECT_EQ(Body(message).substr(8, 4), "0340");
    EXPECT_EQ(message.size(), 18u + 14 + 1 + 1 + 6 * 340 + 2);
    EXPECT_NE(message.find("100339"), std::string::npos);
    EXPECT_EQ(message.find("100340"), std::string::npos);
}

TEST(SubscriptionRequest, LongCodesAreCutToSixCharacters) {
    const std::string message = BuildSubscriptionRequest({"ABCDEFGH"}, "u", "m", 0);
    EXPECT_NE(message.find("ABCDEF\x01\x03\x04"), std::string::npos);
}

namespace {

// A connection that records what it was given and fails as told.
class SubscriptionSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Codes the tests add to plugin after this point still reach the messages, so the request
        // works on this very list; plugin is declared before request and therefore outlives it.
        request = std::make_unique<CSubscriptionRequest>(
            plugin,
            [this](const char* bytes, int length) {
                sent.emplace_back(bytes, length);
                // A positive count fails that many sends. With failures at 1 the first call
                // returns -1 and the second 3; later calls only take the count further below zero.
                return failures-- > 0 ? -1 : 3;
            },
            [this] { return open; });
        request->SetIdentity("trader", "0A1B2C3D4E5F");
    }
    platform::ScopedInstallFolder folder;  // the send failures are logged
    CPluginCodeList plugin;
    std::vector<std::string> sent;
    int failures = 0;
    bool open = true;
    std::unique_ptr<CSubscriptionRequest> request;
};

}  // namespace

TEST_F(SubscriptionSendTest, PluginCodesAlreadyOnScreenAreSentOnce) {
    plugin.Add("600000");
    plugin.Add("XAUUSD");
    EXPECT_EQ(request->SendNewTikCode({"600000"}), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("0002\x01" "600000XAUUSD\x01"), std::string::npos);
    EXPECT_NE(sent[0].find("TRADER"), std::string::npos);
}

TEST_F(SubscriptionSendTest, EmptyListAndClosedConnectionSendNothing) {
    EXPECT_EQ(request->SendNewTikCode({}), 0);
    open = false;
    EXPECT_EQ(request->SendNewTikCode({"600000"}), -1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(request->PackageNumber(), 0);
}

TEST_F(SubscriptionSendTest, FailedSendIsTriedThreeTimesAndThePackageStillAdvances) {
    failures = 5;
    // Three tries use up three of the five failures, and the result is still 1, so a caller cannot
    // tell from it that the message never went out.
    EXPECT_EQ(request->SendNewTikCode({"600000"}), 1);
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(request->PackageNumber(), 1);
    failures = 1;
    sent.clear();
    request->SendNewTikCode({"600000"});
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].substr(19, 3), "001");
}

TEST_F(SubscriptionSendTest, PackageNumberRunsFrom000To999AndStartsAgain) {
    // These 999 sends carry 000 to 998, which leaves 999 as the last number before the wrap.
    for (int i = 0; i < 999; ++i) request->SendNewTikCode({"A"});
    EXPECT_EQ(sent.back().substr(19, 3), "998");
    request->SendNewTikCode({"A"});
    EXPECT_EQ(sent.back().substr(19, 3), "999");
    request->SendNewTikCode({"A"});
    EXPECT_EQ(sent.back().substr(19, 3), "000");
}

TEST(PluginCodeList, CodesMatchWithoutTheirTrailingBlanks) {
    CPluginCodeList list;
    list.Add("600000");
    EXPECT_TRUE(list.Contains("600000  "));
    EXPECT_FALSE(list.Contains("60000"));
    std::vector<std::string> codes = {"600000"};
    list.Add("IF1612");
    list.MergeInto(codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"600000", "IF1612"}));
    list.Clear();
    EXPECT_TRUE(list.Empty());
}
