// A history reply of 10,000 minute bars merged into an open cache of one
// instrument and saved into its ring file, as one page of a download is.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// Builds one history reply in memory, then times its merge into the store and the save that
// follows. Each iteration first reloads the file and clears the series with the clock stopped, so
// neither counts towards the result. The merge's return value must equal the bar count, or the
// benchmark is reported as an error.
constexpr int kBars = 10000;

std::string MinuteReply() {
    std::string reply(sizeof(tagHISTORY_REPLY_HEAD), '\0');
    std::memcpy(reply.data(), "LUMEK", 5);
    const int32_t count = kBars;
    std::memcpy(&reply[29], &count, 4);
    // One bar a minute, so times rise and no two bars share one: the last, i = 9999, falls on
    // January 7 at 22:39.
    for (int i = 0; i < kBars; ++i) {
        stock bar{};
        bar.year = 2024;
        bar.month = static_cast<uint8_t>(1 + i / (28 * 24 * 60) % 12);
        bar.day = static_cast<uint8_t>(1 + i / (24 * 60) % 28);
        bar.hour = static_cast<uint8_t>(i / 60 % 24);
        bar.minute = static_cast<uint8_t>(i % 60);
        bar.open = bar.high = bar.low = bar.close = 3000 + i % 97;
        bar.volume = 10;
        reply.append(reinterpret_cast<const char*>(&bar), sizeof bar);
    }
    // Known only once the bars are appended; it counts the head as well. memcpy because offset 5
    // is not aligned for an int32_t.
    const auto total = static_cast<int32_t>(reply.size());
    std::memcpy(&reply[5], &total, 4);
    return reply;
}

}  // namespace

static void MergeAndSaveMinuteReply(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    platform::CreateFolders("CODE");
    platform::WriteWholeFile("CODE\\CODEBOOK.DAT", "SHFE 上期所   001\r\n");
    platform::WriteWholeFile("CODE\\SHFE.DAT", "SHFE,SHFE,AU,黄金,黄金,2,HJ,9:00-11:30|13:30-15:00,,,1,,,,,,\r\n");
    SetAllowedMarketsSource([] { return std::string("1;"); });
    CManageHistoryData store;
    store.InitNewTik();
    const std::string reply = MinuteReply();
    int32_t markers[3] = {-1, -1, -1};
    for (auto _ : state) {
        state.PauseTiming();
        store.LoadHistoryFile("AU", "SHFE", SERIES_MINUTE, nullptr, nullptr, nullptr);
        store.ClearSeriesCache("AU", SERIES_MINUTE);
        state.ResumeTiming();
        std::string first, last;
        int count = 0;
        const int held = store.MergeHistoryReply("AU", "SHFE", reply.data(), static_cast<int>(reply.size()),
                                                 SERIES_MINUTE, 0, &first, &last, &count);
        if (held != kBars) state.SkipWithError("the reply was not merged whole");
        benchmark::DoNotOptimize(store.SaveSeriesCache("AU", "SHFE", SERIES_MINUTE, markers));
    }
    // The source outlives this function, so it is taken back here.
    SetAllowedMarketsSource(nullptr);
    // Items are bars, not replies, so the reported rate is bars a second.
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(MergeAndSaveMinuteReply)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
