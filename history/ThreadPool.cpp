#include "history/ThreadPool.h"

#include <chrono>

#include "market/Records.h"

namespace {

using namespace std::chrono_literals;

}  // namespace

CThreadPool::CThreadPool(CTaskList& jobs, HistoryJobFunctions& functions) : m_Jobs(jobs), m_Functions(functions) {}

CThreadPool::~CThreadPool() { Stop(); }

bool CThreadPool::Start() {
    std::lock_guard lock(m_mapLock);
    if (m_poolSize <= 0 || !m_threads.empty()) return false;
    m_bStopping = false;
    for (int32_t number = 1; number <= m_poolSize; ++number) {
        tagPoolThread& worker = m_threads[number];
        worker.number = number;
        worker.hThread = std::thread([this, number] { WorkerThread(number); });
    }
    m_hDeleteThread = std::thread([this] { DeleteThread(); });
    m_hManagerThread = std::thread([this] { ManagerThread(); });
    return true;
}

bool CThreadPool::IsRunning() const {
    std::lock_guard lock(m_mapLock);
    return !m_threads.empty();
}

void CThreadPool::Stop() {
    {
        std::lock_guard lock(m_mapLock);
        if (m_threads.empty()) return;
        m_bStopping = true;
    }
    m_Changed.notify_all();
    if (m_hManagerThread.joinable()) m_hManagerThread.join();
    if (m_hDeleteThread.joinable()) m_hDeleteThread.join();
    // NOTE: no thread is killed: a worker inside a download sees the stop
    // flag within its next network wait slice and returns from its job.
    for (auto& [number, worker] : m_threads)
        if (worker.hThread.joinable()) worker.hThread.join();
    std::lock_guard lock(m_mapLock);
    m_threads.clear();
}

void CThreadPool::WakeManager() {
    {
        std::lock_guard lock(m_mapLock);
        m_bManage = true;
        ++m_nWakes;
    }
    m_Changed.notify_all();
}

bool CThreadPool::AssignJob(tagJobDesc& job) {
    {
        std::lock_guard lock(m_mapLock);
        if (m_bStopping) return false;
        auto free = m_threads.begin();
        while (free != m_threads.end() && !free->second.idle) ++free;
        if (free == m_threads.end()) return false;
        job.worker = free->first;
        job.state = kJobHandedOut;
        free->second.idle = false;
        free->second.job = &job;
        free->second.signalled = true;
    }
    m_Changed.notify_all();
    return true;
}

void CThreadPool::ManagerThread() {
    for (;;) {
        uint64_t wakesSeen = 0;
        {
            std::unique_lock lock(m_mapLock);
            // NOTE: while jobs wait the manager looks again every 10 ms, so a
            // job that found no idle worker goes out as soon as one is free.
            if (m_bManage) m_Changed.wait_for(lock, 10ms, [this] { return m_bStopping.load(); });
            else m_Changed.wait_for(lock, 1000ms, [this] { return m_bStopping.load() || m_bManage; });
            if (m_bStopping) return;
            wakesSeen = m_nWakes;
        }
        // The job list's lock is taken before the pool's, never inside it.
        size_t listed = 0;
        m_Jobs.ForEachJob([&](tagJobDesc& job) {
            ++listed;
            if (job.worker.load() == 0 && job.state.load() < 0) AssignJob(job);
        });
        if (listed > 0) continue;
        std::lock_guard lock(m_mapLock);
        if (m_nWakes == wakesSeen) m_bManage = false;  // a wake meanwhile keeps it set
    }
}

tagJobDesc* CThreadPool::TakeJob(int32_t number) {
    auto found = m_threads.find(number);
    if (found == m_threads.end()) return nullptr;
    tagPoolThread& worker = found->second;
    worker.signalled = false;
    tagJobDesc* job = worker.job;
    if (worker.idle || !job || job->worker.load() != number || job->state.load() != kJobHandedOut) return nullptr;
    job->state = kJobRunning;
    return job;
}

void CThreadPool::ReleaseWorker(int32_t number) {
    std::lock_guard lock(m_mapLock);
    auto found = m_threads.find(number);
    if (found == m_threads.end()) return;
    found->second.signalled = false;
    found->second.idle = true;
    found->second.job = nullptr;
}

void CThreadPool::WorkerThread(int32_t number) {
    for (;;) {
        tagJobDesc* job = nullptr;
        {
            std::unique_lock lock(m_mapLock);
            m_Changed.wait(lock, [&] { return m_bStopping.load() || m_threads[number].signalled; });
            if (m_bStopping) return;
            job = TakeJob(number);
        }
        if (!job || job->datatype < 0) continue;
        const int result = RunJob(*job);
        ReleaseWorker(number);
        // The job's last touch: from here the manager or the delete thread
        // may take it.
        FinishJob(*job, result);
        {
            std::lock_guard lock(m_mapLock);
            m_bDelete = true;
            m_bManage = true;
            ++m_nWakes;
        }
        m_Changed.notify_all();
    }
}

int CThreadPool::RunJob(tagJobDesc& job) {
    const char* codes = job.codes.get();
    switch (job.datatype) {
    case DATATYPE_TICK: return m_Functions.DoTikJob(codes, job.count);
    case DATATYPE_MIN1: case DATATYPE_MIN3: case DATATYPE_MIN5: case DATATYPE_MIN10: case DATATYPE_MIN15:
    case DATATYPE_MINUTE: return m_Functions.DoMinJob(codes, job.count);
    case DATATYPE_MIN30: case DATATYPE_MIN60: case DATATYPE_MIN90: case DATATYPE_MIN120: case DATATYPE_MIN180:
    case DATATYPE_THIRTY_MINUTE: return m_Functions.DoMin30Job(codes, job.count);
    case DATATYPE_DAY: case DATATYPE_WEEK: case DATATYPE_MONTH: case DATATYPE_QUARTER:
    case DATATYPE_YEAR: return m_Functions.DoDayJob(codes, job.count);
    case DATATYPE_SNAPSHOT:
        if (m_Jobs.SnapshotArmed() == 1) m_Jobs.SetSnapshotArmed(0);
        return m_Functions.DoSnapshotJob(codes, job.count);
    case DATATYPE_TIME_SHARING: return m_Functions.DoTimeSharingJob(codes, job.count);
    case DATATYPE_NEWS_TITLES: return m_Functions.DoNewsTitleJob();
    default: return 1;  // the job list refuses types without a function
    }
}

void CThreadPool::FinishJob(tagJobDesc& job, int result) {
    // NOTE: a failed job goes back to the queue until it has failed three
    // times, then it is finished like a done one, so it neither waits for
    // ever nor blocks its repeats.
    if (result != 0 || ++job.retries >= kMaxTries || m_bStopping) {
        job.state = kJobFinished;
        return;
    }
    job.worker = 0;
    job.state = kJobQueued;
}

void CThreadPool::DeleteThread() {
    for (;;) {
        {
            std::unique_lock lock(m_mapLock);
            m_Changed.wait(lock, [this] { return m_bStopping.load() || m_bDelete; });
            if (m_bStopping) return;
            m_bDelete = false;
        }
        m_Jobs.FreeFinishedJobs();
    }
}
