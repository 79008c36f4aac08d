// Printing from the running terminal: Ctrl+P and the 页面 menu's items
// print the active chart or quote grid into the file the print dialog's
// answer names, the
// set-up turns the paper for the next print, and "按屏幕颜色打印" flips the
// program's colour rule, shows it checked and keeps it for the next run; no
// figure is placed on the chart while its preview runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>

#include "GridPage.h"
#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "ChartMenuPick.h"
#include "app/ExitDlg.h"
#include "app/MainMenu.h"
#include "chart/ChartPalette.h"
#include "chart/ChartSettings.h"
#include "pages/PageViewType.h"
#include "common/StopFlag.h"
#include "common/controls/DlgWarn1.h"
#include "drawing/GraphTool.h"
#include "lists/MyStockView.h"
#include "pages/ChildFrame.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Printing.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Counts the page objects in the raw bytes of a PDF. The pattern wants a character other than "s"
// after "/Page", so the "/Type /Pages" node of the page tree is not counted. A file that cannot be
// read counts as 0 pages.
int PdfPages(const std::string& programPath) {
    const std::string bytes = platform::ReadWholeFile(programPath).value_or("");
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

// The id of the item of that text in the menu bar's popup of that title.
uint32_t ItemOf(CMainFrame& frame, const std::string& popup, const std::string& text) {
    // Searches one level deep. The texts must match in full, including the "&" mark and the tab
    // with the shortcut, and an entry that opens a further popup is passed over.
    const Menu& bar = frame.MenuBarWindow().GetMenu();
    for (int i = 0; i < bar.ItemCount(); ++i) {
        const Menu* items = bar.SubMenu(i);
        // A bar entry without a popup gives null here and has no items to search.
        if (!items || bar.ItemText(i) != popup) continue;
        for (int j = 0; j < items->ItemCount(); ++j)
            if (items->ItemText(j) == text && !items->SubMenu(j)) return items->ItemId(j);
    }
    // 0 stands for "not found"; Choose() fails on it, so a renamed item shows up there and not as
    // a command that does nothing.
    return 0;
}

// Starts from the guest terminal and replaces the print dialogs with scripted answers.
// AnswerPrints() records which dialogs were asked and which files were named; Choose() and Item()
// act through the frame's menu and command routes, so the tests cover the wiring as well as the
// printing.
class PrintFrameTest : public GuestTerminalTest {
protected:
    // The scripted answer and the print set-up are not part of the fixture object. The answer
    // holds `this`, so it has to go before the fixture does, and a turned paper would change the
    // layouts of later tests.
    void TearDown() override {
        SetPrintAnswerForTests(nullptr);
        ResetPrintSetupForTests();
        GuestTerminalTest::TearDown();
    }
    // Answers every print dialog with the next file, the set-up with `landscape`.
    void AnswerPrints() {
        // Runs at each dialog, so `landscape` is read then and a test may change it after calling
        // AnswerPrints(). File names count up from printed1.pdf, so no print overwrites an earlier
        // one of the same test.
        SetPrintAnswerForTests([this](const PrintRequest& request) -> std::optional<PrintChoice> {
            asked.push_back(request.kind);
            // The set-up names no file, so `files` does not grow for it.
            if (request.kind == PrintDialogKind::Setup) return PrintChoice{{}, landscape};
            files.push_back("printed" + std::to_string(files.size() + 1) + ".pdf");
            return PrintChoice{files.back(), false};
        });
    }
    // Picks the item the way a user does, then lets the posted events run so that the command has
    // been carried out on return. A failed assertion here leaves this function only, not the test
    // that called it.
    void Choose(uint32_t id) {
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(PickMenuBarItemOf(*frame, id)) << "no item sends " << id;
        ProcessPendingEvents();
    }
    // Asks the frame for the item's state through its update route, without sending the command.
    // The caller reads `enabled` and `checked` from the result.
    CommandState Item(uint32_t id) {
        CommandState state;
        state.id = id;
        frame->RouteCommandUpdate(state);
        return state;
    }

    // The kinds of the dialogs asked, in order. Tests clear it between steps to look at one
    // command alone.
    std::vector<PrintDialogKind> asked;
    std::vector<std::string> files;
    // The paper direction that the next set-up answer gives.
    bool landscape = false;
};

}  // namespace

