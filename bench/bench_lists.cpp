// The quote grid's hot path: a whole repaint of a 1,000-row grid of 20
// columns in a 1600 x 900 window after every instrument got a new quote (cell
// texts formatted, both passes painted), beside a plain QPainter table of the
// same visible cells, and the flash of one row's update.
#include <benchmark/benchmark.h>

#include "BenchGoals.h"
#include "PlainQuoteTable.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/ChartSettings.h"
#include "pages/PageViewType.h"
#include "lists/MyStockView.h"
#include "lists/QuoteListNode.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TestSupport.h"
#include "platform/ui/TestSupport.h"

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 20;

std::string CodeOf(int i) { return "C" + std::to_string(1000 + i); }

// A store of 1,000 instruments and a grid of them all.
class GridWorld {
public:
    GridWorld() {
        platform::ui::EnsureTestApplication();
        platform::CreateFolders("CODE");
        platform::WriteWholeFile("CODE\\CODEBOOK.DAT", "SHFE 上期所   001\r\n");
        std::string book;
        for (int i = 0; i < kRows; ++i)
            book += "SHFE,SHFE," + CodeOf(i) + ",品种" + std::to_string(i) + ",品种,2,,0:00-23:59,,,1,,,,,,\r\n";
        platform::WriteWholeFile("CODE\\SHFE.DAT", book);
        SetAllowedMarketsSource([] { return std::string("1;"); });
        store_.InitNewTik();
        g_nSkinType = 1;
        node_.m_nPageViewType = PageViewType::QuoteList;
        node_.m_lfFont.height = -14;
        for (int i = 0; i < kRows; ++i) node_.m_CodeList.push_back(CodeOf(i));
        for (int i = 0; i < kColumns; ++i) node_.m_TitleList.emplace_back(QuoteFieldTitle[static_cast<size_t>(i)]);
        node_.m_nTitleWidth.fill(78);
        node_.m_nTitleId.fill(-1);
        view_.Create(nullptr, platform::ui::Rect{0, 0, 1600, 900}, platform::ui::WS_POPUP);
        view_.BindPane(PaneBinding(node_));
    }
    // Every instrument's quote moves; the cells are formatted when painted.
    void QuoteAll(int step) {
        for (int i = 0; i < kRows; ++i) Quote(i, step);
    }
    void Quote(int i, int step) {
        tagALL_CODE_INFO* info = GetCodeInfoAt(i);
        const tagQUOTE_SNAPSHOT snapshot = SnapshotOf(i, step);
        info->m_pStock->StoreSource(snapshot, 1, 0, nullptr);
    }
    static tagQUOTE_SNAPSHOT SnapshotOf(int i, int step) {
        tagALL_CODE_INFO* info = GetCodeInfoAt(i);
        tagQUOTE_SNAPSHOT snapshot{};
        std::memcpy(snapshot.code, info->m_szCode, 6);
        snapshot.decimals = 2;
        snapshot.latestPrice = 100000 + (step * 37 + i) % 900;
        snapshot.previousClose = 100400;
        snapshot.open = 100100;
        snapshot.high = 101000;
        snapshot.low = 99000;
        snapshot.totalVolume = 1000 + step;
        snapshot.validMark = 1;
        return snapshot;
    }
    void Repaint() {
        view_.Invalidate(true);
        view_.UpdateWindow();
    }
    void FlashFirstRow(int step) {
        Quote(0, step);
        view_.FlashRow({0, view_.TitleHeight(), 1600, view_.TitleHeight() + view_.RowHeight()},
                       GetCodeInfoAt(0)->m_pStock.get(), 1, 0);
        view_.UpdateWindow();
    }

private:
    platform::ScopedInstallFolder folder_;
    CManageHistoryData store_;
    ScopedStoreForTests useStore_{store_};
    CQuoteListNode node_;
    CMyStockView view_;
};

// The painting may hand spans to Qt's threads: the repaints count the CPU
// time of the whole process.
void RepaintOf1000RowsOf20ColumnsAfterEveryQuoteMoved(benchmark::State& state) {
    GridWorld world;
    int step = 0;
    world.QuoteAll(step);
    world.Repaint();
    for (auto _ : state) {
        world.QuoteAll(++step);
        world.Repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RepaintOf1000RowsOf20ColumnsAfterEveryQuoteMoved)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void FlashOfOneRowsTrade(benchmark::State& state) {
    GridWorld world;
    int step = 0;
    world.QuoteAll(step);
    world.Repaint();
    for (auto _ : state) world.FlashFirstRow(++step);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FlashOfOneRowsTrade)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The plain table of the same visible rows, its texts formatted from the
// same numbers after every instrument moved.
void PlainTableOf1000RowsOf20Columns(benchmark::State& state) {
    GridWorld world;
    std::vector<QString> titles;
    for (int i = 0; i < kColumns; ++i)
        titles.push_back(QString::fromStdString(platform::GbkToUtf8(QuoteFieldTitle[static_cast<size_t>(i)])));
    std::vector<plaintable::Row> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows[i].code = CodeOf(i);
        rows[i].name = platform::GbkToUtf8("品种" + std::to_string(i));  // the texts are GBK
    }
    plaintable::Table table(kColumns, 78, 20, 25);
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < kRows; ++i) {
            const tagQUOTE_SNAPSHOT snapshot = GridWorld::SnapshotOf(i, step);
            plaintable::Row& row = rows[i];
            row.latest = snapshot.latestPrice;
            row.previousClose = snapshot.previousClose;
            row.open = snapshot.open;
            row.high = snapshot.high;
            row.low = snapshot.low;
            row.totalVolume = snapshot.totalVolume;
        }
        table.Repaint(rows, titles);
        benchmark::DoNotOptimize(table.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PlainTableOf1000RowsOf20Columns)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

void PrintGoals(const benchgoals::Results& results) {
    benchgoals::TimeRatioAtMost(results, "quote grid repaint, 1,000 rows, 20 columns",
                                "RepaintOf1000RowsOf20ColumnsAfterEveryQuoteMoved", "PlainTableOf1000RowsOf20Columns",
                                2.0);
}
BENCH_GOALS_MAIN(PrintGoals)
