// The value pane bound to a share, a warrant and a contract: its texts, its
// share data blocks, its day bars and what it paints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "feed/HongKongGoods.h"
#include "feed/HongKongRecords.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/KelmPageColors.h"
#include "hkscreen/SubKelmView5.h"
#include "hkscreen/tests/HKTestWorld.h"
#include "market/SeriesFilePaths.h"
#include "pages/SharedPalettes.h"
#include "platform/Files.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

class ValuePane : public HKTestWorld {
protected:
    // Prices are given in thousandths: 20500 is shown as 20.5 and 21000 as 21. The quotes are
    // stored before the pane exists, so ShowCodes finds them in each test; a test that needs
    // another price calls Quote again first.
    void SetUp() override {
        HKTestWorld::SetUp();
        Quote("00005", {20500, 20000, 21000, 19750, 20000, 1000000});
        Quote("12345", {500, 480, 520, 470, 2500, 1250});
        Quote("23456", {500, 480, 520, 470, 0, 0});
        Quote("66666", {500, 520, 540, 470, 0, 0});
        Quote("77777", {1000, 1000, 1000, 1000, 0, 0});
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 200, 220}, WS_POPUP));
        ASSERT_TRUE(pane.Create(&host, Rect{0, 0, 200, 220}));
    }
    void TearDown() override {
        host.Destroy();
        HKTestWorld::TearDown();
    }
    // Copies one column's texts with the row number as index, from 0 to kValueRowCount - 1.
    std::vector<std::string> Texts(bool left) const {
        std::vector<std::string> texts;
        for (int row = 0; row < kValueRowCount; ++row) texts.push_back(left ? pane.LeftText(row) : pane.RightText(row));
        return texts;
    }
    // Looks for a registration that matches both window and code, so one held by another window
    // does not count. A window of 0 stands for the pane's present handle; once the pane is
    // destroyed the caller must pass an id saved beforehand.
    bool Registered(const char* code, HongKongWindow window = 0) const {
        if (window == 0) window = pane.Handle().id;
        for (const tagManagerGoodsAndLinked& r : TheHongKongGoods().Registrations())
            if (r.window == window && std::string(r.code) == code) return true;
        return false;
    }
    // The exchange folder here must match the one WriteDayFile creates, or the file could not be
    // written where it is looked for.
    std::string DayFile(const char* code) const { return SeriesFilePath(SERIES_DAY, "SHFE", code); }
    // Writes a header followed by the raw bars. With extraBytes the size is no longer a header
    // plus whole bars, and with writePosition the header can claim more bars than follow; left at
    // -1 it equals the number of bars.
    void WriteDayFile(const char* code, const std::vector<stock>& bars, size_t extraBytes = 0,
                      int32_t writePosition = -1) const {
        SERIES_FILE_HEADER header{};
        header.version = kSeriesFileVersion;
        header.writePosition = writePosition >= 0 ? writePosition : static_cast<int32_t>(bars.size());
        header.count = static_cast<int32_t>(bars.size());
        header.capacity = 1000;
        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        bytes.append(reinterpret_cast<const char*>(bars.data()), bars.size() * sizeof(stock));
        bytes.append(extraBytes, '\0');
        platform::CreateFolders("DAY\\SHFE");
        ASSERT_TRUE(platform::WriteWholeFile(DayFile(code), bytes));
    }
    // A bar in thousandths, like the quotes, with open and close at the midpoint: 25000 and 19000
    // give 22000. The bars differ by day alone, so callers list them in ascending order.
    static stock Bar(int day, int32_t high, int32_t low) {
        stock bar{};
        bar.year = 2026;
        bar.month = 11;
        bar.day = static_cast<uint8_t>(day);
        bar.open = bar.close = (high + low) / 2;
        bar.high = high;
        bar.low = low;
        return bar;
    }

    Window host;
    CSubKelmView5 pane;
};

}  // namespace

