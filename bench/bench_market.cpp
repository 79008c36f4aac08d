// The quote store's hot paths: series-file writes and mapped reads, the
// real-time cache updates of every quote, and code look-ups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"

namespace {

// Sets up each benchmark's synthetic quotes, ticks and bars before its loop, so that only the body
// of the state loop is timed. The file benchmarks write or map one series of kRecords records per
// pass and report records as items, while the others report one item per pass. The map-read ones
// first write their file through the store, then read it back from the path that matches the
// snapshot's market and code. Where an install folder is used it is declared before the store, so
// it outlives it. LoadInstruments also sets a markets source outside the store, which its callers
// clear at the end.
constexpr int kRecords = 10000;

// Pads the code with spaces to six bytes, so "AU" becomes "AU" and four spaces; the copy takes the
// code's whole length, so it must fit the field. Fields not set here stay zero.
tagQUOTE_SNAPSHOT SnapshotFor(const std::string& code) {
    tagQUOTE_SNAPSHOT snapshot{};
    std::memset(snapshot.code, ' ', 6);
    std::memcpy(snapshot.code, code.data(), code.size());
    std::memcpy(snapshot.market, "SHFE", 4);
    snapshot.validMark = kSnapshotValidMark;
    return snapshot;
}

// Only year and price are filled, with prices running from 1000 to 10999, so the ticks differ by
// price alone.
std::vector<TIK> MakeTicks() {
    std::vector<TIK> ticks(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        ticks[i] = TIK{};
        ticks[i].year = 2019;
        ticks[i].price = 1000 + i;
    }
    return ticks;
}

std::vector<stock> MakeBars() {
    std::vector<stock> bars(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        bars[i] = stock{};
        bars[i].year = 2019;
        bars[i].close = 1000 + i;
    }
    return bars;
}

// Zero-pads to five digits: 7 gives "C00007", exactly the six bytes that SnapshotFor pads to.
// Numbers above 99999 would make the code longer.
std::string CodeOf(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "C%05d", i);
    return code;
}

// An exchange of `count` instruments written into a fresh install folder and loaded.
void LoadInstruments(CManageHistoryData& store, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "SHFE,SHFE," + CodeOf(i) + ",品种,品种,2,PZ,9:00-11:30|13:30-15:00,,,1,,,,,,\r\n";
    platform::CreateFolders("CODE");
    platform::WriteWholeFile("CODE\\CODEBOOK.DAT", "SHFE 上期所   001\r\n");
    platform::WriteWholeFile("CODE\\SHFE.DAT", lines);
    SetAllowedMarketsSource([] { return std::string("1;"); });
    // Has to come last, as it loads from the code files and the markets source set up above.
    store.InitNewTik();
}

}  // namespace

