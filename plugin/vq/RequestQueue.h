#pragma once
// A thread that runs request batches one after another in the order they
// were asked for, so that the thread asking (a window's, the host's) never
// waits on the network. Batches still waiting when the queue ends are dropped;
// the one running is waited for.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vq {

class RequestQueue {
public:
    RequestQueue();
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void Push(std::function<void()> batch);
    // Waits until every batch pushed so far has run (tests).
    void Drain();

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_batches;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace vq
