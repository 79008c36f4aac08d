/*
 * Pins the bytes of the history requests and the checks made on reply heads. The request tests
 * build a message with CConnNewServer and compare all its bytes with a string put together from
 * Head and the fields that follow it, so a moved field or a wrong length shows at once. The reply
 * tests work the other way: they write a head into a zeroed buffer by offset and ask the check
 * functions whether it is usable. Numbers are little-endian, and texts have fixed widths.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "history/ConnNewServer.h"
#include "history/HistoryProtocol.h"
#include "market/GB_ControlData.h"

namespace {

using namespace std::string_literals;

// Requests carry the process-wide version byte; the running terminal sends 2.
class HistoryRequestBytes : public ::testing::Test {
protected:
    // exchange returns the old version, which TearDown puts back so that other tests in the
    // process see it unchanged.
    void SetUp() override { m_saved = HistoryRequestVersion.exchange(2); }
    void TearDown() override { HistoryRequestVersion = m_saved; }
    static std::string Sent(const CConnNewServer& connection) {
        // The length is passed explicitly because requests contain zero bytes, at which a plain C
        // string would end.
        return std::string(reinterpret_cast<const char*>(connection.RequestBytes()),
                           static_cast<size_t>(connection.SendLength()));
    }
    uint8_t m_saved = 0;
};

// Builds the 18 bytes the requests share: 5 of magic, 4 of total length, 5 fixed ones and 4 of
// request code. The s suffix keeps the zero bytes inside the literals.
std::string Head(const std::string& totalLength, const std::string& requestCode) {
    return "LUMEK"s + totalLength + "\x00\x00\x00\x00\x01"s + requestCode;
}

TEST_F(HistoryRequestBytes, RangeRequestMatchesItsTable) {
    CConnNewServer connection;
    ASSERT_EQ(connection.BuildRangeRequest("000001", "20191101093000", "20191101150000", kRequestMinutesRange), 1);
    // 0x38 is 56: 18 of head, 7 of code, two times of 15 with their terminators, and the version
    // byte. The code bytes 05 71 02 00 read as 160005.
    const std::string expected = Head("\x38\x00\x00\x00"s, "\x05\x71\x02\x00"s) + "000001\x00"s +
                                 "20191101093000\x00"s + "20191101150000\x00"s + "\x02"s;
    EXPECT_EQ(Sent(connection), expected);
}

TEST_F(HistoryRequestBytes, DirectRequestCarriesDirectionOneForAnyNonZeroFlag) {
    CConnNewServer connection;
    ASSERT_EQ(connection.BuildDirectRequest("600000", "20191101093000", -1, kRequestMinutesDirect), 1);
    const std::string expected = Head("\x2e\x00\x00\x00"s, "\x0d\x71\x02\x00"s) + "600000\x00"s +
                                 "20191101093000\x00"s + "\x01"s + "\x00\x00\x00\x00"s + "\x02"s;
    EXPECT_EQ(Sent(connection), expected);
    ASSERT_EQ(connection.BuildDirectRequest("600000", "20191101093000", 0, kRequestMinutesDirect), 1);
    // Offset 40 is the direction byte, after 18 of head, 7 of code and 15 of start time.
    EXPECT_EQ(connection.RequestBytes()[40], 0);
}

TEST_F(HistoryRequestBytes, CodeListRequestOfTwentyCodesIs163Bytes) {
    std::string codes;
    for (int i = 0; i < 20; ++i) codes += "00000" + std::to_string(i % 10) + '\0';
    CConnNewServer connection;
    ASSERT_EQ(connection.BuildCodeListRequest(codes.data(), static_cast<int>(codes.size())), 1);
    // The total 0xa3 is 163: 18 of head, 4 for the count of 20, 20 slots of 7 bytes, and the
    // version byte.
    const std::string expected = Head("\xa3\x00\x00\x00"s, "\x01\x71\x02\x00"s) + "\x14\x00\x00\x00"s + codes + "\x02"s;
    EXPECT_EQ(Sent(connection), expected);
}

TEST_F(HistoryRequestBytes, CodeListRequestRefusesWhatTheBufferCannotHold) {
    CConnNewServer connection;
    const std::string most(7 * kMaxCodeListCodes, 'A');
    EXPECT_EQ(connection.BuildCodeListRequest(most.data(), static_cast<int>(most.size())), 1);
    // The largest list fills the buffer exactly: 18 + 4 + 7 * 143 + 1 = 1024. One more code would
    // need 1031 bytes and is refused below.
    EXPECT_EQ(connection.SendLength(), 1024);
    const std::string tooMany(7 * (kMaxCodeListCodes + 1), 'A');
    EXPECT_EQ(connection.BuildCodeListRequest(tooMany.data(), static_cast<int>(tooMany.size())), 0);
    // 6 bytes do not make up a single 7-byte slot.
    EXPECT_EQ(connection.BuildCodeListRequest(most.data(), 6), 0);
    EXPECT_EQ(connection.BuildCodeListRequest(nullptr, 7), 0);
}

TEST_F(HistoryRequestBytes, NewsRequestWithoutFirstStampHasNoVersionByte) {
    CConnNewServer connection;
    ASSERT_EQ(connection.BuildNewsRequest(nullptr, "20191101150000123"), 1);
    // A null first stamp becomes 17 zero bytes, so the end stamp keeps its place. The message ends
    // in 1 although the fixture set the version to 2, and its length is 18 + 17 + 17 + 2 + 1 = 55,
    // or 0x37.
    const std::string expected = Head("\x37\x00\x00\x00"s, "\x13\x71\x02\x00"s) + std::string(17, '\0') +
                                 "20191101150000123"s + "\x00\x00"s + "\x01"s;
    EXPECT_EQ(Sent(connection), expected);
}

// Each call passes one null only, so every text parameter needs its own check in the builder.
TEST_F(HistoryRequestBytes, BuildersRefuseMissingTexts) {
    CConnNewServer connection;
    EXPECT_EQ(connection.BuildRangeRequest(nullptr, "1", "2", kRequestDaysRange), 0);
    EXPECT_EQ(connection.BuildRangeRequest("000001", nullptr, "2", kRequestDaysRange), 0);
    EXPECT_EQ(connection.BuildRangeRequest("000001", "1", nullptr, kRequestDaysRange), 0);
    EXPECT_EQ(connection.BuildDirectRequest(nullptr, "1", 1, kRequestDaysDirect), 0);
    EXPECT_EQ(connection.BuildDirectRequest("000001", nullptr, 1, kRequestDaysDirect), 0);
}

TEST(HistoryRequestCodes, EveryKindMapsToItsRangeAndDirectCode) {
    struct Case {
        int kind;
        int32_t range;
        int32_t direct;
    };
    // The direct code is the range code plus 8. Kind 4 shares the codes of kind 1, and a kind
    // outside 0 to 4 gives -1 in both forms.
    const Case cases[] = {{0, 160003, 160011}, {1, 160005, 160013}, {2, 160007, 160015},
                          {3, 160009, 160017}, {4, 160005, 160013}, {5, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        CConnNewServer connection;
        EXPECT_EQ(connection.GetRequestCode(c.kind), c.range) << c.kind;
        connection.SetDirectFlag(1);
        EXPECT_EQ(connection.GetRequestCode(c.kind), c.direct) << c.kind;
        // RequestCode returns what the last GetRequestCode worked out, here the direct code.
        EXPECT_EQ(connection.RequestCode(), c.direct);
    }
}

TEST(HistoryReplyChecks, HeadsAreJudgedAsTheCallersNeed) {
    std::string reply(40, '\0');
    std::memcpy(reply.data(), "LUMEK", 5);
    const int32_t total = 40;
    std::memcpy(&reply[5], &total, 4);
    EXPECT_TRUE(IsUsableHistoryReply(reply.data(), 40));
    EXPECT_FALSE(IsUsableHistoryReply(reply.data(), 34));
    // With 33 bytes the 34-byte head is incomplete, so its length field is not used and the result
    // is -1.
    EXPECT_EQ(AnnouncedReplyLength(reply.data(), 33, kHistoryReplyHeadSize), -1);
    EXPECT_EQ(AnnouncedReplyLength(reply.data(), 34, kHistoryReplyHeadSize), 40);
    // A reply cut short of the length its head announces is not whole.
    EXPECT_FALSE(IsUsableHistoryReply(reply.data(), 39));
    reply[4] = 'X';
    EXPECT_FALSE(IsUsableHistoryReply(reply.data(), 40));

    std::string news(23 + 119, '\0');
    std::memcpy(news.data(), "LUMEK", 5);
    const int32_t newsTotal = static_cast<int32_t>(news.size()), success = kNewsReplySuccess, one = 1;
    std::memcpy(&news[5], &newsTotal, 4);
    std::memcpy(&news[14], &success, 4);
    // The status says success but the count at offset 18 is still zero, and a reply without titles
    // is not usable.
    EXPECT_FALSE(IsUsableNewsReply(news.data(), static_cast<int>(news.size())));
    std::memcpy(&news[18], &one, 4);
    EXPECT_TRUE(IsUsableNewsReply(news.data(), static_cast<int>(news.size())));
    EXPECT_FALSE(IsUsableNewsReply(news.data(), 23));
}

// A head announcing less than the head itself, a negative length above all,
// was taken as a whole reply however many bytes came.
TEST(HistoryReplyChecks, AHeadAnnouncingLessThanItselfIsNoReply) {
    // 142 bytes are more than either head needs, so only the announced length decides a case: 142
    // is accepted, 143 is refused as cut short.
    constexpr int kLength = 23 + 119;
    struct Case {
        const char* name;
        int32_t historyAnnounced, newsAnnounced;
        bool usable;
    };
    const Case cases[] = {
        {"negative", -1, -1, false},
        {"very negative", -100000, -100000, false},
        {"zero", 0, 0, false},
        {"one short of the head", kHistoryReplyHeadSize - 1, kNewsReplyHeadSize - 1, false},
        {"the bytes received", kLength, kLength, true},
        {"one more than received", kLength + 1, kLength + 1, false},
    };
    for (const Case& c : cases) {
        std::string reply(kLength, '\0');
        std::memcpy(reply.data(), "LUMEK", 5);
        std::memcpy(&reply[5], &c.historyAnnounced, 4);
        EXPECT_EQ(IsUsableHistoryReply(reply.data(), kLength), c.usable) << c.name;

        const int32_t success = kNewsReplySuccess, one = 1;
        // The same buffer now serves as a news reply: its length is overwritten, and status and
        // count are filled in so that they cannot be the cause of a refusal.
        std::memcpy(&reply[5], &c.newsAnnounced, 4);
        std::memcpy(&reply[14], &success, 4);
        std::memcpy(&reply[18], &one, 4);
        EXPECT_EQ(IsUsableNewsReply(reply.data(), kLength), c.usable) << c.name;
    }
}

}  // namespace
