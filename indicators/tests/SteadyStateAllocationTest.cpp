// A chart recomputes its indicators whenever its data changes; once their
// arrays have grown to the series, doing it again must not go to the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"
#include "platform/TestSupport.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

}  // namespace

// Counts the allocations of this test program while a test asks for it.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
// NOTE: the compiler takes the free below for one of a block from new; here
// it is the malloc of the replacement above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
#pragma GCC diagnostic pop
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }

TEST(SteadyState, RecomputingTheWholeCatalogueOverTheSameBarsAllocatesNothing) {
    platform::ScopedInstallFolder folder;
    BarSeries bars(3000);
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i] = stock{};
        bars[i].close = 304500 + static_cast<int32_t>(i * 7919 % 61) - 30;
        bars[i].open = bars[i].close - 3;
        bars[i].high = bars[i].close + 9;
        bars[i].low = bars[i].open - 9;
        bars[i].volume = 10 + static_cast<int64_t>(i % 500);
        bars[i].amount = bars[i].volume * bars[i].close;
    }
    CDrawViewInfo chart;
    chart.m_pCurBars = &bars;
    chart.m_aPane.clear();
    for (int id = 0; id <= INDICATOR_PRICE_AVERAGES; ++id)
        if (HasIndicatorFormula(id)) {
            PANE pane{};
            pane.m_nIndexId = id;
            chart.m_aPane.push_back(pane);
        }
    ASSERT_GT(chart.m_aPane.size(), 10u);
    g_counting = true;
    LoadTargetData(chart, true);
    g_counting = false;
    ASSERT_FALSE(chart.m_IndexBOLL.m_arUpper.empty());
    ASSERT_GT(g_allocations.load(), 0) << "the first computation grows the arrays";

    g_allocations = 0;
    g_counting = true;
    LoadTargetData(chart, true);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}
