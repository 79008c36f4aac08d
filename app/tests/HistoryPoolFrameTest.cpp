#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "FrameFixture.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/Records.h"

namespace {

class HistoryPoolFrameTest : public MainFrameTest {};

// The frame starts the history pool on the one client's job list, the pool
// runs what is queued there, and the frame's destruction stops it.
TEST_F(HistoryPoolFrameTest, TheFrameRunsTheHistoryPoolFromCreationToDestruction) {
    MakeFrame();
    ASSERT_TRUE(frame->FeedSession().IsHistoryPoolRunning());
    // A minute job for a code no view shows fails at once; the pool gives it
    // up after its tries and frees it.
    auto job = MakeJob(DATATYPE_MIN1, 1, 1, 1, 1);
    std::memcpy(job->codes.get(), "ZZ", 2);
    CTaskList& jobs = HistoryClient().m_TaskList;
    jobs.AddTask(std::move(job));
    HistoryClient().RequestViewData(2);  // wakes the manager through the frame's pool
    for (int i = 0; i < 500 && jobs.Count() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(jobs.Count(), 0u);
    frame->Destroy();
    EXPECT_FALSE(frame->FeedSession().IsHistoryPoolRunning());
}

}  // namespace
