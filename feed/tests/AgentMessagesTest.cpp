/*
 * Checks the agent messages as raw text, in both directions: what the request and reply classes
 * encode, what they decode, and how the parser beneath them treats damaged input. Bodies are
 * written out by hand, with \x01 ending a field, \x03 a record, \x04 a table and \x05 the message,
 * and WrapAgentMessage puts the header in front. Bad input shows itself as a std::runtime_error,
 * whose text the tests compare.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "feed/AgentEnvelope.h"
#include "feed/AgentRequests.h"
#include "feed/LoginAgentRep.h"
#include "feed/Parse.h"
#include "feed/RegisterAgentRep.h"

namespace {

std::string Message(const std::string& type, const std::string& body) { return WrapAgentMessage(type, body); }

// Gives an empty string when nothing is thrown, so a comparison with an expected text fails. An
// exception of another type passes through and fails the test.
std::string ExpectedRuntimeError(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(AgentMessages, LoginRequestEncodesItsFieldsInOrder) {
    CLoginAgentReq request;
    request.m_strUserName = "ABC";
    request.m_strPasswordDigest = PasswordDigest("abc");
    request.m_strMachineId = "0A1B2C3D4E5F";
    std::string message;
    request.Encode(message);
    // The literals are split after \x01 because a hex escape takes in the hex digits that follow
    // it: "\x01" and "1" written as one would be read as \x011.
    const std::string body = "ABC\x01" "a9993e364706816aba3e25717850c26c9cd0d89d\x01" "1\x01" "cllt\x01"
                             "0A1B2C3D4E5F\x01\x03\x04\x05";
    // The header is 18 bytes: the tag and its separator 7, the length 6 and 1, the type 2 and 1,
    // and the closing \x02. The length counts the header too, so this body of 68 bytes is
    // announced as 86. The buffer below has one byte more for the terminating zero.
    EXPECT_EQ(message.substr(18), body);
    char header[19];
    std::snprintf(header, sizeof header, "RZINFO\x01%6d\x01 2\x01\x02", static_cast<int>(body.size() + 18));
    EXPECT_EQ(message.substr(0, 18), header);

    CLoginAgentReq decoded;
    decoded.Decode(message);
    EXPECT_EQ(decoded.m_strUserName, "ABC");
    EXPECT_EQ(decoded.m_strClientTag, "cllt");
    EXPECT_EQ(decoded.m_strMachineId, "0A1B2C3D4E5F");
}

TEST(AgentMessages, LoginReplyWithEmptyListsDecodes) {
    CLoginAgentRep reply;
    reply.Decode(Message("2", "1\x01ok\x01\x01" "2027-1-31\x01\x01\x03\x04\x04\x04\x04\x05"));
    EXPECT_EQ(reply.GetReturnCode(), 1);
    EXPECT_EQ(reply.GetMessageText(), "ok");
    EXPECT_EQ(reply.m_strExpiryDate, "2027-1-31");
    // The fifth field is there but empty, which gives the absent mark. An empty return code is
    // treated differently and stays 0, as the next test shows.
    EXPECT_EQ(reply.m_nExtraNumber, kAbsentNumber);
    EXPECT_TRUE(reply.m_ListA.empty());
    EXPECT_TRUE(reply.m_AllowedMarkets.empty());
    EXPECT_TRUE(reply.m_NoticeLines.empty());
}

TEST(AgentMessages, LoginReplyWithAnEmptyReturnCodeKeepsZero) {
    CLoginAgentRep reply;
    reply.Decode(Message("2", "\x01ok\x01\x03\x04\x04\x04\x04\x05"));
    EXPECT_EQ(reply.GetReturnCode(), 0);
}

TEST(AgentMessages, LoginReplyWithOnlyThreeTablesIsOutOfRange) {
    CLoginAgentRep reply;
    // The reply needs four tables: its own record and three lists. An empty list still has to send
    // its \x04, since a missing table raises an error where a missing field would read as empty.
    EXPECT_EQ(ExpectedRuntimeError([&] { reply.Decode(Message("2", "1\x01\x03\x04\x04\x04\x05")); }), "out of range");
}

TEST(AgentMessages, MessageWithoutHeaderEndIsInvalid) {
    CLoginAgentRep reply;
    // The three inputs lack, in turn, the \x02 that ends the header, the \x04 that ends the table
    // and the \x01 that ends the last field.
    EXPECT_EQ(ExpectedRuntimeError([&] { reply.Decode("RZINFO\x01    20\x01 2\x01" "1\x01\x03\x04\x05"); }),
              "invalid Message");
    EXPECT_EQ(ExpectedRuntimeError([&] { reply.Decode(Message("2", "1\x01\x03" "no table end")); }), "invalid Message");
    EXPECT_EQ(ExpectedRuntimeError([&] { reply.Decode(Message("2", "record without field end\x03\x04\x05")); }),
              "invalid Message");
}

TEST(AgentMessages, AccountManagerTakesOnlyPiecesEndedByACommaAndNewsCategoriesComeLast) {
    // Holds the first four tables, so what each case appends starts with the fifth, the account
    // manager. The sixth, with the news categories, is sent in the first case alone.
    const std::string tables = "1\x01ok\x01\x03\x04" "a\x01\x03\x04" "SHSE\x01\x03" "HKEX\x01\x03\x04"
                               "line 1\x01\x03\x04";
    CLoginAgentRep six;
    six.Decode(Message("2", tables + "Li,010,139,li@x,msn,qq,extra\x01\x03\x04" "01\x01\x03" "02\x01\x03\x04\x05"));
    // Seven pieces are sent, but "extra" has no comma after it and is dropped. By the same rule
    // "Li,010" gives just "Li", and a text without a comma gives nothing.
    EXPECT_EQ(six.m_AccountManager, (std::vector<std::string>{"Li", "010", "139", "li@x", "msn", "qq"}));
    EXPECT_EQ(six.m_NewsCategories, (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(six.m_AllowedMarkets, (std::vector<std::string>{"SHSE", "HKEX"}));
    EXPECT_EQ(six.m_NoticeLines, std::vector<std::string>{"line 1"});
    CLoginAgentRep two;
    two.Decode(Message("2", tables + "Li,010\x01\x03\x04\x05"));
    EXPECT_EQ(two.m_AccountManager, std::vector<std::string>{"Li"});
    CLoginAgentRep none;
    none.Decode(Message("2", tables + "no comma\x01\x03\x04\x05"));
    EXPECT_TRUE(none.m_AccountManager.empty());
}

TEST(AgentMessages, RepliesRoundTripThroughTheirEncoders) {
    CLoginAgentRep reply;
    CLoginAgentRep sent;
    sent.Reset();
    sent.m_strExpiryDate = "2027-6-1";
    sent.m_nExtraNumber = 42;
    sent.m_AllowedMarkets = {"SHSE", "NYMEX"};
    sent.m_NoticeLines = {"维护通知"};
    std::string message;
    sent.Encode(message);
    reply.Decode(message);
    EXPECT_EQ(reply.m_strExpiryDate, "2027-6-1");
    EXPECT_EQ(reply.m_nExtraNumber, 42);
    EXPECT_EQ(reply.m_AllowedMarkets, sent.m_AllowedMarkets);
    EXPECT_EQ(reply.m_NoticeLines, sent.m_NoticeLines);

    CRegisterAgentRep registered;
    registered.m_List = {"x", "y"};
    registered.m_strSecondText = "second";
    registered.Encode(message);
    CRegisterAgentRep decoded;
    decoded.Decode(message);
    EXPECT_EQ(decoded.m_List, registered.m_List);
    EXPECT_EQ(decoded.m_strSecondText, "second");
    // The number was never set before encoding, and it comes back as the absent mark.
    EXPECT_EQ(decoded.m_nExtraNumber, kAbsentNumber);
}

TEST(AgentMessages, ParserFieldsBeyondARecordAreEmptyAndANulEndsAField) {
    CParse parse;
    // The explicit length of 9 is needed because the text holds a zero byte, at which a plain
    // literal would be cut. With the 18 header bytes the message is 27 long, the number the header
    // check below expects.
    parse.Parse(Message("2", std::string("a\0b\x01" "c\x01\x03\x04\x05", 9)));
    EXPECT_EQ(parse.GetField(0, 0, 0), "a");
    EXPECT_EQ(parse.GetField(0, 0, 1), "c");
    EXPECT_EQ(parse.GetField(0, 0, 2), "");
    EXPECT_EQ(parse.GetField(0, 3, 0), "");
    EXPECT_EQ(parse.HeaderFields().size(), 3u);
    EXPECT_EQ(parse.HeaderFields()[1], std::string(6 - std::to_string(27).size(), ' ') + "27");
    // A table that is not there throws, while a missing record or field in an existing table just
    // reads as empty.
    EXPECT_THROW(parse.GetField(1, 0, 0), std::runtime_error);
}

TEST(AgentMessages, RandomBytesOnlyEverRaiseTheParsersErrors) {
    // The fixed seed gives the same 20000 inputs on each run, so a failure can be repeated.
    std::mt19937 random(4140);
    // Mostly separators, so that some of the random texts are framed well enough to get past the
    // first checks. The count at the end proves that some did.
    const char alphabet[] = {'\x01', '\x02', '\x03', '\x04', '\x05', 'a', '1', '\0'};
    int decoded = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(random() % 80, '\0');
        for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        CLoginAgentRep reply;
        try {
            reply.Decode(bytes);
            ++decoded;
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_GT(decoded, 0);
}