static void WriteTickFile(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    const std::vector<TIK> ticks = MakeTicks();
    const tagQUOTE_SNAPSHOT snapshot = SnapshotFor("AU");
    int32_t markers[3] = {};
    for (auto _ : state) benchmark::DoNotOptimize(store.WriteTikFile(ticks, snapshot, 0, markers));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(WriteTickFile);

static void MapReadTickFile(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    int32_t markers[3] = {};
    store.WriteTikFile(MakeTicks(), SnapshotFor("AU"), 0, markers);
    const std::string path = platform::InstallPath("TIK\\SHFE\\AU.TIK").string();
    std::vector<TIK> ticks;
    for (auto _ : state) {
        // The file is mapped anew on every pass, so opening and unmapping it are part of the
        // measured time.
        platform::MappedFile map(path);
        const auto header = ReadRecord<SERIES_FILE_HEADER>(map.Data());
        // Allocates on the first pass only; later passes find the same count and reuse the buffer.
        ticks.resize(header.count);
        // Records start at byte 32, behind the header, so record i lies at 32 + i * sizeof(TIK).
        for (int i = 0; i < header.count; ++i) ticks[i] = ReadRecord<TIK>(map.Data() + 32 + i * sizeof(TIK));
        benchmark::DoNotOptimize(ticks.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(MapReadTickFile);

static void WriteBarFile(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    const std::vector<stock> bars = MakeBars();
    const tagQUOTE_SNAPSHOT snapshot = SnapshotFor("AU");
    int32_t markers[3] = {};
    for (auto _ : state) benchmark::DoNotOptimize(store.WriteSeriesFile(bars, snapshot, SERIES_MINUTE, 0, markers));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(WriteBarFile);

static void MapReadBarFile(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    int32_t markers[3] = {};
    store.WriteSeriesFile(MakeBars(), SnapshotFor("AU"), SERIES_MINUTE, 0, markers);
    const std::string path = platform::InstallPath("MIN\\SHFE\\AU.MIN").string();
    std::vector<stock> bars;
    for (auto _ : state) benchmark::DoNotOptimize(store.ReadBarFileMapped(path, DATATYPE_MIN1, bars, markers));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(MapReadBarFile);

// One quote through the four cache updates of the feed, with `range(0)`
// instruments' caches open; the chart drains the new ticks now and then.
static void RealTimeUpdatePerQuote(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    // Must be at least 1, because the quoted code is number open - 1: with 100 instruments it is
    // C00099.
    const int open = static_cast<int>(state.range(0));
    LoadInstruments(store, open);
    int32_t markers[3] = {};
    for (int i = 0; i < open; ++i)
        for (int kind = SERIES_TICK; kind <= SERIES_TIME; ++kind) {
            store.LoadHistoryFile(CodeOf(i), "SHFE", kind, nullptr, markers, nullptr);
            store.OpenSeriesCache(CodeOf(i), kind);
        }
    const std::string code = CodeOf(open - 1);  // the last entry of every cache list
    tagQUOTE_SNAPSHOT quote = SnapshotFor(code);
    quote.year = 2019;
    quote.month = 11;
    quote.day = 15;
    quote.hour = 10;
    std::vector<TIK> drained;
    int64_t n = 0;
    for (auto _ : state) {
        // The update count serves as a clock of one second per quote: n = 125 gives minute 2,
        // second 5. The hour stays at 10, so after 3600 quotes the time starts again at 10:00:00.
        quote.minute = static_cast<uint8_t>(n / 60 % 60);
        quote.second = static_cast<uint8_t>(n % 60);
        quote.latestPrice = static_cast<int32_t>(1000 + n % 50);
        store.AddRealTimeTik(code, quote);
        store.UpdateRealTimeMinute(code, quote);
        store.UpdateRealTimeMin30(code, quote);
        store.UpdateRealTimeTime(code, quote);
        // Draining on every 1000th quote happens inside the timed loop, so its cost is spread over
        // the quotes.
        if (++n % 1000 == 0) {
            drained.clear();
            store.DrainTikCache(code, drained);
        }
    }
    state.SetItemsProcessed(state.iterations());
    SetAllowedMarketsSource(nullptr);
}
BENCHMARK(RealTimeUpdatePerQuote)->Arg(10)->Arg(100);

static void CodeLookupAmongFiveThousand(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    LoadInstruments(store, 5000);
    std::vector<std::string> codes;
    // Every seventh code gives 715 look-ups spread over the whole range, C00000 to C04998, and
    // each one names a loaded instrument.
    for (int i = 0; i < 5000; i += 7) codes.push_back(CodeOf(i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.FindCodeInfo(codes[next]));
        next = (next + 1) % codes.size();
    }
    state.SetItemsProcessed(state.iterations());
    SetAllowedMarketsSource(nullptr);
}
BENCHMARK(CodeLookupAmongFiveThousand);

// A quote list's row after a quote: the snapshot write, then the read of all
// 70 cells, which formats them once.
static void CellTextsReadAfterAWrite(benchmark::State& state) {
    CManageHistoryData store;
    tagALL_CODE_INFO info;
    info.Init();
    tagQUOTE_SNAPSHOT quote = SnapshotFor("AU");
    quote.decimals = 2;
    quote.previousClose = quote.open = quote.high = quote.low = 304500;
    quote.bid1 = 304400;
    quote.ask1 = 304600;
    quote.bidVolume1 = quote.askVolume1 = quote.volume = 12;
    quote.totalVolume = 2345678;
    for (auto _ : state) {
        // Changes the price on every pass, so no write repeats the quote before it.
        ++quote.latestPrice;
        {
            std::lock_guard lock(store.SnapshotGate());
            *info.m_pSnapshot = quote;
            store.InitStock_QX(&info, 1);
        }
        // Read after the block above has released the gate, so this thread does not hold the lock
        // while the cells are copied.
        benchmark::DoNotOptimize(info.m_pStock->CopyCells());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CellTextsReadAfterAWrite);

BENCHMARK_MAIN();
