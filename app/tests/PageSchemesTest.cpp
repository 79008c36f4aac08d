// Colour schemes through the running terminal: the scheme command recolours
// every open page, repaints the shown one and its bars, and the choice is
// kept in setup.ini.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "ColourShare.h"
#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "FrameFixture.h"
#include "ListRowClick.h"
#include "MenuBarPick.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "chart/DrawGraphView.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/ColorSet.h"
#include "pages/MyColorDlg.h"
#include "pages/MyFontDlg.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "pages/WindowTabCtrl.h"
#include "platform/IniFile.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TestSupport.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// These are menu command ids, not scheme numbers. The number in the trailing comment is the one
// the settings keep: after kWhiteZone is picked, the first test reads 7 back from setup.ini. An id
// can't be worked out from a scheme number, since 33183 + 6 is 33189 and not 33691.
constexpr uint32_t kWhiteZone = 33691;   // scheme 7
constexpr uint32_t kBlackStorm = 33183;  // scheme 1

// Asks the schemes for the command's state directly instead of looking at the menu item. The
// helper returns a value, so it can't use ASSERT: an id that the schemes don't take is recorded as
// a failure here, and the test goes on with whatever the state holds.
bool Checked(CMainFrame& frame, uint32_t id) {
    CommandState state;
    state.id = id;
    EXPECT_TRUE(frame.Schemes().UpdateSchemeCommand(state));
    return state.checked;
}

}  // namespace

TEST_F(DevaAppTest, ASchemeRecoloursEveryPageRepaintsTheShownOneAndIsKeptInTheSettings) {
    // Declared before app and so destroyed after it, which keeps the peers standing for as long as
    // the application object lives.
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CTree* root = frame.PageBook().ShownRoot();
    ASSERT_NE(root, nullptr);
    // The start page is a split whose first child shows the chart and whose second shows the quote
    // grid. A different layout gives null from the casts, which the asserts catch. Both pointers
    // are read again after the scheme change, so the test also relies on recolouring keeping these
    // views rather than building new ones.
    auto* chart = dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(root->m_pFirstChild.get()));
    auto* grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(root->m_pSecondChild.get()));
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(grid, nullptr);
    ProcessPendingEvents();
    EXPECT_TRUE(Checked(frame, kBlackStorm)) << "the shipped scheme";
    EXPECT_GT(ShareOf(*chart, Rgb(0, 0, 0)), 0.5) << "the dark chart";
    // Open the second tab once, so that a hidden page is built when the scheme changes.
    ASSERT_EQ(frame.PageBook().ShowWind(1), 1);
    // Back to the first tab, so that chart and grid belong to the shown page again when the scheme
    // is picked. The second tab's frame stays built and is reached through the book's page list.
    ASSERT_EQ(frame.PageBook().ShowWind(0), 1);
    CChildFrame* hidden = frame.PageBook().Pages()[1]->m_pFrame;
    ASSERT_NE(hidden, nullptr);

    ASSERT_TRUE(PickMenuBarItemOf(frame, kWhiteZone));
    // The pixel checks below need the repaint to have happened, so the waiting events are run
    // first.
    ProcessPendingEvents();
    EXPECT_TRUE(Checked(frame, kWhiteZone));
    EXPECT_FALSE(Checked(frame, kBlackStorm));
    EXPECT_EQ(frame.ToolBars().TimeCycleBar().NormalImagesId(), 531u) << "the bars take the scheme's images";
    EXPECT_GT(ShareOf(*chart, Rgb(255, 255, 255)), 0.5) << "the chart repainted white";
    EXPECT_GT(ShareOf(*grid, Rgb(255, 255, 255)), 0.4) << "the quote grid's stripes follow the white skin";
    EXPECT_EQ(chart->Palette().Color(7), 0x0024FFu) << "the chart's rising colour of the scheme";
    CTalvoSplitter* splitter = frame.PageBook().ShownFrame()->SplitterOf(root);
    ASSERT_NE(splitter, nullptr);
    const std::vector<int> sizes = splitter->PaneSizes();
    // The next check indexes the sizes, so the count is asserted before it.
    ASSERT_EQ(sizes.size(), 2u);
    const Bitmap page = RenderClientArea(*splitter);
    // With the first pane starting at x 0, a width of 300 covers 0 to 299 and the bar starts at
    // 300, so the pixel read is 301, just inside the bar. This holds for panes laid side by side.
    EXPECT_EQ(page.GetPixel(sizes[0] + 1, page.Height() / 4), 0x825078u) << "the splitter bar";

    // The hidden page took the scheme and shows it when its tab is chosen.
    EXPECT_EQ(hidden->m_Colors.m_PageColor[0], 0xFFFFFFu);
    ASSERT_EQ(frame.PageBook().ShowWind(1), 1);
    ProcessPendingEvents();
    // Without this check an empty list of charts would let the loop below pass with nothing
    // tested.
    ASSERT_FALSE(hidden->ChartViews().empty());
    for (CDrawGraphView* each : hidden->ChartViews()) {
        EXPECT_EQ(each->Palette().Color(7), 0x0024FFu);
        EXPECT_GT(ShareOf(*each, Rgb(255, 255, 255)), 0.5);
    }

    // Any window that comes up while the application closes is answered with OK, so the exit can't
    // stop to wait for a person.
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
    // The default of -1 is no scheme's number here, so a missing entry fails instead of passing
    // for the saved scheme.
    EXPECT_EQ(platform::ProfileGetInt("setup.ini", "work", "ts", -1), 7);
}

