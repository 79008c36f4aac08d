// The feed's hot path: bytes in the receive ring to decoded packets, on one
// core, with the agent server's encoder as the source of the bytes; the
// framing beside a plain memchr unstuffer of the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchGoals.h"
#include "feed/AgentControlFrame.h"
#include "feed/DataThread.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/ShareBuf.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/RingPump.h"
#include "PlainUnstuffer.h"

namespace {

// A feed of the usual mix: trades, bid/ask, price-only and totals, in both
// encodings, with control bytes that vary.
std::vector<std::string> FeedPackets(int count) {
    std::mt19937 random(2026);
    const char* codes[] = {"IF1612", "AG1612", "CL1612", "600000", "GC1612", "000001"};
    std::vector<std::string> packets;
    for (int i = 0; i < count; ++i) {
        const std::string code = codes[random() % 6];
        const std::string price = std::to_string(100000 + random() % 50000);
        const auto control = static_cast<uint8_t>(random() % 0x80);
        switch (i % 5) {
        case 0:
            packets.push_back(TradePacket(code, {{1, price}, {3, std::to_string(random() % 500)}, {5, "1234567"}},
                                          "093015", control));
            break;
        case 1:
            packets.push_back(QuotePricePacket('i', code, {{1, price}, {2, "35"}, {3, price}, {4, "12"}}, control));
            break;
        case 2: packets.push_back(QuotePricePacket('H', code, {{1, price}}, control)); break;
        case 3: packets.push_back(QuotePricePacket('l', code, {{1, "123456789"}, {2, "98765"}}, control)); break;
        default:
            packets.push_back(EncodeRecordPacket('q', static_cast<uint8_t>(0xC0 | control), 0,
                                                 PackedCodeText(code, 6) + DigitFieldBytes({price, "10", price, "7"})));
        }
    }
    return packets;
}

std::string Stream(const std::vector<std::string>& packets) {
    std::string stream;
    for (const std::string& packet : packets) stream += StuffFrame(packet);
    return stream;
}

struct DecodeCounter {
    int64_t frames = 0;
    int64_t records = 0;
};

// What the converter's entry does before dispatching: copy into its packet
// buffer, offer it as an agent control frame, decode by the control byte.
int16_t DecodeOnly(DecodeCounter& counter, uint8_t* frame, uint16_t length) {
    ++counter.frames;
    uint8_t packet[kPacketBufferSize];
    if (length > kPacketBufferSize) return 1;
    std::memcpy(packet, frame, length);
    int32_t agentResult;
    if (CheckAgentPacket(packet, length, &agentResult)) return 18;
    FEED_RECORD record;
    if (DecodeFeedPacket(packet, length, &record) > 0) ++counter.records;
    return 1;
}

void RingToDecodedPackets(benchmark::State& state) {
    FeedDecoderInit(0);
    FeedRecordDecoderInit(0);
    const std::vector<std::string> packets = FeedPackets(4096);
    const std::string stream = Stream(packets);
    CShareBuf ring;
    ring.SetSize(kRingBytes);
    ring.Create();
    DecodeCounter counter;
    CDataThread thread(
        ring, MainFrameLink{},
        [&counter](uint8_t* frame, uint16_t length, int32_t*, char*) { return DecodeOnly(counter, frame, length); },
        nullptr);
    g_nLinkState = 2;
    for (auto _ : state) PumpThroughRing(ring, thread, stream);
    g_nLinkState = 0;
    if (counter.records != counter.frames) state.SkipWithError("a frame was not decoded");
    state.SetItemsProcessed(counter.frames);
    state.SetBytesProcessed(static_cast<int64_t>(stream.size()) * state.iterations());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(counter.frames), benchmark::Counter::kIsRate);
}
BENCHMARK(RingToDecodedPackets)->Unit(benchmark::kMillisecond);

