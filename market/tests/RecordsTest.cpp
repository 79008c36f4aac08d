// The store's byte layouts against bytes written out by hand from their
// field tables, for the current and the older record generations.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "market/Records.h"
#include "market/SnapshotCopy.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the record's raw memory, padding included. A padding byte would lengthen the result or
// shift its fields, so comparing with a hand-written table checks size and offsets at once.
template <typename T>
Bytes BytesOf(const T& record) {
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &record, sizeof(T));
    return bytes;
}

}  // namespace

TEST(Records, BarRecordMatchesItsFieldTable) {
    stock bar{};
    bar.year = 2019;  // 0x07E3
    bar.month = 11;
    bar.day = 15;
    bar.hour = 9;
    bar.minute = 30;
    bar.open = 0x01020304;
    bar.high = 0x05060708;
    bar.low = 0x090A0B0C;
    bar.close = -2;
    bar.volume = 0x1122334455667788LL;
    bar.amount = 1;
    bar.openInterest = -1;
    // The table comes to 46 bytes: 6 of time, 16 for the four prices and 8 each for volume, amount
    // and open interest. Numbers stand low byte first, so 2019 = 0x07E3 gives E3 07, and -2 gives
    // FE FF FF FF.
    const Bytes expected = {
        0xE3, 0x07, 11, 15, 9, 30,                       // time
        0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05,  // open, high
        0x0C, 0x0B, 0x0A, 0x09, 0xFE, 0xFF, 0xFF, 0xFF,  // low, close
        0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // volume at 22
        1, 0, 0, 0, 0, 0, 0, 0,                          // amount at 30
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // open interest at 38
    };
    EXPECT_EQ(BytesOf(bar), expected);
}

TEST(Records, OlderBarIsTheCurrentBarWithoutOpenInterest) {
    const Bytes older = {
        0xE3, 0x07, 1, 2, 3, 4, 10, 0, 0, 0, 20, 0, 0, 0, 5, 0, 0, 0, 15, 0, 0, 0,
        7, 0, 0, 0, 0, 0, 0, 0,  // volume
        9, 0, 0, 0, 0, 0, 0, 0,  // amount
    };
    // 6 + 16 + 8 + 8 = 38 bytes, which is the current 46 without the last 8. Because the missing
    // field is the last one, an older bar can be read as a prefix of the current record.
    ASSERT_EQ(older.size(), sizeof(OLD_STOCK));
    // The size given is smaller than the record; the 8 bytes not supplied must come out as zero,
    // which the open interest check at the end relies on.
    const stock bar = ReadRecord<stock>(older.data(), older.size());
    EXPECT_EQ(bar.year, 2019);
    EXPECT_EQ(bar.minute, 4);
    // The unary plus yields a copy, so the assertion binds its reference to an aligned temporary
    // and not to the field, which starts at byte 6 of the record.
    EXPECT_EQ(+bar.open, 10);
    EXPECT_EQ(+bar.high, 20);
    EXPECT_EQ(+bar.low, 5);
    EXPECT_EQ(+bar.close, 15);
    EXPECT_EQ(+bar.volume, 7);
    EXPECT_EQ(+bar.amount, 9);
    EXPECT_EQ(+bar.openInterest, 0);
}

TEST(Records, TickRecordMatchesItsFieldTable) {
    TIK tick{};
    tick.year = 2020;  // 0x07E4
    tick.month = 2;
    tick.day = 29;
    tick.hour = 21;
    tick.minute = 5;
    tick.second = 59;
    tick.price = 0x0A0B0C0D;
    tick.volume = 3;
    tick.volumeFlag = kVolumeFlagBit;
    tick.amount = 0x0102;
    tick.holding = 0x0304;
    tick.flag = 0xAB;
    // 7 + 4 + 8 + 4 + 8 + 8 + 1 = 40 bytes without padding. The volume flag is the top bit of its
    // 4 bytes, so only the last of them is 0x80.
    const Bytes expected = {
        0xE4, 0x07, 2, 29, 21, 5, 59,    // time
        0x0D, 0x0C, 0x0B, 0x0A,          // price at 7
        3, 0, 0, 0, 0, 0, 0, 0,          // volume at 11
        0, 0, 0, 0x80,                   // volume flag at 19
        0x02, 0x01, 0, 0, 0, 0, 0, 0,    // amount at 23
        0x04, 0x03, 0, 0, 0, 0, 0, 0,    // holding at 31
        0xAB,                            // flag at 39
    };
    EXPECT_EQ(BytesOf(tick), expected);
}

