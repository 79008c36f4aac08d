/*
 * Passes bytes through a circular block in which head and tail are offsets, and equal offsets mean
 * empty. The writer copies bytes first and then publishes the head with release order, so a reader
 * that loads it with acquire order sees the bytes it covers. Readers queue on m_readerTurn and
 * raise the reading flag; the writer joins that exchange only when it has to drop unread bytes.
 * SetSize and then Create come before use, and until then reads and writes return 0. m_nTailMoves
 * stamps the tail's moves, which lets DropUnread tell whether the bytes an earlier ReadInPlace saw
 * are still the oldest.
 */
#include "feed/ShareBuf.h"

#include <algorithm>
#include <cstring>

#include "feed/BusyFlags.h"
#include "feed/FeedFlags.h"
#include "feed/FrameStuffing.h"

CShareBuf g_ShareBuf;

CShareBuf::~CShareBuf() { m_bAlive = 0; }

void CShareBuf::Create() {
    // Later calls stop here and keep the storage at its first length, so SetSize has to come
    // before the first call.
    if (m_pBuf) return;
    m_nSize = std::max(m_nSize, kRingMinimumBytes);
    m_pBuf = std::make_unique<uint8_t[]>(m_nSize);
    m_nHead = 0;
    m_nTail = 0;
}

bool CShareBuf::IsUsable() const {
    if (m_bAlive.load() == 0 || !m_pBuf) return false;
    const int head = m_nHead.load(std::memory_order_acquire);
    return head >= 0 && head < m_nSize;
}

int CShareBuf::UnreadCount() const {
    const int head = m_nHead.load(std::memory_order_acquire);
    const int tail = m_nTail.load(std::memory_order_acquire);
    // With size 100, tail 90 and head 10 the data wraps: 10 - 90 + 100 = 20 unread bytes.
    return head >= tail ? head - tail : head - tail + m_nSize;
}

int CShareBuf::GetDataLen() const {
    if (m_bAlive.load() == 0 || !m_pBuf) return 0;
    return UnreadCount();
}

void CShareBuf::AddSkipped(int32_t bytes) {
    // fetch_add returns the value before the addition, so the bytes are added again to publish the
    // new total.
    const int32_t total = m_nSkipped.fetch_add(bytes) + bytes;
    g_nBytesSkipped = static_cast<uint32_t>(total);
}