void DecodePacketOnly(benchmark::State& state) {
    FeedDecoderInit(0);
    FeedRecordDecoderInit(0);
    std::vector<std::string> packets = FeedPackets(4096);
    for (std::string& packet : packets) packet.push_back('\0');
    FEED_RECORD record;
    int64_t decoded = 0;
    for (auto _ : state) {
        for (const std::string& packet : packets) {
            decoded += DecodeFeedPacket(reinterpret_cast<const uint8_t*>(packet.data()),
                                        static_cast<int>(packet.size()), &record) > 0;
        }
    }
    benchmark::DoNotOptimize(decoded);
    state.SetItemsProcessed(static_cast<int64_t>(packets.size()) * state.iterations());
}
BENCHMARK(DecodePacketOnly)->Unit(benchmark::kMicrosecond);

constexpr int kFramingFrames = 20000;
constexpr int kFramePacketBytes = 100;

// Frames of scrambled-looking packets. With `escapes`, uniform bytes: about
// 1 % of them (the start, the end and the escape byte) are escaped, most
// frames holding one or more; without, bytes that never need an escape.
std::string RandomFrameStream(int frames, int maxBytes, bool escapes) {
    std::mt19937 random(15);
    std::string stream;
    for (int i = 0; i < frames; ++i) {
        std::string packet(kFramePacketBytes, '\xFF');
        for (int k = 1; k < kFramePacketBytes; ++k)
            packet[k] = static_cast<char>(escapes ? random() : 1 + random() % 0xFD);
        const std::string frame = StuffFrame(packet);
        if (stream.size() + frame.size() > static_cast<size_t>(maxBytes)) break;
        stream += frame;
    }
    return stream;
}

// range(0): 1 for the stream with escapes, 0 for the one without.
const std::string& FramingStream(bool escapes) {
    static const std::string withEscapes = RandomFrameStream(kFramingFrames, 1 << 30, true);
    static const std::string withoutEscapes = RandomFrameStream(kFramingFrames, 1 << 30, false);
    return escapes ? withEscapes : withoutEscapes;
}

void SetFramingCounters(benchmark::State& state, const FrameSink& sink, size_t streamBytes) {
    state.SetBytesProcessed(static_cast<int64_t>(streamBytes) * state.iterations());
    state.counters["frames"] = static_cast<double>(sink.frames) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(sink.sum);
}

// A receive ring and a data thread whose converter only takes the frames.
struct FramingWorld {
    FramingWorld() {
        ring.SetSize(kRingBytes);
        ring.Create();
        g_nLinkState = 2;
    }
    ~FramingWorld() { g_nLinkState = 0; }
    CShareBuf ring;
    FrameSink sink;
    CDataThread thread{ring, MainFrameLink{},
                       [this](uint8_t* frame, uint16_t length, int32_t*, char*) {
                           sink.Take(frame, length);
                           return int16_t{1};
                       },
                       nullptr};
};

void MemchrUnstufferReference(benchmark::State& state) {
    const std::string& stream = FramingStream(state.range(0) != 0);
    FrameSink sink;
    for (auto _ : state) MemchrUnstuff(stream, sink);
    SetFramingCounters(state, sink, stream.size());
}
BENCHMARK(MemchrUnstufferReference)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The data thread's framing and unstuffing, bytes arriving in socket reads.
void DataThreadFraming(benchmark::State& state) {
    const std::string& stream = FramingStream(state.range(0) != 0);
    FramingWorld world;
    for (auto _ : state) PumpThroughRing(world.ring, world.thread, stream);
    if (world.sink.frames != kFramingFrames * state.iterations()) state.SkipWithError("a frame was lost");
    SetFramingCounters(state, world.sink, stream.size());
}
BENCHMARK(DataThreadFraming)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The ring's own frame read, which the receive thread drains with.
void RingFrameRead(benchmark::State& state) {
    const std::string& stream = FramingStream(true);
    FramingWorld world;
    uint8_t frame[kRingFrameBytes];
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += kAgentSocketRead) {
            world.ring.Write(stream.data() + at, static_cast<int>(std::min(kAgentSocketRead, stream.size() - at)));
            while (world.ring.GetDataLen() > 0) {
                const int length = world.ring.ReadFrame(frame);
                if (length == 0) break;
                world.sink.Take(frame, length);
            }
        }
    }
    if (world.sink.frames != kFramingFrames * state.iterations()) state.SkipWithError("a frame was lost");
    SetFramingCounters(state, world.sink, stream.size());
}
BENCHMARK(RingFrameRead)->Unit(benchmark::kMicrosecond);

