/*
 * Runs one writer thread against one reader on a CShareBuf of the minimum size, with no locking in
 * the tests themselves. The first test reads raw blocks and balances the ring's own counters
 * against the bytes received; the second reads frames and judges each by its number and check
 * byte. In both, the writer sets done after its last write, and the reader goes on until done is
 * set and the ring is empty.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "feed/ShareBuf.h"
#include "testing/FeedFrames.h"

namespace {

constexpr int kWrites = 200000;

// Frame i carries its number and a check byte, so a torn frame shows.
std::string NumberedFrame(uint32_t number) {
    // The packet is a 0xFF lead byte, the number low byte first, then 0x5A XORed with those four
    // bytes. Number 1 gives 01 00 00 00 and the check byte 0x5B.
    std::string packet("\xFF", 1);
    for (int shift = 0; shift < 32; shift += 8) packet.push_back(static_cast<char>(number >> shift));
    uint8_t check = 0x5A;
    for (size_t i = 1; i < packet.size(); ++i) check ^= static_cast<uint8_t>(packet[i]);
    packet.push_back(static_cast<char>(check));
    return StuffFrame(packet);
}

// Expects seven bytes: lead, four of the number, check and a closing zero. On a wrong check byte
// *number has already been overwritten, so use it only after true.
bool ParseNumberedFrame(const std::string& frame, uint32_t* number) {
    if (frame.size() != 7) return false;
    uint8_t check = 0x5A;
    *number = 0;
    for (int i = 1; i <= 4; ++i) {
        check ^= static_cast<uint8_t>(frame[i]);
        *number |= static_cast<uint32_t>(static_cast<uint8_t>(frame[i])) << (8 * (i - 1));
    }
    return check == static_cast<uint8_t>(frame[5]) && frame[6] == '\0';
}

}  // namespace

// A small ring overflows often, so the overwrite and the reads race.
TEST(ShareBufStress, BlockReaderSeesTheWrittenBytesInOrderWithOnlyWholeDrops) {
    CShareBuf ring;
    ring.SetSize(kRingMinimumBytes);
    ring.Create();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        std::mt19937 random(7);
        uint8_t next = 0;
        std::string chunk;
        for (int i = 0; i < kWrites; ++i) {
            chunk.resize(1 + random() % 64);
            for (char& c : chunk) c = static_cast<char>(next++ % 251);
            next %= 251;
            ring.Write(chunk.data(), static_cast<int>(chunk.size()));
        }
        done = true;
    });
    int64_t received = 0;
    int64_t jumps = 0;
    int previous = -1;
    std::vector<uint8_t> block(2048);
    // done is read before the length: once it is set no write can follow, so an empty ring then
    // really is the end.
    while (!done || ring.GetDataLen() > 0) {
        const int count = ring.GetOnNewPocket(block.data(), static_cast<int>(block.size()));
        for (int i = 0; i < count; ++i) {
            if (previous >= 0 && block[i] != (previous + 1) % 251) ++jumps;
            previous = block[i];
        }
        received += count;
    }
    writer.join();
    EXPECT_GT(received, 0);
    // Every byte written was either read or counted as dropped.
    EXPECT_EQ(received + ring.GetSkipped(), ring.GetWriteTotal());
    EXPECT_EQ(received, ring.GetReadTotal());
    if (ring.GetSkipped() == 0) {
        EXPECT_EQ(jumps, 0);
    }
}

TEST(ShareBufStress, FrameReaderNeverReturnsATornFrame) {
    CShareBuf ring;
    ring.SetSize(kRingMinimumBytes);
    ring.Create();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        std::mt19937 random(11);
        std::string pending;
        for (uint32_t number = 0; number < static_cast<uint32_t>(kWrites); ++number) {
            pending += NumberedFrame(number);
            // Split the stream at random places, as socket reads do.
            const size_t cut = random() % (pending.size() + 1);
            // The cut may be anything from no byte to all of pending; what is not written stays at
            // the front for the next round.
            ring.Write(pending.data(), static_cast<int>(cut));
            pending.erase(0, cut);
        }
        // Sends the tail left by the last cut, so that the stream ends on a whole frame.
        ring.Write(pending.data(), static_cast<int>(pending.size()));
        done = true;
    });
    int64_t frames = 0;
    int64_t torn = 0;
    int64_t outOfOrder = 0;
    int64_t lastNumber = -1;
    std::string frame(kRingFrameBytes, '\0');
    while (!done || ring.GetDataLen() > 0) {
        const int length = ring.ReadFrame(frame.data());
        if (length == 0) continue;
        uint32_t number;
        if (!ParseNumberedFrame(frame.substr(0, length), &number)) {
            ++torn;
            continue;
        }
        // Gaps are allowed, since the ring may drop frames; a repeated or smaller number is not.
        // Starting lastNumber at -1 lets frame 0 pass.
        if (static_cast<int64_t>(number) <= lastNumber) ++outOfOrder;
        lastNumber = number;
        ++frames;
    }
    writer.join();
    EXPECT_GT(frames, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(outOfOrder, 0);
}
