/*
 * Runs pushed batches on one worker thread, first in, first out. m_lock guards the deque and both
 * flags; m_wake tells the worker of work or of the end, m_idle tells Drain that nothing is queued
 * or running.
 */
#include "plugin/vq/RequestQueue.h"

#include <exception>

namespace vq {

// m_thread is the last member, so the lock and conditions exist before Run uses them.
RequestQueue::RequestQueue() : m_thread([this] { Run(); }) {}

RequestQueue::~RequestQueue() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        m_batches.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void RequestQueue::Push(std::function<void()> batch) {
    {
        std::lock_guard lock(m_lock);
        if (m_stopping) return;
        m_batches.push_back(std::move(batch));
    }
    m_wake.notify_one();
}

void RequestQueue::Drain() {
    std::unique_lock lock(m_lock);
    m_idle.wait(lock, [this] { return m_batches.empty() && !m_running; });
}

void RequestQueue::Run() {
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_batches.empty(); });
        if (m_stopping) break;
        std::function<void()> batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_running = true;
        // Unlocked while the batch runs, so Push never waits for it and a batch may itself push.
        lock.unlock();
        try {
            batch();
        } catch (const std::exception&) {
            // A failed batch ends alone; the request layer has reported it.
        }
        lock.lock();
        m_running = false;
        if (m_batches.empty()) m_idle.notify_all();
    }
    m_running = false;
    m_idle.notify_all();
}

}  // namespace vq
