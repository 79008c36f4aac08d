// The start chart of the running terminal given days of its own: a rising
// run of day bars written to its instrument's day file and the chart
// turned to the day cycle.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "chart/DrawGraphView.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"

inline std::vector<stock> RisingStartDays(int count) {
    std::vector<stock> bars;
    for (int i = 0; i < count; ++i) {
        stock bar{};
        bar.year = static_cast<int16_t>(2022 + i / 336);
        bar.month = static_cast<uint8_t>(1 + (i / 28) % 12);
        bar.day = static_cast<uint8_t>(1 + i % 28);
        bar.close = 30000 + 40 * i;
        bar.open = bar.close - 150;
        bar.high = bar.close + 400;
        bar.low = bar.open - 400;
        bar.volume = 1000 + i;
        bars.push_back(bar);
    }
    return bars;
}

// Fails the calling test (through ASSERT) when the days could not be given.
inline void GiveTheChartDays(CDrawGraphView& chart, int count) {
    CDrawViewInfo* info = chart.ViewInfo();
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode(info->m_strCode)), &snapshot));
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteSeriesFile(RisingStartDays(count), snapshot, SERIES_DAY, 0, markers), 1);
    chart.OnCycleDay();
    ASSERT_EQ(info->m_pCurBars->size(), static_cast<size_t>(count));
    chart.DrawBuffer();
}
