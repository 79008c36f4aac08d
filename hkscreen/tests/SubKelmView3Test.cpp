// The tick pane: which trades it lists, the volume's unit form, the rows it
// paints with their time marks and colours, and its scrolling to the end.
#include <gtest/gtest.h>

#include <string>

#include "common/controls/SkinPalette.h"
#include "hkscreen/KelmLook.h"
#include "hkscreen/SubKelmView3.h"
#include "hkscreen/tests/HKPaneFixture.h"
#include "platform/ui/ScrollCodes.h"

using namespace platform::ui;

TEST(TickTexts, AVolumeShowsInItsUnitFromFiveDigits) {
    struct Case {
        int32_t volume;
        const char* text;
    };
    // Shortening starts at 10000: 9999 stays whole, though it is above a thousand. Values are cut,
    // not rounded, so 999999999 gives 999M and not 1B.
    const Case cases[] = {{12345, "12K"}, {1234567, "1M"}, {9999, "9999"}, {1234567890, "1B"},
                          {100000, "100K"}, {999999999, "999M"}, {1, "1"}};
    for (const Case& c : cases) EXPECT_EQ(TickVolumeText(c.volume), c.text) << c.volume;
}

class TickPane : public HKPaneFixture {
protected:
    void SetUp() override {
        HKPaneFixture::SetUp();
        ASSERT_TRUE(pane.Create(&host, Rect{0, 0, 240, 200}));
        node = Node("02800");
        pane.SetTreeNode(node.get());
    }
    void TearDown() override {
        pane.Destroy();
        HKPaneFixture::TearDown();
    }
    // The client rows of row `index` as painted at scroll position 0.
    Rect RowBand(int index, int left, int right) const {
        // Starts one pixel below the row's top, because the dotted line of a new minute is drawn
        // on that first pixel row. At a row height of 16, row 2 would cover 33 up to but not
        // including 48.
        const int h = pane.RowHeight();
        return Rect{left, index * h + 1, right, (index + 1) * h};
    }
    // Declared before the pane and so destroyed after it: the node bound in SetUp outlives the
    // pane.
    std::unique_ptr<CTree> node;
    CSubKelmView3 pane;
};

TEST_F(TickPane, TradesWithoutVolumeAreLeftOutAndTheTimeKeepsNineCharacters) {
    pane.AddTick("10:30", 'X', 25.35f, 1000);
    pane.AddTick("10:30", ' ', 25.35f, 0);
    pane.AddTick("10:30", ' ', 25.35f, -5);
    // Twelve characters are cut to nine, so the milliseconds go but the point after the seconds
    // stays. The zero and negative volumes above add no entry, which makes this the second tick.
    pane.AddTick("10:31:15.250", 'Y', 25.4f, 20);
    ASSERT_EQ(pane.Ticks().size(), 2u);
    EXPECT_STREQ(pane.Ticks()[0].time, "10:30");
    EXPECT_EQ(pane.Ticks()[0].flag, 'X');
    EXPECT_STREQ(pane.Ticks()[1].time, "10:31:15.");
    EXPECT_EQ(pane.Ticks()[1].volume, 20);
}

TEST_F(TickPane, BindingAKnownCodeEmptiesTheListAndAnUnknownOneKeepsIt) {
    // One tick is added first so that each binding shows whether it emptied the list. An unknown
    // code still becomes the pane's code though the tick stays, and a null node changes nothing in
    // the list.
    pane.AddTick("10:30", ' ', 1.0f, 10);
    auto unknown = Node("99999");
    pane.SetTreeNode(unknown.get());
    EXPECT_EQ(pane.Code(), "99999");
    EXPECT_EQ(pane.Ticks().size(), 1u);
    pane.SetTreeNode(nullptr);
    EXPECT_EQ(pane.Ticks().size(), 1u);
    auto known = Node("00005");
    pane.SetTreeNode(known.get());
    EXPECT_TRUE(pane.Ticks().empty());
}

