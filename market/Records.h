#pragma once
// Byte layouts of the store: series-file records and header, the quote
// snapshot, the history server's reply head and reply records. All are
// packed and little-endian, shared by every reader and writer. Read a record
// out of a byte buffer with ReadRecord (memcpy), never through a pointer into
// the buffer or to a packed member.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "records are stored little-endian as they stand");

// The kind of a series cache and of a series file.
enum SERIES_KIND : int32_t {
    SERIES_TICK = 0,
    SERIES_MINUTE = 1,
    SERIES_MIN30 = 2,
    SERIES_DAY = 3,
    SERIES_TIME = 4,
};

// Chart cycles and history job types.
enum datatype : int32_t {
    DATATYPE_TICK = 0,
    DATATYPE_MIN1 = 1,
    DATATYPE_MIN3 = 2,
    DATATYPE_MIN5 = 3,
    DATATYPE_MIN10 = 4,
    DATATYPE_MIN15 = 5,
    DATATYPE_MIN30 = 6,
    DATATYPE_MIN60 = 7,
    DATATYPE_MIN90 = 8,
    DATATYPE_MIN120 = 9,
    DATATYPE_MIN180 = 10,
    DATATYPE_ANY_MINUTES = 11,  // 240 minutes or any number of minutes
    DATATYPE_DAY = 12,
    DATATYPE_WEEK = 13,
    DATATYPE_MONTH = 14,
    DATATYPE_QUARTER = 15,
    DATATYPE_YEAR = 16,
    DATATYPE_SNAPSHOT = 17,
    DATATYPE_MINUTE = 18,
    DATATYPE_THIRTY_MINUTE = 19,
    DATATYPE_TIME_SHARING = 20,
    DATATYPE_NEWS_TITLES = 21,
};

// A price field holding this value has no value.
constexpr int32_t kNoValuePrice = -99999999;
// A snapshot holding this mark is a usable record.
constexpr uint16_t kSnapshotValidMark = 0x5555;
// Top bit of a volume carried by the feed or the history server.
constexpr uint32_t kVolumeFlagBit = 0x80000000u;

#pragma pack(push, 1)

// One bar: minute, 30-minute, day and time-sharing files (version 2).
struct stock {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int64_t volume;
    int64_t amount;  // an amount for commodity types 0 and 2, else the holding
    int64_t openInterest;
};
static_assert(sizeof(stock) == 46);
static_assert(offsetof(stock, month) == 2 && offsetof(stock, minute) == 5);
static_assert(offsetof(stock, open) == 6 && offsetof(stock, high) == 10 && offsetof(stock, low) == 14);
static_assert(offsetof(stock, close) == 18 && offsetof(stock, volume) == 22 && offsetof(stock, amount) == 30);
static_assert(offsetof(stock, openInterest) == 38);

// The bar of files whose version byte is not 2: no open interest.
struct OLD_STOCK {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int64_t volume;
    int64_t amount;
};
static_assert(sizeof(OLD_STOCK) == 38);
static_assert(offsetof(OLD_STOCK, volume) == 22 && offsetof(OLD_STOCK, amount) == 30);

// One tick: tick files (version 2) and the per-instrument tick ring.
struct TIK {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    int32_t price;
    int64_t volume;
    uint32_t volumeFlag;  // 0 or kVolumeFlagBit
    int64_t amount;
    int64_t holding;
    uint8_t flag;
};
static_assert(sizeof(TIK) == 40);
static_assert(offsetof(TIK, second) == 6 && offsetof(TIK, price) == 7 && offsetof(TIK, volume) == 11);
static_assert(offsetof(TIK, volumeFlag) == 19 && offsetof(TIK, amount) == 23 && offsetof(TIK, holding) == 31);
static_assert(offsetof(TIK, flag) == 39);

// The tick of files whose version byte is not 2: no holding.
struct OLD_TIK {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    int32_t price;
    int64_t volume;
    uint32_t volumeFlag;
    int64_t amount;
    uint8_t flag;
};
static_assert(sizeof(OLD_TIK) == 32);
static_assert(offsetof(OLD_TIK, amount) == 23 && offsetof(OLD_TIK, flag) == 31);

constexpr uint8_t kSeriesFileVersion = 2;

// The 32-byte head of every series file.
struct SERIES_FILE_HEADER {
    char code[7];  // 6 characters blank-padded, then NUL
    uint8_t version;
    int32_t writePosition;
    int32_t count;
    int32_t capacity;
    int32_t markers[3];  // the history client's; stored, never interpreted
};
static_assert(sizeof(SERIES_FILE_HEADER) == 32);
static_assert(offsetof(SERIES_FILE_HEADER, version) == 7 && offsetof(SERIES_FILE_HEADER, writePosition) == 8);
static_assert(offsetof(SERIES_FILE_HEADER, count) == 12 && offsetof(SERIES_FILE_HEADER, capacity) == 16);
static_assert(offsetof(SERIES_FILE_HEADER, markers) == 20);