int CShareBuf::Write(const char* source, int length) {
    // Recorded before the checks, so GetLastWrite also reports the length of a write that was
    // refused or shortened.
    m_nLastWrite = length;
    if (m_bAlive.load() == 0 || !m_pBuf || source == nullptr || length <= 0) return 0;
    int unread = UnreadCount();
    if (unread < 0 || unread > m_nSize) return 0;
    // A write as long as the ring keeps its newest bytes that fit.
    if (length > m_nSize - 1) {
        // With size 100 and a write of 150, 51 bytes are dropped from the front and the newest 99
        // remain.
        const int dropped = length - (m_nSize - 1);
        AddSkipped(dropped);
        source += dropped;
        length = m_nSize - 1;
    }
    // One byte stays free, because a full ring would have equal offsets and look empty. With size
    // 100 and 60 unread, 39 more bytes fit and 40 cause the drop.
    const bool overflow = unread + length >= m_nSize;
    if (overflow) {
        EnterBusyAsWriter(m_bWriting, m_bReading);
        // Counted again inside the busy section, since a reader may have consumed bytes after the
        // first count. The writing flag stays up until the new head is stored, because the copy
        // below may run over bytes a reader would otherwise be copying.
        AddSkipped(UnreadCount());
        m_nTail.store(m_nHead.load(std::memory_order_relaxed), std::memory_order_release);
        m_nTailMoves.store(m_nTailMoves.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    const int head = m_nHead.load(std::memory_order_relaxed);
    // With size 100, head 95 and length 20, 5 bytes go to the end of the storage and 15 to its
    // start.
    const int first = std::min(length, m_nSize - head);
    std::memcpy(m_pBuf.get() + head, source, first);
    std::memcpy(m_pBuf.get(), source + first, length - first);
    m_nWriteTotal.fetch_add(length, std::memory_order_relaxed);
    m_nHead.store((head + length) % m_nSize, std::memory_order_release);
    if (overflow) LeaveBusy(m_bWriting);
    return 0;
}

void CShareBuf::CopyOut(int from, uint8_t* destination, int count) const {
    const int first = std::min(count, m_nSize - from);
    std::memcpy(destination, m_pBuf.get() + from, first);
    std::memcpy(destination + first, m_pBuf.get(), count - first);
}

int CShareBuf::GetOnNewPocket(void* destination, int maximum) {
    if (!IsUsable() || destination == nullptr) return 0;
    std::lock_guard turn(m_readerTurn);
    EnterBusyAsReader(m_bReading, m_bWriting);
    const int unread = UnreadCount();
    int count = 0;
    if (unread >= 1 && unread <= m_nSize - 1) {
        // A maximum of zero or less gives count 0, and Consume then leaves the tail and its stamp
        // alone.
        count = std::max(0, std::min(maximum, unread));
        const int tail = m_nTail.load(std::memory_order_relaxed);
        CopyOut(tail, static_cast<uint8_t*>(destination), count);
        Consume(tail, count);
    }
    LeaveBusy(m_bReading);
    return count;
}

void CShareBuf::Consume(int tail, int count) {
    if (count <= 0) return;
    m_nTail.store((tail + count) % m_nSize, std::memory_order_release);
    // NOTE: readers take turns and the writer moves the tail only while no
    // reader is in its section, so the counts need no atomic addition.
    m_nReadTotal.store(m_nReadTotal.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
    m_nTailMoves.store(m_nTailMoves.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

int CShareBuf::ReadInPlace(int maximum, uint8_t* scratch, InPlaceCut cut, void* context, uint32_t* tailMoves) {
    if (!IsUsable() || scratch == nullptr || cut == nullptr) return 0;
    std::lock_guard turn(m_readerTurn);
    EnterBusyAsReader(m_bReading, m_bWriting);
    const int unread = UnreadCount();
    int consumed = 0;
    if (unread >= 1 && unread <= m_nSize - 1 && maximum > 0) {
        const int count = std::min(maximum, unread);
        const int tail = m_nTail.load(std::memory_order_relaxed);
        const uint8_t* bytes = m_pBuf.get() + tail;
        // A run that ends exactly at the storage's end needs no copy: with size 100 and tail 90,
        // 10 bytes are lent in place and 11 go through scratch.
        if (tail + count > m_nSize) {
            CopyOut(tail, scratch, count);
            bytes = scratch;
        }
        // The clamp keeps the tail within the bytes that were lent, whatever the callback returns.
        consumed = std::clamp(cut(context, bytes, count, unread > count), 0, count);
        Consume(tail, consumed);
    }
    // Taken inside the reader's section and after Consume, so it matches the tail this call leaves
    // behind. The early return above leaves *tailMoves unwritten.
    if (tailMoves) *tailMoves = m_nTailMoves.load(std::memory_order_relaxed);
    LeaveBusy(m_bReading);
    return consumed;
}

int CShareBuf::DropUnread(int count, uint32_t tailMoves) {
    if (!IsUsable() || count <= 0) return 0;
    std::lock_guard turn(m_readerTurn);
    EnterBusyAsReader(m_bReading, m_bWriting);
    const int unread = UnreadCount();
    int dropped = 0;
    // An equal stamp means the oldest unread byte is still the one the caller knew. Bytes appended
    // since do not matter, as a write without overflow leaves the tail alone.
    if (m_nTailMoves.load(std::memory_order_relaxed) == tailMoves && unread >= 1 && unread <= m_nSize - 1) {
        dropped = std::min(count, unread);
        Consume(m_nTail.load(std::memory_order_relaxed), dropped);
    }
    LeaveBusy(m_bReading);
    return dropped;
}

int CShareBuf::ReadFrame(void* destination) {
    if (!IsUsable() || destination == nullptr) return 0;
    std::lock_guard turn(m_readerTurn);
    EnterBusyAsReader(m_bReading, m_bWriting);
    const int unread = UnreadCount();
    if (unread < 1 || unread > m_nSize - 1) {
        LeaveBusy(m_bReading);
        return 0;
    }
    uint8_t output[kRingFrameBytes];
    int outLength = 0;
    int skippedBeforeStart = 0;
    int consumed = 0;  // the 0xFF, payload and escape bytes of the frame
    int frameStart = -1;
    bool escaped = false;
    const int firstTail = m_nTail.load(std::memory_order_relaxed);
    int position = firstTail;
    // Loaded once: bytes appended during the scan wait for the next call.
    const int head = m_nHead.load(std::memory_order_acquire);
    int result = 0;
    auto next = [this](int at) { return at + 1 == m_nSize ? 0 : at + 1; };
    auto bytesFromStart = [this, &frameStart](int to) {
        return to >= frameStart ? to - frameStart : to - frameStart + m_nSize;
    };

    for (;;) {
        if (position == head) {
            // Without a start byte everything scanned is consumed. With one, the tail already
            // stands on it, so an incomplete frame stays in the ring and is scanned again from its
            // start next time.
            if (frameStart < 0) m_nTail.store(head, std::memory_order_release);
            break;
        }
        const uint8_t byte = m_pBuf[position];
        if (frameStart < 0) {
            if (byte == kFrameStart) {
                frameStart = position;
                m_nTail.store(position, std::memory_order_release);
                output[outLength++] = byte;
                consumed = 1;
            } else if (++skippedBeforeStart >= kRingFrameBytes) {
                // Ends the call after kRingFrameBytes bytes without a start, so a result of 0 does
                // not mean the ring is empty.
                m_nTail.store(next(position), std::memory_order_release);
                break;
            }
            position = next(position);
            continue;
        }
        if (escaped) {
            uint8_t value;
            if (!UnescapeByte(byte, &value)) {
                // An invalid escape abandons the frame. The offending byte stays unread, so the
                // next call examines it as a possible frame start.
                m_nTail.store(position, std::memory_order_release);
                break;
            }
            output[outLength++] = value;
            escaped = false;
        } else if (byte == kFrameEnd) {
            output[outLength++] = byte;
            std::memcpy(destination, output, outLength);
            // Counts raw bytes, escapes included, so the total can grow by more than the returned
            // length. With size 100, start 98 and end 3 that is 3 - 98 + 100 + 1 = 6.
            m_nReadTotal.fetch_add(bytesFromStart(position) + 1, std::memory_order_relaxed);
            m_nTail.store(next(position), std::memory_order_release);
            result = outLength;
            break;
        } else if (byte == kFrameStart) {
            // A new start before the end mark means the current frame was cut short. Its bytes
            // count as skipped, and the next call begins at the new start.
            AddSkipped(bytesFromStart(position));
            m_nTail.store(position, std::memory_order_release);
            break;
        } else if (byte == kFrameEscape) {
            escaped = true;
        } else {
            output[outLength++] = byte;
        }
        // Also guards `output`: a stored byte always raises this count too, so when an end mark
        // arrives at most kRingFrameBytes - 1 bytes are stored and it still fits.
        if (++consumed >= kRingFrameBytes) {
            AddSkipped(kRingFrameBytes);
            m_nTail.store(position, std::memory_order_release);
            break;
        }
        position = next(position);
    }
    if (m_nTail.load(std::memory_order_relaxed) != firstTail)
        m_nTailMoves.store(m_nTailMoves.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    LeaveBusy(m_bReading);
    return result;
}

void CShareBuf::Reset() {
    platform::SectionLock lock(m_cs);
    m_nHead = 0;
    m_nTail = 0;
    m_nSkipped = 0;
    m_nReadTotal = 0;
    m_nWriteTotal = 0;
    m_bReading = 0;
    m_bWriting = 0;
    m_nLastWrite = 0;
    // The stamp moves on instead of returning to zero, so one taken before the reset no longer
    // matches in DropUnread.
    m_nTailMoves.store(m_nTailMoves.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
