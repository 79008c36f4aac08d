/*
 * Checks the process-wide list of download requests: how queueing merges and orders records, and
 * how removal reports what it did. A record is known by its code and data type together, and the
 * views waiting for it are kept inside it, each address once. The tests queue what Request builds
 * and then read the shared list directly, so a leftover from one test would change the counts of
 * the next.
 */
#include <gtest/gtest.h>

#include "history/DownLoadData.h"

namespace {

// The registry is process-wide: each test starts it empty.
class DownLoadRegistry : public ::testing::Test {
protected:
    void SetUp() override { DownLoadRequests().clear(); }
    // The waiters are addresses of this fixture's members, so no record may outlive the test.
    void TearDown() override { DownLoadRequests().clear(); }
    static CDownLoadData Request(const char* code, int32_t type, const void* view) {
        CDownLoadData request(code, type);
        request.AddWaiter(view, 1);
        return request;
    }
    int m_first = 0, m_second = 0;
};

TEST_F(DownLoadRegistry, TheSameCodeAndTypeFromTwoViewsIsOneRecordWithTwoWaiters) {
    QueueDownLoadRequest(Request("600000", DATATYPE_MIN1, &m_first));
    QueueDownLoadRequest(Request("600000", DATATYPE_MIN1, &m_second));
    QueueDownLoadRequest(Request("600000", DATATYPE_MIN1, &m_first));
    ASSERT_EQ(DownLoadRequests().size(), 1u);
    EXPECT_EQ(DownLoadRequests()[0].waiters.size(), 2u);
}

TEST_F(DownLoadRegistry, RecordsSortByCodeAndTypesOfOneCodeStandTogether) {
    QueueDownLoadRequest(Request("600001", DATATYPE_DAY, &m_first));
    QueueDownLoadRequest(Request("600000", DATATYPE_MIN1, &m_first));
    QueueDownLoadRequest(Request("\xb0\xa1", DATATYPE_DAY, &m_first));  // a GBK code sorts after digits
    QueueDownLoadRequest(Request("600000", DATATYPE_DAY, &m_first));
    ASSERT_EQ(DownLoadRequests().size(), 4u);
    EXPECT_STREQ(DownLoadRequests()[0].code, "600000");
    EXPECT_STREQ(DownLoadRequests()[1].code, "600000");
    EXPECT_STREQ(DownLoadRequests()[2].code, "600001");
    // 0xb0 sorts above '0' only as an unsigned byte; as a signed char it is negative and this
    // record would come first.
    EXPECT_STREQ(DownLoadRequests()[3].code, "\xb0\xa1");
}

TEST_F(DownLoadRegistry, RemovingWhatIsNotThereChangesNothing) {
    QueueDownLoadRequest(Request("600000", DATATYPE_MIN1, &m_first));
    // The code matches but the type does not, so no record is found; the next call finds the
    // record but not the waiter.
    EXPECT_EQ(RemoveDownLoadRequest(CDownLoadData("600000", DATATYPE_DAY)), 0);
    EXPECT_EQ(RemoveDownLoadWaiter(CDownLoadData("600000", DATATYPE_MIN1), &m_second), 0);
    EXPECT_EQ(RemoveDownLoadWaiter(CDownLoadData("600000", DATATYPE_MIN1), &m_first), 1);
    ASSERT_EQ(DownLoadRequests().size(), 1u);  // a record whose last waiter left stays
    EXPECT_TRUE(DownLoadRequests()[0].waiters.empty());
    EXPECT_EQ(RemoveDownLoadRequest(CDownLoadData("600000", DATATYPE_MIN1)), 1);
    EXPECT_TRUE(DownLoadRequests().empty());
}

TEST_F(DownLoadRegistry, ADefaultRequestIsADayRequestWithoutACode) {
    const CDownLoadData request;
    EXPECT_EQ(request.datatype, DATATYPE_DAY);
    EXPECT_STREQ(request.code, "");
}

}  // namespace