TEST_F(DevaAppTest, TheColourDialogRecoloursTheShownPageMarksItChangedAndAPresetAppliesAtOnce) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    auto* chart = dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    ASSERT_NE(chart, nullptr);
    // The white scheme paints the chart in page colour 0.
    ASSERT_TRUE(PickMenuBarItemOf(frame, kWhiteZone));
    // Picking a scheme doesn't count as editing the page. This is also the baseline for the checks
    // below, where the flag must stay 0 after a cancel and become 1 after a taken colour.
    ASSERT_EQ(frame.PageBook().ShownModify(), 0);

    // 取消 changes nothing and leaves the page unchanged.
    int category = -1;
    // The answer runs while the dialog is open, which is the moment to read its category. The
    // variable starts at -1, so a colour dialog that never came up is caught by the category
    // check.
    SetModalAnswerForTests([&](Window& window) {
        if (auto* dialog = dynamic_cast<CMyColor_dlg*>(&window)) category = dialog->CurrentCategory();
        return static_cast<int>(CMyColor_dlg::IDC_CANCEL_EDITS);
    });
    ASSERT_TRUE(PickMenuBarItemOf(frame, CPageSchemes::ID_STOCK_COLOR));
    EXPECT_EQ(category, CMyColor_dlg::kChart) << "the active chart opens the chart window's colours";
    EXPECT_EQ(frame.PageBook().ShownModify(), 0);
    EXPECT_EQ(frame.PageBook().ShownFrame()->m_Colors.m_PageColor[0], 0xFFFFFFu);

    // A new background for the chart window, chosen in the platform's colour dialog.
    const ColorRef green = Rgb(10, 200, 30);
    // Answers the colour chooser that the double click below opens. It must be in place before the
    // menu pick, because the whole exchange runs inside that one call.
    SetStandardDialogAnswerForTests([green](const StandardDialogRequest&) -> std::optional<StandardDialogChoice> {
        return StandardDialogChoice{green, {}, {}};
    });
    // Double-clicks the selected colour row, or row 0 when nothing is selected and GetCurSel gives
    // -1, then ends the dialog with its finish button. The chooser opens and closes within the
    // double click, so the new colour is in the dialog before the finish is returned.
    SetModalAnswerForTests([](Window& window) {
        if (auto* dialog = dynamic_cast<CMyColor_dlg*>(&window))
            DoubleClickListRow(dialog->m_wndColors, std::max(0, dialog->m_wndColors.GetCurSel()));
        return static_cast<int>(CMyColor_dlg::IDC_FINISH);
    });
    ASSERT_TRUE(PickMenuBarItemOf(frame, CPageSchemes::ID_STOCK_COLOR));
    SetStandardDialogAnswerForTests(nullptr);
    ProcessPendingEvents();
    EXPECT_EQ(frame.PageBook().ShownFrame()->m_Colors.m_PageColor[0], green);
    EXPECT_GT(ShareOf(*chart, green), 0.5) << "the chart repainted in the chosen background";
    EXPECT_EQ(frame.PageBook().ShownModify(), 1);
    EXPECT_EQ(frame.PageBook().ShownPage()->m_bModify, 1);
    EXPECT_EQ(platform::FileSize("teletextcol.ini"), 56);

    // 套色二 loads the shipped white set and applies it as the dialog closes.
    SetModalAnswerForTests([](Window& window) {
        // No row is touched this time: the preset button alone is the answer. Windows other than
        // the colour dialog are cancelled.
        return static_cast<int>(dynamic_cast<CMyColor_dlg*>(&window) ? CMyColor_dlg::IDC_PRESET2 : IDCANCEL);
    });
    ASSERT_TRUE(PickMenuBarItemOf(frame, CPageSchemes::ID_STOCK_COLOR));
    ProcessPendingEvents();
    // The page stood at green after the step before, so white here shows that the preset was
    // applied.
    EXPECT_EQ(frame.PageBook().ShownFrame()->m_Colors.m_PageColor[0], 0xFFFFFFu);
    EXPECT_GT(ShareOf(*chart, Rgb(255, 255, 255)), 0.5);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(ShippedColorSets, AreWhatTheProgramsOwnSetWriterWrites) {
    const std::array<ColorSet, 3> presets = PresetColorSets();
    // The same index picks the preset and its file name, so both arrays must keep the same order.
    for (size_t i = 0; i < presets.size(); ++i) {
        std::string name = kPresetColorFiles[i];
        // Turns the first backslash into a slash for the path. A name without a backslash would
        // make find return npos, and replace would then throw.
        name.replace(name.find('\\'), 1, "/");
        const std::optional<std::string> shipped = platform::ReadWholeFile((ShippedInstallFolder() / name).string());
        ASSERT_TRUE(shipped.has_value()) << name;
        // The whole text is compared, so a change to a preset's colours or to the writer's format
        // fails until the shipped files are made again.
        EXPECT_EQ(*shipped, ColorSetFile(presets[i])) << name << ": run tptgen on install/";
    }
}