TEST_F(TickPane, ATimeShowsWhereItChangesUnderADottedLine) {
    pane.AddTick("10:30", ' ', 25.35f, 100);
    pane.AddTick("10:30", ' ', 25.35f, 100);
    pane.AddTick("10:31", ' ', 25.35f, 100);
    const Bitmap& shown = Painted(pane);
    const int h = pane.RowHeight();
    ASSERT_GT(h, 0);
    const ColorRef title = RoleColour(kelm_palette::kValueText);
    EXPECT_GT(Count(shown, RowBand(0, 0, 30), title), 0);
    EXPECT_EQ(Count(shown, RowBand(1, 0, 30), title), 0) << "the same minute shows no time";
    EXPECT_GT(Count(shown, RowBand(2, 0, 30), title), 0);
    const ColorRef grid = RoleColour(kelm_palette::kGrid);
    // The line lies on the top pixel row of row 2, where 10:30 turns to 10:31. More than 20 but
    // fewer than 240 grid pixels across the width means a broken line, not a missing or solid one.
    EXPECT_GT(Count(shown, {0, 2 * h, 240, 2 * h + 1}, grid), 20) << "a line above the new minute";
    EXPECT_LT(Count(shown, {0, 2 * h, 240, 2 * h + 1}, grid), 240) << "dotted";
    EXPECT_EQ(Count(shown, {0, h, 240, h + 1}, grid), 0);
}

TEST_F(TickPane, TheTimeAndFlagColumnsShowInEveryShippedScheme) {
    pane.AddTick("10:30", 'B', 25.35f, 100);
    // Kept as a copy because the palette is shared state; it is written back after the loop so
    // that later tests start from the same skin.
    const SkinPaletteColors skin = SkinPalette();
    // The initial palette, then each variant a scheme applies.
    for (int variant = -1; variant <= 6; ++variant) {
        // Each pass starts again from the initial palette, so no colour written by the previous
        // variant carries over. The ground is read after the variant is applied, since it may
        // differ per variant.
        KelmPalette() = InitialKelmPalette();
        WriteKelmPalette(variant);
        const ColorRef ground = KelmPalette()[kelm_palette::kValue];
        const Bitmap& shown = Painted(pane);
        const int h = pane.RowHeight();
        int written = 0;
        for (int y = 1; y < h; ++y)
            for (int x = 0; x < 20; ++x) written += shown.GetPixel(x, y) != ground ? 1 : 0;
        EXPECT_GT(written, 10) << "variant " << variant << ": the time on its ground";
    }
    SkinPalette() = skin;
}

TEST_F(TickPane, PricesAndVolumesAreColouredAgainstTheRowBefore) {
    // Each row is compared with the one just before it, and the first has none, so it counts as
    // unchanged. In row 3 the price 10.25 is above the first 10.0 but below the preceding 10.5, so
    // it falls; the volume falls from 200 to 50.
    pane.AddTick("10:30", ' ', 10.0f, 100);
    pane.AddTick("10:30", ' ', 10.0f, 200);
    pane.AddTick("10:30", ' ', 10.5f, 200);
    pane.AddTick("10:30", ' ', 10.25f, 50);
    const CPageColors& look = KelmLookOf(pane);
    const ColorRef rise = look.m_KelmColor[0];
    const ColorRef fall = look.m_KelmColor[1];
    const ColorRef same = look.m_KelmColor[2];
    const Bitmap& shown = Painted(pane);
    struct Case {
        int row;
        ColorRef price;
        ColorRef volume;
    };
    const Case cases[] = {{0, same, same}, {1, same, rise}, {2, rise, same}, {3, fall, fall}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const Rect row = RowBand(c.row, 30, 240);
        EXPECT_GT(Count(shown, row, c.price), 0);
        // A move colour expected for neither the price nor the volume must be absent from the row.
        // The band starts at 30 to leave out the time column.
        for (ColorRef other : {rise, fall, same})
            if (other != c.price && other != c.volume) EXPECT_EQ(Count(shown, row, other), 0);
        EXPECT_GT(Count(shown, RowBand(c.row, 100, 240), c.volume), 0) << "the volume";
    }
}

