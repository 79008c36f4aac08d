// The quote panel filled from the store and the goods table for a share, a
// warrant and a bull/bear contract, and painted headless.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/KelmLook.h"
#include "hkscreen/SubKelmView1.h"
#include "market/DrawViewInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/PageColors.h"
#include "pages/SharedPalettes.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Payload.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"
#include "testing/HongKongPackets.h"

using namespace platform::ui;

namespace {

// The widest panel that still uses the small fonts; one pixel more changes them. TitleFont and
// TextFont have the heights for this width built in.
constexpr int kWidth = 236;
constexpr int kHeight = 600;  // 20 pixels a unit
// The panel's height is divided into 30 units. Row r lies in unit r + 2, so row 5 covers the
// pixels from 140 up to 160.
constexpr int kUnit = kHeight / 30;
constexpr ColorRef kRise = 0x0000FF;
constexpr ColorRef kFall = 0x009900;
constexpr ColorRef kUnchanged = 0xFF0000;
constexpr ColorRef kPlain = 0x000000;

// Raw figures as the feed gives them, with prices at three decimals: 1500 means 1.500. The
// initialiser lists below depend on this order of members.
struct Prices {
    int32_t last, previousClose, open, high, low, bid, ask;
    int64_t totalVolume, totalAmount;
};

class QuotePanelFixture : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("HKEX", "港交所", 23)});
        WriteLines("CODE\\HKEX.DAT",
                   {HongKong("00700"), HongKong("27001"), HongKong("27002"), HongKong("60001"), HongKong("00005")});
        AllowMarkets("23;");
        ASSERT_GT(store.InitNewTik(), 0);
        // The goods table is global, so anything left in it by an earlier test is dropped before
        // these records are loaded.
        TheHongKongGoods().Clear();
        // 60001 has the same W and C in fields 3 and 21 as 27001 and is still expected to show as
        // a bear contract, so these two fields alone do not settle the type. 00005 is quoted below
        // but has no record here, to stand for a code the goods table does not know.
        TheHongKongGoods().LoadReportFile(
            GoodsReportLine({{0, "00700"}, {2, "腾讯控股 "}, {3, "E"}, {4, "HKD"}, {5, "3500000000"}, {7, "0.5"},
                             {8, "0.06"}, {10, "9500"}, {14, "5.5"}, {15, "1.2"}, {26, "100"}}) +
            GoodsReportLine({{0, "27001"}, {2, "腾讯认购"}, {3, "W"}, {21, "C"}, {24, "10"}, {25, "20270630"},
                             {27, "25000000"}, {28, "00700"}, {31, "1.8"}}) +
            GoodsReportLine({{0, "60001"}, {1, "AB#CDEFGHPXXXXXX"}, {2, "腾讯熊证"}, {3, "W"}, {21, "C"},
                             {24, "10"}, {25, "20270115"}, {28, "00700"}, {31, "1.2"}, {32, "1.3"}}) +
            GoodsReportLine({{0, "27002"}, {3, "W"}, {21, "P"}, {24, "10"}, {25, "20270630"}, {27, "25000000"},
                             {28, "00700"}, {31, "1.8"}}));
        // The bid 0.245 and ask 0.250 lie on either side of a change of price step. The total
        // volume has its flag bit set and means 12 * 10000.
        Quote("00700", {1500, 1400, 1450, 1620, 1380, 245, 250, 0x8000000CLL, 1234567890});
        Quote("27001", {200, 180, 190, 210, 190, 199, 200, 9500, 10000});
        Quote("60001", {300, 310, 300, 320, 290, 299, 300, 0, 0});
        Quote("27002", {200, 180, 190, 210, 190, 199, 200, 0, 0});
        Quote("00005", {50000, 49000, 49500, 51000, 48000, 49950, 50000, 0, 0});
        // The host is wider than the panel, which leaves room to widen the panel past 236 pixels.
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 400, kHeight}, WS_POPUP));
        ASSERT_TRUE(panel.Create(&host, Rect{0, 0, kWidth, kHeight}));
        // TitleFont and TextFont copy their fonts from this set, so it has to be filled before any
        // comparison.
        fonts.ResetKelmFonts();
    }
    void TearDown() override { TheHongKongGoods().Clear(); }

    static std::string HongKong(const std::string& code) {
        return InstrumentLine({"HKEX", "HKEX", code, code, code, "3", "", "10:00-12:00|13:00-16:00", "", "", "1",
                               "", "", "", "", ""});
    }
    void Quote(const char* code, const Prices& prices) {
        tagALL_CODE_INFO* info = store.FindCodeInfo(code);
        // A failed ASSERT leaves only this helper, not the test that called it. It does keep the
        // line below from using a null pointer.
        ASSERT_NE(info, nullptr) << code;
        info->m_nActive = 1;
        tagQUOTE_SNAPSHOT snapshot = SnapshotOf(code);
        snapshot.decimals = 3;
        snapshot.latestPrice = prices.last;
        snapshot.previousClose = prices.previousClose;
        snapshot.open = prices.open;
        snapshot.high = prices.high;
        snapshot.low = prices.low;
        snapshot.bid1 = prices.bid;
        snapshot.ask1 = prices.ask;
        snapshot.totalVolume = prices.totalVolume;
        snapshot.totalAmount = prices.totalAmount;
        int index = 0;
        // The quote goes in through the store's own entry point. A result of 1 means it was taken,
        // without which the panel would show old figures.
        ASSERT_EQ(store.AccessSnapshot(code, &snapshot, 0, &index), 1) << code;
    }
    // The same node is used each time and only its chart data is replaced, so a second Show tells
    // whether the panel lets go of the earlier code.
    void Show(const char* code) {
        auto info = std::make_unique<CDrawViewInfo>();
        info->m_strCode = code;
        info->m_strMarket = "HKEX";
        node.SetDrawViewInfo(std::move(info));
        panel.SetTreeNode(&node);
    }
    // What the value band shows in row `row` between x `from` and `to`
    // (below the row's grid line) equals the text drawn there alone,
    // right-aligned to `right`.
    void ExpectRowText(const Bitmap& picture, int row, int from, int to, int right, const std::string& text,
                       ColorRef colour) {
        // The region starts one pixel below the unit's edge to leave out a grid line that may run
        // there: row 4 is compared from 121 up to 140. The text's own rectangle starts at 0, so
        // the text is placed by its right edge alone.
        ExpectDrawn(picture, Rect{from, (row + 2) * kUnit + 1, to, (row + 3) * kUnit}, text, colour, TextFont(),
                    Rect{0, (row + 2) * kUnit, right, (row + 3) * kUnit}, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
                    KelmColour(kelm_palette::kValue));
    }
    void ExpectDrawn(const Bitmap& picture, const Rect& region, const std::string& text, ColorRef colour,
                     const Font& font, const Rect& textRect, uint32_t format, ColorRef ground) {
        // The expected picture has the full size of the real one, so both use the same
        // coordinates. Only the given region is compared, and texts elsewhere do not matter.
        Bitmap expected(picture.Width(), picture.Height(), ground);
        {
            // The inner block ends the device context before the pixels are read.
            DeviceContext dc(expected);
            dc.SetBkMode(TRANSPARENT);
            dc.SelectFont(font);
            dc.SetTextColor(colour);
            dc.DrawText(text, textRect, format);
        }
        // Counting the expected ink guards against an empty comparison. A text that draws nothing
        // in the region would otherwise match any blank background.
        int inked = 0;
        int differing = 0;
        for (int y = region.top; y < region.bottom; ++y)
            for (int x = region.left; x < region.right; ++x) {
                if (expected.GetPixel(x, y) != ground) ++inked;
                if (expected.GetPixel(x, y) != picture.GetPixel(x, y)) ++differing;
            }
        EXPECT_GT(inked, 0) << text;
        EXPECT_EQ(differing, 0) << text;
    }
    // The frame invalidates the panel after binding it to a node.
    Bitmap Render() {
        panel.Invalidate();
        return RenderClientArea(panel);
    }
    Font TitleFont() const {
        // A copy is changed, so the shared font keeps its height.
        Font font = fonts.m_KelmFont[kelm_font::kPanelTitle];
        font.height = 18;
        return font;
    }
    Font TextFont() const {
        Font font = fonts.m_KelmFont[kelm_font::kPanelText];
        font.height = 13;
        return font;
    }
    // The right text's own columns, clear of the left text.
    static constexpr int kRightFrom = 2 * (kWidth / 3);
    // The thirds are whole pixels: 236 / 3 gives 78, so labels end at 78, left texts run from 78
    // to 156 and right texts start at 156. Doubling after the division matters, since 2 * 236 / 3
    // would give 157.
    static constexpr int kLeftFrom = kWidth / 3;

    Window host;
    CSubKelmView1 panel;
    CTree node;
    CPageColors fonts;
};

