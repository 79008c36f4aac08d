#pragma once
// The byte ring between the receive thread (the one writer) and the data
// thread (the reader; after a lost link the receive thread reads frames out
// of it too). Writer and reader each move their own position; only an
// overflow moves the reader's, and the two busy flags keep that drop apart
// from a read.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "feed/FeedBufferSizes.h"
#include "platform/Threads.h"

class CShareBuf {
public:
    CShareBuf() = default;
    virtual ~CShareBuf();
    CShareBuf(const CShareBuf&) = delete;
    CShareBuf& operator=(const CShareBuf&) = delete;

    void SetSize(int size) { m_nSize = size; }
    // Allocates the storage once (at least kRingMinimumBytes bytes), zeroed.
    void Create();

    // Unread bytes; may be one write behind when read from a third thread.
    int GetDataLen() const;
    // Appends the bytes; on overflow every unread byte is dropped first.
    int Write(const char* source, int length);
    // Copies up to `maximum` unread bytes out and consumes them.
    int GetOnNewPocket(void* destination, int maximum);
    // Lends the reader up to `maximum` unread bytes from the oldest, in one
    // run where they lie (copied into `scratch`, of `maximum` bytes, only
    // where they run past the storage's end): `cut` gets them, whether more
    // unread bytes follow them, and returns how many it consumed. While it
    // runs the writer's overwrite waits, so `cut` copies out what it keeps
    // and does nothing that may wait. `*tailMoves` gets the count of the
    // tail's moves after it.
    using InPlaceCut = int (*)(void* context, const uint8_t* bytes, int count, bool more);
    int ReadInPlace(int maximum, uint8_t* scratch, InPlaceCut cut, void* context, uint32_t* tailMoves);
    // Consumes up to `count` unread bytes, unless the tail moved since it
    // had moved `tailMoves` times (an overflow's drop or another read).
    // Returns the bytes consumed.
    int DropUnread(int count, uint32_t tailMoves);
    // Consumes bytes up to the end of the next complete frame and copies the
    // frame, escapes resolved, with its 0xFF and 0x00. 0 when none was taken.
    // The destination holds at least kRingFrameBytes bytes.
    int ReadFrame(void* destination);
    void Reset();

    int32_t GetSkipped() const { return m_nSkipped.load(std::memory_order_relaxed); }
    int32_t GetReadTotal() const { return m_nReadTotal.load(std::memory_order_relaxed); }
    int32_t GetWriteTotal() const { return m_nWriteTotal.load(std::memory_order_relaxed); }
    int32_t GetLastWrite() const { return m_nLastWrite.load(std::memory_order_relaxed); }
    int GetSize() const { return m_nSize; }

private:
    int UnreadCount() const;
    bool IsUsable() const;
    void AddSkipped(int32_t bytes);
    void CopyOut(int from, uint8_t* destination, int count) const;
    // Moves the tail `count` bytes on as a read (under the reader's turn).
    void Consume(int tail, int count);

    std::atomic<int32_t> m_nSkipped{0};
    std::atomic<int32_t> m_nReadTotal{0};
    std::atomic<int32_t> m_nWriteTotal{0};
    std::atomic<int32_t> m_bAlive{1};
    // NOTE: the positions are offsets into the storage rather than pointers,
    // so that each is one atomic value.
    std::atomic<int32_t> m_nHead{0};  // where the next appended byte goes
    std::unique_ptr<uint8_t[]> m_pBuf;  // Owned.
    std::atomic<int32_t> m_nTail{0};  // the oldest unread byte
    int32_t m_nSize = 0;
    std::atomic<int32_t> m_bReading{0};
    std::atomic<int32_t> m_bWriting{0};
    std::atomic<int32_t> m_nLastWrite{0};
    std::atomic<uint32_t> m_nTailMoves{0};
    platform::CriticalSection m_cs;
    // Readers take turns: the data thread and, after a lost link, the
    // receive thread's drain.
    std::mutex m_readerTurn;
};

// The one receive ring of the program.
extern CShareBuf g_ShareBuf;
