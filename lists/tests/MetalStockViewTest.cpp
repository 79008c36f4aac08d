// The metals and oil grids: their code files, heading rows, and what they
// do differently from the quote list with the mouse, the keys and the trail.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ListTestNode.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "common/TextTrim.h"
#include "lists/GridColors.h"
#include "lists/MetalCodeFile.h"
#include "lists/MetalStockView.h"
#include "lists/QuoteListNode.h"
#include "market/GB_ControlData.h"
#include "market/tests/StoreFixture.h"
#include "platform/Files.h"
#include "platform/LookFaults.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Tests the code files of the metals and oil grids as plain text first, then a live grid in a
// hidden-free host window built from such a file. Open writes the file, creates the view and binds
// it to the node, after which the rows can be read. Mouse, keys and commands are sent as window
// messages, and their effects show in the rows, the node, the painted pixels and the recorders the
// fixture hangs into the shared services. The skin is a global, so a test that changes it sets it
// back.
LParam At(int x, int y) { return static_cast<LParam>((y << 16) | (x & 0xFFFF)); }

TEST(MetalCodeFile, EntriesAreSplitIntoCommaEndedFields) {
    struct Case {
        const char* entry;
        bool makesRow;
        bool label;
        const char* code;
        const char* text;
    };
    // A field counts only once its comma is there: "1,AU" has no code and makes no row, and
    // "0,H1,贵金属" is a heading without text. Only an exact "0" marks a heading, so "00" and an
    // empty first field are instruments. A heading needs nothing beyond its first field.
    const Case cases[] = {
        {"1,AU,", true, false, "AU", ""},
        {"2,AU,ignored,", true, false, "AU", ""},
        {"1,AU", false, false, "", ""},
        {"AU", false, false, "", ""},
        {"", false, false, "", ""},
        {"0,", true, true, "", ""},
        {"0,,贵金属,", true, true, "", "贵金属"},
        {"0,H1,贵金属,extra,", true, true, "H1", "贵金属"},
        {"0,H1,贵金属", true, true, "H1", ""},
        {"00,AU,", true, false, "AU", ""},
        {",AU,", true, false, "AU", ""},
    };
    for (const Case& c : cases) {
        const std::optional<MetalEntry> entry = ParseMetalEntry(c.entry);
        ASSERT_EQ(entry.has_value(), c.makesRow) << c.entry;
        // Without an entry there is nothing to compare, and reading through the empty optional
        // would be undefined.
        if (!entry) continue;
        EXPECT_EQ(entry->label, c.label) << c.entry;
        EXPECT_EQ(entry->code, c.code) << c.entry;
        if (c.label) {
            EXPECT_EQ(entry->text, c.text) << c.entry;
        }
    }
}