struct RowCase {
    int row;
    const char* left;  // null: not checked
    const char* right;
};

// A left text given as null is skipped, while an empty string is compared and demands an empty
// cell. The right text is compared in every row listed.
void ExpectRows(const CSubKelmView1& panel, std::initializer_list<RowCase> rows) {
    for (const RowCase& c : rows) {
        if (c.left) EXPECT_EQ(panel.LeftText(c.row), c.left) << "row " << c.row;
        EXPECT_EQ(panel.RightText(c.row), c.right) << "row " << c.row;
    }
}

}  // namespace

TEST_F(QuotePanelFixture, AShareShowsItsQuoteAndShareValuesInTheHongKongNumberForms) {
    Show("00700");
    EXPECT_EQ(panel.CurrentLayout(), CSubKelmView1::kShareLayout);
    // The record's name ends in a space, which the panel removes.
    EXPECT_EQ(panel.Name(), "腾讯控股");
    // Rows 6 and 7 measure the high and low against the last price: 1.620 - 1.500 = +0.120 and
    // 1.380 - 1.500 = -0.120. Row 10 has the price steps at the bid and at the ask. Row 17 is 1.5
    // / 0.5 = 3 and row 18 is 0.06 / 1.5, or 4 percent.
    ExpectRows(panel, {{4, nullptr, "120K"},
                       {5, nullptr, "1.23B"},
                       {6, nullptr, "+0.120"},
                       {7, nullptr, "-0.120"},
                       {8, nullptr, "0"},
                       {9, "0", "0"},
                       {10, "0.001", "0.005"},
                       {11, "100", "HKD"},
                       {12, "5.500", "1.200"},
                       {16, nullptr, "0"},
                       {17, nullptr, "3"},
                       {18, nullptr, "4"},
                       {19, nullptr, "0.5"},
                       {20, nullptr, "0.06"},
                       {21, "9.5K", "3.5B"},
                       {22, nullptr, "0"},
                       {23, nullptr, "0"},
                       {24, nullptr, "0"}});
    const CStock& cells = *store.FindCodeInfo("00700")->m_pStock;
    // These two are compared with the store's own field texts, so the panel must take them over as
    // they are and not format them again.
    EXPECT_EQ(panel.RightText(1), cells.GetFieldText(20).value());
    EXPECT_EQ(panel.LeftText(6), cells.GetFieldText(4).value());
    EXPECT_EQ(panel.BottomText(), "-");
    EXPECT_EQ(panel.SpreadTable().size(), 11u);

    const Bitmap picture = Render();
    // Points at the right edge are clear of the texts, which end at least a pixel or two before
    // it, so each shows the bare ground of its band.
    EXPECT_EQ(picture.GetPixel(kWidth - 1, 1), KelmColour(kelm_palette::kHeader));
    EXPECT_EQ(picture.GetPixel(1, 5 * kUnit), KelmColour(kelm_palette::kLabel));
    EXPECT_EQ(picture.GetPixel(kWidth - 1, 5 * kUnit + 5), KelmColour(kelm_palette::kValue));
    EXPECT_EQ(picture.GetPixel(kWidth - 1, kHeight - 1), KelmColour(kelm_palette::kFooter));
    for (const int line : {8, 12, 14, 19, 24, 27}) EXPECT_EQ(picture.GetPixel(kWidth - 1, line * kUnit), KelmColour(kelm_palette::kGrid));
    // The warrant rows have a grid line here; the share rows must not.
    EXPECT_EQ(picture.GetPixel(kWidth - 1, 22 * kUnit), KelmColour(kelm_palette::kValue));
    struct Painted {
        int row;
        bool left;
        std::string text;
        ColorRef colour;
    };
    const ColorRef valueText = KelmColour(kelm_palette::kValueText);
    // Prices are coloured against the previous close of 1.400, not against the last price. The
    // open of 1.450 is therefore a rise although it lies below the last price of 1.500.
    const Painted painted[] = {
        {1, false, panel.RightText(1), kRise},      // the change is up
        {2, false, panel.RightText(2), kRise},      // the open above the previous close
        {3, false, panel.RightText(3), kUnchanged},  // the previous close itself
        {4, false, "120K", valueText},
        {5, false, "1.23B", valueText},
        {6, false, "+0.120", kRise},
        {7, true, panel.LeftText(7), kFall},  // the low below the previous close, both texts
        {7, false, "-0.120", kFall},
        {10, true, "0.001", valueText},
        {12, true, "5.500", kPlain},
        {17, false, "3", valueText},
        {24, false, "0", kPlain},
    };
    // Left texts are compared between 78 and 156 and right texts from 156 to 234, each against its
    // own right edge.
    for (const Painted& p : painted) {
        SCOPED_TRACE(p.row);
        if (p.left)
            ExpectRowText(picture, p.row, kLeftFrom, kRightFrom, kRightFrom, p.text, p.colour);
        else
            ExpectRowText(picture, p.row, kRightFrom, kWidth - 2, kWidth - 2, p.text, p.colour);
    }
    // The header's last price and change in the colour of the change.
    ExpectDrawn(picture, Rect{0, 30, kWidth / 2, 60}, "1.500", kRise, TitleFont(), Rect{0, 30, kWidth / 2, 60},
                DT_SINGLELINE | DT_RIGHT, KelmColour(kelm_palette::kHeader));
    ExpectDrawn(picture, Rect{kWidth / 2, 30, kWidth - 2, 60}, "+0.100", kRise, TitleFont(),
                Rect{kWidth / 2, 30, kWidth - 2, 60}, DT_SINGLELINE | DT_RIGHT, KelmColour(kelm_palette::kHeader));
    // The bottom band's text: none in the goods table.
    ExpectDrawn(picture, Rect{5, 27 * kUnit + 1, kWidth, kHeight}, "-", kPlain, TextFont(),
                Rect{5, 27 * kUnit, kWidth, kHeight}, DT_LEFT | DT_TOP, KelmColour(kelm_palette::kFooter));
}

