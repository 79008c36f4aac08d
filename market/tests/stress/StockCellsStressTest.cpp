#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "market/ManageHistoryData.h"
#include "market/QuoteFieldTitles.h"

namespace {

tagQUOTE_SNAPSHOT Quote(int32_t latest, int32_t high, const char* name) {
    tagQUOTE_SNAPSHOT snapshot{};
    std::memcpy(snapshot.code, "cu2701", 7);
    std::strcpy(snapshot.fullName, name);
    snapshot.decimals = 2;
    snapshot.latestPrice = latest;
    snapshot.high = high;
    snapshot.validMark = kSnapshotValidMark;
    return snapshot;
}

}  // namespace

// Two writers (the feed's data thread and a history worker) store quotes of
// one instrument while the user-interface thread reads its cells, which are
// formatted on those reads: every text read is one that a writer made, a
// whole-block copy never mixes two, and the cells end with the last quote.
TEST(StockCellsStress, ReadersNeverSeeAHalfWrittenCellOrAMixedBlock) {
    CManageHistoryData store;
    tagALL_CODE_INFO info;
    ASSERT_TRUE(info.Init());
    const tagQUOTE_SNAPSHOT quotes[2] = {Quote(10550, 11000, "沪铜二七零一合约名称较长文字"), Quote(9999999, 99999999, "短")};
    const std::string latestTexts[2] = {"105.50", "99999.99"};
    const std::string highTexts[2] = {"110.00", "999999.99"};
    const std::string names[2] = {quotes[0].fullName, quotes[1].fullName};

    constexpr int kWritesPerWriter = 20000;
    std::atomic<int> writersDone{0};
    auto writer = [&](int first) {
        for (int i = 0; i < kWritesPerWriter; ++i) {
            std::lock_guard lock(store.SnapshotGate());
            *info.m_pSnapshot = quotes[(first + i) % 2];
            store.InitStock_QX(&info, 1);
        }
        ++writersDone;
    };

    std::thread feed(writer, 0);
    std::thread history(writer, 1);
    int reads = 0;
    bool mixed = false, torn = false;
    while (writersDone < 2 || reads < 1000) {
        const std::string latest = info.m_pStock->GetFieldText(FIELD_LATEST).value_or("");
        const std::string name = info.m_pStock->GetFieldText(FIELD_NAME).value_or("");
        // A block no writer has reached yet holds empty texts.
        if (!latest.empty() && latest != latestTexts[0] && latest != latestTexts[1]) torn = true;
        if (!name.empty() && name != names[0] && name != names[1]) torn = true;
        const STOCK_CELLS cells = info.m_pStock->CopyCells();
        const std::string blockLatest = cells.texts[FIELD_LATEST];
        const std::string blockHigh = cells.texts[FIELD_HIGH];
        for (int k = 0; k < 2; ++k)
            if (blockLatest == latestTexts[k] && blockHigh != highTexts[k]) mixed = true;
        ++reads;
    }
    feed.join();
    history.join();
    EXPECT_FALSE(torn);
    EXPECT_FALSE(mixed);
    // Whichever writer stored its snapshot last, the cells show that one.
    const int last = info.m_pSnapshot->latestPrice == quotes[0].latestPrice ? 0 : 1;
    EXPECT_EQ(info.m_pStock->GetFieldText(FIELD_LATEST), latestTexts[last]);
    EXPECT_EQ(info.m_pStock->GetFieldText(FIELD_NAME), names[last]);
}
