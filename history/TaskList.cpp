/*
 * Holds history jobs in arrival order and decides on entry which are worth keeping. AddTask
 * refuses types without a function, drops repeats, and sends snapshot jobs through
 * AddSnapshotTask, where a newer job replaces older ones still waiting. m_listLock guards the jobs
 * and the last snapshot time, m_flagLock the armed flag; where both are needed, m_listLock is
 * taken first.
 */
#include "history/TaskList.h"

#include <cstdio>
#include <cstring>

#include "common/LogWriters.h"
#include "history/HistoryProtocol.h"
#include "market/Records.h"

namespace {

constexpr int64_t kSnapshotProtectSeconds = 5;

// The types a job function exists for; 11 and 22 and above have none.
bool HasJobFunction(int32_t datatype) {
    return datatype >= DATATYPE_TICK && datatype <= DATATYPE_NEWS_TITLES && datatype != DATATYPE_ANY_MINUTES;
}

bool SameCode(const tagJobDesc& a, const tagJobDesc& b) {
    // Two jobs without codes count as equal, one with and one without do not. Only the first slot
    // is compared, so later codes play no part.
    if (!a.codes || !b.codes) return !a.codes && !b.codes;
    return std::strncmp(a.codes.get(), b.codes.get(), kCodeSlotSize) == 0;
}

}  // namespace

std::unique_ptr<tagJobDesc> MakeJob(int32_t datatype, int32_t param1, int32_t param2, int32_t count, int slots) {
    auto job = std::make_unique<tagJobDesc>();
    job->datatype = datatype;
    job->param1 = param1;
    job->param2 = param2;
    job->count = count;
    if (slots > 0) job->codes = std::make_unique<char[]>(static_cast<size_t>(slots) * kCodeSlotSize);
    return job;
}

CTaskList::CTaskList(Clock clock) : m_Clock(std::move(clock)) {}

int CTaskList::AddTask(std::unique_ptr<tagJobDesc> job) {
    if (!job) return 0;
    // NOTE: a job no function runs would sit in the list for the whole run
    // and block its repeats, so it is refused here.
    if (!HasJobFunction(job->datatype)) {
        char line[96];
        std::snprintf(line, sizeof line, "history job of type %d refused: no job handles it\r\n",
                      static_cast<int>(job->datatype));
        WriteDownLoadLog(line);
        return 1;
    }
    std::lock_guard lock(m_listLock);
    if (job->datatype == DATATYPE_SNAPSHOT) {
        AddSnapshotTask(std::move(job));
        return 1;
    }
    if (job->param1 != 0 && job->param2 != 0) {
        // Jobs in any state count, so a finished one blocks its repeat until it is freed. Jobs
        // with either parameter zero skip this check.
        for (const auto& listed : m_jobs)
            if (listed->datatype == job->datatype && SameCode(*listed, *job)) return 1;
    }
    m_jobs.push_back(std::move(job));
    return 1;
}

void CTaskList::AddSnapshotTask(std::unique_ptr<tagJobDesc> job) {
    for (size_t i = 0; i < m_jobs.size();) {
        tagJobDesc& listed = *m_jobs[i];
        if (listed.datatype != DATATYPE_SNAPSHOT) {
            ++i;
            continue;
        }
        // The rule runs once for each snapshot job already listed, so a snapshot joining a list
        // without one neither arms the flag nor gains protection.
        const int64_t now = ApplySnapshotRule(*job);
        // Only an unprotected job still waiting is replaced; one handed out or running must stay,
        // as a worker holds a pointer to it.
        if (listed.protect == 0 && listed.state.load() == kJobQueued) {
            m_jobs.erase(m_jobs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        m_lastSnapshotTime = now;
        ++i;
    }
    m_jobs.push_back(std::move(job));
}

int64_t CTaskList::ApplySnapshotRule(tagJobDesc& job) {
    const int64_t now = m_Clock();
    std::lock_guard flag(m_flagLock);
    // The first call arms the flag and starts the window. Armed at second 100, a job at 103 stays
    // unprotected, while one at 105 is protected and restarts the window, so a steady stream
    // cannot replace every waiting snapshot.
    if (m_snapshotArmed == 0) {
        m_lastSnapshotTime = now;
        m_snapshotArmed = 1;
    } else if (now - m_lastSnapshotTime >= kSnapshotProtectSeconds) {
        job.protect = 1;
        m_lastSnapshotTime = now;
    }
    return now;
}

void CTaskList::SetSnapshotArmed(int32_t value) {
    std::lock_guard flag(m_flagLock);
    m_snapshotArmed = value;
}

int32_t CTaskList::SnapshotArmed() const {
    std::lock_guard flag(m_flagLock);
    return m_snapshotArmed;
}

size_t CTaskList::Count() const {
    std::lock_guard lock(m_listLock);
    return m_jobs.size();
}

// `visit` must not call a method that takes m_listLock, because the mutex is not recursive.
void CTaskList::ForEachJob(const std::function<void(tagJobDesc&)>& visit) {
    std::lock_guard lock(m_listLock);
    for (const auto& job : m_jobs) visit(*job);
}

int CTaskList::FreeFinishedJobs() {
    std::lock_guard lock(m_listLock);
    const size_t before = m_jobs.size();
    std::erase_if(m_jobs, [](const auto& job) { return job->state.load() == kJobFinished; });
    return static_cast<int>(before - m_jobs.size());
}

// Jobs go whatever their state, so no worker may still hold a pointer to one.
void CTaskList::Clear() {
    std::lock_guard lock(m_listLock);
    m_jobs.clear();
    m_lastSnapshotTime = 0;
    std::lock_guard flags(m_flagLock);
    m_snapshotArmed = 0;
}
