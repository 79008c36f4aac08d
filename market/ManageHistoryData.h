#pragma once
// The quote store: the exchange and instrument tables, every instrument's
// snapshot, the five series caches, the daylight-saving map, the news title
// list, and the series files they are saved to.
//
// Locks. The code tables (instrument and exchange arrays and the records'
// names and detail fields) are read under a shared lock and changed only by
// the loads, under the exclusive one. Snapshots are read without a lock
// (their published copies) and written by one writer at a time, kept apart
// by the snapshot gate: the feed's data thread goes through it without a
// lock, every other writer takes its lock (see SnapshotWriterGate.h). Every
// writer of the code tables holds the gate too, so the feed's writer reads
// them without their lock. Every operation on a cache entry holds the cache
// lock. Where two are needed they are taken in the order gate, cache,
// tables. The cell block's readers share a lock of their own, taken last.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "market/AllCodeInfo.h"
#include "market/CodeBookRecords.h"
#include "market/NewsTitleList.h"
#include "market/Records.h"
#include "market/SeriesCache.h"
#include "market/SnapshotWriterGate.h"
#include "platform/Threads.h"

// 0 while the start-up load or a reload runs, 1 once the instrument tables
// are complete; other subsystems test it before they use them.
extern std::atomic<uint8_t> g_bCodeInfoReady;
// 1 once the exchange list and the exchanges' instrument files were read.
extern std::atomic<int32_t> g_bCodeBookRead;

// Record capacity of the tick, minute, 30-minute and time-sharing files.
constexpr int kSeriesCapacity = 10000;
// History ticks a cache entry keeps of the server's replies.
constexpr int kReplyTickLimit = 5000;

class CManageHistoryData {
public:
    CManageHistoryData();
    virtual ~CManageHistoryData();
    CManageHistoryData(const CManageHistoryData&) = delete;
    CManageHistoryData& operator=(const CManageHistoryData&) = delete;

    // Everything the store holds goes (instruments with their snapshots,
    // exchanges, daylight windows, series caches, news titles), as a new
    // process finds it.
    void Clear();

    // Start-up load: daylight-saving table, code book, instrument files.
    // 1 loaded, 0 failed, -16 no allowed markets.
    int InitNewTik();

    // Code books and instrument records.
    int ReadCodeInfo(const char* exchangeCode, tagEXCHANGE_SORT_INFO* exchange);
    int DecodeNewTikData(const char* line, tagALL_CODE_INFO* info, tagCODE_UNSORT_INFO* unsorted,
                         tagCODE_SORT_INFO* sorted, int keepSnapshot);
    void InsertOrder(tagEXCHANGE_SORT_INFO* exchange, std::unique_ptr<tagCODE_SORT_INFO> entry,
                     std::unique_ptr<tagALL_CODE_INFO> info);
    int ReloadCodeInfo(tagEXCHANGE_SORT_INFO* exchange);
    int ReloadExchanges(std::string_view list);

    int FindCode(std::string_view code, int* insertPosition = nullptr) const;
    tagEXCHANGE_SORT_INFO* FindExchange(uint8_t id, int* insertPosition = nullptr) const;
    int GetExchangeIndex(uint8_t id) const;
    tagCODE_SORT_INFO* FindExchangeCode(const tagEXCHANGE_SORT_INFO* exchange, std::string_view code,
                                        int* insertPosition = nullptr) const;
    void InsertExchangeCode(tagEXCHANGE_SORT_INFO* exchange, std::unique_ptr<tagCODE_SORT_INFO> entry);
    void InsertCodeInfo(std::unique_ptr<tagALL_CODE_INFO> info);
    // The exchange code of the instrument at an index, or of a code; empty
    // when there is none.
    std::string GetExchangeCodeAt(int index) const;
    std::string GetExchangeCodeOfCode(std::string_view code) const;
    // 1 when the instrument's commodity type is 0 or 2 (amounts are summed).
    int IsAmountType(std::string_view code) const;
    int GetCommodityType(const tagALL_CODE_INFO* info) const;

