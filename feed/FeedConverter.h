#pragma once
// The feed converter: takes one unstuffed frame at a time from the data
// thread, recognises agent control frames, has the packet decoded into a
// normalized record, applies the record by its letter to the instrument's
// quote snapshot, series caches and tick ring (or to the news, file and Hong
// Kong handlers), pushes quotes to the plug-in and returns the converter
// result from which the data thread chooses its message.
//
// Everything but the two flags runs on the data thread; the start-up sets the
// state up on the user-interface thread before that thread runs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "feed/DayBarCorrections.h"
#include "feed/FeedDateTime.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/FeedRecord.h"
#include "feed/FeedResults.h"
#include "feed/NewsFeedHandlers.h"
#include "market/AllCodeInfo.h"
#include "market/Records.h"

// What a record changed, set by its handler.
enum ConverterKind : int16_t {
    kKindNone = -1,
    kKindNothing = 0,
    kKindNewTradingDay = 1,
    kKindTrade = 2,
    kKindPriceOnly = 3,
    kKindOpenHighLow = 4,
    kKindBidAsk1 = 5,
    kKindBidAsk23 = 6,
    kKindBidAsk45 = 7,
    kKindTotals = 8,
    kKindSettlement = 9,
    kKindPriceSources = 10,
    kKindBidAskSteps = 11,
    kKindSupportResistanceFile = 80,
    kKindEconomyIndexFile = 81,  // 82 to 86: the other economy files
    kKindLastEconomyFile = 86,
};


// Dispatcher results below zero: why a record was dropped.
enum DispatchFailure : int {
    kDropped = -1,
    kBadPriceField = -7,
    kBadVolumeField = -9,
    kTradeWithoutPrice = -11,
    kBadFields = -12,
    kBadSubLetter = -14,
};

// The update flags of a snapshot.
constexpr uint8_t kUpTickFlag = 0x01;
constexpr uint8_t kDownTickFlag = 0x02;
constexpr uint8_t kAskSetFlag = 0x04;
constexpr uint8_t kBidSetFlag = 0x08;

// The handlers of records whose writers live in other parts of the feed:
// goods texts ('i'), bulletins with economy and support/resistance files
// ('j'), and Hong Kong records ('T', depth rows for data-info 20 to 25).
// A letter without its handler is ignored.
struct ConverterRecordHandlers {
    // Returns the dispatcher's result.
    std::function<int(const FEED_RECORD& record)> goodsText;
    // Returns the dispatcher's result and sets the converter kind.
    std::function<int(const FEED_RECORD& record, int16_t* kind)> bulletin;
    // Each returns a converter kind, -1 when the record was rejected.
    std::function<int(const FEED_RECORD& record, tagALL_CODE_INFO& instrument)> hongKongDepth;
    std::function<int(const FEED_RECORD& record, tagALL_CODE_INFO& instrument)> hongKongPacket;
    // A new trading day of an instrument: its Hong Kong depth rows go.
    std::function<void(tagALL_CODE_INFO& instrument)> hongKongNewDay;
    // Where day-bar corrections go; without one, the converter's buffer of
    // OLDTEMP.DAT and the day series.
    std::function<void(const DAY_BAR_CORRECTION& correction)> dayBarCorrection;
};

struct ConverterQuoteLetter;

