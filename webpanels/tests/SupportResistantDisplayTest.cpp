/*
 * Tests the support and resistance view together with the text layers beneath it. Stored files are
 * descrambled in blocks, split into lines ending in CR and gathered into a table of eight levels,
 * and the first tests check those steps without a window. The fixture tests then open the view
 * over a temporary install folder and judge it by rendered pixels, button states, scroll positions
 * and paint counts. The tree node is shared between test and view: it supplies the instrument at
 * opening and receives the one chosen later.
 */
#include "webpanels/SupportResistantDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "chart/ChartSettings.h"
#include "feed/EconomyFiles.h"
#include "feed/FeedMessages.h"
#include "feed/FeedResults.h"
#include "pages/DrawGraphDoc.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"
#include "testing/NewsFilePeer.h"
#include "webpanels/ScrambledBlocks.h"
#include "webpanels/SupportLevels.h"

using namespace platform::ui;

namespace {

TEST(SupportLevelsTest, ALineEndsAtItsCrAndAPriceKeepsItsLastTenCharacters) {
    const struct {
        const char* name;
        std::string text;
        bool price;
        std::string line;
        size_t parseAfter;
    } cases[] = {
        {"description keeps its leading blanks", "  rises  \t\rnext", false, "  rises", 11},
        {"short price", "  1.2345  \r", true, "1.2345", 11},
        {"long price", "abcdef1234567890\r", true, "1234567890", 17},
        {"no CR", "1.2345", true, "", 0},
        {"100 characters before the CR", std::string(100, 'x') + "\r", false, "", 0},
        {"99 characters before the CR", std::string(99, 'x') + "\r", false, std::string(99, 'x'), 100},
    };
    for (const auto& c : cases) {
        size_t parse = 0;
        EXPECT_EQ(ReadLevelLine(c.text, parse, c.price), c.line) << c.name;
        EXPECT_EQ(parse, c.parseAfter) << c.name;
    }
}

// Writes eight levels through the fixture's encoder and reads them back in the same order; the
// numbers in the texts count from 1, the table from 0.
TEST(SupportLevelsTest, TheFileIsItsStampThenScrambledBlocksOfThreeLinesALevel) {
    std::vector<std::pair<std::string, std::string>> served;
    for (int i = 1; i <= 8; ++i) served.emplace_back("1.23" + std::to_string(i), "level " + std::to_string(i));
    const SupportLevelTable levels = ParseLevelsFile(StoredLevelsFile("20260101", served));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(levels[i].price, served[i].first) << i;
        EXPECT_EQ(levels[i].description, served[i].second) << i;
    }
    // The table has its entries even when nothing was read, so the first can be looked up and is
    // merely empty.
    EXPECT_EQ(ParseLevelsFile("20260101").at(0).price, "") << "a stamp alone has no levels";
}

// Each of these bytes has its high bit set, so this guards the descrambling and the trimming
// against treating them as negative numbers or as blanks.
TEST(SupportLevelsTest, AChineseDescriptionComesBackByteForByte) {
    const std::string gbk = "\xc7\xb0\xb8\xdf\xb8\xbd\xbd\xfc";  // 前高附近
    const SupportLevelTable levels = ParseLevelsFile(StoredLevelsFile("20260102", {{"1.0950", gbk}}));
    EXPECT_EQ(levels[0].price, "1.0950");
    EXPECT_EQ(levels[0].description, gbk);
}

// A level takes three lines: price, description and an empty one. The first level reads normally,
// then the 120 characters exceed the line limit and the cursor stays in front of them. Each later
// read meets the same line again, so "2.2" is never reached.
TEST(SupportLevelsTest, ALineThatIsTooLongEmptiesItAndEveryLaterLine) {
    const std::string text = "1.1\rfirst\r\r" + std::string(120, 'y') + "\r2.2\rsecond\r\r";
    const SupportLevelTable levels = ReadSupportLevels(text);
    EXPECT_EQ(levels[0].price, "1.1");
    EXPECT_EQ(levels[1].price, "");
    EXPECT_EQ(levels[2].price, "") << "reading stays at the long line";
}

TEST(ScrambledBlocksTest, BlocksOfTheAreaAreDescrambledAndZerosBecomeBlanks) {
    std::string plain(79, 'a');
    // A CR inside a block has to survive, since the line reader depends on it.
    plain[10] = '\r';
    // The 'z' fills the 80th byte, which is given up to the terminator: the result has a blank in
    // its place.
    std::string block = plain + 'z';
    ToStoredText(block.data(), 80);
    // Two whole blocks and a short third: (bytes / 80) + 1 blocks.
    std::string shortTail = "tail";
    ToStoredText(shortTail.data(), static_cast<int>(shortTail.size()));
    const std::string text = UnscrambleBlocks(block + block + shortTail, 2000);
    // Two blocks of 80 and the 4 bytes of the tail. The short block loses no character, as the
    // last check shows.
    ASSERT_EQ(text.size(), 164u);
    EXPECT_EQ(text.substr(0, 79), plain);
    EXPECT_EQ(text[79], ' ') << "the block's terminator joins as a blank";
    EXPECT_EQ(text.substr(80, 79), plain);
    EXPECT_EQ(text.substr(160), "tail");
    // An area of 100 bytes takes one block whole and cuts the rest.
    const std::string cut = UnscrambleBlocks(block + block, 100);
    ASSERT_EQ(cut.size(), 100u);
    EXPECT_EQ(cut.substr(0, 79), plain);
}