    tagALL_CODE_INFO* FindCodeInfo(std::string_view code) const;
    tagALL_CODE_INFO* GetCodeInfoAt(int index) const;
    // The same with its commodity type (as GetCommodityType), under one lock.
    tagALL_CODE_INFO* GetCodeInfoAt(int index, int* commodityType) const;
    int GetCodeCount() const;
    // The code-book-order exchange at a position; null outside the array.
    tagEXCHANGE_UNSORT_INFO* GetExchangeAt(int index) const;
    int GetExchangeCount() const;
    int GetSortedExchangeCount() const;
    tagEXCHANGE_SORT_INFO* GetSortedExchangeAt(int index) const;
    // Held by readers that walk instrument or exchange records, so that a
    // reload does not change them under the reader.
    std::shared_lock<std::shared_mutex> ReadLockCodeTables() const;
    // The instruments in code order, for a reader that holds that lock.
    std::span<const std::unique_ptr<tagALL_CODE_INFO>> CodeInfosLocked() const { return m_CodeInfos; }
    // Differs after every write to the code tables, and between stores, so a
    // reader's copy of them knows when to rebuild; read under the read lock.
    uint64_t CodeTablesVersionLocked() const { return m_codeTablesVersion; }
    // The exchanges in code-book order, for a reader that holds that lock
    // (the getters above take it again, which a shared mutex does not allow).
    std::span<const std::unique_ptr<tagEXCHANGE_UNSORT_INFO>> ExchangesLocked() const { return m_Exchanges; }

    void SetCodeActive(std::string_view code, int flag);
    int GetCodeActive(std::string_view code) const;

    // Quote snapshots.
    int AccessSnapshot(const char* code, tagQUOTE_SNAPSHOT* snapshot, int mode, int* index);
    // Copies an instrument's published snapshot; no lock.
    bool CopySnapshot(const tagALL_CODE_INFO* info, tagQUOTE_SNAPSHOT* out) const;
    // Held by every snapshot writer but the feed's (std::lock_guard); the
    // feed's converter enters it with a CSnapshotWriterGate::FeedSection.
    CSnapshotWriterGate& SnapshotGate() const { return m_snapshotGate; }
    // For a writer inside the gate: the instrument of a code (trailing blanks
    // and all, at most kCodeLength characters) with its index and commodity
    // type, found without the tables' lock; null when there is none.
    tagALL_CODE_INFO* FindCodeForWriter(std::string_view code, int* index, int* commodityType) const;
    // For a writer inside the gate: the writers' copy of the snapshot to its
    // readers.
    static void PublishSnapshotLocked(tagALL_CODE_INFO& info);
    // Publishes the instrument's snapshot and hands it to its cell texts.
    void InitStock_QX(tagALL_CODE_INFO* info, int commodityType);
    // The same for a caller inside the gate.
    void PublishWithCellsLocked(tagALL_CODE_INFO& info, int commodityType);
    int DecodeSnapshotPacket(const char* reply, int length, int* count);

    // Trading sessions and daylight saving.
    void InitDST();
    std::string GetDSTWindow(char zoneLetter) const;
    // 0 when the record's hour and minute (its fifth and sixth bytes) lie in a
    // break between two sessions, or the code is empty or unknown; else 1.
    int IsOutsideSessionBreak(std::string_view code, const void* timeRecord) const;

    // Series files.
    int WriteTikFile(const std::vector<TIK>& ticks, const tagQUOTE_SNAPSHOT& snapshot, int firstIndex,
                     int32_t* markers);
    int WriteSeriesFile(const std::vector<stock>& bars, const tagQUOTE_SNAPSHOT& snapshot, int kind,
                        int firstIndex, int32_t* markers);
    int SetHistoryFileMarkers(std::string_view code, std::string_view market, int kind, const int32_t* markers);
    int ReadBarFileMapped(const std::string& path, int cycle, std::vector<stock>& bars, int32_t* markers);
    int ReadDayFileMapped(const std::string& path, std::vector<stock>& bars, int32_t* markers);

