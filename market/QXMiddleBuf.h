#pragma once
// The ring of an instrument's latest ticks, embedded in every instrument
// record. The store only sizes, allocates and frees it; the feed fills it
// and the views read it.
#include <atomic>
#include <cstdint>
#include <memory>

#include "market/Records.h"
#include "platform/Threads.h"

class CQXMiddleBuf {
public:
    CQXMiddleBuf() = default;
    virtual ~CQXMiddleBuf() { Free(); }
    CQXMiddleBuf(const CQXMiddleBuf&) = delete;
    CQXMiddleBuf& operator=(const CQXMiddleBuf&) = delete;

    void SetCapacity(int records) { m_nCapacity = records > 0 ? records : 0; }
    int GetCapacity() const { return m_nCapacity; }
    // Allocates capacity zeroed records and resets both indexes; false when
    // the allocation fails.
    bool Alloc();
    // Ends the ring: every later operation does nothing.
    void Free();
    bool IsAllocated() const { return m_pTicks != nullptr; }

    // Appends one tick, the oldest giving way in a full ring; returns 0. The
    // converter writes on the data thread while views read on the
    // user-interface thread, so the ring's lock is held: readers take it too.
    int Put(const TIK* tick);
    // The ticks written since the reader's cursor (-1 before its first read),
    // oldest first, into `destination` (room for the capacity); the cursor
    // moves to the write index. The number copied.
    int Get(TIK* destination, int* cursor);
    // The valid ticks, at most the capacity; -1 once the ring has ended.
    int GetCount() const;
    // Empties the ring; its records stay allocated.
    void Reset();

protected:
    std::atomic<int32_t> m_bAlive{1};
    std::atomic<int32_t> m_nWrite{0};
    std::atomic<int32_t> m_nCount{0};
    std::unique_ptr<TIK[]> m_pTicks;  // Owned.
    int32_t m_nCapacity = 0;
    std::atomic<int32_t> m_bReading{0};
    std::atomic<int32_t> m_bWriting{0};
    platform::CriticalSection m_cs;
};