TEST_F(ValuePane, AShareShowsItsQuoteAndShareDataRows) {
    // The first code is the linked security and the second the instrument whose values are shown.
    // Giving the same code twice shows the share itself.
    pane.ShowCodes("00005", "00005");
    EXPECT_EQ(pane.Kind(), 0);
    EXPECT_EQ(pane.Code(), "00005");
    EXPECT_EQ(pane.Name(), "HSBC 控股") << "half-width and trimmed";
    EXPECT_FLOAT_EQ(pane.LastPrice(), 20.5f);
    // The change is the last price less the previous close: 20.5 - 20 = 0.5.
    EXPECT_FLOAT_EQ(pane.ChangeAmount(), 0.5f);
    // Rows 1 (open, previous close) and 0 come from the quote cells; the
    // 30-day figures are today's bar alone, as no day file exists.
    EXPECT_EQ(Texts(true)[2], "20K");
    // Prices lose their trailing zeros, so 21000 reads "21", while amounts are shortened: 20000
    // reads "20K" and 1000000 reads "1M".
    EXPECT_EQ(Texts(true)[3], "21");
    EXPECT_EQ(Texts(false)[3], "19.75");
    EXPECT_EQ(Texts(true)[4], "30.25");
    EXPECT_EQ(Texts(false)[4], "8");
    EXPECT_EQ(Texts(true)[5], "21");
    EXPECT_EQ(Texts(false)[5], "19.75");
    EXPECT_EQ(Texts(true)[6], "12.35");
    // 0.25 / 20.5 is 1.2195 percent, rounded to two decimals.
    EXPECT_EQ(Texts(false)[6], "1.22") << "the dividend against the last price, in percent";
    EXPECT_EQ(Texts(true)[7], "20K");
    EXPECT_EQ(Texts(false)[7], "1.5B");
    EXPECT_EQ(Texts(true)[8], "0.5");
    EXPECT_EQ(Texts(false)[8], "0.25");
    EXPECT_EQ(Texts(false)[2], "1M");
    // A "-" is what a reset pane shows, so these two checks tell a filled cell from an unfilled
    // one without fixing its text.
    EXPECT_NE(pane.LeftText(1), "-") << "the open cell";
    EXPECT_NE(pane.RightText(1), "-") << "the previous close cell";
    EXPECT_TRUE(Registered("00005"));
}

TEST_F(ValuePane, AWarrantAndAContractShowTheirMeasuresAgainstTheLinkedPrice) {
    struct Case {
        const char* code;
        int kind;
        std::vector<std::string> left, right;  // rows 4 to 8
    };
    // Linked 00005 at 20.5; each warrant at 0.5 with a ratio of 10.
    const Case cases[] = {
        {"12345", 1, {"-99.76", "-", "-", "10", "21.5"}, {"0", "410", "33.3", "2M", "27-12-31"}},
        {"23456", 1, {"100.24", "-", "-", "10", "18"}, {"0", "410", "0", "0", ""}},
        {"66666", 2, {"-92.44", "-", "10", "16", "-"}, {"0.28", "410", "500", "17.25", "27-06-30"}},
    };
    for (const Case& c : cases) {
        pane.ShowCodes("00005", c.code);
        EXPECT_EQ(pane.Kind(), c.kind) << c.code;
        // The expected lists start at row 4, hence the shift by 4. They hold five texts each, so
        // kValueRowCount may not exceed 9 without longer lists.
        for (int row = 4; row < kValueRowCount; ++row) {
            EXPECT_EQ(pane.LeftText(row), c.left[static_cast<size_t>(row - 4)]) << c.code << " row " << row;
            EXPECT_EQ(pane.RightText(row), c.right[static_cast<size_t>(row - 4)]) << c.code << " row " << row;
        }
        EXPECT_TRUE(Registered(c.code)) << c.code;
    }
    // The same pane has shown the three codes in turn, and each new one replaced the registration
    // before it.
    EXPECT_FALSE(Registered("12345")) << "one registration per window";
    // The id is saved while the window exists, because the lookup after Destroy needs it.
    const HongKongWindow window = pane.Handle().id;
    ASSERT_TRUE(Registered("66666", window));
    pane.Destroy();
    EXPECT_FALSE(Registered("66666", window)) << "a destroyed pane is unregistered";
}

