#pragma once
// A record that one writer at a time stores and any thread copies out without
// waiting for it: a sequence count, odd while a store is under way, around
// the record's bytes kept as atomic words. A reader takes its copy when the
// count was even and the same before and after it; else it copies again.
// NOTE: the words are atomics (release stores, acquire loads: plain moves on
// x86), so a reader that races a store reads no torn word and no data race
// exists for the sanitizer, and no fence is needed between the parts.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

template <typename T>
class SeqLocked {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    SeqLocked() {
        for (auto& word : m_words) word.store(0, std::memory_order_relaxed);
    }
    SeqLocked(const SeqLocked&) = delete;
    SeqLocked& operator=(const SeqLocked&) = delete;

    // One writer at a time: the caller keeps the others out.
    void Store(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        const uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
        m_sequence.store(sequence + 1, std::memory_order_relaxed);
        for (size_t i = 0; i + 1 < kWords; ++i) m_words[i].store(WordAt(bytes, i * 8, 8), std::memory_order_release);
        m_words[kWords - 1].store(WordAt(bytes, (kWords - 1) * 8, kTailBytes), std::memory_order_release);
        m_sequence.store(sequence + 2, std::memory_order_release);
    }

    // The same, the value's first HeadBytes taken from `head` instead: a
    // record that begins with another one is stored without first being
    // put together.
    template <size_t HeadBytes>
    void StoreWithHead(const void* head, const T& value) {
        static_assert(HeadBytes <= sizeof(T));
        const auto* headBytes = static_cast<const unsigned char*>(head);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        constexpr size_t kHeadWords = HeadBytes / 8;
        const uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
        m_sequence.store(sequence + 1, std::memory_order_relaxed);
        for (size_t i = 0; i < kHeadWords; ++i) m_words[i].store(WordAt(headBytes, i * 8, 8), std::memory_order_release);
        size_t next = kHeadWords;
        if constexpr (HeadBytes % 8 != 0) {
            // The word the head ends in: its first bytes from the head, the rest from the value.
            constexpr size_t kAt = kHeadWords * 8;
            constexpr size_t kSize = (kAt + 8 <= sizeof(T) ? 8 : kTailBytes);
            uint64_t word = WordAt(bytes, kAt, kSize);
            std::memcpy(&word, headBytes + kAt, HeadBytes % 8);
            m_words[kHeadWords].store(word, std::memory_order_release);
            next = kHeadWords + 1;
        }
        for (size_t i = next; i + 1 < kWords; ++i) m_words[i].store(WordAt(bytes, i * 8, 8), std::memory_order_release);
        if (next < kWords)
            m_words[kWords - 1].store(WordAt(bytes, (kWords - 1) * 8, kTailBytes), std::memory_order_release);
        m_sequence.store(sequence + 2, std::memory_order_release);
    }

    // The same, only the words from FirstWord on: the value's bytes before
    // them stay as the last store left them.
    template <size_t FirstWord>
    void StoreFrom(const T& value) {
        static_assert(FirstWord < kWords);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        const uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
        m_sequence.store(sequence + 1, std::memory_order_relaxed);
        for (size_t i = FirstWord; i + 1 < kWords; ++i) m_words[i].store(WordAt(bytes, i * 8, 8), std::memory_order_release);
        m_words[kWords - 1].store(WordAt(bytes, (kWords - 1) * 8, kTailBytes), std::memory_order_release);
        m_sequence.store(sequence + 2, std::memory_order_release);
    }

    // Any thread, at any time.
    void Load(T& out) const { LoadWithSequence(out); }
    // The same; the sequence count the copy was taken at.
    uint32_t LoadWithSequence(T& out) const {
        uint64_t words[kWords];
        uint32_t before;
        for (int attempt = 0;; ++attempt) {
            before = m_sequence.load(std::memory_order_acquire);
            if ((before & 1) == 0) {
                for (size_t i = 0; i < kWords; ++i) words[i] = m_words[i].load(std::memory_order_acquire);
                if (m_sequence.load(std::memory_order_relaxed) == before) break;
            }
            if (attempt > 64) std::this_thread::yield();
        }
        std::memcpy(&out, words, sizeof(T));
        return before;
    }
    T Load() const {
        T value;
        Load(value);
        return value;
    }

    // Changes with every store.
    uint32_t Sequence() const { return m_sequence.load(std::memory_order_acquire); }

private:
    static constexpr size_t kWords = (sizeof(T) + 7) / 8;
    static constexpr size_t kTailBytes = sizeof(T) - (kWords - 1) * 8;

    static uint64_t WordAt(const unsigned char* bytes, size_t at, size_t size) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, size);
        return word;
    }

    std::atomic<uint32_t> m_sequence{0};
    std::atomic<uint64_t> m_words[kWords];
};
