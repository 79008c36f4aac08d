// The nine colour schemes against cells of their published tables, what a
// scheme leaves alone, the shared palettes and the teletext colour file.
#include <gtest/gtest.h>

#include <string>

#include "chart/ChartSettings.h"
#include "common/controls/SkinPalette.h"
#include "market/QuoteFieldTitles.h"
#include "pages/PageColors.h"
#include "pages/SharedPalettes.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

using platform::ui::ColorRef;
using platform::ui::Rgb;

namespace {

// SetColor also writes the shared palettes, the chart colours and the skin palette, and these
// outlive the page it is called on. Several tests below call this helper just for those side
// effects and drop the result. Starting from a fresh page means no member of the page itself
// carries over from an earlier scheme.
CPageColors PageUnder(int skin) {
    CPageColors page;
    page.SetColor(skin);
    return page;
}

}  // namespace

// Each row gets its own page, so a cell that its scheme failed to write would show the
// constructor's 0 instead of a colour left by the row before.
TEST(PageColors, EachSchemeFillsThePageTableAsPublished) {
    struct Case {
        int skin;
        int index;
        ColorRef expected;
    };
    const Case cases[] = {
        {0, 0, 0xE6FFFF}, {1, 0, 0x000000}, {7, 0, 0xFFFFFF}, {8, 0, 0x000000}, {8, 2, 0x000000}, {1, 2, 0xE6FFFF},
        {0, 4, 0x333333}, {4, 4, 0xE9E9E9}, {8, 5, 0xCCCCCC}, {5, 6, 0x566A69}, {2, 7, 0x3378FF}, {3, 7, 0x0040FF},
        {4, 8, 0x00CC00}, {6, 8, 0x19A078}, {8, 9, 0xCCCCCC}, {1, 9, 0xFFFFFF}, {3, 10, 0x15EAD5}, {7, 10, 0x02C4D9},
        {7, 13, 0xE805F3}, {8, 14, 0xFFFF00}, {8, 15, 0xC080FF}, {2, 19, 0x1E1EC8}, {1, 19, 0x1F1FF5}, {4, 20, 0x4AF35A},
        {6, 20, 0x004600}, {8, 18, 0x008AFF}, {8, 31, 0xFF00FF}, {5, 33, 0x1F1FF5}, {3, 33, 0x0000DC}, {8, 52, 0x4AF35A},
        {1, 74, 0x696969}, {8, 74, 0xFFFF00}, {8, 50, 0x1F1FF5}, {2, 96, 0x804000}, {8, 96, 0xFFFFFF}, {5, 98, 0xFFFFFF},
        {8, 99, 0xFFFF54}, {2, 55, 0x804000}, {1, 95, 0x4AF35A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageUnder(c.skin).m_PageColor[c.index], c.expected) << "skin " << c.skin << " index " << c.index;
}

TEST(PageColors, EachSchemeSetsTheOtherMembersAsPublished) {
    struct Case {
        int skin;
        ColorRef splitter, accent1, accent2, accent3, viewBack, quoteText, newsBack, newsText, backSecond;
    };
    // backSecond 255: kept as the constructor left it.
    const Case cases[] = {
        {0, 0x825078, 0x933F9D, 0x993399, 0x00A0FF, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x000000, 0xFFFFFF},
        {1, 0x214C66, 0x80FFFF, 0x00CCFF, 0x0000FF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 255},
        {2, 0x727296, 0x0071AA, 0x2100BD, 0x00CCFF, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x000000, 0xFFFFFF},
        {3, 0x9C4628, 0x9C4628, 0x2100BD, 0x26C3F8, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x000000, 0xFFFFFF},
        {4, 0x0B7097, 0xFFFF00, 0x00CCFF, 0x0000FF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 255},
        {5, 0x0B7097, 0xFFFF00, 0x00CCFF, 0x0000FF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 255},
        {6, 0x9C4628, 0x9C4628, 0x2100BD, 0x26C3F8, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x444444, 0xFFFFFF},
        {7, 0x825078, 0x933F9D, 0x993399, 0x00A0FF, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x000000, 0xFFFFFF},
        {8, 0x214C66, 0x80FFFF, 0x00CCFF, 0x0000FF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 255},
    };
    for (const Case& c : cases) {
        const CPageColors page = PageUnder(c.skin);
        EXPECT_EQ(page.m_crSplitter, c.splitter) << c.skin;
        EXPECT_EQ(page.m_crAccent1, c.accent1) << c.skin;
        EXPECT_EQ(page.m_crAccent2, c.accent2) << c.skin;
        EXPECT_EQ(page.m_crAccent3, c.accent3) << c.skin;
        EXPECT_EQ(page.m_crPanel, 0x400000u) << c.skin;
        EXPECT_EQ(page.m_crViewBack, c.viewBack) << c.skin;
        // The format members keep their colours as signed 32-bit numbers, while the table above
        // uses ColorRef. The cast brings both sides to one type, so the comparison doesn't mix
        // signs.
        EXPECT_EQ(page.m_QuoteTitleFormat[FIELD_LATEST].m_crTitle, static_cast<int32_t>(c.quoteText)) << c.skin;
        EXPECT_EQ(page.m_QuoteTitleFormat[FIELD_LATEST].m_strTitle, QuoteFieldTitle[FIELD_LATEST]) << c.skin;
        EXPECT_EQ(page.m_NewsFormat[0].m_crColor, static_cast<int32_t>(c.newsBack)) << c.skin;
        EXPECT_EQ(page.m_NewsFormat[3].m_crTitle, static_cast<int32_t>(c.newsText)) << c.skin;
        EXPECT_EQ(page.m_BackFormat[0].m_crColor, 0xDCDCDC) << c.skin;
        EXPECT_EQ(page.m_BackFormat[0].m_crTitle, static_cast<int32_t>(c.backSecond)) << c.skin;
        EXPECT_EQ(page.m_HintFormat[1].m_crColor, 0xFFFFFF) << "no scheme touches the hints";
    }
}

// SetColor is not a full reset: a cell the scheme doesn't write keeps what the page already holds.
// The look after a skin change therefore depends on the skins used before it, so scheme 1 is tried
// on a fresh page and again after scheme 8.
TEST(PageColors, WhatASchemeLeavesKeepsThePreviousValue) {
    CPageColors fresh = PageUnder(1);
    EXPECT_EQ(fresh.m_PageColor[99], 0u) << "a fresh page under scheme 1";
    EXPECT_EQ(fresh.m_PageColor[69], 0u);

    CPageColors page = PageUnder(8);
    // A value set by hand, so finding it after SetColor(1) shows that the scheme skipped cell 80.
    page.m_PageColor[80] = 0x123456;
    page.SetColor(1);
    EXPECT_EQ(page.m_PageColor[99], 0xFFFF54u) << "scheme 1 after scheme 8";
    EXPECT_EQ(page.m_PageColor[80], 0x123456u);
    EXPECT_EQ(page.m_PageColor[0], 0u);

    // Scheme 0 writes 95 only while 55 is unset, and never writes 55.
    CPageColors zero = PageUnder(0);
    // Cell 55 is still 0 on a fresh page, so the condition holds and 95 becomes 0x009900.
    EXPECT_EQ(zero.m_PageColor[55], 0u);
    EXPECT_EQ(zero.m_PageColor[95], 0x009900u);
    // Scheme 1 has filled 55 with 0x804000 and 95 with 0x4AF35A. Scheme 0 then finds 55 set and
    // skips 95, so the same scheme ends with another colour than on the fresh page above.
    CPageColors afterDark = PageUnder(1);
    afterDark.SetColor(0);
    EXPECT_EQ(afterDark.m_PageColor[55], 0x804000u);
    EXPECT_EQ(afterDark.m_PageColor[95], 0x4AF35Au) << "left as scheme 1 wrote it";
}

TEST(PageColors, ASkinNamingNoSchemeLeavesThePageAsConstructed) {
    // These lie just below the range 0 to 8, just above it and far beyond it. SetColor has no
    // fallback of its own for them: the cells and the splitter colour stay 0.
    for (const int skin : {-1, 9, 100}) {
        const CPageColors page = PageUnder(skin);
        for (const ColorRef colour : page.m_PageColor) EXPECT_EQ(colour, 0u) << skin;
        EXPECT_EQ(page.m_crSplitter, 0u) << skin;
    }
    struct Case {
        int stored;
        int used;
    };
    // ValidSkinType is what turns a stored number into a usable one: 0 and 8 pass through, 9 and
    // -3 become kDefaultSkin. A stored number handed straight to SetColor would give the blank
    // page checked above.
    for (const Case c : {Case{0, 0}, Case{8, 8}, Case{9, kDefaultSkin}, Case{-3, kDefaultSkin}})
        EXPECT_EQ(ValidSkinType(c.stored), c.used) << c.stored;
}

TEST(PageColors, TheConstructorTitlesTheFormatsAndSetsThePageFonts) {
    const CPageColors page;
    EXPECT_EQ(page.m_HintFormat[2].m_strTitle, "下跌价格提示");
    EXPECT_EQ(page.m_HintFormat[2].m_crTitle, 0);
    EXPECT_EQ(page.m_NewsFormat[1].m_strTitle, "新闻时间");
    EXPECT_EQ(page.m_NewsFormat[1].m_crTitle, 255);
    EXPECT_EQ(page.m_BackFormat[1].m_strTitle, "窗口背景");
    // Slots 0 to 2 have height -14 and the rest -12. The loop runs to size(), so a slot added to
    // the table is held to the second height and the same face.
    for (size_t i = 0; i < page.m_PageFont.size(); ++i) {
        EXPECT_EQ(page.m_PageFont[i].height, i < 3 ? -14 : -12) << i;
        EXPECT_EQ(page.m_PageFont[i].face, "宋体") << i;
    }
}

TEST(SharedPalettes, ASchemeWithoutAVariantKeepsWhatTheLastVariantWrote) {
    // The palette is one table for the whole process and an earlier test may have painted it.
    // Without this reset the checks for a fresh run would depend on the order of the tests.
    SharedListPalette() = InitialSharedListPalette();
    EXPECT_EQ(SharedListPalette()[0], 0x0000FFu);
    EXPECT_EQ(SharedListPalette()[20], 0u) << "a run that begins with scheme 1";
    PageUnder(2);
    EXPECT_EQ(SharedListPalette()[41], 0xF8F6FFu);
    // This is a copy, taken while scheme 2's colours are in place. Patching one entry and
    // comparing whole tables also catches a write to an entry that no line here names.
    SharedListPaletteTable expected = SharedListPalette();
    expected[6] = 0x0B7097;
    PageUnder(1);
    EXPECT_EQ(SharedListPalette(), expected) << "scheme 2 then 1: only entry 6 changes";

    PageUnder(0);
    EXPECT_EQ(SharedListPalette()[36], 0xFFF7FBu);
    EXPECT_EQ(SharedListPalette()[43], 0x2100BDu) << "scheme 0 keeps variant 3's entry";
    PageUnder(4);
    EXPECT_EQ(SharedListPalette()[20], 0xFFFFFFu);
    EXPECT_EQ(SharedListPalette()[9], 0x895100u);
}

TEST(SharedPalettes, TheHkPaletteFollowsItsVariantAndScheme8WritesOnlyEntry1) {
    // The HK palette is shared in the same way and needs its own reset.
    KelmPalette() = InitialKelmPalette();
    PageUnder(4);
    KelmPaletteTable expected = KelmPalette();
    EXPECT_EQ(expected[3], 0x9A6600u);
    EXPECT_EQ(expected[13], 0xFFFFFFFFu);
    // Entry 13 tells the two variants apart: 0xFFFFFFFF under scheme 4 and 1 under scheme 5.
    // Scheme 4 must run again before scheme 8, or the copy taken above would not match the table.
    PageUnder(5);
    EXPECT_EQ(KelmPalette()[13], 0x00000001u);
    PageUnder(4);
    expected[1] = 0x0000B2;
    CPageColors page = PageUnder(8);
    EXPECT_EQ(KelmPalette(), expected) << "scheme 4 then 8";
    PageUnder(0);
    EXPECT_EQ(KelmPalette()[1], 0x960000u);
    EXPECT_EQ(PageUnder(7).m_KelmColor[1], 0x009900u);

    // The HK fonts are reset by every scheme but 8; slot 10 is never written.
    page.m_KelmFont[0].height = 99;
    // 77 and the 99 in slot 0 are marks that differ from the reset height of 18. Slot 0 keeps 99
    // through scheme 8 and loses it to scheme 3, while slot 10 keeps 77 through both.
    page.m_KelmFont[10].height = 77;
    page.SetColor(8);
    EXPECT_EQ(page.m_KelmFont[0].height, 99);
    page.SetColor(3);
    EXPECT_EQ(page.m_KelmFont[0].height, 18);
    EXPECT_EQ(page.m_KelmFont[5].weight, 100);
    EXPECT_EQ(page.m_KelmFont[10].height, 77);
}

TEST(PageColors, TheTeletextFileHoldsSevenPairsAndAShortFileFillsWhatItHolds) {
    platform::ScopedInstallFolder install;
    CPageColors page;
    // Every pair gets two words of its own, so swapped or shifted pairs would show. The first pair
    // holds 0x100 and 0x01020304, whose four bytes all differ and so reveal the byte order.
    for (int i = 0; i < kTeleTextFormatCount; ++i) page.m_TeleTextFormat[i] = {"", 0x100 + i, 0x01020304 * (i + 1)};
    ASSERT_TRUE(page.SaveTeleTextCol("teletextcol.ini"));
    const std::string bytes = *platform::ReadWholeFile("teletextcol.ini");
    // Seven pairs of two 4-byte words make 56 bytes; the title strings are not in the file.
    ASSERT_EQ(bytes.size(), 56u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x00\x01\x00\x00\x04\x03\x02\x01", 8)) << "little-endian words";

    CPageColors read;
    ASSERT_TRUE(read.LoadTeleTextCol("teletextcol.ini"));
    EXPECT_EQ(read.m_TeleTextFormat, page.m_TeleTextFormat);

    // 13 bytes hold three whole words and one byte of the fourth. Pair 0 and the colour of pair 1
    // are read; the title colour of pair 1 is incomplete and keeps its 8.
    ASSERT_TRUE(platform::WriteWholeFile("short.ini", bytes.substr(0, 13)));
    CPageColors cut;
    cut.m_TeleTextFormat[1] = {"", 7, 8};
    ASSERT_TRUE(cut.LoadTeleTextCol("short.ini"));
    EXPECT_EQ(cut.m_TeleTextFormat[0].m_crTitle, page.m_TeleTextFormat[0].m_crTitle);
    EXPECT_EQ(cut.m_TeleTextFormat[1].m_crColor, page.m_TeleTextFormat[1].m_crColor);
    EXPECT_EQ(cut.m_TeleTextFormat[1].m_crTitle, 8) << "the word past the end keeps its colour";
    EXPECT_FALSE(cut.LoadTeleTextCol("missing.ini"));
    EXPECT_EQ(cut.m_TeleTextFormat[1].m_crTitle, 8);
}

TEST(PageColors, TheSkinsWithoutChartRulesOfTheirOwnSetTheChartsColours) {
    struct Case {
        int skin;
        ColorRef back, grid, scaleText;
    };
    for (const Case c : {Case{7, Rgb(251, 255, 233), Rgb(192, 192, 192), Rgb(0, 0, 0)},
                         Case{4, Rgb(0, 77, 155), Rgb(66, 66, 6), Rgb(255, 255, 255)},
                         Case{1, Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(1, 2, 3)}}) {
        // The chart colours are globals, so they are set to known marks before each skin. Skin 1
        // must leave all three marks as they are; skins 7 and 4 must replace them.
        g_crChartBack = Rgb(4, 5, 6);
        g_crChartGrid = Rgb(7, 8, 9);
        g_crScaleText = Rgb(1, 2, 3);
        PageUnder(c.skin);
        EXPECT_EQ(g_crChartBack, c.back) << c.skin;
        EXPECT_EQ(g_crChartGrid, c.grid) << c.skin;
        EXPECT_EQ(g_crScaleText, c.scaleText) << c.skin << (c.skin == 1 ? ": its own rules" : "");
    }
}

TEST(SharedPalettes, TheSkinPaletteTakesTheToggleButtonsFourHkEntriesOfEachVariant) {
    // The four colours are entries 43, 17, 16 and 42 of the HK palette, in that order. A default
    // SkinPaletteColors must agree with the initial table, or the buttons would have other colours
    // before the first SetColor.
    const KelmPaletteTable initial = InitialKelmPalette();
    EXPECT_EQ(SkinPaletteColors{}, (SkinPaletteColors{initial[43], initial[17], initial[16], initial[42]}))
        << "before any skin, the first skin's colours";
    struct Case {
        int skin;
        SkinPaletteColors colors;
    };
    const Case cases[] = {
        {0, {0x000000, 0xFFFFFF, 0xFFFFFF, 0xCA4D60}},
        {3, {0x000000, 0x000000, 0xFFFFFF, 0xF6C6AA}},
        {6, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x6E6E6E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        PageUnder(c.skin);
        EXPECT_EQ(SkinPalette(), c.colors);
    }
    // Skin 6 was the last to run in the loop, so its colours must still be there. Scheme 8 changes
    // HK entry 1, which is not one of the four.
    PageUnder(8);
    EXPECT_EQ(SkinPalette(), cases[2].colors) << "scheme 8 writes no HK variant";
}