// The quote snapshot of an instrument, copied whole.
struct tagQUOTE_SNAPSHOT {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    char code[7];
    // Latest, high, low, open, previous close, ask 3, ask 2, bid 2, bid 3:
    // two letters and a NUL each.
    char sourceCodes[9][3];
    char fullName[30];
    char market[5];
    uint8_t exchangeId;
    uint8_t decimals;
    int32_t sideValues[2];
    int32_t latestPrice;
    int32_t price2;
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t previousClose;
    int32_t bid1;
    int64_t bidVolume1;
    int32_t ask1;
    int64_t askVolume1;
    int64_t volume;       // the latest trade's volume, low 31 bits
    uint32_t volumeFlag;  // 0 or kVolumeFlagBit
    int64_t amount;       // amount or holding
    int64_t totalVolume;
    uint8_t reserved1[8];
    int64_t totalAmount;  // total amount or holding
    uint8_t reserved2[8];
    int32_t settlementPrice;
    int64_t innerVolume;
    int64_t outerVolume;
    int32_t bids[4];        // bid 2 to bid 5
    int64_t bidVolumes[4];  // bid volume 2 to 5
    int32_t asks[4];        // ask 2 to ask 5
    int64_t askVolumes[4];  // ask volume 2 to 5
    uint16_t validMark;
    float floatValues[2];
    int16_t counters[2];
    uint8_t flag;  // low two bits: price arrow, 1 up, 2 down
    uint8_t reserved3[12];
};
static_assert(sizeof(tagQUOTE_SNAPSHOT) == 329);
static_assert(offsetof(tagQUOTE_SNAPSHOT, code) == 7 && offsetof(tagQUOTE_SNAPSHOT, sourceCodes) == 14);
static_assert(offsetof(tagQUOTE_SNAPSHOT, fullName) == 41 && offsetof(tagQUOTE_SNAPSHOT, market) == 71);
static_assert(offsetof(tagQUOTE_SNAPSHOT, exchangeId) == 76 && offsetof(tagQUOTE_SNAPSHOT, decimals) == 77);
static_assert(offsetof(tagQUOTE_SNAPSHOT, sideValues) == 78 && offsetof(tagQUOTE_SNAPSHOT, latestPrice) == 86);
static_assert(offsetof(tagQUOTE_SNAPSHOT, previousClose) == 106 && offsetof(tagQUOTE_SNAPSHOT, bid1) == 110);
static_assert(offsetof(tagQUOTE_SNAPSHOT, bidVolume1) == 114 && offsetof(tagQUOTE_SNAPSHOT, ask1) == 122);
static_assert(offsetof(tagQUOTE_SNAPSHOT, askVolume1) == 126 && offsetof(tagQUOTE_SNAPSHOT, volume) == 134);
static_assert(offsetof(tagQUOTE_SNAPSHOT, volumeFlag) == 142 && offsetof(tagQUOTE_SNAPSHOT, amount) == 146);
static_assert(offsetof(tagQUOTE_SNAPSHOT, totalVolume) == 154 && offsetof(tagQUOTE_SNAPSHOT, totalAmount) == 170);
static_assert(offsetof(tagQUOTE_SNAPSHOT, settlementPrice) == 186 && offsetof(tagQUOTE_SNAPSHOT, innerVolume) == 190);
static_assert(offsetof(tagQUOTE_SNAPSHOT, outerVolume) == 198 && offsetof(tagQUOTE_SNAPSHOT, bids) == 206);
static_assert(offsetof(tagQUOTE_SNAPSHOT, bidVolumes) == 222 && offsetof(tagQUOTE_SNAPSHOT, asks) == 254);
static_assert(offsetof(tagQUOTE_SNAPSHOT, askVolumes) == 270 && offsetof(tagQUOTE_SNAPSHOT, validMark) == 302);
static_assert(offsetof(tagQUOTE_SNAPSHOT, floatValues) == 304 && offsetof(tagQUOTE_SNAPSHOT, counters) == 312);
static_assert(offsetof(tagQUOTE_SNAPSHOT, flag) == 316 && offsetof(tagQUOTE_SNAPSHOT, reserved3) == 317);

