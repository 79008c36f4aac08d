#pragma once
// The Hong Kong goods tables: reference data per security (from the goods
// files of the CODE folder), broker names, broker queues from the feed, and
// the Hong Kong screen's window registrations. DecodeHKPacket updates them
// from the feed's 'T' records on the data thread and posts WM_HK_DATA blocks
// to the windows registered for the record's code; the getters and the
// registrations run on the user-interface thread. Every member takes the
// tables' lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "feed/FeedRecord.h"
#include "feed/HongKongRecords.h"
#include "market/AllCodeInfo.h"

class CHongKongGoods {
public:
    // Posts WM_HK_DATA to a window; the block then belongs to the message
    // (freed with FreeHKBlock whether or not the window took it).
    using Poster = std::function<void(HongKongWindow window, int kind, void* block)>;
    void SetPoster(Poster poster);
    bool HasPoster() const;

    // Loads CODE\BasicContent.dat, CODE\rtrpt032.dat and CODE\EconomyName.dat
    // in that order into emptied goods and broker-name tables; a missing file
    // is skipped. The converter's start-up calls it.
    void LoadCodeInfoFiles();
    void LoadBasicContent(const std::string& text);
    void LoadReportFile(const std::string& text);
    void LoadEconomyNames(const std::string& text);
    void Clear();

    // 0 and the index when found; -1 (the code sorts after the position) or
    // 1 (before it) and the insert position when not.
    int FindGoods(std::string_view code, int* position) const;
    int GetGoodsKind(std::string_view code) const;
    // The name inside the record (records live as long as the tables).
    const char* GetGoodsName(std::string_view code) const;
    int GetGoodsShareInfo(std::string_view code, HK_SHARE_BLOCK* share) const;
    int GetGoodsWarrantInfo(std::string_view code, HK_WARRANT_BLOCK* warrant) const;
    int32_t GetGoodsShareValue(std::string_view code) const;
    int32_t GetGoodsDate(std::string_view code) const;
    // NOTE: the same integer (the report file's column 26) under the name
    // the Hong Kong screen reads it by: its trading unit.
    int32_t GetGoodsTradingUnit(std::string_view code) const { return GetGoodsDate(code); }
    // Heap texts freed with ConverFree; null when unknown or empty.
    char* GetGoodsExtraText(std::string_view code) const;
    char* GetGoodsExtraText2(std::string_view code) const;
    char* GetLinkedSecurities(std::string_view code, int* count) const;
    char* GetLinkedSecurityList(std::string_view code, char side, int* count) const;
    // A copy of the record, false when the code is unknown.
    bool CopyGoods(std::string_view code, tagManagerGoodsList* goods) const;
    size_t GoodsCount() const;
    size_t BrokerNameCount() const;

    // -1 for an unknown code or no window (0).
    int RegisterGoodsWindow(std::string_view code, HongKongWindow window);
    int RegisterGoodsPairWindow(std::string_view code, std::string_view linkedCode, HongKongWindow window);
    int UnregisterGoodsWindow(HongKongWindow window);
    std::vector<tagManagerGoodsAndLinked> Registrations() const;

    // A 'T' record of data-info other than 20 to 25: the converter kind.
    int DecodeHKPacket(const FEED_RECORD& record, tagALL_CODE_INFO& instrument);

private:
    // Under m_Lock.
    void StoreRegistration(const tagManagerGoodsAndLinked& registration);
    tagManagerGoodsList* FindRecord(std::string_view code) const;
    tagManagerGoodsList& FindOrInsert(std::string_view code);
    const tagLinkedSecurityList* FindBroker(std::string_view brokerCode) const;
    void AddBroker(std::string_view brokerCode, std::string_view name);
    tagManagerLinkedSecurityList& QueueOf(std::string_view code);
    void ApplyReportLine(const std::vector<std::string>& fields);

    int OnBrokerQueue(const char* code, const std::string& text, char side);
    int OnShareValue(tagManagerGoodsList& goods, const std::string& text);
    int OnLongText(tagManagerGoodsList& goods, const FEED_RECORD& record);
    int OnNotice(tagManagerGoodsList& goods, const char* code, const std::string& text);
    int OnFiveLevels(tagManagerGoodsList& goods, const char* code, const std::string& text, char side);
    std::string JoinQueue(const char (*entries)[5], int count, char side) const;
    template <typename Block>
    void PostToWindowsOf(const char* code, int kind, const Block& block);
    void PostBrokerQueue(const char* code, char side, int count, const std::string& text);

    mutable std::recursive_mutex m_Lock;
    Poster m_Poster;
    std::vector<std::unique_ptr<tagManagerGoodsList>> m_Goods;
    std::vector<std::unique_ptr<tagLinkedSecurityList>> m_Brokers;
    std::vector<std::unique_ptr<tagManagerLinkedSecurityList>> m_Queues;
    std::vector<tagManagerGoodsAndLinked> m_Registrations;  // by window handle
};

// The tables of the process.
CHongKongGoods& TheHongKongGoods();

// Frees a kind 1 block and its text: -1 for a null block, else 1.
int FreeHKPacket(HK_BROKER_QUEUE_BLOCK* block);
// Frees a block of any kind as it was allocated.
void FreeHKBlock(int kind, void* block);
