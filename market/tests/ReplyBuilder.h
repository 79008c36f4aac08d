/*
 * Makes reply bytes and sample records for the tests that merge history. The constructor writes
 * the head and Add puts records behind it. The count in the head is the caller's and is not
 * adjusted by Add, so the two must be kept in step by hand.
 */
#pragma once
// History-server replies written byte by byte: the 34-byte head, then records.
#include <cstring>
#include <string>

#include "market/Records.h"

class ReplyBuilder {
public:
    // The numbers are copied with memcpy because offsets 18 and 29 are not aligned for 4-byte
    // values.
    explicit ReplyBuilder(int32_t count, int8_t format = 0, int32_t status = 0) : m_bytes(34, '\0') {
        std::memcpy(m_bytes.data(), "LUMEK", 5);
        std::memcpy(&m_bytes[18], &status, 4);
        std::memcpy(&m_bytes[29], &count, 4);
        m_bytes[33] = static_cast<char>(format);
    }
    // Appends the first `size` bytes of a record.
    template <typename T>
    ReplyBuilder& Add(const T& record, size_t size = sizeof(T)) {
        m_bytes.append(reinterpret_cast<const char*>(&record), size);
        return *this;
    }
    // The pointer holds only until the next Add, which may move the string's buffer.
    const char* Data() const { return m_bytes.data(); }
    int Length() const { return static_cast<int>(m_bytes.size()); }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

inline HISTORY_TIK_RECORD ReplyTick(int day, int hour, int minute, int second, int32_t price) {
    HISTORY_TIK_RECORD tick{};
    tick.year = 2019;
    tick.month = 11;
    tick.day = static_cast<uint8_t>(day);
    tick.hour = static_cast<uint8_t>(hour);
    tick.minute = static_cast<uint8_t>(minute);
    tick.second = static_cast<uint8_t>(second);
    tick.price = price;
    tick.volume = 1;
    return tick;
}

inline stock ReplyBar(int day, int hour, int minute, int32_t price) {
    stock bar{};
    bar.year = 2019;
    bar.month = 11;
    bar.day = static_cast<uint8_t>(day);
    bar.hour = static_cast<uint8_t>(hour);
    bar.minute = static_cast<uint8_t>(minute);
    // With four equal prices, any later change to one of them comes from the code under test.
    bar.open = bar.high = bar.low = bar.close = price;
    bar.volume = 10;
    bar.amount = 20;
    bar.openInterest = 30;
    return bar;
}
