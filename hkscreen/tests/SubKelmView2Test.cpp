// The five-level pane: how it reads the feed's quantity texts, the totals'
// short form and the ratio, its binding to a node's quote, and what it paints.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "hkscreen/HKNumberTexts.h"
#include "hkscreen/KelmLook.h"
#include "hkscreen/SubKelmView2.h"
#include "hkscreen/SubKelmView3.h"
#include "hkscreen/SubKelmView4.h"
#include "hkscreen/tests/HKPaneFixture.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

using QuantityTexts = std::array<std::array<char, 7>, 5>;

// Builds one side's block of five fixed fields. Seven bytes are copied per field and strncpy fills
// the rest with zeros, so a text of up to six characters stays terminated, while a seventh would
// fill the field and leave no terminator.
QuantityTexts Quantities(std::array<const char*, 5> texts) {
    QuantityTexts block{};
    for (size_t i = 0; i < texts.size(); ++i) std::strncpy(block[i].data(), texts[i], 7);
    return block;
}

// Views the nested arrays as rows of seven characters, the form SetLevelQuantities takes. The
// pointer refers into the block and owns nothing, so a temporary block passed here lasts just
// until the end of the full expression, which is why the tests nest the call inside the pane's.
const char (*Fields(const QuantityTexts& block))[7] { return reinterpret_cast<const char (*)[7]>(block.data()); }

}  // namespace

TEST(LevelTexts, AQuantityTextReadsItsNumberTimesItsUnit) {
    struct Case {
        const char* text;
        int64_t quantity;
    };
    // The fraction applies before the unit, so 1.25K gives 1250, while 12.7 without a unit loses
    // its fraction. Unit letters work in either case, blanks around the number are ignored, a unit
    // with no number gives 0, and the unknown letter X counts as no unit. The 7b case needs more
    // than 32 bits.
    const Case cases[] = {{"12K", 12000},      {"3M", 3000000},  {"500", 500},   {"1.5M", 1500000}, {"", 0},
                          {"   ", 0},         {"2k  ", 2000},   {"K", 0},       {"1.25K", 1250},   {"12.7", 12},
                          {"7b", 7000000000}, {" 45", 45},      {"9X", 9}};
    for (const Case& c : cases) EXPECT_EQ(ParseLevelQuantity(c.text), c.quantity) << '"' << c.text << '"';
}

TEST(LevelTexts, TotalsAreCutToTheirUnitAndTheAskSideHasNoBillions) {
    struct Case {
        int64_t total;
        char side;
        const char* text;
    };
    // Totals are cut, not rounded: 4512500 / 1000000 gives 4M and 123999 gives 123K. The same
    // 1234567890 shows as 1B for the bid but stays in millions for the ask. 999 and 1000 mark the
    // edge where K begins.
    const Case cases[] = {{1234567890, 'A', "1234M"}, {1234567890, 'B', "1B"},    {4512500, 'B', "4M"},
                          {123999, 'B', "123K"},      {999, 'A', "999"},          {1000, 'A', "1K"},
                          {0, 'B', "0"},              {5000000000, 'B', "5B"},    {5000000000, 'A', "5000M"}};
    for (const Case& c : cases) EXPECT_EQ(LevelTotalText(c.total, c.side), c.text) << c.total << c.side;
}

TEST(LevelTexts, TheRatioRoundsEachShareAndNeedsBothSides) {
    struct Case {
        int64_t bid;
        int64_t ask;
        const char* text;
    };
    // For 1 and 2 the shares are 33.3 and 66.7, which round to 33:67. One empty side is enough for
    // 0:0, which also avoids dividing by a zero sum. The last case sums to 4000000000, past the
    // 32-bit signed range.
    const Case cases[] = {{600, 400, "60:40"}, {1, 2, "33:67"}, {5, 0, "0:0"}, {0, 0, "0:0"}, {1, 1, "50:50"},
                          {3000000000, 1000000000, "75:25"}};
    for (const Case& c : cases) EXPECT_EQ(LevelRatioText(c.bid, c.ask), c.text) << c.bid << ":" << c.ask;
}

