#pragma once
// One job of a view on a worker thread of its own: the view asks and goes
// on; the worker posts `message` (wParam and payload the job's, lParam the
// run's number) to the view's window when the job ends, and a window gone
// by then drops it. A new run or the owner's end stops the one running.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/ui/Messages.h"
#include "platform/ui/Payload.h"
#include "platform/ui/WindowHandle.h"

class CWindowWorker {
public:
    struct Result {
        platform::ui::WParam value = 0;
        platform::ui::Payload payload;
    };
    // Runs on the worker; `cancelled` is set when the run is stopped.
    using Job = std::function<Result(const std::atomic<bool>& cancelled)>;

    CWindowWorker() = default;
    ~CWindowWorker();
    CWindowWorker(const CWindowWorker&) = delete;
    CWindowWorker& operator=(const CWindowWorker&) = delete;

    void Start(platform::ui::WindowHandle target, uint32_t message, Job job);
    // On the posted message: false for the message of a run stopped since.
    bool Finished(platform::ui::LParam run);
    void Stop();
    // From Start until its message is taken.
    bool IsRunning() const { return m_bRunning; }

private:
    std::thread m_Worker;
    std::shared_ptr<std::atomic<bool>> m_pCancel;
    bool m_bRunning = false;
    int64_t m_nRun = 0;
};
