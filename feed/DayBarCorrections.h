#pragma once
// Day-bar corrections from the feed: each one goes to the day series of the
// store at once, and the buffered ones are written to OLDTEMP.DAT in blocks
// of 2,000 from the file's first record on, each run anew; Flush writes what
// is still buffered at exit. Data thread only (the converter's buffer below
// takes a lock, since its flush runs on the user-interface thread).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#pragma pack(push, 1)
struct DAY_BAR_CORRECTION {
    char code[7];
    char exchange[5];
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t reserved[2];
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int64_t volume;
    int64_t amount;
    int64_t openInterest;
    uint16_t validMark;
    uint8_t operation;
    uint8_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(DAY_BAR_CORRECTION) == 62);
static_assert(offsetof(DAY_BAR_CORRECTION, exchange) == 7 && offsetof(DAY_BAR_CORRECTION, year) == 12);
static_assert(offsetof(DAY_BAR_CORRECTION, open) == 18 && offsetof(DAY_BAR_CORRECTION, close) == 30);
static_assert(offsetof(DAY_BAR_CORRECTION, volume) == 34 && offsetof(DAY_BAR_CORRECTION, openInterest) == 50);
static_assert(offsetof(DAY_BAR_CORRECTION, validMark) == 58 && offsetof(DAY_BAR_CORRECTION, operation) == 60);

constexpr uint16_t kCorrectionValidMark = 0x5555;
constexpr uint8_t kCorrectionAddOrReplace = 1;
constexpr uint8_t kCorrectionDeleteDay = 2;

class CDayBarCorrections {
public:
    static constexpr int kCapacity = 2000;
    static constexpr int kMaxFileRecords = 0x50000;

    using DaySeriesUpdate = std::function<void(const DAY_BAR_CORRECTION& correction)>;
    // Without an update function the store's day series is updated.
    explicit CDayBarCorrections(DaySeriesUpdate update = {});

    void Append(const DAY_BAR_CORRECTION& correction);
    // Writes the buffered records to the file and empties the buffer.
    void Flush();
    // A new run: the buffer is emptied and the next block is the file's first.
    void Restart();
    int BufferedCount() const { return m_nCount; }
    // The records this run has written to the file.
    int FileCount() const { return m_nFileCount; }

private:
    void WriteBufferToFile();

    DaySeriesUpdate m_Update;
    std::unique_ptr<DAY_BAR_CORRECTION[]> m_Buffer;
    int m_nCount = 0;
    int m_nFileCount = 0;
};

// The store's day series takes a correction as its day bar.
void UpdateStoreDaySeries(const DAY_BAR_CORRECTION& correction);

// The converter's buffer, for the dispatcher's day-bar records.
void AppendDayBarCorrection(const DAY_BAR_CORRECTION& correction);
// The converter's start (InitConver) begins a new run of the file.
void RestartDayBarCorrections();
// Writes what the converter's buffer still holds; ExitConver calls it.
void FlushDayBarCorrections();