TEST_F(PrintFrameTest, CtrlPAndThePageMenusItemsPrintTheActiveChartIntoTheChosenFile) {
    StartApp();
    AnswerPrints();
    PressKeyWithControl(*chart, 'P');
    ASSERT_EQ(asked, (std::vector<PrintDialogKind>{PrintDialogKind::Print})) << "Ctrl+P asks the print dialog";
    EXPECT_EQ(PdfPages(files.back()), 1) << "the chart fits one page";
    // The layout before any set-up, taller than wide, is the base against which the turned paper
    // is compared below.
    const PrintLayout upright = chart->LastPrintLayout();
    EXPECT_LT(upright.pageWidth, upright.pageHeight);

    struct Case {
        const char* item;
        std::vector<PrintDialogKind> asks;
        bool printsAFile;
    };
    // The set-up stands last because its answer turns the paper for the prints that follow.
    const Case cases[] = {
        {"打印(&P)...\tCtrl+P", {PrintDialogKind::Print}, true},
        {"打印预览(&V)", {PrintDialogKind::Preview}, true},
        {"打印设置(&R)...", {PrintDialogKind::Setup}, false},
    };
    // Has no effect until the set-up case asks its dialog: the print and preview answers do not
    // read it.
    landscape = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        asked.clear();
        const size_t filesBefore = files.size();
        const uint32_t id = ItemOf(*frame, "页面", c.item);
        EXPECT_TRUE(Item(id).enabled);
        Choose(id);
        EXPECT_EQ(asked, c.asks);
        // Print and preview each name one more file, the set-up none. This must stop the test on
        // failure, since files.back() would otherwise be the file of an earlier print.
        ASSERT_EQ(files.size(), filesBefore + (c.printsAFile ? 1 : 0));
        if (c.printsAFile) {
            EXPECT_EQ(PdfPages(files.back()), 1);
        }
    }
    EXPECT_FALSE(chart->IsPrintPreviewRunning()) << "the preview has ended";
    // The next print after the set-up lies across the paper.
    PressKeyWithControl(*chart, 'P');
    ASSERT_EQ(PdfPages(files.back()), 1);
    const PrintLayout across = chart->LastPrintLayout();
    EXPECT_GT(across.pageWidth, across.pageHeight);

    // Under a shortcut set of neither version the print command prints nothing.
    frame->Dialogs().SelectShortcutSet(5);
    // Emptied so that a dialog of the earlier prints is not taken for one asked under this
    // shortcut set.
    asked.clear();
    PressKeyWithControl(*chart, 'P');
    EXPECT_TRUE(asked.empty());
}

TEST_F(PrintFrameTest, TheScreenColourItemFlipsThePrintRuleAndTheNextRunStartsWithIt) {
    StartApp();
    const uint32_t id = ItemOf(*frame, "页面", "按屏幕颜色打印");
    ASSERT_EQ(id, ID_DEFAULT_PRINT_ITEM);
    // The flag and the check mark run opposite ways: 0 means screen colours and a checked item, 1
    // means black and white and an unchecked one.
    ASSERT_EQ(g_bDefaultPrint, 0) << "no printcol yet: the screen's colours";
    EXPECT_TRUE(Item(id).checked);
    Choose(id);
    EXPECT_EQ(g_bDefaultPrint, 1);
    EXPECT_FALSE(Item(id).checked);
    Choose(id);
    EXPECT_EQ(g_bDefaultPrint, 0);
    EXPECT_TRUE(Item(id).checked);
    // The third flip leaves the flag at 1. The black-and-white print below and the stored value
    // read at the end both depend on it.
    Choose(id);

    // A black-and-white print leaves the chart in its screen colours.
    AnswerPrints();
    // A copy of the screen picture, compared after the print and again after the black-and-white
    // picture has been made.
    const Bitmap before = chart->CompositionBuffer();
    PressKeyWithControl(*chart, 'P');
    ASSERT_EQ(files.size(), 1u);
    // The mark is back at 0 once the job is done; left set, the chart would go on being drawn in
    // print colours.
    EXPECT_EQ(chart->m_bPrintBlack, 0);
    EXPECT_TRUE(chart->CompositionBuffer() == before);
    // The picture such a job prints: black on white on the terminal's skin,
    // only the averages and the intraday line in colour.
    std::vector<ColorRef> kept;
    // The colours of the slots a black-and-white print leaves alone, read from the chart's own
    // palette so that the check follows the current skin.
    for (int slot : kPrintKeptSlots) kept.push_back(chart->Palette().Color(slot));
    const Bitmap printed = chart->BlackAndWhitePicture();
    // Draws the screen picture anew, so that the comparison after the pixel count looks at a fresh
    // drawing with the normal palette.
    chart->DrawBuffer();
    int white = 0;
    int coloured = 0;
    for (int y = 0; y < printed.Height(); ++y)
        for (int x = 0; x < printed.Width(); ++x) {
            const ColorRef pixel = printed.GetPixel(x, y);
            white += pixel == Rgb(255, 255, 255);
            // Equal red, green and blue parts count as grey, which takes in black, white and the
            // shades between them.
            const bool grey = RedOf(pixel) == GreenOf(pixel) && GreenOf(pixel) == BlueOf(pixel);
            // Counts a pixel that is neither grey nor one of the kept colours. A single one means
            // that a colour escaped the print palette.
            coloured += !grey && std::find(kept.begin(), kept.end(), pixel) == kept.end();
        }
    EXPECT_GT(white, printed.Width() * printed.Height() / 2) << "skin " << g_nSkinType;
    EXPECT_EQ(coloured, 0) << "skin " << g_nSkinType;
    EXPECT_TRUE(chart->CompositionBuffer() == before);

    // Answers the boxes of the exit with OK, so that the shutdown does not wait for a user.
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app->OnAppExit();
    app->ExitInstance();
    app.reset();
    // Read after the program object is gone, so this checks the stored setting and not the flag in
    // memory.
    EXPECT_EQ(platform::AppProfileGetString("deva", "printcol", ""), "1");
}

