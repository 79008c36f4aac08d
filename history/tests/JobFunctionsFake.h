/*
 * Stands in for the pool's real job functions, so tests can see which jobs ran, in what order, and
 * keep them in flight on purpose. The overrides all go through Run, which counts the job as
 * running, waits while a hold is on, then records it as "what:codes". The two Wait methods watch
 * those counts under the same lock. Call EndHeldOn before the pool starts, or a held job can't see
 * the stop.
 */
#pragma once
// Job functions that record what ran and can hold a job until released.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "history/ThreadPool.h"

class JobFunctionsFake : public HistoryJobFunctions {
public:
    int DoTikJob(const char* codes, int) override { return Run("tick", codes); }
    int DoMinJob(const char* codes, int) override { return Run("minute", codes); }
    int DoMin30Job(const char* codes, int) override { return Run("min30", codes); }
    int DoDayJob(const char* codes, int) override { return Run("day", codes); }
    int DoSnapshotJob(const char* codes, int) override { return Run("snapshot", codes); }
    int DoTimeSharingJob(const char* codes, int) override { return Run("time", codes); }
    int DoNewsTitleJob() override { return Run("news", nullptr); }

    void Hold(bool hold) {
        std::lock_guard lock(m_Lock);
        m_bHold = hold;
        m_Changed.notify_all();
    }
    // Ends held jobs early, as a download ends on the pool's stop flag.
    void EndHeldOn(const std::atomic<bool>* flag) { m_pStop = flag; }
    void SetResult(int result) { m_nResult = result; }
    std::vector<std::string> Ran() const {
        std::lock_guard lock(m_Lock);
        return m_Ran;
    }
    // False means ten seconds passed without that many jobs in flight at once; use it with Hold,
    // since an unheld job leaves the count almost at once.
    bool WaitForRunning(int count) {
        std::unique_lock lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_nRunning >= count; });
    }
    bool WaitForRan(size_t count) {
        std::unique_lock lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_Ran.size() >= count; });
    }

private:
    // The wait is cut into 5 ms slices because setting the stop flag does not notify m_Changed.
    int Run(const char* what, const char* codes) {
        std::unique_lock lock(m_Lock);
        ++m_nRunning;
        m_Changed.notify_all();
        while (m_bHold && !(m_pStop && m_pStop->load())) m_Changed.wait_for(lock, std::chrono::milliseconds(5));
        --m_nRunning;
        // A news job passes null and is recorded as "news:".
        m_Ran.push_back(std::string(what) + ":" + (codes ? codes : ""));
        m_Changed.notify_all();
        return m_nResult;
    }

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_bHold = false;
    int m_nRunning = 0;
    // Atomic since SetResult changes it without taking m_Lock.
    std::atomic<int> m_nResult{1};
    const std::atomic<bool>* m_pStop = nullptr;
    std::vector<std::string> m_Ran;
};