TEST_F(ValuePane, ACallWhoseLinkedSecurityTradesBelowOneHasNoPremiumButAPutHas) {
    // Lowers the linked price to 0.95 before the codes are shown. Row 4 of the call then reads
    // "0", where the test above has "-99.76" for it at 20.5; the put still gets a figure.
    Quote("00005", {950, 1000, 1000, 900, 0, 0});
    pane.ShowCodes("00005", "12345");
    EXPECT_EQ(pane.LeftText(4), "0");
    pane.ShowCodes("00005", "23456");
    EXPECT_EQ(pane.LeftText(4), "105.26");
}

TEST_F(ValuePane, UnknownCodesLeaveThePaneResetAndUnregistered) {
    struct Case {
        const char* shown;
        const char* second;
    };
    // Either code being unknown is enough for a reset. The known code of the pair must not stay
    // registered, which is why 00005 is looked up in both cases.
    const Case cases[] = {{"00005", "99999"}, {"99999", "00005"}};
    for (const Case& c : cases) {
        pane.ShowCodes(c.shown, c.second);
        EXPECT_TRUE(pane.Name().empty()) << c.shown << c.second;
        for (int row = 0; row < kValueRowCount; ++row) EXPECT_EQ(pane.LeftText(row), "-") << c.shown << c.second;
        EXPECT_FALSE(Registered("00005")) << c.shown << c.second;
    }
    // A code the goods table does not know is a share without share data,
    // and without a registration nothing is computed for it.
    pane.ShowCodes("00005", "77777");
    EXPECT_EQ(pane.Kind(), 0);
    EXPECT_EQ(pane.LeftText(4), "-");
    EXPECT_FALSE(Registered("77777"));
    // Binds a good share first, so that Clear has texts and a code to remove.
    pane.ShowCodes("00005", "00005");
    pane.Clear();
    EXPECT_EQ(pane.LeftText(2), "-");
    EXPECT_TRUE(pane.Code().empty());
}

TEST_F(ValuePane, AShareDataBlockOfItsCodeRenewsTheShareRowsAndAnotherIsIgnored) {
    pane.ShowCodes("00005", "00005");
    HK_SHARE_QUOTE_BLOCK block{};
    std::strncpy(block.code, "00005", sizeof block.code);
    // Value 0 feeds the left text of row 4 and value 8 that of row 6; the other values stay 0 from
    // the initialiser. The message answers 1 when the block was accepted.
    block.share.values[0] = 40.5f;  // 52-week high
    block.share.values[8] = 9.5f;   // PE
    EXPECT_EQ(pane.SendMessage(WM_HK_DATA, kShareQuoteBlock, reinterpret_cast<LParam>(&block)), 1);
    EXPECT_EQ(pane.LeftText(4), "40.5");
    EXPECT_EQ(pane.LeftText(6), "9.5");
    // The same block under another code answers 0. Its value of 1 must not reach row 4, which is
    // checked after the next message.
    std::strncpy(block.code, "12345", sizeof block.code);
    block.share.values[0] = 1.0f;
    EXPECT_EQ(pane.SendMessage(WM_HK_DATA, kShareQuoteBlock, reinterpret_cast<LParam>(&block)), 0);
    // A block of another kind is answered with 1 but leaves the share rows alone, so row 4 still
    // reads 40.5 after both messages.
    EXPECT_EQ(pane.SendMessage(WM_HK_DATA, kLongTextBlock, reinterpret_cast<LParam>(&block)), 1);
    EXPECT_EQ(pane.LeftText(4), "40.5");
    pane.Clear();
    std::strncpy(block.code, "00005", sizeof block.code);
    // After Clear the pane has no code to compare with, so even the block of the share it showed
    // before is turned away.
    EXPECT_EQ(pane.SendMessage(WM_HK_DATA, kShareQuoteBlock, reinterpret_cast<LParam>(&block)), 0) << "no code";
}

