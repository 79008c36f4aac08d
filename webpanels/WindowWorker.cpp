/*
 * Ties a thread to a run number and a cancel flag, so that the owner takes a result only from its
 * latest unstopped run.
 */
#include "webpanels/WindowWorker.h"

#include "platform/ui/Messaging.h"

CWindowWorker::~CWindowWorker() { Stop(); }

void CWindowWorker::Start(platform::ui::WindowHandle target, uint32_t message, Job job) {
    Stop();
    m_pCancel = std::make_shared<std::atomic<bool>>(false);
    m_bRunning = true;
    m_Worker = std::thread([target, message, run = ++m_nRun, job = std::move(job), cancel = m_pCancel] {
        Result result = job(*cancel);
        // A stop can still come between this test and the post; Finished then turns the message
        // away by its run number or by m_bRunning.
        if (!*cancel)
            platform::ui::PostMessage(target, message, result.value, static_cast<platform::ui::LParam>(run),
                                      std::move(result.payload));
    });
}

bool CWindowWorker::Finished(platform::ui::LParam run) {
    if (static_cast<int64_t>(run) != m_nRun || !m_bRunning) return false;
    // The worker has posted its message and is ending.
    if (m_Worker.joinable()) m_Worker.join();
    m_bRunning = false;
    return true;
}

void CWindowWorker::Stop() {
    // The flag must be set before join.
    if (m_pCancel) *m_pCancel = true;
    // A cancelled transfer ends at libcurl's next progress call.
    if (m_Worker.joinable()) m_Worker.join();
    m_pCancel.reset();
    m_bRunning = false;
}
