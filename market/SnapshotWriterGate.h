#pragma once
// Keeps the writers of the store's snapshots apart, so that each snapshot has
// one writer at a time and its readers copy it without a lock (SeqLocked).
//
// NOTE: the feed's data thread writes a snapshot a frame and takes no lock
// for it: it raises its own flag and goes on when no other writer holds the
// gate. Every other writer (a history reply, the code-book load and reload,
// a write by code) is rare: it takes the gate's lock, raises its flag and
// waits until the feed's flag is down. Each side raises its own flag before
// it tests the other's, in sequentially consistent order, so the two never
// write at once; the feed that finds the other flag up lowers its own and
// takes the lock like the others. The lock is recursive and counts as held
// inside the feed's own section, so a writer may call another.
#include <atomic>
#include <cstdint>
#include <mutex>

class CSnapshotWriterGate {
public:
    CSnapshotWriterGate() = default;
    CSnapshotWriterGate(const CSnapshotWriterGate&) = delete;
    CSnapshotWriterGate& operator=(const CSnapshotWriterGate&) = delete;

    // Every writer but the feed (BasicLockable, for std::lock_guard).
    void lock();
    void unlock();

    // The feed's section, on whichever thread converts frames.
    class FeedSection {
    public:
        explicit FeedSection(CSnapshotWriterGate& gate);
        ~FeedSection();
        FeedSection(const FeedSection&) = delete;
        FeedSection& operator=(const FeedSection&) = delete;
        // True when the section went in without the lock.
        bool Fast() const { return m_fast; }

    private:
        CSnapshotWriterGate& m_gate;
        bool m_fast = false;
        bool m_nested = false;
    };

private:
    std::atomic<int32_t> m_feedWriting{0};
    std::atomic<int32_t> m_othersWriting{0};
    std::recursive_mutex m_lock;
    int m_depth = 0;           // under m_lock
    int m_nestedInFeed = 0;    // the feed's thread only, inside its section
};