TEST_F(ValuePane, TheThirtyDayRangeComesFromTheDayFileAndTodaysBar) {
    // The high of 25 comes from day 1 and the low of 18.5 from day 3. Day 2's low of 0 must be
    // passed over as no value, or the range would start at 0. Today's 21 and 19.75 lie inside the
    // range and change neither end.
    WriteDayFile("00005", {Bar(1, 25000, 19000), Bar(2, 24000, 0), Bar(3, 22000, 18500)});
    pane.ShowCodes("00005", "00005");
    EXPECT_EQ(pane.LeftText(5), "25");
    EXPECT_EQ(pane.RightText(5), "18.5");
    EXPECT_EQ(pane.Bars().size(), 4u) << "three stored days and today";
    float high = 0, low = 0;
    // A span of n covers n + 1 bars. The last two are day 3 with 22 and 18.5 and today with 21 and
    // 19.75, which gives 22 and 18.5.
    pane.GetRangeHighLow(1, high, low);
    EXPECT_FLOAT_EQ(high, 22.0f) << "a span of 1 takes the last two bars";
    EXPECT_FLOAT_EQ(low, 18.5f);
}

TEST_F(ValuePane, AHeaderCountingMoreBarsThanTheFileHoldsReadsOnlyThoseHeld) {
    // The write position claims 500 bars, within the capacity of 1000, but two follow. Both are
    // read and today's bar makes three. The file is kept, as its size still fits whole bars.
    WriteDayFile("00005", {Bar(1, 25000, 19000), Bar(2, 24000, 17000)}, 0, 500);
    pane.ShowCodes("00005", "00005");
    EXPECT_EQ(pane.Bars().size(), 3u);
    EXPECT_EQ(pane.LeftText(5), "25");
    EXPECT_EQ(pane.RightText(5), "17");
    EXPECT_TRUE(platform::FileExists(DayFile("00005")));
}

TEST_F(ValuePane, ADayFileOfTheWrongSizeIsDeletedAndTheNextUpdateFallsBackToToday) {
    // Three stray bytes make the size fit no whole number of bars. The first showing deletes the
    // file and leaves the range at 0; the second finds no file and uses today's bar, so the order
    // of the two calls is what this test is about.
    WriteDayFile("00005", {Bar(1, 25000, 19000), Bar(2, 24000, 17000)}, 3);
    pane.ShowCodes("00005", "00005");
    EXPECT_FALSE(platform::FileExists(DayFile("00005")));
    EXPECT_EQ(pane.LeftText(5), "0");
    EXPECT_EQ(pane.RightText(5), "0");
    pane.ShowCodes("00005", "00005");
    EXPECT_EQ(pane.LeftText(5), "21");
    EXPECT_EQ(pane.RightText(5), "19.75");
}

TEST_F(ValuePane, TheFontsFollowTheWidth) {
    struct Case {
        int width, title, text;
    };
    // Both fonts switch to the larger size at a width of 170. A width of 0 gets the larger size
    // too, unlike 1, so it is not handled as a narrow pane.
    const Case cases[] = {{150, 14, 12}, {169, 14, 12}, {170, 16, 15}, {400, 16, 15}, {0, 16, 15}, {1, 14, 12}};
    for (const Case& c : cases) {
        pane.AdjustFonts(c.width);
        EXPECT_EQ(pane.TitleFont().height, c.title) << c.width;
        EXPECT_EQ(pane.TextFont().height, c.text) << c.width;
    }
}

