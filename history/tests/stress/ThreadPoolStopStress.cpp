/*
 * Puts the pool's stop under load, round after round, with three threads still adding jobs while
 * it ends. Timing, job results and holds vary by round, and the pool goes before the list it
 * refers to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

#include "history/ThreadPool.h"
#include "history/tests/JobFunctionsFake.h"
#include "market/Records.h"

namespace {

// Producers keep queuing (snapshot bursts, repeats, series jobs) while the
// pool runs, fails, retries and frees them; then the pool stops mid-flight
// and the list is destroyed after it.
TEST(HistoryPoolStress, StopWithJobsInFlightLeavesNoThreadAndNoJobInUse) {
    for (int round = 0; round < 20; ++round) {
        JobFunctionsFake functions;
        // Even rounds fail every job, which brings in the retries; odd rounds succeed.
        functions.SetResult(round % 2);
        auto jobs = std::make_unique<CTaskList>();
        auto pool = std::make_unique<CThreadPool>(*jobs, functions);
        functions.EndHeldOn(&pool->StopFlag());
        pool->SetPoolSize(5);
        ASSERT_TRUE(pool->Start());
        std::atomic<bool> producing{true};
        std::vector<std::thread> producers;
        for (int p = 0; p < 3; ++p) {
            producers.emplace_back([&, p] {
                // Each producer has a fixed seed of its own per round, so its sequence of jobs
                // repeats from run to run.
                std::mt19937 random(static_cast<uint32_t>(round * 7 + p));
                for (int i = 0; producing && i < 400; ++i) {
                    const int32_t type = std::array<int32_t, 4>{DATATYPE_TICK, DATATYPE_MIN1, DATATYPE_SNAPSHOT,
                                                                DATATYPE_DAY}[random() % 4];
                    auto job = MakeJob(type, type == DATATYPE_SNAPSHOT ? 0 : 1, 1, 1, 1);
                    // Twenty codes over four types make repeats frequent.
                    const std::string code = "6000" + std::to_string(random() % 20);
                    std::memcpy(job->codes.get(), code.data(), code.size());
                    jobs->AddTask(std::move(job));
                    pool->WakeManager();
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
        // In every third round jobs are held just before the stop, so only the stop flag can
        // release them.
        if (round % 3 == 0) functions.Hold(true);
        // Stops while the producers still run, so AddTask and WakeManager are also called on a
        // stopped pool.
        pool->Stop();
        producing = false;
        for (auto& producer : producers) producer.join();
        EXPECT_FALSE(pool->IsRunning());
        pool.reset();
        jobs.reset();
    }
}

}  // namespace