TEST(Records, OlderTickWidensWithZeroHoldingAndKeepsItsFlag) {
    const Bytes older = {
        0xE4, 0x07, 2, 29, 21, 5, 59, 0x64, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0x80, 0x10, 0, 0, 0, 0, 0, 0, 0,
        0x5A,  // flag at 31
    };
    ASSERT_EQ(older.size(), sizeof(OLD_TIK));
    // An older tick has its flag at byte 31, where the current one has its holding, so it can't be
    // read as a prefix the way a bar can. It is read in its own layout and then widened field by
    // field.
    const TIK tick = WidenOldTik(ReadRecord<OLD_TIK>(older.data()));
    EXPECT_EQ(tick.second, 59);
    EXPECT_EQ(+tick.price, 100);
    EXPECT_EQ(+tick.volume, 3);
    EXPECT_EQ(+tick.volumeFlag, kVolumeFlagBit);
    EXPECT_EQ(+tick.amount, 16);
    EXPECT_EQ(+tick.holding, 0);
    EXPECT_EQ(tick.flag, 0x5A);
}

TEST(Records, SeriesFileHeaderMatchesItsFieldTable) {
    SERIES_FILE_HEADER header{};
    // Seven bytes take the six characters of the blank-padded code and its terminator; the version
    // follows at byte 7.
    std::memcpy(header.code, "AU    ", 7);
    header.version = 2;
    header.writePosition = 10;
    header.count = 10000;
    header.capacity = 10000;
    header.markers[0] = 1;
    header.markers[1] = -1;
    header.markers[2] = 0x7F;
    // The header is 32 bytes: 8 for code and version, three 4-byte numbers and three 4-byte
    // markers. 10000 is 0x2710, hence 10 27 00 00.
    const Bytes expected = {
        'A', 'U', ' ', ' ', ' ', ' ', 0, 2,
        10, 0, 0, 0, 0x10, 0x27, 0, 0, 0x10, 0x27, 0, 0,
        1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0,
    };
    EXPECT_EQ(BytesOf(header), expected);
}