    // Series caches.
    int LoadHistoryFile(std::string_view code, std::string_view market, int kind, std::string* lastTime,
                        int32_t* markers, std::string* firstTime);
    int CloseSeriesCache(std::string_view code, std::string_view market, int kind, int remove);
    int OpenSeriesCache(std::string_view code, int kind);
    // The code's trades form its live minute (or 30-minute, time-sharing)
    // bar from now on, whether or not a history job opened its entry; what
    // the entry holds is kept. 0 for another kind or an empty code.
    int FollowLiveBars(std::string_view code, int kind);
    void ClearSeriesCache(std::string_view code, int kind);
    int SaveSeriesCache(std::string_view code, std::string_view unused, int kind, int32_t* markers);
    int GetTikTimeRange(std::string_view code, std::string& first, std::string& last);
    int GetBarTimeRange(std::string_view code, std::string& first, std::string& last, int kind);
    std::string GetSeriesTimeText(std::string_view code, int kind, int index);
    int GetSeriesCount(std::string_view code, int kind);
    int DrainTikCache(std::string_view code, std::vector<TIK>& out);
    int CopySeries(std::string_view code, int kind, std::vector<stock>& out);
    // The history bars of a bar entry, copied out and put back (the
    // time-sharing job completes its series between the two); 0 for no entry.
    int CopyHistoryBars(std::string_view code, int kind, std::vector<stock>& out);
    int ReplaceHistoryBars(std::string_view code, int kind, std::vector<stock> bars);

    // Real-time updates of the caches, for every quote of the feed.
    int AddRealTimeTik(std::string_view code, tagQUOTE_SNAPSHOT snapshot);
    int UpdateRealTimeMinute(std::string_view code, tagQUOTE_SNAPSHOT snapshot);
    int UpdateRealTimeMin30(std::string_view code, tagQUOTE_SNAPSHOT snapshot);
    int UpdateRealTimeTime(std::string_view code, tagQUOTE_SNAPSHOT snapshot);
    int UpdateRealTimeDay(std::string_view code, const stock& dayBar);
    // A trade into the tick, minute, 30-minute and time-sharing caches, as the
    // four calls above one after another, with one look-up of the instrument.
    void UpdateRealTimeTrade(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot);
    // The same for a snapshot writer inside the gate, of its instrument.
    void UpdateRealTimeTradeOf(const tagALL_CODE_INFO& info, std::string_view code, const tagQUOTE_SNAPSHOT& snapshot);

    // History replies into the caches.
    int MergeHistoryReply(std::string_view code, std::string_view unused, const char* reply, int length, int kind,
                          int mode, std::string* first, std::string* last, int* count);
    int InsertHistoryReply(std::string_view code, std::string_view unused, const char* reply, int kind, int length,
                           int mode, std::string* unusedFirst, std::string* unusedLast, int* count, int* position);

    // The news titles of the history server's news job.
    int SetNewsTitles(const NEWS_TITLE* records, int count);
    int RequestNewsOnTimer(const NEWS_TITLE* records, int count, int position);
    int WriteNewsTitleFile(CNewsTitleStore& titleStore = HistoryTitleStore());
    void ClearNewsTitles();
    bool AddNewsId(std::string_view id);
    int FindNewsId(std::string_view id, int* insertPosition) const;
    const CNewsTitleList& NewsTitles() const { return m_NewsTitles; }

private:
    struct LineFields;