TEST_F(QuotePanelFixture, AWarrantShowsItsMeasuresTypeAndExpiryAndTakesTheFramesBlocks) {
    Show("27001");
    EXPECT_EQ(panel.CurrentLayout(), CSubKelmView1::kWarrantLayout);
    // With the price 0.200, a ratio of 10 and the underlying at 1.500, a share costs 0.02 through
    // the warrant. The premium is (0.02 / 1.5 - 1) * 100 = -98.67 and the gearing 1.5 / 0.02 = 75.
    ExpectRows(panel, {{4, nullptr, "9.5K"},
                       {5, nullptr, "10K"},
                       {17, "-98.67", "0"},
                       {18, nullptr, "75"},
                       {19, nullptr, "0"},
                       {21, nullptr, "10"},
                       {22, nullptr, "25M"},
                       {23, nullptr, "1.8"},
                       {24, "购", "27-06-30"}});

    HK_WARRANT_BLOCK block{};
    // The block is filled from the goods table first, so that replacing the whole of it changes
    // only the two floats written below.
    TheHongKongGoods().GetGoodsWarrantInfo("27001", &block);
    const float hedge = 0.5f;
    const float volatility = 31.25f;
    // Bytes 39 and 43 are not aligned for a float, so the values are copied in byte by byte rather
    // than through a float pointer.
    std::memcpy(reinterpret_cast<char*>(&block) + 39, &hedge, sizeof hedge);
    std::memcpy(reinterpret_cast<char*>(&block) + 43, &volatility, sizeof volatility);
    panel.SetWarrantData(block);
    char code[7] = "27001";
    // The rows are read after a quote update for the shown code. Row 19 then becomes 0.5 * 75 =
    // 37.5, where it was 0 while the first factor was missing.
    panel.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(code), 0);
    ExpectRows(panel, {{17, nullptr, "0.5"}, {19, nullptr, "37.5"}, {20, nullptr, "31.25"}});

    const Bitmap picture = Render();
    // The warrant rows are divided at units 22 and 27. Unit 24, where the share rows have a line,
    // must stay plain.
    for (const int line : {22, 27}) EXPECT_EQ(picture.GetPixel(kWidth - 1, line * kUnit), KelmColour(kelm_palette::kGrid));
    EXPECT_EQ(picture.GetPixel(kWidth - 1, 24 * kUnit), KelmColour(kelm_palette::kValue));
    ExpectRowText(picture, 24, kLeftFrom, kRightFrom, kRightFrom, "购", kPlain);
    ExpectRowText(picture, 24, kRightFrom, kWidth - 2, kWidth - 2, "27-06-30", kPlain);
    ExpectRowText(picture, 18, kRightFrom, kWidth - 2, kWidth - 2, "75", kPlain);
}

