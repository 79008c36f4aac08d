// The converter's hot path: bytes in the receive ring to updated quote
// snapshots, on one core, with the agent server's encoder as the source.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/BenchGoals.h"
#include "feed/DataThread.h"
#include "feed/FeedConverter.h"
#include "feed/FeedFlags.h"
#include "feed/FeedResults.h"
#include "feed/PendingPosts.h"
#include "feed/ShareBuf.h"
#include "testing/ConverterWorld.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/RingPump.h"
#include "PlainFeedPath.h"
#include "PlainUnstuffer.h"

namespace {

const char* const kCodes[] = {"AG1612", "CU1612", "AL1612", "IF1612", "M1701", "CF701", "A1701", "FG701"};

std::vector<std::string> Codes() { return {std::begin(kCodes), std::end(kCodes)}; }

// The usual mix of a trading session: trades, bid/ask, price-only records,
// levels and totals, in both encodings, with control bytes that vary.
std::vector<std::string> SessionPackets(int count) {
    std::mt19937 random(7);
    std::vector<std::string> packets;
    for (int i = 0; i < count; ++i) {
        const std::string code = kCodes[random() % 8];
        const std::string price = std::to_string(300000 + random() % 9000);
        const auto control = static_cast<uint8_t>(random() % 0x80);
        switch (i % 6) {
        case 0:
        case 1:
            packets.push_back(TradePacket(code, {{1, price}, {3, std::to_string(1 + random() % 90)}, {5, "2345678"}},
                                          "093000", control));
            break;
        case 2: packets.push_back(QuotePricePacket('i', code, {{1, price}, {2, "35"}, {3, price}, {4, "12"}}, control)); break;
        case 3: packets.push_back(QuotePricePacket('H', code, {{1, price}}, control)); break;
        case 4: packets.push_back(QuotePricePacket('o', code, {{1, price}, {2, "5"}, {3, price}, {4, "6"}}, control)); break;
        default: packets.push_back(QuotePricePacket('l', code, {{1, "123456789"}, {2, "98765"}}, control));
        }
    }
    return packets;
}

constexpr int kSessionFrames = 4096;

const std::string& SessionStream() {
    static const std::string stream = [] {
        std::string bytes;
        for (const std::string& packet : SessionPackets(kSessionFrames)) bytes += StuffFrame(packet);
        return bytes;
    }();
    return stream;
}

// The frame's side of the posts: a message waits in `queue` until the frame
// takes it, once a pass over the session, and releases its key.
struct BenchFrame {
    CPendingPosts pending;
    std::vector<FeedWindowMessage> queue;
    void TakeMessages() {
        for (const FeedWindowMessage& message : queue)
            pending.Release(message.number, message.wParam, message.lParam, message.block.get());
        queue.clear();
    }
};

// With `frame`, the posts go through its pending set as in the running
// terminal; without, every frame's update is posted with its block.
void RingToSnapshots(benchmark::State& state, BenchFrame* frame) {
    CConverterWorld world(Codes());
    const std::string& stream = SessionStream();
    CShareBuf ring;
    ring.SetSize(kRingBytes);
    ring.Create();
    int64_t frames = 0;
    int64_t updates = 0;
    int64_t posted = 0;
    MainFrameLink link;
    link.post = [&posted, frame](FeedWindowMessage message) {
        posted += message.number == WM_FEED_UPDATE;
        if (frame) frame->queue.push_back(std::move(message));
    };
    if (frame) link.pending = &frame->pending;
    CDataThread thread(
        ring, link,
        [&](uint8_t* bytes, uint16_t length, int32_t* value, char* code) {
            ++frames;
            const int16_t result = world.Converter().Convert(bytes, length, value, code);
            updates += UpdateKindOf(result) != kUpdateNone;
            return result;
        },
        ClassifyEconomyFile);
    g_nLinkState = 2;
    for (auto _ : state) {
        PumpThroughRing(ring, thread, stream);
        if (frame) frame->TakeMessages();
    }
    g_nLinkState = 0;
    if (updates != frames) state.SkipWithError("a frame did not update its snapshot");
    if (frame ? posted == 0 : posted != frames) state.SkipWithError("the updates were not posted");
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(static_cast<int64_t>(stream.size()) * state.iterations());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["posts/pass"] = static_cast<double>(posted) / static_cast<double>(state.iterations());
}

// NOTE: as the running terminal posts: a key pending until the frame takes
// its message posts nothing more, and the frame takes its messages at its
// own pace, here once a pass of the 4,096 frames (about a millisecond).
void RingToUpdatedSnapshots(benchmark::State& state) {
    BenchFrame frame;
    RingToSnapshots(state, &frame);
}
BENCHMARK(RingToUpdatedSnapshots)->Unit(benchmark::kMillisecond);

// Every frame's update posted with a block of its own, as for a frame that
// takes each message before the next frame comes.
void RingToUpdatedSnapshotsEachPosted(benchmark::State& state) { RingToSnapshots(state, nullptr); }
BENCHMARK(RingToUpdatedSnapshotsEachPosted)->Unit(benchmark::kMillisecond);

// The same frames cut and unstuffed by the plain reference, nothing applied.
void SessionMemchrReference(benchmark::State& state) {
    FrameSink sink;
    for (auto _ : state) MemchrUnstuff(SessionStream(), sink);
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(sink.frames);
}
BENCHMARK(SessionMemchrReference)->Unit(benchmark::kMicrosecond);

// Every instrument's snapshot after one pass of the project, read from its
// store.
std::vector<tagQUOTE_SNAPSHOT> ProjectSnapshots() {
    CConverterWorld world(Codes());
    CShareBuf ring;
    ring.SetSize(kRingBytes);
    ring.Create();
    CDataThread thread(
        ring, MainFrameLink{},
        [&](uint8_t* frame, uint16_t length, int32_t* value, char* code) {
            return world.Converter().Convert(frame, length, value, code);
        },
        ClassifyEconomyFile);
    g_nLinkState = 2;
    PumpThroughRing(ring, thread, SessionStream());
    g_nLinkState = 0;
    std::vector<tagQUOTE_SNAPSHOT> snapshots;
    for (const char* code : kCodes) {
        tagQUOTE_SNAPSHOT snapshot{};
        int index = -1;
        world.Store().AccessSnapshot(code, &snapshot, 1, &index);
        snapshots.push_back(snapshot);
    }
    return snapshots;
}

// Whether the plain path's snapshot holds the project's numbers.
bool SameNumbers(const PlainSnapshot& plain, const tagQUOTE_SNAPSHOT& project) {
    bool same = plain.latestPrice == project.latestPrice && plain.open == project.open &&
                plain.high == project.high && plain.low == project.low && plain.bid1 == project.bid1 &&
                plain.ask1 == project.ask1 && plain.bidVolume1 == project.bidVolume1 &&
                plain.askVolume1 == project.askVolume1 && plain.volume == project.volume &&
                plain.totalVolume == project.totalVolume && plain.totalAmount == project.totalAmount &&
                plain.hour == project.hour && plain.minute == project.minute && plain.second == project.second &&
                (plain.flag & 0x0F) == (project.flag & 0x0F) && plain.updates == static_cast<uint16_t>(project.counters[0]);
    for (int level = 0; level < 2; ++level)
        same = same && plain.bids[level] == project.bids[level] && plain.asks[level] == project.asks[level] &&
               plain.bidVolumes[level] == project.bidVolumes[level] && plain.askVolumes[level] == project.askVolumes[level];
    return same;
}

// The plain full path: memchr framing, each packet decoded in one go into its
// instrument's flat snapshot; its snapshots must hold the project's numbers.
void PlainFeedPathReference(benchmark::State& state) {
    const std::vector<tagQUOTE_SNAPSHOT> expected = ProjectSnapshots();
    int64_t updated = 0;
    {
        PlainFeedPath once(Codes());
        once.Run(SessionStream());
        for (size_t i = 0; i < expected.size(); ++i)
            if (!SameNumbers(*once.Find(kCodes[i]), expected[i]))
                state.SkipWithError("a snapshot's numbers are not the project's");
    }
    PlainFeedPath path(Codes());
    for (auto _ : state) updated += path.Run(SessionStream());
    if (updated != kSessionFrames * state.iterations()) state.SkipWithError("a frame did not update its snapshot");
    state.SetItemsProcessed(updated);
}
BENCHMARK(PlainFeedPathReference)->Unit(benchmark::kMicrosecond);

// The store's share of the path above: every snapshot the converter writes
// back is copied in and handed to the instrument's cell block, whose texts
// wait for their next reader.
void SnapshotWriteBack(benchmark::State& state) {
    CConverterWorld world(Codes());
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    world.Store().AccessSnapshot(kCodes[0], &snapshot, 1, &index);
    snapshot.latestPrice = snapshot.open = snapshot.high = snapshot.low = snapshot.previousClose = 304500;
    snapshot.bid1 = 304400;
    snapshot.ask1 = 304600;
    snapshot.bidVolume1 = snapshot.askVolume1 = snapshot.volume = 12;
    snapshot.totalVolume = 2345678;
    snapshot.totalAmount = 98765;
    for (int level = 0; level < 4; ++level) {
        snapshot.bids[level] = 304300 - 100 * level;
        snapshot.asks[level] = 304700 + 100 * level;
        snapshot.bidVolumes[level] = snapshot.askVolumes[level] = 5 + level;
    }
    for (auto _ : state) {
        ++snapshot.latestPrice;
        benchmark::DoNotOptimize(world.Store().AccessSnapshot(kCodes[0], &snapshot, 0, &index));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SnapshotWriteBack)->Unit(benchmark::kMicrosecond);

void PrintGoals(const benchgoals::Results& results) {
    benchgoals::TimeRatioAtMost(results, "full path, ring to updated snapshots", "RingToUpdatedSnapshots",
                                "PlainFeedPathReference", 2.0, {kSessionFrames, "a frame"});
}

}  // namespace

BENCH_GOALS_MAIN(PrintGoals)
