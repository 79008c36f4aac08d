/*
 * Exercises a byte ring through its three ways of reading: plain blocks, decoded frames and bytes
 * lent to a callback. The checks follow the unread length, the read and write totals and the count
 * of skipped bytes, which together show where each byte went. The expected numbers rest on a
 * capacity of 500 bytes, of which at most 499 can be unread, and on a frame read that gives up
 * after 200 bytes. Create has to follow SetSize before the ring holds anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "feed/FeedFlags.h"
#include "feed/ShareBuf.h"

namespace {

// A ring of the smallest size, so that wrapping and overflow are a few writes away.
class ShareBufTest : public ::testing::Test {
protected:
    void SetUp() override {
        ring.SetSize(kRingMinimumBytes);
        ring.Create();
    }
    void Write(const std::string& bytes) { ring.Write(bytes.data(), static_cast<int>(bytes.size())); }
    // The buffer is as large as the ring, so one call takes all unread bytes, and the string is
    // then cut to the count returned.
    std::string ReadAll() {
        std::string out(ring.GetSize(), '\0');
        out.resize(ring.GetOnNewPocket(out.data(), static_cast<int>(out.size())));
        return out;
    }
    // An empty string means that this read gave no frame; it does not mean that the ring is empty.
    std::string NextFrame() {
        std::string out(kRingFrameBytes, '\0');
        out.resize(ring.ReadFrame(out.data()));
        return out;
    }
    CShareBuf ring;
};

// Only lower-case letters occur, so a pattern never contains a frame start, an escape or an end
// byte. The seed shifts the first letter, which tells two patterns apart: seed 7 begins with h.
std::string Pattern(int length, int seed = 0) {
    std::string bytes(length, '\0');
    for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + (i + seed) % 26);
    return bytes;
}

}  // namespace

TEST_F(ShareBufTest, CreateRaisesTheCapacityToItsMinimum) {
    CShareBuf small;
    small.SetSize(10);
    small.Create();
    EXPECT_EQ(small.GetSize(), kRingMinimumBytes);
    EXPECT_EQ(small.GetDataLen(), 0);
}

TEST_F(ShareBufTest, BlockReadTakesAtMostTheUnreadBytesAndEmptiesTheRing) {
    std::string none(10, '\0');
    EXPECT_EQ(ring.GetOnNewPocket(none.data(), 10), 0);
    Write("hello");
    std::string out(64, '\0');
    EXPECT_EQ(ring.GetOnNewPocket(out.data(), 64), 5);
    EXPECT_EQ(out.substr(0, 5), "hello");
    EXPECT_EQ(ring.GetDataLen(), 0);
    EXPECT_EQ(ring.GetOnNewPocket(out.data(), 64), 0);
    // The totals count bytes moved, so the reads that found nothing leave them alone.
    EXPECT_EQ(ring.GetReadTotal(), 5);
    EXPECT_EQ(ring.GetWriteTotal(), 5);
}

TEST_F(ShareBufTest, BlockReadWithASmallMaximumLeavesTheRest) {
    Write("abcdef");
    std::string out(4, '\0');
    EXPECT_EQ(ring.GetOnNewPocket(out.data(), 4), 4);
    EXPECT_EQ(out, "abcd");
    EXPECT_EQ(ring.GetDataLen(), 2);
    EXPECT_EQ(ReadAll(), "ef");
}

TEST_F(ShareBufTest, WriteRunningPastTheEndWrapsToTheStart) {
    Write(Pattern(496));
    EXPECT_EQ(ReadAll().size(), 496u);
    // The head is now 4 bytes before the end: 4 bytes go there, 6 to the start.
    const std::string wrapped = Pattern(10, 7);
    Write(wrapped);
    EXPECT_EQ(ring.GetDataLen(), 10);
    EXPECT_EQ(ReadAll(), wrapped);
    Write("xyz");
    EXPECT_EQ(ReadAll(), "xyz");
}

TEST_F(ShareBufTest, WriteThatExactlyFillsTheFreeSpaceDropsTheUnreadBytes) {
    Write(Pattern(300));
    const std::string newest = Pattern(200, 3);  // 300 + 200 reaches the capacity
    Write(newest);
    // All 300 older bytes go, not just enough of them to make room, and the new 200 stay whole.
    EXPECT_EQ(ring.GetSkipped(), 300);
    EXPECT_EQ(g_nBytesSkipped, 300);
    EXPECT_EQ(ReadAll(), newest);
}

TEST_F(ShareBufTest, WriteOneByteShortOfFullKeepsEverything) {
    Write(Pattern(300));
    // 300 + 199 = 499 stays one below the capacity, so nothing has to be dropped.
    Write(Pattern(199, 5));
    EXPECT_EQ(ring.GetSkipped(), 0);
    EXPECT_EQ(ring.GetDataLen(), 499);
    EXPECT_EQ(ReadAll(), Pattern(300) + Pattern(199, 5));
}

TEST_F(ShareBufTest, WriteLongerThanTheRingKeepsItsNewestBytes) {
    const std::string big = Pattern(700);
    Write(big);
    // Of 700 bytes the last 499 fit, so the first 201 are lost and counted as skipped.
    EXPECT_EQ(ReadAll(), big.substr(700 - 499));
    EXPECT_EQ(ring.GetSkipped(), 700 - 499);
}

TEST_F(ShareBufTest, AnUncreatedRingReadsAndWritesNothing) {
    // Neither SetSize nor Create has run, and each call must still return without touching a
    // buffer.
    CShareBuf bare;
    bare.Write("abc", 3);
    char out[8];
    EXPECT_EQ(bare.GetDataLen(), 0);
    EXPECT_EQ(bare.GetOnNewPocket(out, 8), 0);
    EXPECT_EQ(bare.ReadFrame(out), 0);
}

// Steps and frames run in parallel, one read for each write; an empty step reads again without new
// bytes. The two counters are compared after the last read.
struct FrameReadCase {
    const char* name;
    std::vector<std::string> steps;  // bytes written before each ReadFrame
    std::vector<std::string> frames; // what each ReadFrame returns
    int skipped;
    int readTotal;
};

// GoogleTest finds this by the type's namespace and prints the name instead of the raw bytes of
// the case.
void PrintTo(const FrameReadCase& c, std::ostream* out) { *out << c.name; }

class ShareBufFrameTest : public ShareBufTest, public ::testing::WithParamInterface<FrameReadCase> {};

TEST_P(ShareBufFrameTest, ReadsFramesAsTheWireRulesSay) {
    const FrameReadCase& c = GetParam();
    ASSERT_EQ(c.steps.size(), c.frames.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        Write(c.steps[i]);
        EXPECT_EQ(NextFrame(), c.frames[i]) << c.name << " read " << i;
    }
    EXPECT_EQ(ring.GetSkipped(), c.skipped) << c.name;
    EXPECT_EQ(ring.GetReadTotal(), c.readTotal) << c.name;
}

// FF starts a frame, 00 ends it, and FE 01, FE 02 and FE 03 stand for FF, 00 and FE inside it. The
// read total counts wire bytes, so the first case returns 5 bytes but counts 6, leaving out the
// noise byte 11. A new start inside a frame skips the 2 bytes before it, while a bad escape adds
// nothing to the skipped count. The names become part of the test names, so they may hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    WireCases, ShareBufFrameTest,
    ::testing::Values(
        FrameReadCase{"EscapedFrameAfterANoiseByte",
                      {std::string("\x11\xFF\x41\xFE\x01\x42\x00", 7)},
                      {std::string("\xFF\x41\xFF\x42\x00", 5)}, 0, 6},
        FrameReadCase{"IncompleteFrameIsReadWholeLater",
                      {"\xFF\x41\x42", std::string("\x43\x00", 2)},
                      {"", std::string("\xFF\x41\x42\x43\x00", 5)}, 0, 5},
        FrameReadCase{"FrameCutByANewStartIsSkipped",
                      {std::string("\xFF\x41\xFF\x42\x00", 5), ""},
                      {"", std::string("\xFF\x42\x00", 3)}, 2, 3},
        FrameReadCase{"BadEscapeAbandonsTheFrameAndTheNextReadFindsTheNextStart",
                      {std::string("\xFF\x41\xFE\x07\x00\xFF\x43\x00", 8), ""},
                      {"", std::string("\xFF\x43\x00", 3)}, 0, 3},
        FrameReadCase{"AllEscapeCodes",
                      {std::string("\xFF\xFE\x01\xFE\x02\xFE\x03\x00", 8)},
                      {std::string("\xFF\xFF\x00\xFE\x00", 5)}, 0, 8},
        FrameReadCase{"NoiseWithoutAStartIsDropped", {"abc"}, {""}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareBufTest, FrameOf250PayloadBytesIsNeverReturnedAnd200AreCountedAsSkipped) {
    // The frame has 252 bytes. The first 200 are given up and counted; the other 52 contain no
    // start byte, so they are dropped as noise without being counted.
    Write("\xFF" + Pattern(250) + std::string(1, '\0'));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(NextFrame(), "");
    EXPECT_EQ(ring.GetSkipped(), 200);
    EXPECT_EQ(ring.GetDataLen(), 0);
}

TEST_F(ShareBufTest, LongestFrameReturnedHas198PayloadBytes) {
    const std::string longest = "\xFF" + Pattern(198) + std::string(1, '\0');
    // Start byte, 198 letters and end byte make exactly 200. One letter more puts the end byte at
    // position 201, so the read gives up on the 200 bytes before it.
    Write(longest);
    EXPECT_EQ(NextFrame(), longest);
    Write("\xFF" + Pattern(199) + std::string(1, '\0'));
    EXPECT_EQ(NextFrame(), "");
    EXPECT_EQ(ring.GetSkipped(), 200);
}

TEST_F(ShareBufTest, TwoHundredNoiseBytesEndOneReadAndTheNextGoesOn) {
    Write(Pattern(260) + std::string("\xFF\x41\x00", 3));
    EXPECT_EQ(NextFrame(), "");
    // Of 263 bytes one read discards 200. The next passes the other 60 noise bytes and returns the
    // 3-byte frame.
    EXPECT_EQ(ring.GetDataLen(), 63);
    EXPECT_EQ(NextFrame(), std::string("\xFF\x41\x00", 3));
}

TEST_F(ShareBufTest, FrameAcrossTheWrapIsReadWhole) {
    Write(Pattern(497));
    ReadAll();
    const std::string frame("\xFF\x41\x42\x43\x44\x45\x00", 7);
    // The ring's write position is 3 bytes before the end, so 3 bytes of the frame go there and 4
    // to the start.
    Write(frame);
    EXPECT_EQ(NextFrame(), frame);
}

TEST_F(ShareBufTest, ResetEmptiesTheRingAndItsCounters) {
    Write("abc");
    ReadAll();
    Write("de");
    // The two unread bytes are discarded with the counters, and the ring takes new writes without
    // another Create.
    ring.Reset();
    EXPECT_EQ(ring.GetDataLen(), 0);
    EXPECT_EQ(ring.GetReadTotal(), 0);
    EXPECT_EQ(ring.GetWriteTotal(), 0);
    Write("fg");
    EXPECT_EQ(ReadAll(), "fg");
}

namespace {

// What a cut lent the ring's bytes saw, and how many it takes.
struct LentBytes {
    std::string bytes;
    bool more = false;
    int take = 0;
};

// Copies the lent bytes so that the test can compare them after the call. The number to take is
// returned unchecked, which lets a test claim more than it was lent.
int RecordLentBytes(void* context, const uint8_t* bytes, int count, bool more) {
    auto& lent = *static_cast<LentBytes*>(context);
    lent.bytes.assign(reinterpret_cast<const char*>(bytes), count);
    lent.more = more;
    return lent.take;
}

}  // namespace

TEST_F(ShareBufTest, ReadInPlaceLendsTheOldestBytesAndConsumesWhatTheCutTakes) {
    // The flag tells whether unread bytes lie beyond those lent, not whether some remain
    // afterwards: with 6 lent and 2 taken it is false, although 4 stay in the ring.
    const struct {
        const char* name;
        int maximum;
        int take;
        std::string lent;
        bool more;
        std::string left;
    } cases[] = {
        {"fewer than unread", 4, 4, "abcd", true, "ef"},
        {"all of them", 64, 6, "abcdef", false, ""},
        {"part taken", 64, 2, "abcdef", false, "cdef"},
        {"none taken", 3, 0, "abc", true, "abcdef"},
        {"more taken than lent", 3, 9, "abc", true, "def"},
    };
    for (const auto& c : cases) {
        // A new ring for each row keeps its read total and leftovers apart from those of the other
        // rows.
        CShareBuf fresh;
        fresh.SetSize(kRingMinimumBytes);
        fresh.Create();
        fresh.Write("abcdef", 6);
        LentBytes lent;
        lent.take = c.take;
        uint8_t scratch[64];
        // The ring limits the count to what it lent: a claim of 9 on 3 bytes consumes 3 and leaves
        // def.
        const int taken = std::min(c.take, static_cast<int>(c.lent.size()));
        EXPECT_EQ(fresh.ReadInPlace(c.maximum, scratch, RecordLentBytes, &lent, nullptr), taken) << c.name;
        EXPECT_EQ(lent.bytes, c.lent) << c.name;
        EXPECT_EQ(lent.more, c.more) << c.name;
        EXPECT_EQ(fresh.GetReadTotal(), taken) << c.name;
        std::string left(64, '\0');
        left.resize(fresh.GetOnNewPocket(left.data(), 64));
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST_F(ShareBufTest, ReadInPlaceLendsBytesThatRunPastTheEndWholeAndInOrder) {
    Write(Pattern(497));
    ReadAll();
    const std::string wrapped = Pattern(10, 3);
    Write(wrapped);
    LentBytes lent;
    lent.take = 10;
    // 3 of the 10 bytes lie at the end of the ring and 7 at its start, yet the callback must see
    // them as one run. The scratch buffer is as long as the maximum asked for.
    uint8_t scratch[16];
    EXPECT_EQ(ring.ReadInPlace(16, scratch, RecordLentBytes, &lent, nullptr), 10);
    EXPECT_EQ(lent.bytes, wrapped);
    EXPECT_EQ(ring.GetDataLen(), 0);
}

TEST_F(ShareBufTest, DropUnreadDropsOnlyWhileTheTailStaysWhereTheReadLeftIt) {
    Write("abcdef");
    LentBytes lent;
    lent.take = 1;
    uint8_t scratch[8];
    uint32_t tailMoves = 0;
    ring.ReadInPlace(8, scratch, RecordLentBytes, &lent, &tailMoves);
    // The read consumed a, and the drop removes b and c.
    EXPECT_EQ(ring.DropUnread(2, tailMoves), 2);
    EXPECT_EQ(ReadAll(), "def");
    // An overflow's drop moves the tail: a drop counted from before it drops nothing.
    Write("ghij");
    ring.ReadInPlace(8, scratch, RecordLentBytes, &lent, &tailMoves);
    Write(Pattern(497));
    // The read left 3 bytes, and 3 + 497 reaches the capacity, so the overflow drops them. The
    // count is 3 and not 5, so the 2 bytes given up through DropUnread were not counted as
    // skipped.
    EXPECT_EQ(ring.GetSkipped(), 3);
    // The bytes this drop was meant for are already gone; carrying it out would remove 3 of the
    // new ones.
    EXPECT_EQ(ring.DropUnread(3, tailMoves), 0);
    EXPECT_EQ(ring.GetDataLen(), 497);
}