TEST(Records, SnapshotFieldsSitWhereTheirWidthsPutThem) {
    Bytes bytes(sizeof(tagQUOTE_SNAPSHOT), 0);
    // Many of the offsets, such as 86 and 114, are not multiples of the field's width, so the
    // values are copied in with memcpy and not stored through a typed pointer.
    const auto put32 = [&](size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
    const auto put64 = [&](size_t at, uint64_t value) { std::memcpy(&bytes[at], &value, 8); };
    std::memcpy(&bytes[7], "CL    ", 7);
    // The codes start at 14 and take 3 bytes each, so index 8 starts at 38 and ends right before
    // the full name at 41.
    std::memcpy(&bytes[14 + 3 * 8], "ZZ", 2);  // ninth source code: bid 3
    std::memcpy(&bytes[41], "name", 4);
    std::memcpy(&bytes[71], "NYME", 4);
    bytes[76] = 'G';
    bytes[77] = 2;
    put32(86, 111);       // latest price
    put32(106, 222);      // previous close
    put64(114, 333);      // bid volume 1
    put64(134, 444);      // volume
    put32(142, kVolumeFlagBit);
    put64(170, 555);      // total amount
    put32(186, 666);      // settlement
    put32(206, 777);      // bid 2
    // The array at 270 begins with level 2, as level 1 has a field of its own. Level 5 is
    // therefore index 3, 3 * 8 = 24 bytes in.
    put64(270 + 24, 888); // ask volume 5
    bytes[302] = 0x55;
    bytes[303] = 0x55;
    bytes[316] = 0x02;
    const auto snapshot = ReadRecord<tagQUOTE_SNAPSHOT>(bytes.data());
    EXPECT_STREQ(snapshot.code, "CL    ");
    EXPECT_EQ(snapshot.sourceCodes[8][0], 'Z');
    EXPECT_STREQ(snapshot.fullName, "name");
    EXPECT_STREQ(snapshot.market, "NYME");
    EXPECT_EQ(snapshot.exchangeId, 'G');
    EXPECT_EQ(snapshot.decimals, 2);
    EXPECT_EQ(+snapshot.latestPrice, 111);
    EXPECT_EQ(+snapshot.previousClose, 222);
    EXPECT_EQ(+snapshot.bidVolume1, 333);
    EXPECT_EQ(+snapshot.volume, 444);
    EXPECT_EQ(+snapshot.volumeFlag, kVolumeFlagBit);
    EXPECT_EQ(+snapshot.totalAmount, 555);
    EXPECT_EQ(+snapshot.settlementPrice, 666);
    EXPECT_EQ(+snapshot.bids[0], 777);
    EXPECT_EQ(+snapshot.askVolumes[3], 888);
    EXPECT_EQ(snapshot.validMark, kSnapshotValidMark);
    EXPECT_EQ(snapshot.flag, 2);
}

TEST(Records, ReplyHeadFieldsSitAtTheirOffsets) {
    // The count at 29 takes bytes 29 to 32 and the format byte at 33 closes the 34-byte head.
    Bytes bytes(34, 0);
    std::memcpy(bytes.data(), "LUMEK", 5);
    const uint32_t status = 400101;
    std::memcpy(&bytes[18], &status, 4);
    const uint32_t count = 3;
    std::memcpy(&bytes[29], &count, 4);
    bytes[33] = 1;
    const auto head = ReadRecord<tagHISTORY_REPLY_HEAD>(bytes.data());
    EXPECT_EQ(+head.status, kReplyStatusNoData);
    EXPECT_EQ(+head.recordCount, 3);
    EXPECT_EQ(head.recordFormat, kReplyFormatShort);
}

TEST(Records, ShortReplyRecordsLeaveTheLongerFieldsZero) {
    // The short form takes 20 bytes: 7 of time, then price, volume and amount of 4 bytes each, and
    // the flag at 19. The holding lies beyond them and must read as zero.
    Bytes tick = {0xE3, 0x07, 11, 15, 9, 30, 1, 100, 0, 0, 0, 5, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 7};
    ASSERT_EQ(tick.size(), kHistoryTikShortSize);
    const auto record = ReadRecord<HISTORY_TIK_RECORD>(tick.data(), tick.size());
    EXPECT_EQ(+record.price, 100);
    // The bytes 5, 0, 0, 0x80 make 0x80000005: here the top bit shares the volume's own 4 bytes,
    // while a stored tick keeps it in a separate field.
    EXPECT_EQ(static_cast<uint32_t>(record.volume), 0x80000005u);
    EXPECT_EQ(+record.amount, -1);
    EXPECT_EQ(record.flag, 7);
    EXPECT_EQ(+record.holding, 0);

    Bytes snapshot(kSnapshotReplyShortSize, 0);
    std::memcpy(&snapshot[7], "AU", 2);
    snapshot[188] = 3;
    const auto reply = ReadRecord<SNAPSHOT_REPLY_RECORD>(snapshot.data(), snapshot.size());
    EXPECT_STREQ(reply.code, "AU");
    EXPECT_EQ(reply.flag, 3);
    EXPECT_EQ(+reply.spotHolding, 0);
    EXPECT_EQ(+reply.thirdQuantity, 0);
}

TEST(Records, ASnapshotCopyTakesEveryByteAndNothingPastTheRecord) {
    // The record inside a larger buffer, so that a copy running past its end shows.
    struct Framed {
        tagQUOTE_SNAPSHOT record;
        // A byte array needs no alignment, so it begins directly behind the record and the first
        // byte written too far lands in it.
        unsigned char after[16];
    };
    tagQUOTE_SNAPSHOT source;
    auto* sourceBytes = reinterpret_cast<unsigned char*>(&source);
    // 7 is odd, so the pattern repeats only after 256 bytes (1, 8, 15 and so on), and bytes taken
    // from a slightly wrong offset differ.
    for (size_t i = 0; i < sizeof source; ++i) sourceBytes[i] = static_cast<unsigned char>(i * 7 + 1);
    Framed target;
    std::memset(&target, 0xEE, sizeof target);
    CopySnapshotRecord(target.record, source);
    EXPECT_EQ(BytesOf(target.record), BytesOf(source)) << "the last bytes come from the overlapping move";
    EXPECT_EQ(Bytes(std::begin(target.after), std::end(target.after)), Bytes(16, 0xEE));
}
