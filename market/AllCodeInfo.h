#pragma once
// One instrument of the store: names, exchange, detail record, quote
// snapshot, cell texts and tick ring. The store owns it and never removes it
// while the program runs, so a pointer to it stays valid.
#include <atomic>
#include <cstdint>
#include <memory>

#include "market/CodeBookRecords.h"
#include "market/QXMiddleBuf.h"
#include "market/Records.h"
#include "market/SeqLocked.h"
#include "market/Stock.h"

constexpr int kTickRingCapacity = 100;

struct tagALL_CODE_INFO {
    tagALL_CODE_INFO() { m_TickRing.SetCapacity(kTickRingCapacity); }
    ~tagALL_CODE_INFO() { m_nTickRingOn = 0; }
    tagALL_CODE_INFO(const tagALL_CODE_INFO&) = delete;
    tagALL_CODE_INFO& operator=(const tagALL_CODE_INFO&) = delete;

    // Gives the instrument a zeroed snapshot, an empty detail record, its
    // cell texts and its tick ring; parts that exist are kept (the snapshot
    // is zeroed again). False when an allocation fails.
    bool Init();

    char m_szCode[kCodeFieldSize] = {};
    char m_szShortName[20] = {};
    char m_szName[30] = {};
    uint8_t m_cExchangeId = 0;
    // Written by the history client and the subscriptions, read by the feed.
    std::atomic<int32_t> m_nActive{0};
    std::unique_ptr<tagCODE_DETAIL_INFO> m_pDetail;
    // The writers' copy: read and written only by a writer that holds the
    // store's snapshot gate, which publishes every change before it leaves.
    std::unique_ptr<tagQUOTE_SNAPSHOT> m_pSnapshot;
    // What readers copy, on any thread and without a lock.
    SeqLocked<tagQUOTE_SNAPSHOT> m_PublishedSnapshot;
    std::unique_ptr<CStock> m_pStock;
    CQXMiddleBuf m_TickRing;
    std::atomic<int32_t> m_nTickRingOn{0};
    // The trades of the trading day: raised by each, cleared when a new day begins.
    std::atomic<int32_t> m_nActivity{0};
    char m_szLastDayDate[9] = {};
    uint8_t m_cReserved = 0;
};