TEST_F(TickPane, MoreRowsThanFitScrollToTheEndWithEachNewTick) {
    for (int i = 0; i < 30; ++i) pane.AddTick(i % 2 ? "10:30" : "10:31", ' ', 25.0f, 10 + i);
    Painted(pane);
    const int h = pane.RowHeight();
    // The rows must be taller than the 200 pixel pane, or there would be nothing to scroll. The
    // end position is the content height less the pane's: at a row height of 16, 480 - 200 = 280,
    // then 296 after one more tick.
    ASSERT_GT(30 * h, 200);
    EXPECT_TRUE(pane.IsScrollBarShown());
    EXPECT_EQ(pane.ScrollPosition(), 30 * h - 200);
    pane.AddTick("10:32", ' ', 25.0f, 5);
    Painted(pane);
    EXPECT_EQ(pane.ScrollPosition(), 31 * h - 200);
    const Bitmap& shown = Painted(pane);
    // At the end position the last row's bottom meets the pane's. Its time is drawn because 10:32
    // differs from the row before.
    EXPECT_GT(Count(shown, {0, 200 - h, 30, 200}, RoleColour(kelm_palette::kValueText)), 0)
        << "the newest row at the bottom";
}

TEST_F(TickPane, TheScrollBarsCodesMoveTheListWithinItsLength) {
    for (int i = 0; i < 30; ++i) pane.AddTick("10:30", ' ', 25.0f, 10);
    Painted(pane);
    const int h = pane.RowHeight();
    const int end = 30 * h - 200;
    struct Case {
        int code;
        int position;
        int expected;
    };
    // The order matters, as each case starts where the last one left off. From 37 a page up would
    // reach -163 and stops at 0; a line down at the end and a thumb at 5000 both stop at the end.
    // The page down case needs rows tall enough that h + 200 does not pass the end.
    const Case cases[] = {{SB_TOP, 0, 0},          {SB_LINEDOWN, 0, h},       {SB_PAGEDOWN, 0, h + 200},
                          {SB_LINEUP, 0, 200},     {SB_THUMBTRACK, 37, 37},   {SB_PAGEUP, 0, 0},
                          {SB_BOTTOM, 0, end},     {SB_LINEDOWN, 0, end},     {SB_THUMBPOSITION, 5000, end},
                          {SB_ENDSCROLL, 0, end}};
    for (const Case& c : cases) {
        // The scroll code goes in the low 16 bits and the thumb position in the high 16, as
        // WM_VSCROLL packs them.
        pane.SendMessage(WM_VSCROLL, static_cast<WParam>((c.position << 16) | c.code), 0);
        EXPECT_EQ(pane.ScrollPosition(), c.expected) << "code " << c.code;
    }
}

TEST_F(TickPane, FewRowsNeedNoScrolling) {
    pane.AddTick("10:30", ' ', 25.0f, 10);
    Painted(pane);
    EXPECT_FALSE(pane.IsScrollBarShown());
    EXPECT_EQ(pane.ScrollPosition(), 0);
}

TEST_F(TickPane, TheFontHeightFollowsTheWidth) {
    struct Case {
        int width;
        int height;
    };
    // The larger font starts above 220, not at it. Width 1 follows 221 to show the height going
    // back down, and zero and negative widths leave it at 12.
    const Case cases[] = {{220, 12}, {221, 14}, {1, 12}, {0, 12}, {-3, 12}};
    for (const Case& c : cases) {
        pane.AdjustFonts(c.width);
        EXPECT_EQ(KelmLookOf(pane).m_KelmFont[kelm_font::kTick].height, c.height) << c.width;
    }
}