TEST_F(PrintFrameTest, APressOnTheChartWhileItsPreviewRunsPlacesNoFigure) {
    StartApp();
    CDrawViewInfo& info = *chart->ViewInfo();
    // The number of figures before the drag. The test compares against it and does not assume that
    // the chart starts empty.
    const size_t figures = info.m_lstGraph.size();
    // The golden section tool from the chart's menu.
    ASSERT_TRUE(PickFromChartMenu(*chart, 32905));
    ASSERT_TRUE(chart->GraphTool().m_bDrawing);
    const Rect area = chart->ChartRect();
    // Both points lie well inside the chart. In an area 900 wide and 600 high the drag runs from
    // (300, 150) to (450, 200), counted from its top left corner.
    const Point from{area.left + area.Width() / 3, area.top + area.Height() / 4};
    const Point to{area.left + area.Width() / 2, area.top + area.Height() / 3};
    // A whole drawing gesture: press, move with the mouse, release. Both runs below use the same
    // one, so whether a preview is running is the difference between them.
    auto drag = [this, from, to] {
        chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.x, from.y));
        chart->SendMessage(WM_MOUSEMOVE, 0, MakeLParam(to.x, to.y));
        chart->SendMessage(WM_LBUTTONUP, MK_LBUTTON, MakeLParam(to.x, to.y));
    };
    bool previewing = false;
    // The drag is sent from inside the dialog's answer, because that is a moment at which the
    // preview is still running. The empty answer then cancels the dialog, so no file is written.
    SetPrintAnswerForTests([&](const PrintRequest& request) {
        previewing = chart->IsPrintPreviewRunning();
        if (request.kind == PrintDialogKind::Preview) drag();
        return std::optional<PrintChoice>();
    });
    Choose(ItemOf(*frame, "页面", "打印预览(&V)"));
    // Without this check the next one would also pass if the preview had never started.
    EXPECT_TRUE(previewing);
    EXPECT_EQ(info.m_lstGraph.size(), figures) << "nothing placed during the preview";
    // After it the same drag places the figure.
    drag();
    // The counter-check: the same points and the tool picked at the start do place a figure, so
    // the count above stayed the same because of the preview.
    EXPECT_EQ(info.m_lstGraph.size(), figures + 1);
}

