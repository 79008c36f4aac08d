#pragma once
// What the Hong Kong feed keeps per instrument beyond the store's detail
// record: the two depth-row tables (A and B) of the Hong Kong screen, the
// 64-bit value and the 32-byte text of data-info 18 and 19, and the flag that
// the instrument holds Hong Kong data. The data thread writes, the screen
// reads; every member takes the lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "feed/FeedRecord.h"
#include "market/AllCodeInfo.h"

#pragma pack(push, 1)
// One row, zero-filled, its texts NUL-padded.
struct HK_DEPTH_ROW {
    char key[15];
    char word1[15];
    char word2[20];
    char word3[20];
    char word4[15];
    char columnA[4][15];
    char word5[15];
    char columnB[4][15];
    char word6[15];
    char columnC[4][15];
    char word7[15];
    char columnD[4][15];
    char words8to14[7][15];
    char spare[30];
};
#pragma pack(pop)
static_assert(sizeof(HK_DEPTH_ROW) == 505);

class CHongKongDetails {
public:
    static constexpr char kTableA = 'A';
    static constexpr char kTableB = 'B';

    // A 'T' record of data-info 20 to 25: the converter kind, -1 when its
    // text does not decode.
    int OnDepthRecord(const FEED_RECORD& record, tagALL_CODE_INFO& instrument);
    // The new trading day empties both tables of an instrument with Hong
    // Kong data and clears its flag.
    void OnNewTradingDay(const tagALL_CODE_INFO& instrument);

    void SetValue(const tagALL_CODE_INFO& instrument, int64_t value);
    // Keeps at most 32 bytes; returns what was kept.
    std::string SetText(const tagALL_CODE_INFO& instrument, const std::string& text);
    int64_t Value(const tagALL_CODE_INFO& instrument) const;
    std::string Text(const tagALL_CODE_INFO& instrument) const;
    bool HasHongKongData(const tagALL_CODE_INFO& instrument) const;
    std::vector<HK_DEPTH_ROW> Rows(const tagALL_CODE_INFO& instrument, char table) const;
    void Clear();

private:
    struct Detail {
        std::vector<HK_DEPTH_ROW> tableA, tableB;
        int64_t value = 0;
        std::string text;
        bool hongKongData = false;
    };
    static HK_DEPTH_ROW& RowOf(std::vector<HK_DEPTH_ROW>& table, const std::string& key);

    mutable std::mutex m_Lock;
    std::unordered_map<const tagALL_CODE_INFO*, Detail> m_Details;
};

CHongKongDetails& TheHongKongDetails();
