/*
 * Pins down what CTaskList takes in, drops, replaces and frees when jobs are added without a pool
 * at work. The tests add jobs, set their states by hand through ForEachJob in place of a worker,
 * and read the list back. Snapshot rules depend on time, so the fixture gives the list a clock
 * that moves only when a test moves it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "history/TaskList.h"
#include "market/Records.h"

namespace {

// Copies the code without its closing zero, so it relies on MakeJob's buffer being zeroed and
// longer than the code.
std::unique_ptr<tagJobDesc> SeriesJob(int32_t datatype, const char* code, int32_t param1 = 1, int32_t param2 = 1) {
    auto job = MakeJob(datatype, param1, param2, 1, 1);
    std::memcpy(job->codes.get(), code, std::strlen(code));
    return job;
}

// The marker in spare tells otherwise equal snapshot jobs apart, to show which one survived.
std::unique_ptr<tagJobDesc> SnapshotJob(int marker) {
    auto job = MakeJob(DATATYPE_SNAPSHOT, 0, 0, 1, 1);
    job->spare = marker;
    return job;
}

// The pointers belong to the list and last only until it frees or replaces the job.
std::vector<const tagJobDesc*> Listed(CTaskList& list) {
    std::vector<const tagJobDesc*> jobs;
    list.ForEachJob([&](tagJobDesc& job) { jobs.push_back(&job); });
    return jobs;
}

// A list on a clock the test moves.
class JobList : public ::testing::Test {
protected:
    // Declared before m_list, whose clock reads it.
    int64_t m_now = 1000;
    CTaskList m_list{[this] { return m_now; }};
};

TEST_F(JobList, ANullJobIsRefused) {
    EXPECT_EQ(m_list.AddTask(nullptr), 0);
    EXPECT_EQ(m_list.Count(), 0u);
}

TEST_F(JobList, ARepeatOfAListedJobIsDroppedInEveryState) {
    for (JobState state : {kJobQueued, kJobHandedOut, kJobRunning, kJobFinished}) {
        CTaskList list;
        ASSERT_EQ(list.AddTask(SeriesJob(DATATYPE_TICK, "600000")), 1);
        list.ForEachJob([&](tagJobDesc& job) { job.state = state; });
        // A dropped repeat still returns 1, so the return value does not say that the job was
        // queued; Count does.
        EXPECT_EQ(list.AddTask(SeriesJob(DATATYPE_TICK, "600000")), 1);
        EXPECT_EQ(list.Count(), 1u) << state;
        // Another type or another code is no repeat.
        list.AddTask(SeriesJob(DATATYPE_MIN1, "600000"));
        list.AddTask(SeriesJob(DATATYPE_TICK, "600001"));
        EXPECT_EQ(list.Count(), 3u) << state;
    }
}

TEST_F(JobList, AJobWithAZeroParamIsQueuedAgain) {
    m_list.AddTask(SeriesJob(DATATYPE_TICK, "600000"));
    // A zero in param2 is enough to pass the repeat check, though type and code match the job
    // before.
    m_list.AddTask(SeriesJob(DATATYPE_TICK, "600000", 1, 0));
    m_list.AddTask(MakeJob(DATATYPE_NEWS_TITLES, 0, 0, 0, 0));
    m_list.AddTask(MakeJob(DATATYPE_NEWS_TITLES, 0, 0, 0, 0));
    EXPECT_EQ(m_list.Count(), 4u);
}

TEST_F(JobList, TypesWithoutAJobFunctionAreRefused) {
    // Returns 1 like an accepted job; only a null job gets 0.
    for (int32_t datatype : {30, 11, 22, -1}) EXPECT_EQ(m_list.AddTask(SeriesJob(datatype, "600000")), 1);
    EXPECT_EQ(m_list.Count(), 0u);
}

TEST_F(JobList, ABurstOfSnapshotJobsLeavesOnlyTheNewestUnprotected) {
    m_list.AddTask(SnapshotJob(1));
    EXPECT_EQ(m_list.SnapshotArmed(), 0);  // alone: the window stays closed
    m_now += 1;
    m_list.AddTask(SnapshotJob(2));
    m_now += 1;
    // Job 2 came at 1001 and opened the window, taking the place of job 1; this one, at 1002,
    // takes the place of job 2, leaving a single job.
    m_list.AddTask(SnapshotJob(3));
    const auto jobs = Listed(m_list);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->spare, 3);
    EXPECT_EQ(jobs[0]->protect, 0);
    EXPECT_EQ(m_list.SnapshotArmed(), 1);
}

TEST_F(JobList, ASnapshotJobFiveSecondsAfterTheWindowOpenedIsProtected) {
    m_list.AddTask(SnapshotJob(1));
    m_list.AddTask(SnapshotJob(2));  // opens the window at 1000
    m_now += 5;
    // At 1005 the window is five seconds old: job 3 still replaces job 2 but is marked protected,
    // so job 4 at 1006 has to be added behind it.
    m_list.AddTask(SnapshotJob(3));
    m_now += 1;
    m_list.AddTask(SnapshotJob(4));  // cannot replace the protected one
    const auto jobs = Listed(m_list);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0]->spare, 3);
    EXPECT_EQ(jobs[0]->protect, 1);
    EXPECT_EQ(jobs[1]->spare, 4);
}

TEST_F(JobList, ASnapshotJobHandedOutIsNotReplaced) {
    m_list.AddTask(SnapshotJob(1));
    // Replacement is for jobs still waiting; this one counts as taken, so job 2 joins it.
    m_list.ForEachJob([](tagJobDesc& job) { job.state = kJobRunning; });
    m_list.AddTask(SnapshotJob(2));
    const auto jobs = Listed(m_list);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0]->spare, 1);
    EXPECT_EQ(jobs[1]->spare, 2);
}

TEST_F(JobList, OnlyFinishedJobsAreFreed) {
    m_list.AddTask(SeriesJob(DATATYPE_TICK, "600000"));
    m_list.AddTask(SeriesJob(DATATYPE_TICK, "600001"));
    // The sixth character decides: "600001" becomes finished, "600000" stays running.
    m_list.ForEachJob([](tagJobDesc& job) { job.state = job.codes[5] == '1' ? kJobFinished : kJobRunning; });
    EXPECT_EQ(m_list.FreeFinishedJobs(), 1);
    ASSERT_EQ(m_list.Count(), 1u);
    EXPECT_STREQ(Listed(m_list)[0]->codes.get(), "600000");
}

}  // namespace