TEST_F(QuotePanelFixture, ABearContractShowsItsRecallPriceAndMoneyness) {
    Show("60001");
    EXPECT_EQ(panel.CurrentLayout(), CSubKelmView1::kRecallLayout);
    // The price of 0.300 over the ratio 10 is 0.03. That gives a premium of (1.5 + 0.03) / 1.5 =
    // 102 percent, a gearing of 1.5 / 0.03 = 50 and a moneyness of (1.2 - 1.5) / 1.2 = -0.25. A
    // total of zero is written as 0 and not as a dash.
    ExpectRows(panel, {{4, nullptr, "0"},
                       {5, nullptr, "0"},
                       {17, nullptr, "102"},
                       {18, nullptr, "50"},
                       {19, nullptr, "-0.25"},
                       {20, nullptr, "10"},
                       {22, nullptr, "1.2"},
                       {23, nullptr, "1.3"},
                       {24, "熊", "27-01-15"}});
    const Bitmap picture = Render();
    for (const int line : {23, 27}) EXPECT_EQ(picture.GetPixel(kWidth - 1, line * kUnit), KelmColour(kelm_palette::kGrid));
    // In this layout the left text of row 24 ends at 106, not at 156 as in the others.
    ExpectRowText(picture, 24, kLeftFrom, 106, 106, "熊", kPlain);
    ExpectRowText(picture, 23, kRightFrom, kWidth - 2, kWidth - 2, "1.3", kPlain);
}