// Ring-fulls of the escaped framing stream, each cut at a frame's end and
// each its own.
// NOTE: a drain of one ring-full again and again let the branch predictors
// learn its escapes, which no feed repeats: the reference's memchr calls ran
// 2.8 times as fast on it as on the same stream unrepeated, the data thread
// 1.4 times.
const std::vector<std::string>& FullRingStreams() {
    static const std::vector<std::string> streams = [] {
        const std::string& all = FramingStream(true);
        std::vector<std::string> cut;
        for (size_t at = 0;;) {
            size_t end = at;
            for (size_t zero; (zero = all.find('\0', end)) != std::string::npos && zero + 1 - at < static_cast<size_t>(kRingBytes);)
                end = zero + 1;
            if (end - at < static_cast<size_t>(kRingBytes / 2)) break;
            cut.push_back(all.substr(at, end - at));
            at = end;
        }
        return cut;
    }();
    return streams;
}

// NOTE: four rings a timed turn, filled while the timer is paused: a pause
// costs about 1.5 us of CPU time, which the reference does not pay.
constexpr int kRingsATurn = 4;

// Receive rings filled to their last frame, drained by their data threads.
void FullRingDrain(benchmark::State& state) {
    const std::vector<std::string>& streams = FullRingStreams();
    std::vector<std::unique_ptr<FramingWorld>> worlds;
    for (int i = 0; i < kRingsATurn; ++i) worlds.push_back(std::make_unique<FramingWorld>());
    size_t next = 0;
    int64_t bytes = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& world : worlds) {
            const std::string& stream = streams[next++ % streams.size()];
            world->ring.Write(stream.data(), static_cast<int>(stream.size()));
            bytes += static_cast<int64_t>(stream.size());
            frames += std::count(stream.begin(), stream.end(), '\0');
        }
        state.ResumeTiming();
        for (auto& world : worlds)
            while (world->ring.GetDataLen() > 0) world->thread.RunPass();
    }
    int64_t taken = 0;
    for (const auto& world : worlds) taken += world->sink.frames;
    if (taken != frames) state.SkipWithError("a frame was lost");
    state.SetBytesProcessed(bytes);
}
BENCHMARK(FullRingDrain)->Unit(benchmark::kMicrosecond);

void FullRingMemchrReference(benchmark::State& state) {
    const std::vector<std::string>& streams = FullRingStreams();
    FrameSink sink;
    size_t next = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRingsATurn; ++i) {
            const std::string& stream = streams[next++ % streams.size()];
            MemchrUnstuff(stream, sink);
            bytes += static_cast<int64_t>(stream.size());
        }
    }
    benchmark::DoNotOptimize(sink.sum);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(FullRingMemchrReference)->Unit(benchmark::kMicrosecond);

void PrintGoals(const benchgoals::Results& results) {
    constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
    benchgoals::RateRatioAtLeast(results, "framing and unstuffing, 20,000 frames of 100 B, 1 % escaped",
                                 "DataThreadFraming/1", "MemchrUnstufferReference/1", "bytes_per_second", kGiB, "GiB/s",
                                 0.7);
    benchgoals::RateRatioAtLeast(results, "framing and unstuffing, 20,000 frames of 100 B, none escaped",
                                 "DataThreadFraming/0", "MemchrUnstufferReference/0", "bytes_per_second", kGiB, "GiB/s",
                                 0.8);
    benchgoals::RateRatioAtLeast(results, "full 64 KiB ring drain", "FullRingDrain", "FullRingMemchrReference",
                                 "bytes_per_second", kGiB, "GiB/s", 0.7);
}

}  // namespace

BENCH_GOALS_MAIN(PrintGoals)
