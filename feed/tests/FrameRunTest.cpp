#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "feed/DataThread.h"
#include "feed/FeedFlags.h"
#include "feed/FrameStuffing.h"
#include "feed/ShareBuf.h"
#include "testing/FeedFrames.h"

namespace {

int NotPlain(uint8_t*, const uint8_t*, int, int*, int*) { return kNotPlain; }
int NoRun(PlainFrameSlots, int, const uint8_t*, int, bool* stoppedAtFrame) {
    *stoppedAtFrame = true;
    return 0;
}

// What the converter got: each frame, and whether only zeros lay behind it.
struct Seen {
    std::vector<std::string> frames;
    int dirtyBehind = 0;
};

// The stream through a data thread in reads of the given sizes; with
// `generalWay`, the plain unstuffers are swapped for ones that take no frame.
Seen Through(const std::string& stream, const std::vector<size_t>& reads, bool generalWay) {
    const PlainFrameUnstuffer one = g_unstuffPlainFrame;
    const PlainFrameRunUnstuffer run = g_unstuffPlainFrames;
    if (generalWay) {
        g_unstuffPlainFrame = NotPlain;
        g_unstuffPlainFrames = NoRun;
    }
    Seen seen;
    CShareBuf ring;
    ring.SetSize(kRingBytes);
    ring.Create();
    g_nLinkState = 2;
    g_bFeedPaused = false;
    g_bCodeFilesReloading = 0;
    CDataThread thread(
        ring, MainFrameLink{},
        [&seen](uint8_t* frame, uint16_t length, int32_t*, char*) -> int16_t {
            seen.frames.emplace_back(reinterpret_cast<char*>(frame), length);
            if (std::count(frame + length - 1, frame + kFrameBufferSize, 0) != kFrameBufferSize - length + 1)
                ++seen.dirtyBehind;
            return 1;
        },
        nullptr);
    size_t at = 0;
    for (size_t i = 0; at < stream.size(); ++i) {
        const size_t chunk = std::min(stream.size() - at, reads[i % reads.size()]);
        ring.Write(stream.data() + at, static_cast<int>(chunk));
        at += chunk;
        while (ring.GetDataLen() > 0) thread.RunPass();
    }
    g_nLinkState = 0;
    g_unstuffPlainFrame = one;
    g_unstuffPlainFrames = run;
    return seen;
}

// Frames of every kind the wire brings, with what may lie between them.
std::string MixedStream(std::mt19937& random, int frames) {
    std::string stream;
    for (int i = 0; i < frames; ++i) {
        const int kind = static_cast<int>(random() % 10);
        const int lengths[] = {1, 31, 32, 33, 63, 64, 65, 100, 1022, 1023, 1024, 1100};
        const int length = random() % 3 == 0 ? lengths[random() % std::size(lengths)] : 1 + random() % 200;
        std::string packet(1, '\xFF');
        for (int k = 1; k < length; ++k)
            packet.push_back(static_cast<char>(kind == 0 ? random() : 1 + random() % 0xFD));
        std::string frame = StuffFrame(packet);
        const size_t place = 1 + random() % (frame.size() - 1);
        switch (kind) {
        case 1: frame.insert(place, "\xFE\x07", 2); break;  // a bad escape
        case 2: frame.insert(place, 1, '\xFF'); break;      // cut by a start
        case 3: frame.insert(place, 1, '\0'); break;        // an early zero
        case 4: frame.insert(frame.size() - 1, 1, '\xFE'); break;
        case 5: frame.insert(0, std::string(random() % 40, 'x')); break;  // bytes before the start
        case 6: frame.push_back('\0'); break;                            // a zero where a start should be
        default: break;
        }
        stream += frame;
    }
    return stream;
}

// The walk over the block's masks must give what the general way gives, for
// every kind of frame, wherever reads and blocks cut the stream.
TEST(PlainFrameRun, TheDataThreadGivesTheGeneralWaysFramesForAnyStream) {
    std::mt19937 random(61);
    for (int round = 0; round < 6; ++round) {
        const std::string stream = MixedStream(random, 3000);
        std::vector<size_t> reads;
        for (int i = 0; i < 50; ++i) reads.push_back(round == 0 ? 4000 : 1 + random() % (round * 900));
        const Seen fast = Through(stream, reads, false);
        const Seen general = Through(stream, reads, true);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_GT(general.frames.size(), 500u);
        ASSERT_EQ(fast.frames.size(), general.frames.size());
        const auto differs = std::mismatch(fast.frames.begin(), fast.frames.end(), general.frames.begin());
        EXPECT_TRUE(differs.first == fast.frames.end())
            << "frame " << (differs.first - fast.frames.begin()) << " differs from the general way's";
        EXPECT_EQ(fast.dirtyBehind, 0);
        EXPECT_EQ(general.dirtyBehind, 0);
    }
}

// Plain frames up to the last byte before a page no one may read: the run
// takes every frame it can and reads nothing beyond its bytes.
TEST(PlainFrameRun, ReadsNothingBeyondItsBytes) {
    const long page = sysconf(_SC_PAGESIZE);
    auto* pages =
        static_cast<uint8_t*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    constexpr int kSlots = 64;
    constexpr int kStride = 1088;
    std::vector<uint8_t> buffers(kSlots * kStride);
    for (int length : {1, 2, 31, 32, 33, 64, 65, 100, 200}) {
        std::string bytes;
        std::vector<std::string> packets;
        while (bytes.size() + length + 1 <= 2000) {
            std::string packet(1, '\xFF');
            for (int k = 1; k < length; ++k) packet.push_back(static_cast<char>('A' + k % 50));
            packets.push_back(packet);
            bytes += StuffFrame(packet);
        }
        for (int cut = 0; cut < 70; ++cut) {
            const std::string shown = bytes.substr(0, bytes.size() - cut);
            uint8_t* source = pages + page - shown.size();
            std::memcpy(source, shown.data(), shown.size());
            std::fill(buffers.begin(), buffers.end(), 0);
            int dirty[kSlots] = {};
            int unstuffed[kSlots] = {};
            int staged = 0;
            bool stopped = false;
            const int reached = UnstuffPlainFrames({buffers.data(), kStride, dirty, unstuffed, &staged}, kSlots,
                                                   source, static_cast<int>(shown.size()), &stopped);
            const std::string what = "length " + std::to_string(length) + ", cut " + std::to_string(cut);
            ASSERT_LE(reached, static_cast<int>(shown.size())) << what;
            for (int i = 0; i < staged; ++i) {
                ASSERT_EQ(std::string(reinterpret_cast<char*>(&buffers[i * kStride]), unstuffed[i]), packets[i])
                    << what;
                EXPECT_EQ(dirty[i], unstuffed[i] + 1) << what;
            }
            // Only a frame whose zero lies within two steps of the end is left to the general way.
            if (__builtin_cpu_supports("avx2") && staged < kSlots)
                EXPECT_GE(reached + length + 1 + 64, static_cast<int>(shown.size())) << what;
        }
    }
    munmap(pages, 2 * page);
}

}  // namespace
