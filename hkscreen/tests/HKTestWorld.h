/*
 * Prepares a market store and the shared goods table before each test and lets the test add quotes
 * by code. SetUp loads the instruments, empties the goods table, then fills it from a report text
 * and a basic content text. Quote needs those instruments in place, since it looks the code up in
 * the store before writing its snapshot. TearDown empties the goods table again because it is
 * reached through a global accessor, not owned by the fixture.
 */
#pragma once
// A store of Hong Kong instruments with quotes and a goods table for them: a
// share 00005, a call 12345 and a put 23456 on it, a callable contract 66666
// and a share 77777 the goods table does not know.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "feed/ConverterServices.h"
#include "feed/HongKongGoods.h"
#include "market/AllCodeInfo.h"
#include "market/tests/StoreFixture.h"
#include "platform/ui/TestSupport.h"
#include "testing/HongKongPackets.h"

// Prices are whole numbers that travel with their count of decimals. A field the test leaves out
// is written as zero, except decimals, which is 3.
struct HKQuote {
    int32_t latest = 0;
    int32_t previousClose = 0;
    int32_t high = 0;
    int32_t low = 0;
    int64_t totalVolume = 0;
    int64_t totalAmount = 0;
    uint8_t decimals = 3;
};

class HKTestWorld : public StoreFixture {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "00005", "汇丰"), Instrument("SHFE", "12345", "汇丰购"),
                                   Instrument("SHFE", "23456", "汇丰沽"), Instrument("SHFE", "66666", "汇丰牛"),
                                   Instrument("SHFE", "77777", "无名")}),
                  1);
        TheHongKongGoods().Clear();
        std::string report;
        // Each pair is a field number and its text. Field 34 lists the three contracts and field
        // 28 of each names 00005 in return, so a changed code must be changed on both sides.
        report += GoodsReportLine({{0, "00005"}, {2, "ＨＳＢＣ 控股"}, {3, "E"}, {5, "1500000000"}, {7, "0.5"},
                                   {8, "0.25"}, {10, "20000"}, {14, "30.25"}, {15, "8"}, {34, "12345,23456,66666"}});
        report += GoodsReportLine({{0, "12345"}, {2, "HSBC CALL"}, {3, "W"}, {21, "C"}, {24, "10"}, {25, "20271231"},
                                   {27, "2000000"}, {28, "00005"}, {31, "21.5"}});
        // Unlike the call, the put has a six-digit field 25 and no field 27.
        report += GoodsReportLine({{0, "23456"}, {2, "HSBC PUT"}, {3, "W"}, {21, "P"}, {24, "10"}, {25, "202712"},
                                   {28, "00005"}, {31, "18"}});
        report += GoodsReportLine({{0, "66666"}, {1, "HS#000000C000000"}, {2, "HSBC BULL"}, {3, "W"}, {21, "C"},
                                   {23, "1.5"}, {24, "10"}, {25, "20270630"}, {27, "500"}, {28, "00005"},
                                   {31, "16"}, {32, "17.25"}});
        TheHongKongGoods().LoadReportFile(report);
        // Rows end in CRLF and have seven columns; 00005 fills the fourth, 12345 the seventh.
        TheHongKongGoods().LoadBasicContent("00005,,,12.345,,,\r\n12345,,,,,,33.3\r\n");
    }
    void TearDown() override { TheHongKongGoods().Clear(); }

    // The code must be one SetUp loaded, as the lookup result is dereferenced at once.
    void Quote(const char* code, const HKQuote& q) {
        store.FindCodeInfo(code)->m_nActive = 1;
        tagQUOTE_SNAPSHOT snapshot{};
        std::strncpy(snapshot.code, code, 6);
        // A fixed day, earlier than the 2027 dates in the report, keeps results independent of the
        // clock.
        snapshot.year = 2026;
        snapshot.month = 12;
        snapshot.day = 16;
        snapshot.decimals = q.decimals;
        snapshot.latestPrice = q.latest;
        snapshot.previousClose = q.previousClose;
        // HKQuote has no opening price, so the open always equals the previous close.
        snapshot.open = q.previousClose;
        snapshot.high = q.high;
        snapshot.low = q.low;
        snapshot.totalVolume = q.totalVolume;
        snapshot.totalAmount = q.totalAmount;
        snapshot.validMark = kSnapshotValidMark;
        int index = 0;
        // A failed assertion here leaves only Quote; the calling test runs on, marked as failed.
        ASSERT_TRUE(ConverAccessSnapshot(code, &snapshot, kSnapshotWrite, &index)) << code;
    }
};