// The head of every history and snapshot reply of the history server.
struct tagHISTORY_REPLY_HEAD {
    char magic[5];  // "LUMEK"
    uint8_t unread1[13];
    int32_t status;  // kReplyStatusNoData: the server has no data
    uint8_t unread2[7];
    int32_t recordCount;
    int8_t recordFormat;  // kReplyFormatShort: the older, shorter records
};
static_assert(sizeof(tagHISTORY_REPLY_HEAD) == 34);
static_assert(offsetof(tagHISTORY_REPLY_HEAD, status) == 18 && offsetof(tagHISTORY_REPLY_HEAD, recordCount) == 29);
static_assert(offsetof(tagHISTORY_REPLY_HEAD, recordFormat) == 33);

constexpr int32_t kReplyStatusNoData = 400101;
constexpr int8_t kReplyFormatShort = 1;

// One quote of a snapshot reply; format 1 records end at byte 191.
struct SNAPSHOT_REPLY_RECORD {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    char code[7];
    char sourceLatest[5];
    char sourceHigh[5];
    char sourceLow[5];
    uint8_t unread1[7];
    int32_t sideValues[2];
    int32_t latestPrice;
    int32_t price2;
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t previousClose;
    int32_t volume;  // bit 31 is a separate mark
    int32_t amount;
    int64_t totalVolume;
    int64_t totalAmount;
    int32_t settlementPrice;
    int32_t innerVolume;
    int32_t outerVolume;
    int32_t bids[5];
    int32_t bidVolumes[5];  // packed volumes
    int32_t asks[5];
    int32_t askVolumes[5];  // packed volumes
    int16_t counters[2];
    uint8_t flag;
    uint8_t unread2[2];
    int64_t spotHolding;              // 211-byte records only
    int32_t previousSettlementPrice;  // 211-byte records only
    int64_t thirdQuantity;            // 211-byte records only
};
static_assert(sizeof(SNAPSHOT_REPLY_RECORD) == 211);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, code) == 7 && offsetof(SNAPSHOT_REPLY_RECORD, sourceLatest) == 14);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, sourceHigh) == 19 && offsetof(SNAPSHOT_REPLY_RECORD, sourceLow) == 24);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, sideValues) == 36 && offsetof(SNAPSHOT_REPLY_RECORD, latestPrice) == 44);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, price2) == 48 && offsetof(SNAPSHOT_REPLY_RECORD, open) == 52);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, previousClose) == 64 && offsetof(SNAPSHOT_REPLY_RECORD, volume) == 68);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, amount) == 72 && offsetof(SNAPSHOT_REPLY_RECORD, totalVolume) == 76);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, totalAmount) == 84 && offsetof(SNAPSHOT_REPLY_RECORD, settlementPrice) == 92);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, innerVolume) == 96 && offsetof(SNAPSHOT_REPLY_RECORD, outerVolume) == 100);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, bids) == 104 && offsetof(SNAPSHOT_REPLY_RECORD, bidVolumes) == 124);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, asks) == 144 && offsetof(SNAPSHOT_REPLY_RECORD, askVolumes) == 164);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, counters) == 184 && offsetof(SNAPSHOT_REPLY_RECORD, flag) == 188);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, spotHolding) == 191);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, previousSettlementPrice) == 199);
static_assert(offsetof(SNAPSHOT_REPLY_RECORD, thirdQuantity) == 203);

constexpr size_t kSnapshotReplyShortSize = 191;

// One tick of a history reply; format 1 records end at byte 20.
struct HISTORY_TIK_RECORD {
    int16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    int32_t price;
    int32_t volume;  // bit 31 is a mark
    int32_t amount;
    uint8_t flag;
    int64_t holding;  // 28-byte records only
};
static_assert(sizeof(HISTORY_TIK_RECORD) == 28);
static_assert(offsetof(HISTORY_TIK_RECORD, price) == 7 && offsetof(HISTORY_TIK_RECORD, volume) == 11);
static_assert(offsetof(HISTORY_TIK_RECORD, amount) == 15 && offsetof(HISTORY_TIK_RECORD, flag) == 19);
static_assert(offsetof(HISTORY_TIK_RECORD, holding) == 20);

constexpr size_t kHistoryTikShortSize = 20;

#pragma pack(pop)

// A bar of a history reply has the bar file's layout; format 1 records are
// the older 38-byte bar.
using HISTORY_BAR_RECORD = stock;

// Widens an older tick: the holding becomes 0.
inline TIK WidenOldTik(const OLD_TIK& old) {
    TIK tick{};
    std::memcpy(&tick, &old, offsetof(OLD_TIK, flag));
    tick.holding = 0;
    tick.flag = old.flag;
    return tick;
}

// Copies a record of type T out of a byte buffer; the caller has checked
// that `size` bytes are there. Bytes beyond `size` (a shorter older record)
// are zero.
template <typename T>
T ReadRecord(const void* bytes, size_t size = sizeof(T)) {
    T record{};
    std::memcpy(&record, bytes, size < sizeof(T) ? size : sizeof(T));
    return record;
}
