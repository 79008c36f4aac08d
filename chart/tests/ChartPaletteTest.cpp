// The scheme a chart paints with until its page frame gives one: the
// default (dark) scheme's colour table.
#include <gtest/gtest.h>

#include "chart/ChartPalette.h"

TEST(DefaultChartPalette, IsTheDarkSchemeWithEveryLineVisible) {
    const CChartPalette& palette = DefaultChartPalette();
    EXPECT_EQ(palette.Color(SLOT_BACKGROUND), 0x000000u);
    EXPECT_EQ(palette.Color(SLOT_SCALE_TEXT), 0xE9E9E9u);
    EXPECT_EQ(palette.Color(SLOT_RISE), 0x0033FFu);
    EXPECT_EQ(palette.Color(SLOT_FALL), 0x1FE932u);
    EXPECT_EQ(palette.Color(SLOT_MA_FIRST), 0x15EAD5u);
    EXPECT_EQ(palette.Color(16), 0x008AFFu) << "MACD";
    EXPECT_EQ(palette.Color(23), 0x1F1FF5u) << "rising volume";
    EXPECT_EQ(palette.Color(SLOT_FALLING), palette.Color(SLOT_FALL)) << "falling bars";
    EXPECT_EQ(palette.m_crPanel, 0x400000u);
    for (int slot = 1; slot < 100; ++slot) EXPECT_NE(palette.Color(slot), palette.m_crBackground) << slot;
}
