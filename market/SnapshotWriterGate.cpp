#include "market/SnapshotWriterGate.h"

#include <thread>

namespace {

// The gate whose feed section this thread is in, if any.
thread_local const CSnapshotWriterGate* t_feedSectionOf = nullptr;

}  // namespace

void CSnapshotWriterGate::lock() {
    if (t_feedSectionOf == this) {
        ++m_nestedInFeed;
        return;
    }
    m_lock.lock();
    if (m_depth++ > 0) return;
    m_othersWriting.store(1, std::memory_order_seq_cst);
    while (m_feedWriting.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

void CSnapshotWriterGate::unlock() {
    if (t_feedSectionOf == this) {
        --m_nestedInFeed;
        return;
    }
    if (--m_depth == 0) m_othersWriting.store(0, std::memory_order_release);
    m_lock.unlock();
}

CSnapshotWriterGate::FeedSection::FeedSection(CSnapshotWriterGate& gate) : m_gate(gate) {
    if (t_feedSectionOf == &gate) {
        m_nested = true;
        return;
    }
    // A second thread converting for the same store finds the flag up and
    // takes the lock instead.
    if (gate.m_feedWriting.exchange(1, std::memory_order_seq_cst) == 0) {
        if (gate.m_othersWriting.load(std::memory_order_seq_cst) == 0) {
            m_fast = true;
            t_feedSectionOf = &gate;
            return;
        }
        gate.m_feedWriting.store(0, std::memory_order_seq_cst);
    }
    gate.lock();
}

CSnapshotWriterGate::FeedSection::~FeedSection() {
    if (m_nested) return;
    if (!m_fast) {
        m_gate.unlock();
        return;
    }
    t_feedSectionOf = nullptr;
    m_gate.m_feedWriting.store(0, std::memory_order_release);
}
