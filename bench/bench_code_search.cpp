// The code search: one keystroke of the keyboard wizard and of the side
// bar's code entry box over a code book of 5,000 instruments, beside a plain
// scan of the same initials.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "lists/FrameEdit.h"
#include "lists/KeyBoardDlg.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/TestSupport.h"

namespace {

constexpr int kInstruments = 5000;
const char* const kNames[] = {"黄金", "白银", "沪铜", "螺纹", "豆粕", "甲醇", "棉花", "原油"};
const char* const kInitials[] = {"HJ", "BY", "HT", "LW", "DP", "JC", "MH", "YY"};

// The whole code book loaded into a store of a fresh install folder.
struct CodeBook {
    CodeBook() {
        platform::ui::EnsureTestApplication();
        std::string lines;
        for (int i = 0; i < kInstruments; ++i) {
            const std::string code = "C" + std::to_string(10000 + i);
            const std::string name = std::string(kNames[i % 8]) + std::to_string(i % 100);
            lines += "SHFE,SHFE," + code + "," + name + "," + name + "主力,2," + kInitials[i % 8] +
                     std::to_string(i % 100) + ",9:00-11:30|13:30-15:00,,,1,,,,,,\r\n";
        }
        platform::CreateFolders("CODE");
        platform::WriteWholeFile("CODE\\CODEBOOK.DAT", "SHFE 上期所   001\r\n");
        platform::WriteWholeFile("CODE\\SHFE.DAT", lines);
        SetAllowedMarketsSource([] { return std::string("1;"); });
        store.InitNewTik();
    }
    ~CodeBook() { SetAllowedMarketsSource(nullptr); }
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    ScopedStoreForTests use{store};
};

}  // namespace

static void WizardFirstKeystroke(benchmark::State& state) {
    CodeBook book;
    CKeyBoardDlg wizard;
    wizard.CreateModeless();
    for (auto _ : state) {
        wizard.Search("H");
        benchmark::DoNotOptimize(wizard.Results().size());
    }
    wizard.Destroy();
}
BENCHMARK(WizardFirstKeystroke)->Unit(benchmark::kMicrosecond);

static void WizardSecondKeystroke(benchmark::State& state) {
    CodeBook book;
    CKeyBoardDlg wizard;
    wizard.CreateModeless();
    for (auto _ : state) {
        state.PauseTiming();
        wizard.Search("H");
        state.ResumeTiming();
        wizard.Search("HJ");
        benchmark::DoNotOptimize(wizard.Results().size());
    }
    wizard.Destroy();
}
BENCHMARK(WizardSecondKeystroke)->Unit(benchmark::kMicrosecond);

static void CodeBoxKeystroke(benchmark::State& state) {
    CodeBook book;
    CFrameEdit edit;
    for (auto _ : state) {
        edit.ClearRows();
        edit.m_PreviousResults.clear();
        edit.SearchCode("HJ");
        benchmark::DoNotOptimize(edit.m_RowCodes.size());
    }
}
BENCHMARK(CodeBoxKeystroke)->Unit(benchmark::kMicrosecond);

// The plain reference: a substring scan over the store's initials texts.
static void PlainInitialsScan(benchmark::State& state) {
    CodeBook book;
    for (auto _ : state) {
        int matches = 0;
        for (int i = 0; i < book.store.GetCodeCount(); ++i) {
            const tagALL_CODE_INFO* info = book.store.GetCodeInfoAt(i);
            if (info && info->m_pDetail && std::strstr(info->m_pDetail->initials, "H") != nullptr) ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(PlainInitialsScan)->Unit(benchmark::kMicrosecond);

namespace {
void PrintGoals(const benchgoals::Results& results) {
    benchgoals::TimeRatioAtMost(results, "wizard keystroke", "WizardFirstKeystroke", "PlainInitialsScan", 1.2);
    benchgoals::TimeRatioAtMost(results, "wizard narrowing keystroke", "WizardSecondKeystroke", "PlainInitialsScan", 1.2);
}
}  // namespace

BENCH_GOALS_MAIN(PrintGoals)