TEST(LevelTexts, HKNumbersDropTrailingZerosAndABarePoint) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 25.4 at two decimals would be 25.40 and loses its last zero; 26.00 loses its zeros and then
    // the point. 1000 at no decimals has no point, so its zeros belong to the number and must
    // stay.
    const Case cases[] = {{0, 2, "0"}, {25.35, 2, "25.35"}, {25.4, 2, "25.4"}, {26, 2, "26"}, {10.5, 3, "10.5"},
                          {1000, 0, "1000"}};
    for (const Case& c : cases) EXPECT_EQ(HKFixedText(c.value, c.decimals), c.text) << c.value;
}

class FiveLevelPane : public HKPaneFixture {
protected:
    void SetUp() override {
        // The base set-up runs before the pane is created on the fixture's host. If the ASSERT
        // below fails, gtest skips the test body but still runs TearDown.
        HKPaneFixture::SetUp();
        ASSERT_TRUE(pane.Create(&host, Rect{0, 0, 200, 300}));
        // The prices are whole numbers with three implied decimals: 25350 stands for 25.35 and
        // 25400 for 25.4, the values the tests below expect.
        WriteQuote("02800", 3, 25350, 25400);
    }
    void TearDown() override {
        // Tears down in the reverse order of SetUp, so the pane is gone before the fixture cleans
        // up.
        pane.Destroy();
        HKPaneFixture::TearDown();
    }
    CSubKelmView2 pane;
};

TEST_F(FiveLevelPane, ABlockReplacesOneSidesLevelsAndKeepsThePreviousTotal) {
    auto node = Node("02800");
    pane.SetTreeNode(node.get());
    // The total is the sum of the parsed fields: 12000 + 3000000 + 500 + 1500000 + 0 = 4512500,
    // shown cut to 4M.
    EXPECT_EQ(pane.SetLevelQuantities(Fields(Quantities({"12K", "3M", "500", "1.5M", ""})), 'B'), 1);
    const LevelSide& bid = pane.Bid();
    EXPECT_EQ(bid.quantities, (std::array<int64_t, 5>{12000, 3000000, 500, 1500000, 0}));
    EXPECT_EQ(bid.quantityTexts[4], "0") << "an empty level shows 0";
    EXPECT_EQ(bid.quantityTexts[0], "12K");
    EXPECT_EQ(bid.total, 4512500);
    EXPECT_EQ(bid.totalText, "4M");
    EXPECT_EQ(bid.previousTotal, 0);
    EXPECT_EQ(pane.Ask().total, 0) << "the other side is untouched";

    // A new block replaces all five levels instead of adding to them, and the total it displaces,
    // 4512500, moves to previousTotal.
    pane.SetLevelQuantities(Fields(Quantities({"1K", "", "", "", ""})), 'B');
    EXPECT_EQ(pane.Bid().previousTotal, 4512500);
    EXPECT_EQ(pane.Bid().total, 1000);

    pane.SetLevelQuantities(Fields(Quantities({"9M", "", "", "", ""})), 'X');
    EXPECT_EQ(pane.Bid().total, 1000) << "another side letter changes nothing";
    EXPECT_EQ(pane.Ask().total, 0);

    // An empty field is replaced by 0 for display, but a field of blanks is kept as text. Both add
    // nothing, so the total is the 2000 of the second level.
    pane.SetLevelQuantities(Fields(Quantities({"   ", "2K", "", "", ""})), 'A');
    EXPECT_EQ(pane.Ask().quantityTexts[0], "   ") << "blanks show as they are";
    EXPECT_EQ(pane.Ask().total, 2000) << "and count nothing";
    EXPECT_EQ(pane.Ask().totalText, "2K");

    // Count fields hold five characters. Copying exactly five digits leaves no terminator, so the
    // pane must stop at the field's width or it would run on into the next field.
    std::array<std::array<char, 5>, 5> counts{};
    std::strncpy(counts[0].data(), "12", 5);
    std::memcpy(counts[1].data(), "12345", 5);
    EXPECT_EQ(pane.SetLevelCounts(reinterpret_cast<const char (*)[5]>(counts.data()), 'A'), 1);
    EXPECT_EQ(pane.Ask().countTexts[0], "12");
    EXPECT_EQ(pane.Ask().countTexts[1], "12345") << "a full field has no terminator";
    EXPECT_EQ(pane.Ask().countTexts[2], "0");
}

