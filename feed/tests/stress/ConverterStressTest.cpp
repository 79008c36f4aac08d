// The converter's structures that the data thread writes while the
// user-interface thread reads or closes them, and the store's other snapshot
// writers beside it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../ConverterFixture.h"
#include "feed/ConverterServices.h"
#include "feed/RecentTitleRing.h"
#include "market/QuoteFieldTitles.h"
#include "market/tests/ReplyBuilder.h"
#include "testing/FeedPacketEncoder.h"

namespace {

std::atomic<bool> panelOpen{false};
std::atomic<int> lateQuotes{0};
std::atomic<int> quotes{0};

int CountQuote(int, const shared::Quote*) {
    if (!panelOpen) ++lateQuotes;
    ++quotes;
    return 0;
}

class PluginQuoteLinkStress : public ConverterFixture {};

}  // namespace

// Once the panel's Close returns, the data thread calls into it no more.
TEST_F(PluginQuoteLinkStress, ClosedPluginIsNeverCalledWhileTheFeedPushes) {
    PluginCodeList.Add(kSilver);
    quotes = 0;
    lateQuotes = 0;
    panelOpen = true;
    ThePluginQuoteLink().Open(CountQuote);
    Feed(QuotePricePacket('i', kSilver, {{1, "4000"}}, 0x2E));
    ASSERT_EQ(quotes, 1) << "an open panel gets its quotes";
    std::atomic<bool> done{false};
    std::thread feed([&] {
        for (int i = 0; i < 20000; ++i) Feed(QuotePricePacket('i', kSilver, {{1, std::to_string(4000 + i % 50)}}, 0x2E));
        done = true;
    });
    while (!done) {
        panelOpen = true;
        ThePluginQuoteLink().Open(CountQuote);
        std::this_thread::yield();
        ThePluginQuoteLink().Close();
        panelOpen = false;
    }
    feed.join();
    EXPECT_EQ(lateQuotes, 0);
}

// A view reading the tick ring sees every tick once, in order, however the
// writer and the reader interleave.
TEST(TickRingStress, ReaderKeepingUpSeesEveryTickInOrder) {
    CQXMiddleBuf ring;
    ring.SetCapacity(100);
    ASSERT_TRUE(ring.Alloc());
    constexpr int kTicks = 200000;
    std::atomic<int> written{0};
    std::thread writer([&] {
        for (int i = 1; i <= kTicks; ++i) {
            // Never more than a ring ahead of the reader, so nothing is lost.
            while (i > written.load() + 90) std::this_thread::yield();
            TIK tick{};
            tick.price = i;
            ring.Put(&tick);
        }
    });
    std::vector<TIK> buffer(100);
    int cursor = -1;
    int expected = 1;
    while (expected <= kTicks) {
        const int count = ring.Get(buffer.data(), &cursor);
        for (int k = 0; k < count; ++k) ASSERT_EQ(buffer[k].price, expected++);
        written = expected - 1;
    }
    writer.join();
    EXPECT_EQ(ring.GetCount(), 100);
}

// A reader copying titles while the feed adds them gets whole titles only.
TEST(RecentTitleRingStress, CopiedTitlesAreWhole) {
    CRecentTitleRing ring;
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    std::thread feed([&] {
        while (!reading) std::this_thread::yield();
        for (int i = 0; i < 50000; ++i) {
            NEWS_TITLE title{};
            std::memset(title.title, 'a' + i % 26, sizeof title.title);
            title.category = static_cast<char>('a' + i % 26);
            ring.Add(title, 25000);
        }
        done = true;
    });
    int64_t copied = 0;
    reading = true;
    // The pass that starts after the feed has finished sees a full ring, so
    // the count cannot stay 0 however the threads were scheduled.
    bool feedFinished = false;
    do {
        feedFinished = done;
        for (const NEWS_TITLE& title : ring.CopyTitles(0, CRecentTitleRing::kSlots)) {
            for (const char c : title.title) ASSERT_EQ(c, title.category);
            ++copied;
        }
    } while (!feedFinished);
    feed.join();
    EXPECT_GT(copied, 0);
}

namespace {

// Bid and ask of level 1, both prices and both volumes the same number, so
// that a copy mixing two writes shows.
std::string LevelOnePacket(int number) {
    const std::string text = std::to_string(number);
    return QuotePricePacket('i', "AG", {{1, text}, {2, text}, {3, text}, {4, text}}, 0x2E);
}

bool IsWholeLevelOne(const tagQUOTE_SNAPSHOT& s) {
    const int32_t bid = s.bid1, ask = s.ask1;
    const int64_t bidVolume = s.bidVolume1, askVolume = s.askVolume1;
    return bid == ask && bidVolume == askVolume && bidVolume == bid;
}

class SnapshotWritersStress : public ConverterFixture {
protected:
    // The instrument's published snapshot and its cells agree with the
    // writers' copy once every writer has left.
    void ExpectPublishedIsTheWritersCopy() {
        tagALL_CODE_INFO* info = store.FindCodeInfo(kSilver);
        ASSERT_NE(info, nullptr);
        const tagQUOTE_SNAPSHOT published = SnapshotOf(kSilver);
        EXPECT_EQ(std::memcmp(&published, info->m_pSnapshot.get(), sizeof published), 0);
        EXPECT_EQ(info->m_pStock->GetFieldText(FIELD_BID1), info->m_pStock->GetFieldText(FIELD_ASK1));
    }
};

}  // namespace

