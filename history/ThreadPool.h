#pragma once
// Runs the history jobs of the job list on a fixed set of workers: a
// manager hands queued jobs to idle workers, each worker runs one job at a
// time through the job functions, and a delete thread frees finished jobs.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "history/TaskList.h"

// The job functions of the history client, by job type; each returns 1 when
// the job is done and 0 when it failed.
class HistoryJobFunctions {
public:
    virtual ~HistoryJobFunctions() = default;
    virtual int DoTikJob(const char* codes, int mode) = 0;
    virtual int DoMinJob(const char* codes, int mode) = 0;
    virtual int DoMin30Job(const char* codes, int mode) = 0;
    virtual int DoDayJob(const char* codes, int mode) = 0;
    virtual int DoSnapshotJob(const char* codes, int count) = 0;
    virtual int DoTimeSharingJob(const char* codes, int count) = 0;
    virtual int DoNewsTitleJob() = 0;
};

struct tagPoolThread {
    std::thread hThread;
    bool signalled = false;  // the worker's event
    bool idle = true;
    int32_t number = 0;
    tagJobDesc* job = nullptr;  // Not owned: the job list owns it.
};

class CThreadPool {
public:
    // A failed job runs again until it has failed this many times.
    static constexpr int32_t kMaxTries = 3;

    CThreadPool(CTaskList& jobs, HistoryJobFunctions& functions);
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    void SetPoolSize(int size) { m_poolSize = size; }
    bool Start();
    // Ends every pool thread cooperatively: the stop flag ends the workers'
    // network waits, the events wake the threads, then each is joined.
    void Stop();
    void WakeManager();
    // Hands the job to the first idle worker; the caller holds the list's lock.
    bool AssignJob(tagJobDesc& job);

    // Set once Stop begins; the job functions hand it to their connections.
    const std::atomic<bool>& StopFlag() const { return m_bStopping; }
    bool IsRunning() const;

private:
    void ManagerThread();
    void WorkerThread(int32_t number);
    void DeleteThread();
    tagJobDesc* TakeJob(int32_t number);
    void ReleaseWorker(int32_t number);
    int RunJob(tagJobDesc& job);
    void FinishJob(tagJobDesc& job, int result);

    CTaskList& m_Jobs;                  // Not owned.
    HistoryJobFunctions& m_Functions;   // Not owned.
    int m_poolSize = 0;
    std::atomic<bool> m_bStopping{false};
    mutable std::mutex m_mapLock;  // taken alone or inside the job list's lock
    std::condition_variable m_Changed;
    std::map<int32_t, tagPoolThread> m_threads;
    bool m_bManage = false;
    uint64_t m_nWakes = 0;  // counts the manager's wakes
    bool m_bDelete = false;
    std::thread m_hManagerThread;
    std::thread m_hDeleteThread;
};