TEST(MetalCodeFile, AnEmptyLineEndsTheMetalsFileButNotTheOilFile) {
    // Holds both line ends, comment lines starting with a semicolon, an empty line in the middle
    // and a last line without its end.
    const std::string file = "; comment\r\n1,AU,\r\n0,,heading,\r\n\r\n;more\r\n1,CU,\n1,AG,";
    struct Case {
        bool emptyLineEnds;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {true, {"1,AU,", "0,,heading,"}},
        {false, {"1,AU,", "0,,heading,", "1,CU,", "1,AG,"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadMetalCodeLines(file, c.emptyLineEnds), c.entries) << c.emptyLineEnds;
    EXPECT_TRUE(ReadMetalCodeLines("", false).empty());
    // 2005 characters against the 1023 that are kept; the other 982 must be skipped up to the line
    // end.
    const std::string longLine = "1,AU," + std::string(2000, 'x');
    const std::vector<std::string> cut = ReadMetalCodeLines(longLine + "\n1,CU,\n", false);
    ASSERT_EQ(cut.size(), 2u) << "the rest of a long line is not an entry of its own";
    EXPECT_EQ(cut[0].size(), 1023u);
    EXPECT_EQ(cut[1], "1,CU,");
}

// Three instruments of one exchange, and a metals grid of 400 x 300 over a
// node of three 100-pixel columns.
class MetalGrid : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // Counts each message box and answers it with OK, so no test waits for a user.
        SetModalAnswerForTests([this](Window&) { return ++prompts, IDOK; });
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "沪铜"),
                                   Instrument("SHFE", "AG", "白银")}),
                  1);
        g_nSkinType = 1;
        QuoteListServices& services = TheQuoteListServices();
        services.markPageModified = [] { return true; };
        // These callbacks read the members when they are called, so a test can change its settings
        // after the grid is open.
        services.isDefaultTemplate = [this] { return defaultTemplate; };
        services.shortcutSet = [this] { return shortcutSet; };
        services.switchScreen = [this](CQuoteListNode&, uint32_t command, const std::string& code) {
            switched.emplace_back(command, code);
            return true;
        };
        TheChartServices().writePaceLog = [this](const std::string& text) { trail.push_back(text); };
        node.m_lfFont.height = -14;
        node.m_TitleList = {"代码", "最新价", "涨跌"};
        node.m_nTitleWidth.fill(100);
        node.m_nTitleId.fill(-1);
        // A marker value that shows whether a grid has written to the node's list.
        node.m_CodeList = {"KEPT"};
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 400, 300}, WS_POPUP));
        host.Show(ShowCommand::Show);
    }
    void TearDown() override {
        SetModalAnswerForTests(nullptr);
        // The view is a child of the host and goes first; the events still queued are processed
        // after both.
        view.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    void Open(QuoteListKind kind, const std::string& file, const std::string& name) {
        // The file has to be in place before the grid is bound, since the rows are made from it.
        ASSERT_TRUE(platform::WriteWholeFile(name, file));
        node.list = kind;
        view = std::make_unique<CMetalStockView>(kind);
        ASSERT_TRUE(view->Create(&host, Rect{0, 0, 400, 300}, WS_CHILD | WS_VISIBLE));
        view->BindPane(PaneBinding(node));
    }
    void OpenMetals(const std::string& file) { Open(QuoteListKind::Metals, file, "MetalCode.txt"); }
    std::vector<std::string> RowCodes() const {
        std::vector<std::string> codes;
        for (const auto& row : view->Rows()) codes.emplace_back(TrimRight(row->m_szCode));
        return codes;
    }
    // Holds while the grid is not scrolled down, as it counts from row 0 directly under the title
    // row.
    int RowTop(int row) const { return view->TitleHeight() + row * view->RowHeight(); }
    Bitmap Painted() {
        // Marks the whole client area, so the picture does not depend on what was painted before.
        view->Invalidate(true);
        return RenderClientArea(*view);
    }
    // Looks for one pixel of the exact colour; the right and bottom borders are not included.
    static bool Shows(const Bitmap& image, const Rect& rect, ColorRef color) {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (image.GetPixel(x, y) == color) return true;
        return false;
    }

    Window host;
    ListTestNode node;
    std::unique_ptr<CMetalStockView> view;
    int prompts = 0;
    int shortcutSet = 2;
    bool defaultTemplate = false;
    std::vector<std::pair<uint32_t, std::string>> switched;
    std::vector<std::string> trail;
};

TEST_F(MetalGrid, TheRowsComeFromTheViewTypesFileAndUnknownCodesMakeNoRow) {
    const std::string file = "1,AU,\n0,,贵金属,\n1,XX,\n1,CU\n\n1,AG,\n";
    struct Case {
        QuoteListKind kind;
        const char* name;
        std::vector<std::string> rows;
    };
    // XX is not in the store and "1,CU" lacks its last comma, so neither file makes a row of them.
    // The empty line then ends the metals file, and only the oil grid reaches AG.
    const Case cases[] = {
        {QuoteListKind::Metals, "MetalCode.txt", {"AU", ""}},
        {QuoteListKind::Oil, "OilCode.txt", {"AU", "", "AG"}},
    };
    for (const Case& c : cases) {
        view.reset();
        Open(c.kind, file, c.name);
        EXPECT_EQ(RowCodes(), c.rows) << c.name;
        EXPECT_EQ(view->Codes().size(), view->Rows().size()) << "the codes stay aligned with the rows";
        ASSERT_GE(view->Rows().size(), 2u);
        EXPECT_EQ(view->Rows()[1]->m_bRowKind, 0);
        EXPECT_STREQ(view->Rows()[1]->m_szLabel, "贵金属");
        EXPECT_EQ(view->Rows()[1]->m_pInfo, nullptr);
        EXPECT_EQ(view->Rows()[0]->m_bRowKind, 1);
        EXPECT_NE(view->Rows()[0]->m_pInfo, nullptr);
        // Both passes expect the marker, so neither opening a grid nor resetting the one before
        // may write the node's list.
        EXPECT_EQ(node.m_CodeList, std::vector<std::string>{"KEPT"}) << "the node keeps its list while the grid lives";
    }
    ASSERT_TRUE(platform::RemoveFile("OilCode.txt"));
    view.reset();
    node.list = QuoteListKind::Oil;
    // Created by hand, because Open would write the removed file again.
    view = std::make_unique<CMetalStockView>(QuoteListKind::Oil);
    ASSERT_TRUE(view->Create(&host, Rect{0, 0, 400, 300}, WS_CHILD | WS_VISIBLE));
    view->BindPane(PaneBinding(node));
    EXPECT_TRUE(view->Rows().empty()) << "a missing file gives an empty grid";
    EXPECT_EQ(prompts, 0) << "and no message";
}