// The feed's writer takes no lock; a history reply writes the same
// instrument through the gate's lock. The user-interface thread's copies are
// whole every time, of the snapshot and of the cells.
TEST_F(SnapshotWritersStress, AReaderCopiesAWholeSnapshotWhileTheFeedAndAHistoryReplyWriteIt) {
    constexpr int kFrames = 20000;
    std::atomic<bool> done{false};
    std::atomic<int> fed{0};
    std::thread feed([&] {
        for (int i = 1; i <= kFrames; ++i)
            if (Feed(LevelOnePacket(1000 + i)) == kResultBidAsk1) ++fed;
        done = true;
    });
    std::thread history([&] {
        for (int round = 0; !done; ++round) {
            SNAPSHOT_REPLY_RECORD record{};
            std::strcpy(record.code, kSilver);
            record.bids[0] = record.asks[0] = record.bidVolumes[0] = record.askVolumes[0] = 500 + round % 100;
            ReplyBuilder reply(1);
            reply.Add(record);
            int count = 0;
            store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count);
        }
    });
    int torn = 0, mixedCells = 0, reads = 0;
    tagALL_CODE_INFO* info = store.FindCodeInfo(kSilver);
    ASSERT_NE(info, nullptr);
    while (!done || reads < 1000) {
        tagQUOTE_SNAPSHOT snapshot{};
        int index = -1;
        if (store.AccessSnapshot(kSilver, &snapshot, kSnapshotRead, &index) && !IsWholeLevelOne(snapshot)) ++torn;
        const STOCK_CELLS cells = info->m_pStock->CopyCells();
        if (std::strcmp(cells.texts[FIELD_BID1], cells.texts[FIELD_ASK1]) != 0) ++mixedCells;
        ++reads;
    }
    feed.join();
    history.join();
    EXPECT_EQ(fed.load(), kFrames) << "every frame was stored";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(mixedCells, 0);
    ExpectPublishedIsTheWritersCopy();
}

// The code-file scan reloads the exchange (new names, a new instrument each
// round) while the feed writes quotes: no quote of the feed is lost to the
// reload, every copy a reader takes is whole and carries one of the names,
// and the snapshot ends with the last quote and the last reload's name.
TEST_F(SnapshotWritersStress, AReloadDuringABusyFeedKeepsEveryQuoteAndGivesWholeCopies) {
    constexpr int kFrames = 20000;
    const std::string names[2] = {"白银", "白银主力"};
    std::atomic<bool> done{false};
    std::atomic<int> fed{0};
    std::thread feed([&] {
        for (int i = 1; i <= kFrames; ++i)
            if (Feed(LevelOnePacket(1000 + i)) == kResultBidAsk1) ++fed;
        done = true;
    });
    std::atomic<int> lastName{0};
    std::thread scan([&] {
        for (int round = 0; !done || round < 10; ++round) {
            const int name = round % 2;
            WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", kSilver, names[name]),
                                          Instrument("SGE", kMarkedMetal, "白银延期", "", 4),
                                          Instrument("HKEX", kHongKongShare, "腾讯控股", "", 7),
                                          Instrument("SHFE", "N" + std::to_string(round % 40), "新品种")});
            ASSERT_EQ(store.ReloadExchanges("SHFE:1,"), 1);
            lastName = name;
        }
    });
    int torn = 0, unnamed = 0, reads = 0;
    while (!done || reads < 1000) {
        tagQUOTE_SNAPSHOT snapshot{};
        int index = -1;
        if (store.AccessSnapshot(kSilver, &snapshot, kSnapshotRead, &index)) {
            if (snapshot.bid1 != 0 && !IsWholeLevelOne(snapshot)) ++torn;
            const std::string name(snapshot.fullName, strnlen(snapshot.fullName, sizeof snapshot.fullName));
            if (name != names[0] && name != names[1]) ++unnamed;
        }
        ++reads;
    }
    feed.join();
    scan.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(unnamed, 0);
    // The converter is called here without the data thread, which holds its
    // frames back while the scan's flag is up; each frame waits at the gate
    // for the reload instead, so every one was stored.
    EXPECT_EQ(fed.load(), kFrames);
    const tagQUOTE_SNAPSHOT last = SnapshotOf(kSilver);
    EXPECT_EQ(last.bid1, 1000 + kFrames);
    EXPECT_TRUE(IsWholeLevelOne(last));
    EXPECT_EQ(std::string(last.fullName), names[lastName]);
    ExpectPublishedIsTheWritersCopy();
}
