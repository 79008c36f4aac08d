// Loading a chart's series files: a full ring of 10,000 ticks and one of
// 10,000 minute bars, each loaded into a chart as the chart loads it, beside
// plain code that preads the same file into a reused buffer and decodes the
// ring into a reused array.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchGoals.h"
#include "indicators/IndicatorParameterRows.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/SeriesFilePaths.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"

namespace {

// The chart records read their parameter files as in the program.
const bool kParameterFiles = (RegisterIndicatorParameterFiles(), true);

constexpr int kRecords = 10000;
// Where the store's next write goes: the oldest record of the full ring.
constexpr int kWritePosition = 3700;

template <typename Record>
void WriteFullRing(int kind, const std::vector<Record>& records) {
    SERIES_FILE_HEADER header{};
    std::memcpy(header.code, "AU    ", 7);
    header.version = kSeriesFileVersion;
    header.writePosition = kWritePosition;
    header.count = header.capacity = kRecords;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
    platform::CreateFolders(SeriesFolderPath(kind, "SHFE"));
    platform::WriteWholeFile(SeriesFilePath(kind, "SHFE", "AU"), bytes);
}

// A full tick ring and a full minute-bar ring whose oldest records sit in
// the middle of the files, and a chart of their instrument.
class SeriesFilesWorld {
public:
    SeriesFilesWorld() {
        std::vector<TIK> ticks(kRecords);
        std::vector<stock> bars(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            ticks[i] = TIK{};
            ticks[i].year = 2024;
            ticks[i].price = 304500 + i % 97;
            bars[i] = stock{};
            bars[i].year = 2024;
            bars[i].close = 304500 + i % 89;
        }
        WriteFullRing(SERIES_TICK, ticks);
        WriteFullRing(SERIES_MINUTE, bars);
        chart_.m_strMarket = "SHFE";
        chart_.m_strCode = "AU";
    }

    CDrawViewInfo& Chart() { return chart_; }
    static std::string RealPath(int kind) { return platform::InstallPath(SeriesFilePath(kind, "SHFE", "AU")).string(); }

private:
    platform::ScopedInstallFolder folder_;
    CDrawViewInfo chart_;
};

// NOTE: one world for every run of every benchmark: written anew for each
// run, the files' pages in the cache changed from round to round, and the
// plain read's rounds spread over a fifth (a tenth with one world).
SeriesFilesWorld& TheWorld() {
    static SeriesFilesWorld world;
    return world;
}

void ChartLoadsTickFile(benchmark::State& state) {
    SeriesFilesWorld& world = TheWorld();
    for (auto _ : state) {
        if (!world.Chart().GetTikData()) state.SkipWithError("no tick file");
        benchmark::DoNotOptimize(world.Chart().m_aTik.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ChartLoadsTickFile)->Unit(benchmark::kMicrosecond);

void ChartLoadsMinuteFile(benchmark::State& state) {
    SeriesFilesWorld& world = TheWorld();
    CDrawViewInfo& chart = world.Chart();
    for (auto _ : state) {
        if (!chart.GetMinuteData(&chart.m_aMinBars, DATATYPE_MIN1)) state.SkipWithError("no minute file");
        benchmark::DoNotOptimize(chart.m_aMinBars.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ChartLoadsMinuteFile)->Unit(benchmark::kMicrosecond);

// The plain reference: one descriptor, the whole file preaded into a reused
// buffer, the ring decoded oldest first into a reused array.
template <typename Record>
void PreadAndDecode(benchmark::State& state, int kind) {
    TheWorld();
    const int fd = ::open(SeriesFilesWorld::RealPath(kind).c_str(), O_RDONLY | O_CLOEXEC);
    const off_t length = ::lseek(fd, 0, SEEK_END);
    std::vector<unsigned char> buffer(static_cast<size_t>(length));
    std::vector<Record> records;
    for (auto _ : state) {
        if (::pread(fd, buffer.data(), buffer.size(), 0) != length) state.SkipWithError("short read");
        SERIES_FILE_HEADER header;
        std::memcpy(&header, buffer.data(), sizeof header);
        const size_t stored = (buffer.size() - sizeof header) / sizeof(Record);
        const size_t oldest = header.count == header.capacity ? static_cast<size_t>(header.writePosition) : 0;
        const size_t count = header.count == header.capacity ? stored : static_cast<size_t>(header.writePosition);
        records.resize(count);
        const unsigned char* first = buffer.data() + sizeof header;
        Record* out = records.data();
        for (size_t i = oldest; i < count; ++i) std::memcpy(out++, first + i * sizeof(Record), sizeof(Record));
        for (size_t i = 0; i < oldest; ++i) std::memcpy(out++, first + i * sizeof(Record), sizeof(Record));
        benchmark::DoNotOptimize(records.data());
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void PlainPreadTickFile(benchmark::State& state) { PreadAndDecode<TIK>(state, SERIES_TICK); }
BENCHMARK(PlainPreadTickFile)->Unit(benchmark::kMicrosecond);

void PlainPreadMinuteFile(benchmark::State& state) { PreadAndDecode<stock>(state, SERIES_MINUTE); }
BENCHMARK(PlainPreadMinuteFile)->Unit(benchmark::kMicrosecond);

void PrintGoals(const benchgoals::Results& results) {
    benchgoals::TimeRatioAtMost(results, "10,000-tick file into a chart", "ChartLoadsTickFile", "PlainPreadTickFile",
                                2.0);
    benchgoals::TimeRatioAtMost(results, "10,000-bar minute file into a chart", "ChartLoadsMinuteFile",
                                "PlainPreadMinuteFile", 2.0);
}

}  // namespace

BENCH_GOALS_MAIN(PrintGoals)