TEST_F(MetalGrid, OverlongLabelFieldsAreCutOnWholeCharactersAndStayTerminated) {
    const std::string heading(40, '\xBD');  // 20 two-byte characters, 80 bytes with the repeat
    OpenMetals("0,ABCDEFGHIJ," + heading + heading + ",\n");
    ASSERT_EQ(view->Rows().size(), 1u);
    // Ten characters were given and seven are kept.
    EXPECT_STREQ(view->Rows()[0]->m_szCode, "ABCDEFG");
    const std::string label = view->Rows()[0]->m_szLabel;
    // Each character takes two bytes, so the cut falls on an even length: 31 whole characters.
    EXPECT_EQ(label.size(), 62u) << "63 bytes would split the last character";
}

TEST_F(MetalGrid, TheDestroyedGridHandsItsRowsCodesToTheNode) {
    OpenMetals("1,AU,\n0,H1,heading,\n1,CU,\n");
    view->Destroy();
    // A heading's code is handed over like an instrument's, and the list the node had before is
    // replaced.
    EXPECT_EQ(node.m_CodeList, (std::vector<std::string>{"AU", "H1", "CU"}));
}

TEST_F(MetalGrid, AHeadingRowIsWhiteOnDarkRedFromTheFirstColumnEvenWhenScrolled) {
    // Six columns of 100 in a window of 400 leave something to scroll; the three of the fixture
    // would all fit.
    node.m_TitleList = {"代码", "最新价", "涨跌", "涨跌幅", "买入", "卖出"};
    OpenMetals("1,AU,\n0,,HEADING,\n");
    for (int thumb : {0, 100}) {
        view->OnHScroll(SB_THUMBPOSITION, thumb);
        const bool scrolled = view->ColumnScroll() > 0;
        // Makes sure the second pass really is scrolled, since the checks below would pass
        // unscrolled as well.
        ASSERT_EQ(scrolled, thumb > 0);
        const int scroll = view->ColumnScroll();
        const Bitmap image = Painted();
        const int top = RowTop(1);
        EXPECT_EQ(image.GetPixel(50, top + 5), CMetalStockView::kLabelBand) << scroll;
        EXPECT_EQ(image.GetPixel(350, top + 5), CMetalStockView::kLabelBand) << "across the grid " << scroll;
        EXPECT_EQ(image.GetPixel(50, top), GridColorsOf(1).stripeA) << "the top two lines in stripe A";
        EXPECT_EQ(image.GetPixel(50, top + 1), GridColorsOf(1).stripeA);
        EXPECT_TRUE(Shows(image, Rect{0, top, 100, top + view->RowHeight()}, Rgb(255, 255, 255)))
            << "the heading's text in the first column " << scroll;
        // The text stays inside the first column and is not repeated in the others; only the band
        // runs on.
        EXPECT_FALSE(Shows(image, Rect{100, top, 380, top + view->RowHeight()}, Rgb(255, 255, 255))) << scroll;
    }
}

// A heading wider than the first column (the shipped "贵金属现货" in a
// narrow one) is read whole over the band the row spans.
TEST_F(MetalGrid, AHeadingWiderThanTheFirstColumnIsShownWholeAcrossTheRow) {
    node.m_nTitleWidth.fill(60);
    OpenMetals("0,,贵金属现货与期货合约,\n");
    // Recording is on for this one painting, and the old faults are cleared first, so each fault
    // found belongs to this heading.
    platform::SetTextFitRecording(true);
    platform::ClearLookFaults();
    const Bitmap image = Painted();
    // The faults are copied before recording is switched off, and the loop at the end reports each
    // one as a failure.
    const std::vector<platform::LookFault> faults = platform::LookFaults();
    platform::SetTextFitRecording(false);
    const int top = RowTop(0);
    // Two columns of 60 end at 120, so white pixels from there on prove that the text was not cut
    // at a column border.
    EXPECT_TRUE(Shows(image, Rect{120, top, 180, top + view->RowHeight()}, Rgb(255, 255, 255)))
        << "the heading's last characters stand beyond the first two columns";
    for (const platform::LookFault& fault : faults) ADD_FAILURE() << fault.text << " (" << fault.detail << ")";
}