TEST_F(QuotePanelFixture, ACodeUnknownToTheStoreShowsLabelsButNoValues) {
    // Showing a known code first gives the panel values that would stay visible if the change did
    // not clear them.
    Show("00700");
    Show("99999");  // the node's earlier chart data is gone
    char code[7] = "99999";
    panel.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(code), 0);
    EXPECT_EQ(panel.RightText(4), "-");
    EXPECT_EQ(panel.Name(), "");
    const Bitmap picture = Render();
    const ColorRef value = KelmColour(kelm_palette::kValue);
    // Counts every pixel in the value columns that is neither ground nor grid line, so a single
    // leftover digit is enough to fail.
    int inkInValues = 0;
    for (int y = 3 * kUnit + 1; y < 27 * kUnit; ++y)
        for (int x = kWidth / 3; x < kWidth; ++x)
            if (picture.GetPixel(x, y) != value && picture.GetPixel(x, y) != KelmColour(kelm_palette::kGrid)) ++inkInValues;
    EXPECT_EQ(inkInValues, 0);
    // The right half of the header is checked on its own, because the change is painted there and
    // not in the value columns.
    int inkInHeaderPrice = 0;
    for (int y = 30; y < 3 * kUnit; ++y)
        for (int x = kWidth / 2; x < kWidth; ++x) inkInHeaderPrice += picture.GetPixel(x, y) != KelmColour(kelm_palette::kHeader);
    EXPECT_EQ(inkInHeaderPrice, 0);
    // The titles must still be painted. The rectangle starts at 0 but the text is aligned to its
    // bottom, which puts it into the unit from 60 to 80.
    ExpectDrawn(picture, Rect{0, 3 * kUnit + 1, kWidth / 3, 4 * kUnit}, hk_titles::kShareTitles[0], KelmColour(kelm_palette::kTitleText),
                TextFont(), Rect{0, 0, kWidth / 3, 4 * kUnit}, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, KelmColour(kelm_palette::kLabel));
}

