#pragma once
// The queue of history jobs between their producers (the user-interface
// thread, the feed's plug-in code thread) and the history thread pool.
// AddTask keeps repeats out and collapses bursts of quote-snapshot jobs into
// the newest one.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Job states as the pool moves them.
enum JobState : int32_t { kJobQueued = -1, kJobHandedOut = 0, kJobRunning = 1, kJobFinished = 2 };

struct tagJobDesc {
    // NOTE: `worker` and `state` are read by the manager under the list's
    // lock and written by a worker without it, so they are atomics.
    std::atomic<int32_t> worker{0};
    std::atomic<int32_t> state{kJobQueued};
    int32_t retries = 0;
    int32_t datatype = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t count = 0;
    std::unique_ptr<char[]> codes;  // 7-byte code slots; none for news titles
    int32_t protect = 0;
    int32_t spare = 0;
};

// A job with a zeroed block of `slots` 7-byte code slots.
std::unique_ptr<tagJobDesc> MakeJob(int32_t datatype, int32_t param1, int32_t param2, int32_t count, int slots);

class CTaskList {
public:
    using Clock = std::function<int64_t()>;
    explicit CTaskList(Clock clock = [] { return static_cast<int64_t>(std::time(nullptr)); });

    // 0 for a null job; otherwise 1, whether the job was queued or dropped.
    int AddTask(std::unique_ptr<tagJobDesc> job);
    void SetSnapshotArmed(int32_t value);
    int32_t SnapshotArmed() const;

    size_t Count() const;
    // Calls `visit` for every job in arrival order, under the list's lock,
    // so that no job is freed or replaced meanwhile.
    void ForEachJob(const std::function<void(tagJobDesc&)>& visit);
    // Removes and frees every finished job; the number freed.
    int FreeFinishedJobs();
    // Every job goes and the snapshot rule starts over, as a new start finds
    // the list.
    void Clear();

private:
    void AddSnapshotTask(std::unique_ptr<tagJobDesc> job);  // m_listLock held
    int64_t ApplySnapshotRule(tagJobDesc& job);               // m_listLock held

    Clock m_Clock;
    int64_t m_lastSnapshotTime = 0;
    int32_t m_snapshotArmed = 0;  // guarded by m_flagLock
    std::vector<std::unique_ptr<tagJobDesc>> m_jobs;
    mutable std::mutex m_listLock;
    mutable std::mutex m_flagLock;  // taken alone or inside m_listLock
};