TEST_F(DevaAppTest, TheColourAndFontDialogsOpenOnTheCategoryOfTheClickedQuoteList) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CTree* listNode = frame.PageBook().ShownRoot()->m_pSecondChild.get();
    ASSERT_NE(listNode, nullptr);
    Window* list = frame.PageBook().ShownFrame()->ViewOf(listNode);
    ASSERT_NE(dynamic_cast<CMyStockView*>(list), nullptr) << "the start page's second pane is its quote list";
    // A press and a release inside the list make it the page's active view. The dialog's starting
    // category follows the active view, so the assert below checks that the click took effect
    // before the dialog is opened.
    SendPointer(*list, WM_LBUTTONDOWN, {40, 40});
    SendPointer(*list, WM_LBUTTONUP, {40, 40});
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().ShownFrame()->ActiveView(), list);
    int category = -1;
    SetModalAnswerForTests([&](Window& window) {
        if (auto* dialog = dynamic_cast<CMyColor_dlg*>(&window)) category = dialog->CurrentCategory();
        return IDCANCEL;
    });
    ASSERT_TRUE(PickMenuBarItemOf(frame, CPageSchemes::ID_STOCK_COLOR));
    // The answer holds a reference to the local category, so it is taken off before that variable
    // goes out of scope.
    SetModalAnswerForTests(nullptr);
    EXPECT_EQ(category, CMyColor_dlg::kQuote) << "a quote list opens the quote colours";
}

TEST_F(DevaAppTest, TheFontDialogGivesTheShownPagesChartsTheChosenFontAndCancelChangesNothing) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    auto* chart = dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()->m_pFirstChild.get()));
    ASSERT_NE(chart, nullptr);
    Font chosen;
    chosen.height = -20;
    chosen.face = "黑体";
    SetStandardDialogAnswerForTests([chosen](const StandardDialogRequest&) -> std::optional<StandardDialogChoice> {
        return StandardDialogChoice{0, chosen, {}};
    });
    // The chart window's second font ("坐标字体") is page font 4, the charts' text.
    const auto pickAxisFont = [](int button) {
        // The button is captured by value because the inner function outlives the call that makes
        // it. Both runs take the font in the same way and differ only in how the dialog ends.
        return [button](Window& window) {
            if (auto* dialog = dynamic_cast<CMyFontDlg*>(&window)) {
                EXPECT_EQ(dialog->CurrentCategory(), CMyFontDlg::kChart);
                ClickListRow(dialog->m_wndFonts, 1);
                ClickButton(*dialog, CMyFontDlg::IDC_TAKE_FONT);
            }
            return button;
        };
    };
    // The font is taken inside the dialog and then the dialog is cancelled, so the unchanged
    // height of -12 shows that the page gets the edits only on OK.
    SetModalAnswerForTests(pickAxisFont(IDCANCEL));
    ASSERT_TRUE(PickMenuBarItemOf(frame, CPageSchemes::ID_FONT_STOCK));
    EXPECT_EQ(frame.PageBook().ShownFrame()->m_Colors.m_PageFont[4].height, -12);
    EXPECT_EQ(frame.PageBook().ShownModify(), 0);

    SetModalAnswerForTests(pickAxisFont(IDOK));
    ASSERT_TRUE(PickMenuBarItemOf(frame, CPageSchemes::ID_FONT_STOCK));
    // The font answer serves both runs, so it is removed only after the second.
    SetStandardDialogAnswerForTests(nullptr);
    EXPECT_EQ(frame.PageBook().ShownFrame()->m_Colors.m_PageFont[4], chosen);
    EXPECT_EQ(frame.PageBook().ShownFrame()->m_Colors.m_PageFont[3].height, -12) << "only the chosen record";
    EXPECT_EQ(chart->Palette().m_lfFonts[FONT_TITLE], chosen) << "the chart paints with it";
    EXPECT_EQ(frame.PageBook().ShownModify(), 1);
    EXPECT_EQ(frame.PageBook().ShownPage()->m_bModify, 1);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