TEST_F(QuotePanelFixture, TheLabelsGrowWithAWidePanel) {
    Show("00700");
    // The two widths on either side of the change: 236 still takes 13 pixel letters and 237 takes
    // 15. The label column is a third of either width, 78 and then 79 pixels.
    for (const int width : {236, 237}) {
        panel.Move(Rect{0, 0, width, kHeight});
        const Bitmap picture = Render();
        Font font = fonts.m_KelmFont[kelm_font::kPanelText];
        font.height = width == 236 ? 13 : 15;
        ExpectDrawn(picture, Rect{0, 3 * kUnit + 1, width / 3, 4 * kUnit}, hk_titles::kShareTitles[0],
                    KelmColour(kelm_palette::kTitleText), font, Rect{0, 0, width / 3, 4 * kUnit}, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
                    KelmColour(kelm_palette::kLabel));
    }
}

TEST_F(QuotePanelFixture, AQuoteUpdateForAnotherCodeChangesNothingAndOneForItsCodeReadsTheNewQuote) {
    Show("00700");
    char other[7] = "27001";
    // The store has the new quote at once, but the panel reads it only when an update names its
    // own code. Until then it must go on showing 120K.
    Quote("00700", {1600, 1400, 1450, 1620, 1380, 245, 250, 20000, 1000000});
    panel.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(other), 0);
    EXPECT_EQ(panel.RightText(4), "120K");
    char own[7] = "00700";
    panel.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(own), 0);
    EXPECT_EQ(panel.RightText(4), "20K");
    EXPECT_EQ(panel.RightText(5), "1M");
    // The high has not moved; the last price has, so the row becomes 1.620 - 1.600.
    EXPECT_EQ(panel.RightText(6), "+0.020");
    // Posted, the code comes with the message.
    Quote("00700", {1600, 1400, 1450, 1620, 1380, 245, 250, 30000, 1000000});
    // The block has room for six characters and a terminator and belongs to the message, so it is
    // still there when the queue is run. Both plain parameters stay 0.
    auto block = std::make_unique<char[]>(7);
    std::strcpy(block.get(), "00700");
    panel.PostMessage(WM_QUOTE_UPDATE, 0, 0, Payload(std::move(block)));
    ProcessPendingEvents();
    // A third volume proves that the posted message itself made the panel read the store again.
    EXPECT_EQ(panel.RightText(4), "30K");
}