// Counts the paints and then lets the real view draw, so a test can tell whether an event caused a
// redraw without changing what appears.
class CountingDisplay : public CSupportResistantDisplay {
public:
    int paints = 0;

protected:
    void OnPaint(DeviceContext& dc) override {
        ++paints;
        CSupportResistantDisplay::OnPaint(dc);
    }
};

// The view in a window of its own, over an install folder with the
// program's texts and pictures.
class SupportView : public ::testing::Test {
protected:
    // DEVA_SOURCE_DIR must be set and name the folder that holds the shipped install folder. The
    // string table is reloaded only after strings.txt has been copied, so that the view gets its
    // texts from this copy. The skin type is a global and is set here so that a value left by
    // another test cannot carry over.
    void SetUp() override {
        EnsureTestApplication();
        const std::filesystem::path shipped = std::filesystem::path(std::getenv("DEVA_SOURCE_DIR")) / "install";
        std::filesystem::copy_file(shipped / "strings.txt", folder.Path() / "strings.txt");
        for (const char* sub : {"RES", "IMAGE"})
            std::filesystem::copy(shipped / sub, folder.Path() / sub, std::filesystem::copy_options::recursive);
        ReloadStringTable();
        ASSERT_TRUE(platform::CreateFolders("S&R"));
        g_nSkinType = 0;
        node.m_nCountry = 1;
        node.m_bShowHScroll = 0;
        node.m_bShowVScroll = 0;
    }
    void TearDown() override {
        if (host.Exists()) host.Destroy();
        ProcessPendingEvents();
        ReloadStringTable();
    }
    // Reads the instrument from the node, so a test sets the node's country, and writes its levels
    // file, before calling this. The instrument is given before the window is created and the pane
    // is bound afterwards. The one node fills both places of the binding.
    void Open(int width, int height) {
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, width, height}, WS_POPUP | WS_VISIBLE));
        view.SetInstrument(node.m_nCountry);
        ASSERT_TRUE(view.Create(&host, Rect{0, 0, width, height}, WS_CHILD | WS_VISIBLE));
        view.BindPane(PaneBinding(node, node));
        ProcessPendingEvents();
    }
    // Whether any pixel of the rows [top, bottom) between x 10 and 100 has
    // the colour.
    static bool Shows(const Bitmap& picture, int top, int bottom, ColorRef color) {
        for (int y = top; y < bottom; ++y)
            for (int x = 10; x < 100; ++x)
                if (picture.GetPixel(x, y) == color) return true;
        return false;
    }

    // The view is declared last and so destroyed first, while the node it is bound to and the
    // folder still exist.
    platform::ScopedInstallFolder folder;
    CTree node;
    Window host;
    CountingDisplay view;
};

TEST_F(SupportView, TheTableShowsTitlesBandsAndTheFilesLevels) {
    std::vector<std::pair<std::string, std::string>> served;
    for (int i = 1; i <= 8; ++i) served.emplace_back("1.2" + std::to_string(i) + "00", "desc");
    ASSERT_TRUE(platform::WriteWholeFile("S&R\\EUR.dat", StoredLevelsFile("20260101", served)));
    Open(430, 200);
    const Bitmap picture = RenderClientArea(view);
    // Off-screen rows start at y 31: band i at 31 + 20i.
    const struct {
        int y;
        ColorRef fill;
    } bands[] = {{31 + 15, Rgb(255, 255, 230)}, {31 + 35, Rgb(255, 255, 255)}, {31 + 55, Rgb(225, 225, 225)},
                 {31 + 115, Rgb(255, 255, 230)}, {31 + 135, Rgb(255, 255, 255)}, {31 + 155, Rgb(225, 225, 225)}};
    for (const auto& band : bands) EXPECT_EQ(picture.GetPixel(400, band.y), band.fill) << band.y;
    EXPECT_TRUE(Shows(picture, 31 + 20, 31 + 40, Rgb(0, 35, 96))) << "the first resistance price";
    EXPECT_TRUE(Shows(picture, 31 + 120, 31 + 140, Rgb(0, 35, 96))) << "the first support price";
    EXPECT_TRUE(Shows(picture, 31, 31 + 20, Rgb(0, 153, 51))) << "the resistance title";
    EXPECT_TRUE(Shows(picture, 31 + 100, 31 + 120, Rgb(245, 50, 30))) << "the support title";
}

