// The TQ code list: the rows its two setup.ini lists give, its tabs, its
// scroll bar by the rows that fit, where its selection frame is drawn, and
// what it paints without its picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "hkscreen/TQStockView.h"
#include "market/Records.h"
#include "market/Stock.h"
#include "market/tests/StoreFixture.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Drives a 125 pixel wide list of stock tiles through its ini lists, mouse clicks and rendered
// pixels. SetUp loads a store with eight shares, quotes them and saves the picture; List then
// writes both code lists, makes the view and binds it, and a test reads its rows or samples a
// bitmap. The sample points rest on one geometry: tabs above y 21, then tiles 91 pixels apart, so
// the second starts at 112. Each call of List replaces the view, and references from an earlier
// call end with it.
constexpr ColorRef kFrame = Rgb(147, 147, 147);
constexpr ColorRef kTile = Rgb(46, 46, 46);

// Eight quoted Hong Kong shares, and the picture the list stands over.
class TQStockViewTest : public StoreFixture {
protected:
    // The order matters: the code files are written before InitNewTik loads the store, and Quote
    // needs the loaded codes. The prices run from 25001 to 25008 over a close of 25000, so each
    // share starts out rising. The market number 23 in the code book is the one AllowMarkets lets
    // through.
    void SetUp() override {
        EnsureTestApplication();
        std::vector<std::string> lines;
        for (int i = 1; i <= 8; ++i) lines.push_back(Instrument("HKEX", Code(i), "股" + std::to_string(i), "9:30-16:00", 7));
        WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("HKEX", "港交所", 23)});
        WriteLines("CODE\\HKEX.DAT", lines);
        AllowMarkets("23;");
        ASSERT_EQ(store.InitNewTik(), 1);
        for (int i = 1; i <= 8; ++i) Quote(Code(i), 25000 + i);
        std::filesystem::create_directories(platform::InstallPath("IMAGE/TQ"));
        ASSERT_TRUE(Bitmap(60, 60, Rgb(255, 255, 255)).SaveFile("IMAGE\\TQ\\qrcode.bmp"));
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 400, 1000}, WS_POPUP));
        host.Show(ShowCommand::Show);
        node.m_nPageViewType = PageViewType::TQCodeList;
    }
    void TearDown() override {
        host.Destroy();
        ProcessPendingEvents();
        // A test's callback may refer to its own local variables, as the tab test's counter does,
        // so it must not outlive the test.
        TheChartServices() = {};
    }
    // Gives five characters for a single digit only: 5 becomes "00005".
    static std::string Code(int i) { return "0000" + std::to_string(i); }
    // Prices are whole numbers with three decimals implied, so 25001 stands for 25.001. The code
    // must be one that SetUp loaded, because the result of the lookup is used directly.
    void Quote(const std::string& code, int price) {
        tagQUOTE_SNAPSHOT snapshot{};
        std::strncpy(snapshot.code, code.c_str(), 6);
        std::strncpy(snapshot.market, "HKEX", 4);
        snapshot.decimals = 3;
        snapshot.latestPrice = price;
        snapshot.previousClose = 25000;
        store.FindCodeInfo(code)->m_pStock->StoreSource(snapshot, 7, 0, nullptr);
    }
    // The list `height` pixels high, its lists read as the page frame reads them.
    CTQStockView& List(const std::string& stockCodes, const std::string& customCodes, int height) {
        // Both lists must be in setup.ini before the view is made and bound, since that is when
        // the default rows are read.
        platform::ProfileWriteString("setup.ini", "TQSTOCK", "StockCode", stockCodes);
        platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", customCodes);
        view.reset(static_cast<CTQStockView*>(MakeTQStockView(node, &host, Rect{0, 0, 125, height})));
        view->BindPane(PaneBinding(node));
        // The unique_ptr deletes the view, so the window must not also do so when the host is
        // destroyed.
        view->SetLifetime(Window::Lifetime::OwnedByCaller);
        return *view;
    }
    static std::vector<std::string> Codes(const std::vector<tagSTOCK_INFO>& rows) {
        std::vector<std::string> codes;
        for (const tagSTOCK_INFO& row : rows) codes.emplace_back(row.m_szCode);
        return codes;
    }
    static void Click(CTQStockView& list, Point point) { SendPointer(list, WM_LBUTTONDOWN, point); }

    Window host;
    CTree node;
    // Declared last and so destroyed first, while the node and the host it was made with still
    // exist.
    std::unique_ptr<CTQStockView> view;
};

}  // namespace

