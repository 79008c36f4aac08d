// The feed's hot path: bytes in the receive ring to decoded packets, on one
// core, with the agent server's encoder as the source of the bytes; the
// framing beside a plain memchr unstuffer of the same frames.
#include <benchmark/benchmark.h>

#include <cstring>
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

const std::string& FullRingStream() {
    static const std::string stream = RandomFrameStream(kFramingFrames, kRingBytes - 1, true);
    return stream;
}

// A receive ring filled to its last byte, drained by the data thread.
void FullRingDrain(benchmark::State& state) {
    const std::string& stream = FullRingStream();
    FramingWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        world.ring.Write(stream.data(), static_cast<int>(stream.size()));
        state.ResumeTiming();
        while (world.ring.GetDataLen() > 0) world.thread.RunPass();
    }
    SetFramingCounters(state, world.sink, stream.size());
}
BENCHMARK(FullRingDrain)->Unit(benchmark::kMicrosecond);

void FullRingMemchrReference(benchmark::State& state) {
    FrameSink sink;
    for (auto _ : state) MemchrUnstuff(FullRingStream(), sink);
    SetFramingCounters(state, sink, FullRingStream().size());
}
BENCHMARK(FullRingMemchrReference)->Unit(benchmark::kMicrosecond);

void PrintGoals(const benchgoals::Results& results) {
    constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
    benchgoals::RateRatioAtLeast(results, "framing and unstuffing, 20,000 frames of 100 B, 1 % escaped",
                                 "DataThreadFraming/1", "MemchrUnstufferReference/1", "bytes_per_second", kGiB, "GiB/s",
                                 0.7);
    benchgoals::RateRatioAtLeast(results, "framing and unstuffing, 20,000 frames of 100 B, none escaped",
                                 "DataThreadFraming/0", "MemchrUnstufferReference/0", "bytes_per_second", kGiB, "GiB/s",
                                 0.7);
    benchgoals::RateRatioAtLeast(results, "full 64 KiB ring drain", "FullRingDrain", "FullRingMemchrReference",
                                 "bytes_per_second", kGiB, "GiB/s", 0.7);
}

}  // namespace

BENCH_GOALS_MAIN(PrintGoals)