TEST_F(FiveLevelPane, BindingClearsBothSidesAndTakesTheBestPricesOfTheQuote) {
    auto node = Node("02800");
    // Filled before binding, so that the zero total and the 0 text checked afterwards can come
    // just from the clearing.
    pane.SetLevelQuantities(Fields(Quantities({"5K", "", "", "", ""})), 'A');
    pane.SetTreeNode(node.get());
    EXPECT_EQ(pane.Code(), "02800");
    EXPECT_FLOAT_EQ(pane.BestBid(), 25.35f);
    EXPECT_FLOAT_EQ(pane.BestAsk(), 25.4f);
    EXPECT_EQ(pane.Ask().total, 0);
    EXPECT_EQ(pane.Ask().quantityTexts[0], "0");
    EXPECT_EQ(pane.Bid().totalText, "0");

    // Neither a node without chart data nor a null pointer may disturb the current binding, so the
    // code from the earlier node must survive both calls.
    CTree bare;
    pane.SetTreeNode(&bare);
    pane.SetTreeNode(nullptr);
    EXPECT_EQ(pane.Code(), "02800") << "a node without chart data is left alone";
}

TEST_F(FiveLevelPane, AQuoteOfItsOwnCodeRereadsTheBestPrices) {
    auto node = Node("02800");
    pane.SetTreeNode(node.get());
    // Writing a quote does not by itself change the pane's prices. They stay at 25.35 until
    // WM_QUOTE_UPDATE arrives with the pane's own code, whose address travels in the WParam.
    WriteQuote("02800", 3, 25500, 25550);
    WriteQuote("00005", 3, 99000, 99100);
    char other[7] = "00005";
    EXPECT_EQ(pane.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(other), 0), 0);
    EXPECT_FLOAT_EQ(pane.BestBid(), 25.35f) << "another code's quote";
    // The trailing blank fills the code to six characters plus the terminator. It must still match
    // the bound 02800, so the comparison has to disregard the padding.
    char own[7] = "02800 ";
    EXPECT_EQ(pane.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(own), 0), 0);
    EXPECT_FLOAT_EQ(pane.BestBid(), 25.5f);
    EXPECT_FLOAT_EQ(pane.BestAsk(), 25.55f);
}

TEST_F(FiveLevelPane, FontHeightsFollowTheWidth) {
    struct Case {
        int width;
        int caption;
        int text;
    };
    // The step lies between 189 and 190. Width 0 comes after 190 on purpose of order: the heights
    // must drop back to the narrow values, while the price font keeps 22 throughout.
    const Case cases[] = {{189, 15, 13}, {190, 20, 15}, {0, 15, 13}};
    const CPageColors& look = KelmLookOf(pane);
    for (const Case& c : cases) {
        pane.AdjustFonts(c.width);
        EXPECT_EQ(look.m_KelmFont[kelm_font::kLevelCaption].height, c.caption) << c.width;
        EXPECT_EQ(look.m_KelmFont[kelm_font::kLevelText].height, c.text) << c.width;
        EXPECT_EQ(look.m_KelmFont[kelm_font::kLevelPrice].height, 22) << c.width;
    }
    pane.AdjustFonts(-1);
    EXPECT_EQ(look.m_KelmFont[kelm_font::kLevelCaption].height, 15) << "a negative width changes nothing";
}

// 200 x 300: q = 30; header to 90, levels 90 to 240, totals 240 to 270, ratio band below.
TEST_F(FiveLevelPane, WithoutACodeOnlyTheBandsCaptionsAndLinesShow) {
    const Bitmap& shown = Painted(pane);
    // With q = 30 the header is three units, the five levels take one each, and the totals one
    // more. The sampled points sit near the outer edges or away from captions, so they hit plain
    // ground or a line, not text.
    EXPECT_EQ(shown.GetPixel(5, 80), RoleColour(kelm_palette::kBidHeader));
    EXPECT_EQ(shown.GetPixel(195, 80), RoleColour(kelm_palette::kAskHeader));
    EXPECT_EQ(shown.GetPixel(50, 150), RoleColour(kelm_palette::kValue));
    EXPECT_EQ(shown.GetPixel(195, 285), RoleColour(kelm_palette::kRatioBand));
    EXPECT_EQ(shown.GetPixel(10, 240), RoleColour(kelm_palette::kGrid));
    EXPECT_EQ(shown.GetPixel(100, 150), RoleColour(kelm_palette::kGrid));
    EXPECT_GT(Count(shown, {0, 0, 100, 45}, RoleColour(kelm_palette::kBidText)), 0) << "买入";
    EXPECT_GT(Count(shown, {100, 0, 200, 45}, RoleColour(kelm_palette::kAskText)), 0) << "卖出";
    EXPECT_GT(Count(shown, {0, 270, 100, 300}, RoleColour(kelm_palette::kRatioText)), 0) << "买卖比率:";
    // The captions fill the upper half of the header in the same colours as the prices, so the
    // price check looks at the lower half, 45 to 90, alone.
    EXPECT_EQ(Count(shown, {0, 45, 200, 90}, RoleColour(kelm_palette::kBidText)), 0) << "no prices";
    EXPECT_EQ(Count(shown, {0, 90, 200, 270}, RoleColour(kelm_palette::kValueText)), 0) << "no levels";
}