TEST_F(QuotePanelFixture, ThePointerOverThePanelClearsTheMainFramesHotBar) {
    int cleared = 0;
    TheChartServices().clearBarHot = [&cleared] { ++cleared; };
    // The host is shown first, so that the move reaches a panel that is really on screen.
    host.Show(ShowCommand::Show);
    SendPointer(panel, WM_MOUSEMOVE, Point{10, 10});
    // This fixture's TearDown does not reset the chart services, and the lambda refers to a local
    // counter, so it has to be removed here.
    TheChartServices().clearBarHot = nullptr;
    EXPECT_EQ(cleared, 1);
}

TEST_F(QuotePanelFixture, ANodeWithoutChartDataChangesNothingAndTheFramesTextsAreKept) {
    Show("00700");
    CTree bare;
    // A node without chart data names no code, and the panel keeps the one it had instead of going
    // blank.
    panel.SetTreeNode(&bare);
    EXPECT_EQ(panel.Code(), "00700");
    // Both texts are set before a quote update that reads everything again. USD must then still
    // stand in place of the HKD from the goods table, and the long text in place of the dash.
    panel.SetExtraText2("长文本");
    panel.SetExtraText("USD");
    char own[7] = "00700";
    panel.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(own), 0);
    EXPECT_EQ(panel.BottomText(), "长文本");
    EXPECT_EQ(panel.RightText(11), "USD");
}

TEST_F(QuotePanelFixture, AWarrantOfAnotherTypeLetterShowsNoTypeNorExpiryAndZeros) {
    Show("27002");  // the goods file writes a put's letter in lower case
    EXPECT_EQ(panel.CurrentLayout(), CSubKelmView1::kWarrantLayout);
    // The record of 27002 has the same ratio, amount, price and expiry as 27001, yet none of them
    // appears: the figures become 0, the type is empty and the expiry a dash.
    ExpectRows(panel, {{21, nullptr, "0"}, {22, nullptr, "0"}, {23, nullptr, "0"}, {24, "", "-"}});
}

TEST_F(QuotePanelFixture, ACodeUnknownToTheGoodsTableShowsTheShareRowsAfterAWarrant) {
    // A warrant comes first so that its layout and name would be noticed if the missing goods
    // record left them in place.
    Show("27001");
    Show("00005");
    EXPECT_EQ(panel.CurrentLayout(), CSubKelmView1::kShareLayout);
    EXPECT_EQ(panel.Name(), "");
    ExpectRows(panel, {{17, nullptr, "0"}, {21, "0", "0"}, {22, nullptr, "0"}, {24, nullptr, "0"}});
}

TEST_F(QuotePanelFixture, TheDayFiguresComeFromTheNodesDayBarsAtTheInstrumentsDecimals) {
    std::vector<stock> bars;
    // Sixty bars are enough for the longest average here and for the 30-day range. Counting days
    // up to 28 keeps each date valid, February included.
    for (int i = 0; i < 60; ++i) {
        stock bar{};
        bar.year = 2023;
        bar.month = static_cast<uint8_t>(1 + i / 28);
        bar.day = static_cast<uint8_t>(1 + i % 28);
        // Closes alternate between 2.000 and 2.100, so rises and falls are equal and the strength
        // index is 50. With 1.5 for today, ten days give (1.5 + 5 * 2.1 + 4 * 2.0) / 10 = 2, and
        // fifty give (1.5 + 25 * 2.1 + 24 * 2.0) / 50 = 2.04.
        bar.close = 2000 + (i % 2) * 100;
        bar.open = bar.close;
        bar.high = i == 20 ? 9000 : 2500;  // 40 bars back: outside the 30-day range
        bar.low = 1500;
        bars.push_back(bar);
    }
    int32_t markers[3] = {};
    // The bars have to be in the store before the code is shown, because the panel works out its
    // day figures when it is bound to the node.
    ASSERT_EQ(store.WriteSeriesFile(bars, SnapshotOf("00700"), SERIES_DAY, 0, markers), 1);
    Show("00700");
    // The last bar is not of today, so the last price 1.5 stands in for today's close.
    ExpectRows(panel, {{13, "2.500", "1.500"}, {14, nullptr, "2"}, {15, nullptr, "2.04"}, {16, nullptr, "50"}});
}