    // Unlocked forms for callers that hold the tables lock.
    int FindCodeUnlocked(std::string_view code, int* insertPosition) const;
    tagEXCHANGE_SORT_INFO* FindExchangeUnlocked(uint8_t id, int* insertPosition) const;
    tagALL_CODE_INFO* FindCodeInfoUnlocked(std::string_view code) const;
    // The instrument of a code and its index, found under one lock so that a
    // reload cannot move the index between the two.
    tagALL_CODE_INFO* FindCodeWithIndex(std::string_view code, int* index) const;
    // The instrument a snapshot write goes to: the one at *index when that
    // still carries the code, else the one of the code (*index set), with
    // its commodity type (-1 without a detail record).
    tagALL_CODE_INFO* InstrumentToWrite(const char* code, int* index, int* commodityType) const;
    tagCODE_SORT_INFO* FindExchangeCodeUnlocked(const tagEXCHANGE_SORT_INFO* exchange, std::string_view code,
                                                int* insertPosition) const;
    void InsertCodeInfoUnlocked(std::unique_ptr<tagALL_CODE_INFO> info);
    void InsertExchangeCodeUnlocked(tagEXCHANGE_SORT_INFO* exchange, std::unique_ptr<tagCODE_SORT_INFO> entry);
    void InsertOrderUnlocked(tagEXCHANGE_SORT_INFO* exchange, std::unique_ptr<tagCODE_SORT_INFO> entry,
                             std::unique_ptr<tagALL_CODE_INFO> info);
    void CrossIndexUnlocked();
    int LoadCodeBook(const std::vector<uint16_t>& allowedIds);
    void ApplyDaylightWindow(tagCODE_DETAIL_INFO* detail) const;
    // A new instrument's snapshot: valid, with no prices yet.
    void SetNewInstrumentSnapshot(tagALL_CODE_INFO* info);

    // A trade of an instrument with this detail record (null when unknown)
    // into the caches; the tables' lock, when given, is released once the
    // record is read.
    void TradeIntoCaches(const tagCODE_DETAIL_INFO* detail, std::string_view code, const tagQUOTE_SNAPSHOT& snapshot,
                         std::shared_lock<std::shared_mutex>* tablesLock);
    // The forming bar of the minute or 30-minute cache follows a quote.
    int UpdateLiveBar(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot, int kind);
    // The real-time updates of one cache, under the cache lock; 1 when the
    // code's entry is active.
    int TickIntoCache(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot);
    int LiveBarIntoCache(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot, int kind, bool amountType);
    int TimeBarIntoCache(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot, bool amountType);
    // IsOutsideSessionBreak over an instrument's sessions field, already read.
    static int IsOutsideBreakOf(const char* sessionsField, const void* timeRecord);

    std::vector<std::unique_ptr<HISTORY_BAR_CACHE>>* BarCache(int kind);
    HISTORY_TIK_CACHE* FindTikEntry(std::string_view code);
    HISTORY_BAR_CACHE* FindBarEntry(std::string_view code, int kind);

    template <typename Record>
    int MergeReplyRecords(std::string_view code, const char* reply, int length, int kind, int mode,
                          std::string* first, std::string* last, int* count);
    template <typename Record>
    int InsertReplyRecords(std::string_view code, const char* reply, int length, int kind, int mode, int* count,
                           int* position);

    // Series caches, one per SERIES_KIND, entries in insertion order.
    std::vector<std::unique_ptr<HISTORY_BAR_CACHE>> m_TimeCache;
    std::vector<std::unique_ptr<tagALL_CODE_INFO>> m_CodeInfos;  // sorted by code
    std::vector<std::unique_ptr<tagEXCHANGE_UNSORT_INFO>> m_Exchanges;  // code-book order
    std::vector<std::unique_ptr<tagEXCHANGE_SORT_INFO>> m_SortedExchanges;  // by id
    std::vector<std::unique_ptr<HISTORY_TIK_CACHE>> m_TikCache;
    std::vector<std::unique_ptr<HISTORY_BAR_CACHE>> m_MinuteCache;
    std::vector<std::unique_ptr<HISTORY_BAR_CACHE>> m_Min30Cache;
    std::vector<std::unique_ptr<HISTORY_BAR_CACHE>> m_DayCache;
    std::map<char, std::string> m_DaylightWindows;  // zone letter to window text
    CNewsTitleList m_NewsTitles;

    mutable std::shared_mutex m_codeTablesLock;
    uint64_t m_codeTablesVersion;
    // The write lock, with a new version of the tables, taken inside the
    // snapshot gate.
    struct CodeTablesWriteLock {
        std::unique_lock<CSnapshotWriterGate> gate;
        std::unique_lock<std::shared_mutex> tables;
    };
    CodeTablesWriteLock WriteLockCodeTables();
    mutable CSnapshotWriterGate m_snapshotGate;
    std::mutex m_cacheLock;
};