TEST_F(FiveLevelPane, TheValuesShowAndEachTotalIsColouredByItsMove) {
    auto node = Node("02800");
    pane.SetTreeNode(node.get());
    // The bid goes from 0 to 600 and counts as a rise. The ask block is sent twice so that its
    // previous and current totals are both 400 and it counts as unchanged. The shares of 1000 give
    // 60:40.
    pane.SetLevelQuantities(Fields(Quantities({"600", "", "", "", ""})), 'B');
    pane.SetLevelQuantities(Fields(Quantities({"400", "", "", "", ""})), 'A');
    pane.SetLevelQuantities(Fields(Quantities({"400", "", "", "", ""})), 'A');
    const CPageColors& look = KelmLookOf(pane);
    const Bitmap& shown = Painted(pane);
    EXPECT_EQ(pane.RatioText(), "60:40");
    EXPECT_GT(Count(shown, {0, 45, 100, 90}, RoleColour(kelm_palette::kBidText)), 0) << "the best bid";
    EXPECT_GT(Count(shown, {100, 45, 200, 90}, RoleColour(kelm_palette::kAskText)), 0) << "the best ask";
    EXPECT_GT(Count(shown, {0, 90, 50, 120}, RoleColour(kelm_palette::kValueText)), 0) << "the first bid level";
    EXPECT_GT(Count(shown, {0, 240, 50, 270}, look.m_KelmColor[0]), 0) << "the bid total grew";
    EXPECT_EQ(Count(shown, {0, 240, 50, 270}, look.m_KelmColor[2]), 0);
    EXPECT_GT(Count(shown, {50, 240, 150, 270}, look.m_KelmColor[2]), 0) << "the ask total stayed";
    EXPECT_EQ(Count(shown, {50, 240, 150, 270}, look.m_KelmColor[0]), 0);

    // The ask total falls from 400 to 100, so the next paint must use colour 1; 0 marks a rise and
    // 2 no change.
    pane.SetLevelQuantities(Fields(Quantities({"100", "", "", "", ""})), 'A');
    EXPECT_GT(Count(Painted(pane), {50, 240, 150, 270}, look.m_KelmColor[1]), 0) << "the ask total fell";
}

// The five-level, tick and broker panes each clear the main bar's hot item
// as the pointer moves over them.
TEST_F(HKPaneFixture, EachPaneTellsTheMainBarOfThePointer) {
    int told = 0;
    // The hook lives in a shared services object and captures the local counter by reference, so
    // it has to be cleared before this test returns.
    TheChartServices().clearBarHot = [&told] { ++told; };
    CSubKelmView2 levels;
    CSubKelmView3 ticks;
    CSubKelmView4 brokers;
    const std::array<Window*, 3> panes = {&levels, &ticks, &brokers};
    host.Show(ShowCommand::Show);
    for (size_t i = 0; i < panes.size(); ++i) {
        ASSERT_TRUE(panes[i]->Create(&host, Rect::FromSize(static_cast<int>(i) * 200, 0, 200, 200)));
        // Reset after Create, so that just the pointer move is counted, once per pane.
        told = 0;
        SendPointer(*panes[i], WM_MOUSEMOVE, {50, 50});
        ProcessPendingEvents();
        EXPECT_EQ(told, 1) << i;
        panes[i]->Destroy();
    }
    TheChartServices().clearBarHot = nullptr;
}