TEST_F(ValuePane, ThePaintingShowsTheBandsTheGridAndTheValues) {
    pane.ShowCodes("00005", "00005");
    // The height splits into 11 bands of 20. The first two hold the header and the last price, so
    // value row n starts at (n + 2) * row: row 3, with the low, is at 5 * row.
    const int w = 200, h = 220, row = h / 11;
    const Bitmap image = RenderClientArea(pane);
    ASSERT_EQ(image.Width(), w);
    const ColorRef header = KelmColour(kelm_palette::kHeader);
    const ColorRef label = KelmColour(kelm_palette::kLabel);
    const ColorRef value = KelmColour(kelm_palette::kValue);
    const ColorRef grid = KelmColour(kelm_palette::kGrid);
    EXPECT_EQ(image.GetPixel(w - 1, 1), header);
    EXPECT_EQ(image.GetPixel(1, 2 * row + 1), label);
    EXPECT_EQ(image.GetPixel(w - 1, 2 * row + 1), value);
    // For a share the lines lie at y = 120, 160 and 218. A warrant has its middle line at 180
    // instead of 160, which the next test checks.
    for (int y : {6 * row, 8 * row, h - 2}) EXPECT_EQ(image.GetPixel(w / 2, y), grid) << y;
    EXPECT_NE(image.GetPixel(w / 2, 9 * row), grid) << "a share has no line at 9h";
    // The last price is drawn in the rise colour in the band's left half.
    const ColorRef rise = KelmPageColorsOf(pane).m_KelmColor[kelm_colours::kRise];
    // The last price of 20.5 is above the previous close of 20, so it takes the rise colour. At
    // least one such pixel is enough, as glyph shapes vary with the font.
    int risePixels = 0;
    for (int y = row; y < 2 * row; ++y)
        for (int x = 1; x < w / 2; ++x) risePixels += image.GetPixel(x, y) == rise;
    EXPECT_GT(risePixels, 0);
    // The low (below the previous close) in the fall colour, the previous
    // close in the unchanged colour, each in the right value column.
    const auto& colours = KelmPageColorsOf(pane).m_KelmColor;
    // Counts a colour in one band of the right value column, x from 135 to 197. The margin of two
    // pixels keeps the lines at the column's edges out of the count.
    const auto countIn = [&](int top, ColorRef colour) {
        int count = 0;
        for (int y = top; y < top + row; ++y)
            for (int x = 2 * w / 3 + 2; x < w - 2; ++x) count += image.GetPixel(x, y) == colour;
        return count;
    };
    EXPECT_GT(countIn(5 * row, colours[kelm_colours::kFall]), 0);
    EXPECT_GT(countIn(3 * row, colours[kelm_colours::kUnchanged]), 0);
    // The band of the previous close holds no fall colour, so the colour is chosen for each value
    // and not for the whole column.
    EXPECT_EQ(countIn(3 * row, colours[kelm_colours::kFall]), 0);
    // Row 2's volume is drawn in the value-text colour in the left value column.
    int volumePixels = 0;
    for (int y = 4 * row; y < 5 * row; ++y)
        for (int x = w / 3; x < 2 * w / 3 - 2; ++x)
            volumePixels += image.GetPixel(x, y) == KelmColour(kelm_palette::kValueText);
    EXPECT_GT(volumePixels, 0);
}

TEST_F(ValuePane, AWarrantDrawsItsMiddleLineAtNineRows) {
    pane.ShowCodes("00005", "12345");
    const int w = 200, h = 220, row = h / 11;
    const Bitmap image = RenderClientArea(pane);
    const ColorRef grid = KelmColour(kelm_palette::kGrid);
    // The lines at 9 and 8 bands are tested together because a share has them the other way round.
    EXPECT_EQ(image.GetPixel(w / 2, 9 * row), grid);
    EXPECT_NE(image.GetPixel(w / 2, 8 * row), grid);
    // Row 5 shows only its right text: the left value column stays empty.
    const ColorRef value = KelmColour(kelm_palette::kValue);
    // Row 5 lies in band 7, y from 140 to 159, and its left value column must be background
    // throughout. ASSERT stops at the first wrong pixel instead of reporting each one.
    for (int y = 7 * row; y < 8 * row; ++y)
        for (int x = w / 3 + 1; x < 2 * w / 3 - 2; ++x) ASSERT_EQ(image.GetPixel(x, y), value) << x << "," << y;
}