TEST_F(SupportView, WithoutAFileTheBandsStayEmpty) {
    Open(430, 200);
    const Bitmap picture = RenderClientArea(view);
    EXPECT_EQ(picture.GetPixel(400, 31 + 35), Rgb(255, 255, 255));
    // Rows 20 to 100 are the four resistance levels, which must hold no pixel in the price colour.
    EXPECT_FALSE(Shows(picture, 31 + 20, 31 + 100, Rgb(0, 35, 96)));
}

TEST_F(SupportView, TheButtonsThatFitAreShown) {
    Open(430, 300);
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(view.ButtonShown(k)) << k;
    // Both windows are narrowed, the host first and then the view inside it. At 200 wide the first
    // three buttons fit and the fourth does not.
    host.Move(Rect{0, 0, 200, 300});
    view.Move(Rect{0, 0, 200, 300});
    ProcessPendingEvents();
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(view.ButtonShown(k)) << k;
    EXPECT_FALSE(view.ButtonShown(4));
}

TEST_F(SupportView, ChoosingAnInstrumentRecordsItInThePanesNodeAndPushesItsButton) {
    Open(430, 300);
    EXPECT_TRUE(view.ButtonPushed(1));
    // Instruments count from 1, so the first command plus 2 selects instrument 3.
    view.SendMessage(WM_COMMAND, CSupportResistantDisplay::kFirstInstrumentCommand + 2, 0);
    EXPECT_EQ(view.Instrument(), 3);
    EXPECT_EQ(node.m_nCountry, 3);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(view.ButtonPushed(k), k == 3) << k;
    EXPECT_EQ(CSupportResistantDisplay::GetLevelsFilePath(3), "S&R\\AUD.dat");
    EXPECT_EQ(CSupportResistantDisplay::GetInstrumentName(7, false), "XAU");
    // One past the last instrument gives an empty name.
    EXPECT_EQ(CSupportResistantDisplay::GetInstrumentName(8), "");
}

TEST_F(SupportView, TheVerticalBarScrollsByTensWithinItsRange) {
    Open(430, 200);
    RenderClientArea(view);  // the paint sets the bars' ranges
    // Each step starts from the position the previous one left, so their order matters. Line and
    // page steps both move by 10: a page up from 60 gives 50. A drag takes the position as sent,
    // but 5000 is held to the end of the range, 167.
    const struct {
        int code, position, expected;
    } steps[] = {{SB_LINEDOWN, 0, 10}, {SB_LINEDOWN, 0, 20}, {SB_LINEUP, 0, 10}, {SB_LINEUP, 0, 0},
                 {SB_THUMBTRACK, 60, 60}, {SB_PAGEUP, 0, 50}, {SB_THUMBTRACK, 5000, 167}};
    for (const auto& step : steps) {
        // The scroll code travels in the low 16 bits and the thumb position in the high 16.
        view.SendMessage(WM_VSCROLL, static_cast<WParam>(step.code | (step.position << 16)), 0);
        EXPECT_EQ(view.VScroll(), step.expected) << step.code << " " << step.position;
    }
}

}  // namespace

namespace {

TEST_F(SupportView, AnArrivedLevelsFileRedrawsOnlyTheViewsOfItsInstrument) {
    node.m_nCountry = 6;
    Open(430, 200);
    CDrawGraphDoc document;
    document.AddView(view);
    // Kind and value must both fit: the view shows instrument 6, so a levels update for 1 and an
    // update of another kind for 6 leave it alone.
    const struct {
        int32_t kind, value;
        bool redrawn;
    } cases[] = {{kUpdateSupportResistance, 6, true}, {kUpdateSupportResistance, 1, false},
                 {kUpdateEconomyFile, 6, false}};
    for (const auto& c : cases) {
        // Drains any paint still pending, so that the count taken next changes only through the
        // update.
        ProcessPendingEvents();
        const int before = view.paints;
        FeedUpdateBlock block;
        block.SetValue(c.value);
        document.DispatchQuoteUpdate(c.kind, &block);
        ProcessPendingEvents();
        EXPECT_EQ(view.paints > before, c.redrawn) << c.kind << " " << c.value;
    }
}

}  // namespace

namespace {

TEST_F(SupportView, TheBarSwitchesFlipTheirBarsAndShowTheirChecks) {
    Open(430, 200);
    // The node starts with both bars off, so one command each turns them on. A fresh state is
    // queried after the command, because the first already holds the earlier answer.
    for (const uint32_t id : {33191u, 33192u}) {
        CommandState state;
        state.id = id;
        ASSERT_TRUE(view.RouteCommandUpdate(state));
        EXPECT_FALSE(state.checked) << id << ": the node wants no bar";
        view.SendMessage(WM_COMMAND, id, 0);
        CommandState after;
        after.id = id;
        view.RouteCommandUpdate(after);
        EXPECT_TRUE(after.checked) << id;
    }
    EXPECT_TRUE(view.VertBar().IsVisible());
    EXPECT_TRUE(view.HorzBar().IsVisible());
}

}  // namespace
