/*
 * Runs a real CThreadPool of five workers over a CTaskList, with fake job functions in place of
 * downloads. Jobs go in through Queue, the manager hands them to workers, and the tests follow
 * them through what the fake recorded and what is left in the list. The fake records a job before
 * the pool frees it, so checks for an empty list have to poll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "history/ThreadPool.h"
#include "history/tests/JobFunctionsFake.h"
#include "market/Records.h"

namespace {

// Both params are 1, so a second job of the same type and code would be dropped as a repeat while
// the first is listed.
std::unique_ptr<tagJobDesc> Job(int32_t datatype, const std::string& code) {
    auto job = MakeJob(datatype, 1, 1, 1, 1);
    std::memcpy(job->codes.get(), code.data(), code.size());
    return job;
}

// Polls for up to about ten seconds, 1000 tries of 10 ms, and asks once more at the end.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// A pool of five on a job list, with job functions the test can hold.
class HistoryPool : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Start, so that no worker can reach a held job without the flag.
        m_functions.EndHeldOn(&m_pool.StopFlag());
        m_pool.SetPoolSize(5);
        ASSERT_TRUE(m_pool.Start());
    }
    void Queue(std::unique_ptr<tagJobDesc> job) {
        m_jobs.AddTask(std::move(job));
        m_pool.WakeManager();
    }
    CTaskList m_jobs;
    JobFunctionsFake m_functions;
    // Declared last and so destroyed first, while the list and the functions it refers to still
    // exist.
    CThreadPool m_pool{m_jobs, m_functions};
};

TEST_F(HistoryPool, FiveJobsGoToTheFiveWorkersOldestFirstAndASixthWaits) {
    m_functions.Hold(true);
    for (int i = 0; i < 6; ++i) Queue(Job(DATATYPE_TICK, "60000" + std::to_string(i)));
    ASSERT_TRUE(m_functions.WaitForRunning(5));
    std::vector<int32_t> workers;
    m_jobs.ForEachJob([&](tagJobDesc& job) { workers.push_back(job.worker.load()); });
    // Workers count from 1; 0 marks the sixth job, which nobody has taken.
    EXPECT_EQ(workers, (std::vector<int32_t>{1, 2, 3, 4, 5, 0}));
    m_functions.Hold(false);
    ASSERT_TRUE(m_functions.WaitForRan(6));
    EXPECT_TRUE(WaitUntil([&] { return m_jobs.Count() == 0; }));
}

TEST_F(HistoryPool, EachTypeRunsItsJobFunction) {
    const std::pair<int32_t, const char*> cases[] = {
        {DATATYPE_TICK, "tick:A"},   {DATATYPE_MIN5, "minute:A"},   {DATATYPE_MINUTE, "minute:B"},
        {DATATYPE_MIN60, "min30:A"}, {DATATYPE_THIRTY_MINUTE, "min30:B"}, {DATATYPE_MONTH, "day:A"},
        {DATATYPE_TIME_SHARING, "time:A"}};
    for (const auto& [datatype, expected] : cases) {
        const size_t before = m_functions.Ran().size();
        // The code is what follows the colon: "minute:B" queues code "B".
        Queue(Job(datatype, std::string(expected).substr(std::string(expected).find(':') + 1)));
        ASSERT_TRUE(m_functions.WaitForRan(before + 1));
        EXPECT_EQ(m_functions.Ran().back(), expected);
    }
}

TEST_F(HistoryPool, AFailedJobRunsThreeTimesThenIsFreed) {
    // A result of 0 counts as failure and makes the pool try again.
    m_functions.SetResult(0);
    Queue(Job(DATATYPE_DAY, "600000"));
    ASSERT_TRUE(m_functions.WaitForRan(3));
    EXPECT_TRUE(WaitUntil([&] { return m_jobs.Count() == 0; }));
    // Checked after the list is empty, when no fourth run can follow.
    EXPECT_EQ(m_functions.Ran().size(), 3u);
}

TEST_F(HistoryPool, ASnapshotJobClosesTheSnapshotWindowBeforeItRuns) {
    // Armed by hand, because a lone snapshot job leaves the window closed.
    m_jobs.SetSnapshotArmed(1);
    auto job = MakeJob(DATATYPE_SNAPSHOT, 0, 0, 1, 1);
    Queue(std::move(job));
    ASSERT_TRUE(m_functions.WaitForRan(1));
    EXPECT_EQ(m_jobs.SnapshotArmed(), 0);
}

TEST_F(HistoryPool, StopEndsTheThreadsWithJobsInFlightAndASecondStopDoesNothing) {
    m_functions.Hold(true);
    for (int i = 0; i < 8; ++i) Queue(Job(DATATYPE_MIN1, "60000" + std::to_string(i)));
    ASSERT_TRUE(m_functions.WaitForRunning(5));
    m_pool.Stop();
    EXPECT_FALSE(m_pool.IsRunning());
    // The stop flag releases the five held jobs, which are still recorded; the other three never
    // start.
    EXPECT_EQ(m_functions.Ran().size(), 5u);
    m_pool.Stop();
    // Jobs that never ran stay in the list, which frees them.
    EXPECT_GE(m_jobs.Count(), 3u);
}

}  // namespace