TEST_F(MetalGrid, TheTitlesAreLeftAlignedInSkinsTwoToSix) {
    OpenMetals("1,AU,\n");
    for (int skin = 0; skin <= 8; ++skin) {
        g_nSkinType = skin;
        const bool left = skin >= 2 && skin <= 6;
        // Outside skins 2 to 6 the view must keep the alignment of the shared colour table.
        EXPECT_EQ(view->PaintColors().titleCentred, left ? false : GridColorsOf(skin).titleCentred) << skin;
    }
    g_nSkinType = 1;
}

TEST_F(MetalGrid, ARowDragMovesNothingAndOnlyAClickSelects) {
    OpenMetals("1,AU,\n1,CU,\n1,AG,\n");
    // Presses on one row and releases on another; with equal rows it is a plain click.
    const auto press = [&](int from, int to) {
        view->SendMessage(WM_LBUTTONDOWN, 0, At(10, RowTop(from) + 5));
        view->SendMessage(WM_MOUSEMOVE, 0, At(10, RowTop(to) + 5));
        view->SendMessage(WM_LBUTTONUP, 0, At(10, RowTop(to) + 5));
    };
    press(0, 2);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"AU", "CU", "AG"}));
    EXPECT_EQ(view->SelectedRow(), -1) << "a release over another row selects nothing";
    press(1, 1);
    EXPECT_EQ(view->SelectedRow(), 1);
    // The selection is also written to the node, not only kept in the view.
    EXPECT_EQ(node.m_nSelRow, 1);
}

TEST_F(MetalGrid, TheListKeysDoNothingAndEnterOpensTheTimeSharingPageInTheSecondSet) {
    OpenMetals("1,AU,\n1,CU,\n");
    // A row is selected, so a working Delete would have one to remove and a working Down or Up one
    // to leave.
    view->SetSelectedRow(1);
    for (uint32_t key : {VK_ESCAPE, VK_F10, VK_INSERT, VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_HOME,
                         VK_END, VK_DELETE}) {
        for (int set : {2, 3}) {
            shortcutSet = set;
            view->SendMessage(WM_KEYDOWN, key, 0);
            EXPECT_EQ(view->Rows().size(), 2u) << key;
            EXPECT_EQ(view->Top(), 0) << key;
        }
    }
    EXPECT_EQ(prompts, 0) << "not even the no-selection prompt";
    EXPECT_TRUE(switched.empty());
    // The same key is tried under both values: with 2 Enter does nothing, with 3 it switches the
    // screen for the selected row's code.
    shortcutSet = 2;
    view->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(switched.empty());
    shortcutSet = 3;
    view->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0].first, CMyStockView::kTimeScreen);
    EXPECT_EQ(switched[0].second, "CU");
}

TEST_F(MetalGrid, TheTrailNamesTheClassAndDeletingIsOffOnADefaultPage) {
    OpenMetals("1,AU,\n");
    view->SetSelectedRow(0);
    struct Case {
        uint32_t command;
        const char* text;
    };
    const Case cases[] = {
        {CMyStockView::kLargerFont, "CMetalStockView放大字体"},
        {CMyStockView::kSmallerFont, "CMetalStockView缩小字体"},
        {CMyStockView::kTrendScreen, "CMetalStockView切换报价走势画面"},
        {CMyStockView::kHistoryScreen, "CMetalStockView切换历史走势画面"},
        {CMyStockView::kTikScreen, "CMetalStockView切换TIK走势画面"},
        {CMyStockView::kDetailScreen, "CMetalStockView明细成交画面"},
    };
    for (const Case& c : cases) {
        // Cleared for each command, because the comparison expects exactly one line.
        trail.clear();
        view->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_EQ(trail, std::vector<std::string>{c.text}) << c.command;
    }
    for (bool isDefault : {false, true}) {
        defaultTemplate = isDefault;
        CommandState state;
        state.id = CMyStockView::kDeleteCode;
        // The view must answer for the command itself; otherwise enabled would only show its
        // starting value.
        ASSERT_TRUE(view->RouteCommandUpdate(state));
        EXPECT_EQ(state.enabled, !isDefault);
    }
}

TEST_F(MetalGrid, ACodeChangeAddsARowThatARefreshKeeps) {
    OpenMetals("1,AU,\n");
    // The code travels as a pointer in the message, and the new row goes to the front.
    view->SendMessage(WM_CHANGE_CODE, 0, reinterpret_cast<LParam>("CU"));
    ASSERT_EQ(RowCodes(), (std::vector<std::string>{"CU", "AU"}));
    // The refresh makes the rows anew from the entries. A bare "CU" without its commas would not
    // parse, and the row would vanish here.
    view->RefreshCodeList();
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"CU", "AU"})) << "the added entry reads as an instrument row";
}

}  // namespace