class CFeedConverter {
public:
    // The converter's start: the server time and the trading date-time from
    // the local clock, not yet initialised, not stopped.
    void Start();
    void MarkInitialised() { m_initialised = true; }
    bool IsInitialised() const { return m_initialised; }
    // From now on every frame gives kResultNothing.
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }

    // Set before the data thread starts.
    void SetRecordHandlers(ConverterRecordHandlers handlers) { m_handlers = std::move(handlers); }
    const ConverterRecordHandlers& RecordHandlers() const { return m_handlers; }

    // One frame: its bytes with the terminating zero counted in `length`.
    // `outValue` receives the instrument index, the agent control value or
    // -1; `code` (8 bytes) the code of a quote update.
    int16_t Convert(const uint8_t* frame, uint16_t length, int32_t* outValue, char* code);
    // One normalized record: the instrument index or a DispatchFailure.
    int Dispatch(const FEED_RECORD& record, int* index);

    int16_t Kind() const { return m_kind; }
    // The snapshot as the last quote record left it, stored or not.
    const tagQUOTE_SNAPSHOT& WorkingSnapshot() const { return *m_snapshot; }
    WallFields TradingDateTime() const { return m_tradingDateTime; }
    void SetTradingDateTime(const WallFields& dateTime) { m_tradingDateTime = dateTime; }
    CNewsFeedHandlers& News() { return m_news; }

private:
    int16_t QuotePath(char* code);
    void ClassifyTrade(int commodityType);
    void AppendTradeTick(tagALL_CODE_INFO& instrument);

    // The record's instrument, found once: its writers' copy of the snapshot
    // becomes the one the record is applied to.
    bool LoadSnapshot(const FEED_RECORD& record, int* index);
    // A record applied but not to be stored: the snapshot goes back to what
    // its readers have (the working record stays for WorkingSnapshot()).
    void PutBackUnstored();
    int ApplyQuoteLetter(const ConverterQuoteLetter& letter, const FEED_RECORD& record);
    int OnNewPrice(const FEED_RECORD& record, bool withSource);
    int ApplyTradeTime(int hour, int minute, int second);
    int OnPriceSource(const FEED_RECORD& record);
    int OnNewTradingDay(int commodityType);
    int OnTeletext(const FEED_RECORD& record, tagALL_CODE_INFO* instrument);
    int OnServerTime(const FEED_RECORD& record);
    int OnDayBarRecord(const FEED_RECORD& record);
    int DispatchQuote(const FEED_RECORD& record, int* index);
    int DispatchOther(const FEED_RECORD& record);

    std::atomic<bool> m_initialised{false};
    std::atomic<bool> m_stopped{false};
    ConverterRecordHandlers m_handlers;
    FEED_RECORD m_record;
    // NOTE: a quote record is decoded straight into its instrument's
    // snapshot (the writers' copy, inside the store's snapshot gate) and
    // published once; a record that is not stored takes the published copy
    // back, which is the writers' copy as it was before the record.
    tagALL_CODE_INFO* m_instrument = nullptr;
    int m_commodityType = -1;
    tagQUOTE_SNAPSHOT m_unstored{};
    tagQUOTE_SNAPSHOT* m_snapshot = &m_unstored;
    // NOTE: the feed names a few instruments again and again; each code's
    // look-up is kept with the code tables' version it was made under (every
    // write to the tables gives a new one, and none happens while the feed is
    // inside the snapshot gate), so a frame costs a binary search only for a
    // code it has not seen since the tables last changed.
    struct WriterLookUp {
        uint64_t code = 0;
        uint64_t tablesVersion = 0;
        tagALL_CODE_INFO* instrument = nullptr;
        int index = -1;
        int commodityType = -1;
    };
    static constexpr int kLookUpSlots = 64;
    WriterLookUp m_lookUps[kLookUpSlots];
    int16_t m_kind = kKindNone;
    WallFields m_tradingDateTime;
    CNewsFeedHandlers m_news;
};

// The converter of the process.
CFeedConverter& TheConverter();

// The entry the data thread calls: `reserved` is ignored.
int16_t MainConver(int reserved, const uint8_t* frame, uint16_t length, int32_t* outValue, char* code);

// The integer of an economy update for a converter result: for 10 the
// currency of the last support/resistance file (1 EUR .. 6 CAD, else -1),
// for 11 to 16 the date of the last economy file followed by the digit of
// its extension; -1 for any other result.
int32_t ClassifyEconomyFile(int16_t converterResult);
// The economy and support/resistance writers name the file they wrote last:
// the 8 date digits and the extension, or the 3-letter currency.
void SetLastEconomyName(std::string_view name);
