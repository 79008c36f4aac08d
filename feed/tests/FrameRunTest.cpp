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

// Plain frames whose zeros fall on every place of a 64-byte mask word and of
// a 32-byte step, each into a slot dirty with another frame's bytes: each is
// copied whole with only zeros behind it.
TEST(PlainFrameRun, AFrameEndingAtEveryPlaceOfAStepIsCopiedWithZerosBehind) {
    constexpr int kSlots = 64;
    constexpr int kStride = 1088;
    std::vector<uint8_t> buffers(kSlots * kStride);
    for (int shift = 1; shift <= 64; ++shift) {
        // A first frame of `shift` bytes, then frames of 1 to 63 bytes, whose
        // ends move through every place.
        std::string bytes;
        std::vector<std::string> packets;
        for (int i = 0; i < kSlots && bytes.size() < 1900; ++i) {
            const int length = i == 0 ? shift : 1 + (i * 37 + shift) % 130;
            std::string packet(1, '\xFF');
            for (int k = 1; k < length; ++k) packet.push_back(static_cast<char>(1 + (k * 7 + i) % 0xFD));
            packets.push_back(packet);
            bytes += StuffFrame(packet);
        }
        bytes += std::string(64, '\xFF');
        int dirty[kSlots];
        for (int i = 0; i < kSlots; ++i) {
            dirty[i] = 1 + (i * 53 + shift * 11) % 400;
            std::fill(&buffers[i * kStride], &buffers[i * kStride] + kStride, 0);
            std::fill(&buffers[i * kStride], &buffers[i * kStride] + dirty[i], 0xAA);
        }
        int unstuffed[kSlots] = {};
        int staged = 0;
        bool stopped = false;
        UnstuffPlainFrames({buffers.data(), kStride, dirty, unstuffed, &staged}, kSlots,
                           reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), &stopped);
        const std::string what = "shift " + std::to_string(shift);
        if (__builtin_cpu_supports("avx2")) ASSERT_EQ(staged, static_cast<int>(packets.size())) << what;
        for (int i = 0; i < staged; ++i) {
            const uint8_t* frame = &buffers[i * kStride];
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(frame), unstuffed[i]), packets[i]) << what << ", frame " << i;
            EXPECT_EQ(std::count(frame + unstuffed[i], frame + kFrameBufferSize, 0), kFrameBufferSize - unstuffed[i])
                << what << ", frame " << i << ": bytes behind it not cleared";
        }
    }
}

// One escape at every place of a 32-byte step and of a 64-byte mask word,
// and frames that straddle the ring's wrap at every place: what the general
// way gives, and the packets themselves.
TEST(PlainFrameRun, AnEscapeAnywhereAndAFrameOverTheRingsWrapGiveThePackets) {
    struct Case {
        const char* name;
        std::vector<std::string> packets;
    };
    std::vector<Case> cases(2);
    cases[0].name = "an escape at every place";
    for (int place = 1; place < 130; ++place) {
        std::string packet(1, '\xFF');
        const char special = "\xFE\xFF"[place % 3];  // the escape, the start or the end
        for (int k = 1; k < 131; ++k) packet.push_back(k == place ? special : static_cast<char>(1 + k % 0xFD));
        cases[0].packets.push_back(packet);
        cases[0].packets.push_back(std::string(1 + place % 7, '\xFF') + "plain");
    }
    // NOTE: 101-byte frames, an odd length, so that the ring's 65,536 bytes
    // put its wrap on every place of a frame within 101 turns.
    cases[1].name = "frames over the ring's wrap";
    for (int i = 0; i < 102 * kRingBytes / 101; ++i) {
        std::string packet(1, '\xFF');
        for (int k = 1; k < 100; ++k) packet.push_back(static_cast<char>(1 + (k + i) % 0xFD));
        packet.push_back(static_cast<char>(1 + i % 200));
        cases[1].packets.push_back(packet);
    }
    for (const Case& one : cases) {
        std::string stream;
        for (const std::string& packet : one.packets) stream += StuffFrame(packet);
        for (size_t read : {size_t{4000}, size_t{997}}) {
            SCOPED_TRACE(std::string(one.name) + ", reads of " + std::to_string(read));
            const Seen fast = Through(stream, {read}, false);
            const Seen general = Through(stream, {read}, true);
            ASSERT_EQ(fast.frames.size(), one.packets.size());
            ASSERT_EQ(general.frames.size(), one.packets.size());
            for (size_t i = 0; i < one.packets.size(); ++i) {
                ASSERT_EQ(fast.frames[i], one.packets[i] + '\0') << "frame " << i;
                ASSERT_EQ(general.frames[i], fast.frames[i]) << "frame " << i;
            }
            EXPECT_EQ(fast.dirtyBehind, 0);
        }
    }
}

}  // namespace