TEST_F(TQStockViewTest, ACodeIsTakenOnlyWhenACommaFollowsItAndOnlyWhenTheStoreKnowsIt) {
    struct Case {
        const char* value;
        std::vector<std::string> rows;
    };
    // A comma closes a code, so a last code without one is dropped. Unknown and empty entries in
    // the middle are skipped, but a comma at the very start gives no rows at all.
    const Case cases[] = {
        {"00001,00002,00003", {"00001", "00002"}},
        {"00001,00002,00003,", {"00001", "00002", "00003"}},
        {"00001,NOSUCH,,00002,", {"00001", "00002"}},
        {",00001,00002,", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CTQStockView& list = List(c.value, "", 800);
        EXPECT_EQ(Codes(list.Rows(0)), c.rows) << c.value;
    }
}

TEST_F(TQStockViewTest, TheListRegistersTheQuotesOfItsDefaultRowsForTheSnapshot) {
    CTQStockView& list = List("00001,00002,", "00003,", 800);
    const std::vector<VIEW_CODE> codes = list.Codes().Codes();
    // Only the shown tab's two codes are registered; 00003 belongs to the other list.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].code, "00001");
    EXPECT_EQ(codes[1].code, "00002");
    EXPECT_EQ(codes[0].dataTypes, (std::vector<int>{DATATYPE_SNAPSHOT}));
    EXPECT_TRUE(list.Rows(1).empty()) << "the self-select rows wait for their tab";
}

TEST_F(TQStockViewTest, TheScrollBarShowsWhenTheTabHoldsMoreRowsThanFitInTheListArea) {
    // A list area of 546 pixels holds six rows.
    for (const auto& [codes, shown] : {std::pair{std::string("00001,00002,00003,00004,00005,00006,00007,"), true},
                                       std::pair{std::string("00001,00002,00003,00004,00005,00006,"), false}}) {
        // Six tiles of 91 pixels make 546, so a seventh needs the bar. The picture band is added
        // on top because it takes its height from the list area.
        CTQStockView& list = List(codes, "", 546 + CTQStockView::kPictureBand);
        list.SendMessage(WM_SIZE, 0, MakeLParam(125, 546 + CTQStockView::kPictureBand));
        EXPECT_EQ(list.RowsPerPage(), 6);
        EXPECT_EQ(list.ScrollBar().IsVisible(), shown) << codes;
        if (shown) EXPECT_EQ(list.ScrollBar().WindowRect().Width(), 10);
        // Without the bar the tiles reach the right edge; beside it they stop 10 pixels short.
        const Bitmap image = RenderClientArea(list);
        // With the bar 10 pixels wide, the tiles end at 125 - 10 = 115. x 120 is then under the
        // bar and x 110 still on a tile; y 60 is inside the first tile.
        const ColorRef under = image.GetPixel(120, 60);
        EXPECT_EQ(under == kTile, !shown) << codes;
        EXPECT_EQ(image.GetPixel(110, 60), kTile) << codes;
    }
}

TEST_F(TQStockViewTest, TheOtherTabReadsTheSelfSelectCodesAndTheShownOneReloadsNothing) {
    CTQStockView& list = List("00001,00002,", "00003,00004,", 800);
    int collected = 0;
    TheChartServices().collectPageCodes = [&](const CChartNode&) { ++collected; };
    // Changed after the list was made, so 00005 can appear only if the switch reads the file
    // again.
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", "00005,");
    Click(list, Point{20, 10});
    EXPECT_EQ(list.Tab(), 0);
    EXPECT_EQ(collected, 0) << "the shown tab does nothing";
    Click(list, Point{100, 10});
    EXPECT_EQ(list.Tab(), 1);
    EXPECT_EQ(Codes(list.ShownRows()), (std::vector<std::string>{"00005"})) << "read again at the switch";
    EXPECT_EQ(collected, 1) << "the page's codes are collected again";
    // The new tab's codes replace the registered ones instead of being added to them.
    ASSERT_EQ(list.Codes().Codes().size(), 1u);
    EXPECT_EQ(list.Codes().Codes()[0].code, "00005");
    // Written while the other tab shows, to prove that switching back reads its list again too.
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "StockCode", "00006,");
    Click(list, Point{20, 10});
    EXPECT_EQ(list.Tab(), 0);
    EXPECT_EQ(Codes(list.ShownRows()), (std::vector<std::string>{"00006"}));
}

TEST_F(TQStockViewTest, TheSelectionFrameIsDrawnOnlyInTheTabWhereTheRowWasClicked) {
    CTQStockView& list = List("00001,00002,", "00003,00004,", 800);
    // x 2 is on the tile's left edge, and y 21 + 91 + 40 = 152 is 40 pixels into the second tile,
    // row 1.
    const auto framed = [&] { return RenderClientArea(list).GetPixel(2, 21 + 91 + 40) == kFrame; };
    EXPECT_FALSE(framed());
    Click(list, Point{60, 21 + 91 + 40});
    EXPECT_EQ(list.SelectedRow(), 1);
    EXPECT_TRUE(framed()) << "the second tile is framed";
    Click(list, Point{100, 10});
    EXPECT_EQ(list.SelectedRow(), 1) << "the selection keeps its row";
    EXPECT_FALSE(framed()) << "but the other tab shows no frame";
    Click(list, Point{20, 10});
    EXPECT_TRUE(framed());
}

TEST_F(TQStockViewTest, WithoutItsPictureTheListPaintsNothingButItsBackground) {
    EXPECT_EQ(RenderClientArea(List("00001,", "", 800)).GetPixel(60, 60), kTile);
    // The first check shows that a tile does appear at this point with the picture in place;
    // without it, the missing tile below would prove nothing.
    ASSERT_TRUE(std::filesystem::remove(platform::InstallPath("IMAGE/TQ/qrcode.bmp")));
    EXPECT_NE(RenderClientArea(List("00001,", "", 800)).GetPixel(60, 60), kTile) << "no tile";
}

TEST_F(TQStockViewTest, ARisingPriceIsDrawnInTheRiseColourAndAFallingOneInTheFallColour) {
    // Replaces the rising quote from SetUp: 24000 is below the close of 25000.
    Quote("00002", 24000);
    CTQStockView& list = List("00001,00002,", "", 800);
    const Bitmap image = RenderClientArea(list);
    // Looks for one pixel of the colour in the band 35 to 57 pixels below a tile's top, over the
    // full width. For the second tile at 112 that is y 147 to 169.
    const auto has = [&](int top, ColorRef colour) {
        for (int y = top + 35; y < top + 58; ++y)
            for (int x = 0; x < 125; ++x)
                if (image.GetPixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(has(21, Rgb(255, 52, 49))) << "00001 above its close";
    EXPECT_FALSE(has(21, Rgb(0, 230, 0)));
    EXPECT_TRUE(has(21 + 91, Rgb(0, 230, 0))) << "00002 below its close";
}
