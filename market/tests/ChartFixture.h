#pragma once
// A chart of one instrument ("AU" on "SHFE", exchange id 1) over a store
// loaded from a small code book, with the test clock set and helpers that
// write series files and feed quotes through the store's live caches as the
// feed converter does.
#include <cstring>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "market/ChartLinks.h"
#include "market/DateRoutines.h"
#include "market/DrawViewInfo.h"
#include "market/SeriesFilePaths.h"
#include "market/tests/BarBuilders.h"
#include "platform/Clock.h"

struct QuoteSpec {
    int year, month, day, hour, minute, second;
    int32_t price = 100;
    int64_t volume = 1;
    int64_t amount = 10;
    int64_t totalVolume = 0;
    int64_t totalAmount = 0;
};

inline int64_t LocalEpoch(int year, int month, int day, int hour, int minute, int second = 0) {
    platform::LocalTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    return platform::FromLocal(time);
}

// The bytes of a series file: a header and records of any size.
template <typename Record>
std::string SeriesFileBytes(uint8_t version, int32_t writePosition, int32_t count, int32_t capacity,
                            const std::vector<Record>& records, size_t recordSize = sizeof(Record)) {
    SERIES_FILE_HEADER header{};
    std::memcpy(header.code, "AU    ", 7);
    header.version = version;
    header.writePosition = writePosition;
    header.count = count;
    header.capacity = capacity;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const Record& record : records) bytes.append(reinterpret_cast<const char*>(&record), recordSize);
    return bytes;
}

class ChartFixture : public StoreFixture {
protected:
    // Wednesday 2024-01-03 10:00 local, unless a test moves it.
    void SetUp() override { SetUpInstrument(); }
    void TearDown() override {
        platform::ResetClockForTests();
        SetServerTime(platform::NowLocal());
        SetOption180(false);
        SetAgentConnectedSource(nullptr);
    }

    void SetUpInstrument() {
        platform::SetClockForTests(LocalEpoch(2024, 1, 3, 10, 0));
        SetServerTime(platform::NowLocal());
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金", sessions, commodityType, zone)}), 1);
        store.SetCodeActive("AU", 1);
        chart = std::make_unique<CDrawViewInfo>();
        chart->m_strCode = "AU";
        chart->m_strMarket = "SHFE";
    }

    void SetClock(int year, int month, int day, int hour, int minute, int second = 0) {
        platform::SetClockForTests(LocalEpoch(year, month, day, hour, minute, second));
        SetServerTime(platform::NowLocal());
    }

    // Writes the snapshot of a quote and updates the live caches with it.
    void Quote(const QuoteSpec& q) {
        tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
        snapshot.year = static_cast<int16_t>(q.year);
        snapshot.month = static_cast<uint8_t>(q.month);
        snapshot.day = static_cast<uint8_t>(q.day);
        snapshot.hour = static_cast<uint8_t>(q.hour);
        snapshot.minute = static_cast<uint8_t>(q.minute);
        snapshot.second = static_cast<uint8_t>(q.second);
        snapshot.latestPrice = snapshot.open = snapshot.high = snapshot.low = q.price;
        snapshot.volume = q.volume;
        snapshot.amount = q.amount;
        snapshot.totalVolume = q.totalVolume;
        snapshot.totalAmount = q.totalAmount;
        int index = -1;
        ASSERT_EQ(store.AccessSnapshot("AU", &snapshot, 0, &index), 1);
        store.AddRealTimeTik("AU", snapshot);
        store.UpdateRealTimeMinute("AU", snapshot);
        store.UpdateRealTimeMin30("AU", snapshot);
        store.UpdateRealTimeTime("AU", snapshot);
    }

    // Opens the live cache entries of the instrument, as a history job does.
    void OpenCaches() {
        for (int kind : {SERIES_TICK, SERIES_MINUTE, SERIES_MIN30, SERIES_TIME}) {
            ASSERT_EQ(store.LoadHistoryFile("AU", "SHFE", kind, nullptr, nullptr, nullptr), 1);
            ASSERT_EQ(store.OpenSeriesCache("AU", kind), 1);
        }
    }

    std::string PathOf(int kind) const { return SeriesFilePath(kind, "SHFE", "AU"); }

    void WriteBars(int kind, const std::vector<stock>& bars) {
        int32_t markers[3] = {};
        ASSERT_EQ(store.WriteSeriesFile(bars, SnapshotOf("AU"), kind, 0, markers), 1);
    }

    void WriteRawFile(int kind, const std::string& bytes) {
        platform::CreateFolders(SeriesFolderPath(kind, "SHFE"));
        ASSERT_TRUE(platform::WriteWholeFile(PathOf(kind), bytes));
    }

    // The instrument's code-file fields; a derived fixture changes them in its constructor.
    std::string sessions = "9:00-11:30|13:30-15:00";
    int commodityType = 1;
    std::string zone;
    std::unique_ptr<CDrawViewInfo> chart;
};