TEST_F(PrintFrameTest, AQuoteGridPrintsEveryRowFromTheFirstOverPagesAcrossAndDown) {
    StartApp();
    AnswerPrints();
    // 21 rows in a large font and four wide columns: more than a page each way.
    std::vector<std::string> codes;
    // Seven rounds of three codes make the 21 rows that the height check below counts on.
    for (int i = 0; i < 7; ++i) codes.insert(codes.end(), {"00700", "000001", "000300"});
    OpenGridPage(*frame, PageViewType::QuoteList, codes, [](CTree& node) {
        node.m_nTitleWidth.fill(300);
        node.m_lfFont.height = -46;
    });
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot()));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(frame->PageBook().ActiveChart(), nullptr) << "no chart to print on this page";
    ASSERT_EQ(grid->Rows().size(), 21u);
    // Taken before the grid is scrolled, as the picture the later print must equal.
    const Bitmap fromTheTop = grid->PrintPicture();
    grid->PageDown();
    // Makes sure that the page down really scrolled; on an unscrolled grid the comparison with the
    // first picture would prove nothing.
    ASSERT_GT(grid->Top(), grid->TitleHeight());

    PressKeyWithControl(*grid, 'P');
    ASSERT_EQ(asked, (std::vector<PrintDialogKind>{PrintDialogKind::Print})) << "Ctrl+P asks the print dialog";
    const PrintLayout layout = grid->LastPrintLayout();
    // A whole-number division: 300 / 90 gives 3, not 3.33.
    EXPECT_EQ(layout.scale, 300 / 90) << "the test's printer has 300 dots an inch";
    EXPECT_GE(layout.pagesAcross, 2);
    EXPECT_GE(layout.pagesDown, 2);
    const Bitmap printed = grid->PrintPicture();
    // Rounds up, so that a part-filled last page counts. A picture 2500 wide on pages of 1000
    // gives (2500 + 999) / 1000 = 3.
    EXPECT_EQ(layout.pagesAcross, (printed.Width() + layout.pageWidth - 1) / layout.pageWidth);
    EXPECT_EQ(layout.pagesDown, (printed.Height() + layout.pageHeight - 1) / layout.pageHeight);
    EXPECT_EQ(PdfPages(files.back()), layout.Pages());
    EXPECT_EQ(printed.Height(), grid->TitleHeight() + 21 * grid->RowHeight()) << "every row";
    EXPECT_TRUE(printed == fromTheTop) << "the scrolled grid prints from row 0";

    for (const char* item : {"打印(&P)...\tCtrl+P", "打印预览(&V)"}) {
        SCOPED_TRACE(item);
        const uint32_t id = ItemOf(*frame, "页面", item);
        EXPECT_TRUE(Item(id).enabled) << "offered for the grid";
        const size_t before = files.size();
        Choose(id);
        ASSERT_EQ(files.size(), before + 1);
        // Both menu items must give as many pages as the shortcut's print, since the grid has not
        // changed in between.
        EXPECT_EQ(PdfPages(files.back()), layout.Pages());
    }
    EXPECT_FALSE(grid->IsPrintPreviewRunning());
    // Under a shortcut set of neither version the grid prints nothing.
    frame->Dialogs().SelectShortcutSet(5);
    asked.clear();
    PressKeyWithControl(*grid, 'P');
    EXPECT_TRUE(asked.empty());

    // A pane whose view does not print greys the items and prints nothing.
    OpenGridPage(*frame, PageViewType::Blank);
    // Nothing on a blank page may add to this count.
    const size_t before = files.size();
    for (uint32_t id : {ID_PRINT_ITEM, ID_PRINT_PREVIEW_ITEM}) {
        EXPECT_FALSE(Item(id).enabled) << id;
        EXPECT_FALSE(PickMenuBarItemOf(*frame, id)) << "a grey item sends nothing";
        ProcessPendingEvents();
    }
    EXPECT_EQ(files.size(), before);
}

TEST_F(PrintFrameTest, AnExitAskedWhileAPreviewRunsIsRefusedWithAWarningAndTheProgramGoesOn) {
    StartApp();
    std::vector<std::string> warnings;
    int exitAsked = 0;
    // Answers every box with OK, so an exit question, if it came, would be agreed to and the
    // program would start to close. The warnings' texts and the number of exit questions are kept
    // for the checks.
    ScopedModalAnswer boxes([&](Window& window) {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) warnings.push_back(box->m_strMessage);
        if (dynamic_cast<CExitDlg*>(&window)) ++exitAsked;
        return IDOK;
    });
    bool previewing = false;
    SetPrintAnswerForTests([&](const PrintRequest& request) {
        if (request.kind != PrintDialogKind::Preview) return std::optional<PrintChoice>();
        // The shown view is either a chart or a grid, so at most one of the two casts below
        // succeeds and sets the flag.
        Window* view = frame->PageBook().ShownFrame()->ActiveView();
        if (auto* shown = dynamic_cast<CDrawGraphView*>(view)) previewing = shown->IsPrintPreviewRunning();
        if (auto* shown = dynamic_cast<CMyStockView*>(view)) previewing = shown->IsPrintPreviewRunning();
        // Sent, not posted: the close request is handled before this answer returns, while the
        // preview is still running.
        frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return std::optional<PrintChoice>();
    });
    struct Case {
        const char* what;
        bool grid;
    };
    // The chart case runs first on the page the terminal starts with; the grid page is opened only
    // for the second.
    for (const Case c : {Case{"the start page's chart", false}, Case{"a quote grid", true}}) {
        SCOPED_TRACE(c.what);
        if (c.grid) OpenGridPage(*frame);
        // Remembered to check afterwards that the very same view is still there, not a new one in
        // its place.
        Window* shown = frame->PageBook().ShownFrame()->ActiveView();
        ASSERT_NE(shown, nullptr);
        warnings.clear();
        previewing = false;
        Choose(ItemOf(*frame, "页面", "打印预览(&V)"));
        EXPECT_TRUE(previewing);
        EXPECT_EQ(warnings, (std::vector<std::string>{"请先退出打印预览!\n   以正常退出!"}));
        // This counter is not reset between the cases, so it must still be 0 after both.
        EXPECT_EQ(exitAsked, 0) << "the exit is not even asked";
        EXPECT_TRUE(frame->Exists());
        EXPECT_FALSE(g_bStopThreads);
        EXPECT_EQ(frame->PageBook().ShownFrame()->ActiveView(), shown) << "the page stays open";
    }
}
