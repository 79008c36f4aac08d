// Drawing tools in the running terminal: the palette opened from the frame,
// a line placed on a live chart by mouse events, selected, dragged and
// deleted; figures kept through a save, a close and a reopening of the page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "MenuBarPick.h"
#include "ChartMenuPick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "drawing/DlgDrawTool.h"
#include "drawing/Graph.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Each test runs the whole application: it logs in as a guest, writes page templates to disk,
// opens them through the frame's page book and then sends mouse, key and menu messages to the live
// chart. Outcomes are read in two ways, from the chart's figure list and drawing-tool state and
// from pixel differences between pictures of the chart. The order matters: a page file and its
// setup.ini entry must exist before the tabs open, and bars are stored and drawn before screen
// points are worked out from the pane rectangles.
constexpr const char* kPage = "DRAW.TPT";

// Months are cut to 28 days, so every date is valid and later than the one before: bar 0 is 1
// January, bar 27 is 28 January, bar 28 is 1 February and bar 59 is 4 March.
std::vector<stock> RisingDays() {
    std::vector<stock> bars;
    for (int i = 0; i < 60; ++i) {
        stock bar{};
        bar.year = 2024;
        bar.month = static_cast<uint8_t>(1 + i / 28);
        bar.day = static_cast<uint8_t>(1 + i % 28);
        // The other prices hang on the close, which keeps low < open < close < high on every bar.
        // Closes run from 30000 to 32950, so the first bar has open 29900, high 30200 and low
        // 29700.
        bar.close = 30000 + 50 * i;
        bar.open = bar.close - 100;
        bar.high = bar.close + 200;
        bar.low = bar.close - 300;
        bar.volume = 1000 + 10 * i;
        bar.amount = bar.volume * bar.close;
        bars.push_back(bar);
    }
    return bars;
}

// A custom page of one day chart, opened as the start section's only page.
bool OpenChartPage(CMainFrame& frame) {
    auto page = ChartLeaf("000001", DATATYPE_DAY, 1000, 700);
    page->m_bActive = 1;
    AssignNodeKeys(*page);
    // An empty result means the template could not be built; nothing is written then and the
    // caller gets false.
    const std::optional<std::string> image = SavePageTemplate(*page, {});
    if (!image || !platform::WriteWholeFile(std::string("TPT\\CUSTOM_TPT\\") + kPage, *image)) return false;
    // The key's number is one above the section index that OpenPageTabs takes below. The value is
    // the file name followed by ".C,".
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class" + std::to_string(CMainFrame::kStartSection + 1),
                                 std::string(kPage) + ".C,");
    // Pages already open are closed before the new list is opened, so the active chart tested at
    // the end cannot be one left from before.
    if (!frame.PageBook().CloseSectionPages(frame.PageBook().Section())) return false;
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, kPage);
    return frame.PageBook().ActiveChart() != nullptr;
}

// The chart's code given the rising days, shown on its day cycle; the
// number of bars it shows then.
size_t ShowRisingDays(CDrawGraphView& chart) {
    // Each way of failing returns 0, so a caller that asserts 60 bars also learns that the code
    // was missing or the file was not written.
    CDrawViewInfo& info = *chart.ViewInfo();
    tagQUOTE_SNAPSHOT snapshot{};
    if (!TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode(info.m_strCode)), &snapshot)) return 0;
    int32_t markers[3] = {};
    if (TheStore().WriteSeriesFile(RisingDays(), snapshot, SERIES_DAY, 0, markers) != 1) return 0;
    // The stored file does not change the chart by itself here: the day cycle is chosen and the
    // buffer drawn first, and only then are the current bars counted.
    chart.OnCycleDay();
    chart.DrawBuffer();
    return info.m_pCurBars ? info.m_pCurBars->size() : 0;
}

// Moves carry no button flag, even in the middle of a drag, so the chart has to go by the press it
// received earlier. Right-button messages carry MK_LBUTTON as well.
void Mouse(CDrawGraphView& chart, uint32_t message, Point p) {
    chart.SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MakeLParam(p.x, p.y));
}

// With equal points this is a plain click with a move of no distance, which is how the first test
// clicks on an empty place.
void Drag(CDrawGraphView& chart, Point from, Point to) {
    Mouse(chart, WM_LBUTTONDOWN, from);
    Mouse(chart, WM_MOUSEMOVE, to);
    Mouse(chart, WM_LBUTTONUP, to);
}

// The chart as the screen shows it now.
Bitmap Shown(CDrawGraphView& chart) {
    // Painting is forced here so that the picture holds changes made since the last paint; reading
    // the back buffer first could give an older state.
    chart.Invalidate(false);
    chart.UpdateWindow();
    return chart.BackBuffer();
}

// Only the area common to both pictures is compared, so a difference in size is not counted. Each
// unequal pixel adds 1, and 0 means the common area is identical.
int Differing(const Bitmap& a, const Bitmap& b) {
    int count = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x) count += a.GetPixel(x, y) != b.GetPixel(x, y);
    return count;
}

// Null stands both for an index past the end and for an entry that is not a CGraph. Callers that
// use the result directly assert the list's size first. The index follows list order, in which a
// newly placed figure comes last.
CGraph* GraphAt(CDrawViewInfo& info, size_t i) {
    if (i >= info.m_lstGraph.size()) return nullptr;
    return dynamic_cast<CGraph*>(*std::next(info.m_lstGraph.begin(), static_cast<long>(i)));
}

}  // namespace

// Follows one chart through a figure's whole life and then through the page file. Pictures taken
// along the way serve as references: the bare chart must come back exactly after the deletion, and
// the chart with its two figures after the reopening.
TEST_F(DevaAppTest, APaletteLineIsPlacedSelectedDraggedAndDeletedAndThePageKeepsItsFiguresWhenReopened) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    // The answer to the login dialog has to be in place before InitInstance, which does not return
    // to the test until the login is over.
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(platform::CreateFolders("TPT\\CUSTOM_TPT"));
    ASSERT_TRUE(OpenChartPage(frame));
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_EQ(ShowRisingDays(*chart), 60u);
    // Taken before any figure exists; the later checks for drawn and deleted figures count pixels
    // against this picture.
    const Bitmap bare = Shown(*chart);

    // The palette, hidden since the frame was made, shown by the frame's command.
    CDlgDrawTool* palette = frame.DrawTools().Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->IsVisible());
    ASSERT_TRUE(PickMenuBarItemOf(frame, 32819));
    EXPECT_TRUE(palette->IsVisible());
    EXPECT_TRUE(palette->ToolButton(0).HasBitmaps()) << "the skin's button pictures";

    // Its straight-line button arms the active chart; a right press disarms it.
    ClickButton(*palette, 33728);
    // The button only arms the tool. No figure is placed before the right press, so the disarming
    // is tested with the list still empty.
    EXPECT_EQ(chart->GraphTool().m_nDrawTool, kToolRay);
    Mouse(*chart, WM_RBUTTONDOWN, Point{200, 200});
    EXPECT_EQ(chart->GraphTool().m_nDrawTool, kToolNone);
    ClickButton(*palette, 33727);
    EXPECT_EQ(chart->GraphTool().m_nDrawTool, kToolSinLine);
    const PANE& pane = info.m_aPane[0];
    // The horizontal step from one bar to the next is the sum of these two fields, and it need not
    // be a whole number.
    const float pitch = info.m_fView8 + static_cast<float>(info.m_nView5);
    const int top = pane.m_rcPlot.top, height = pane.m_rcPlot.bottom - pane.m_rcPlot.top;
    // The offset is cut to whole pixels and 1 is added, so the point falls just inside the bar's
    // slot and not on its edge. With a pitch of 8.5, bar 5 gives 42 + 1 = 43 pixels from the
    // plot's left.
    const auto barX = [&](int bar) { return pane.m_rcPlot.left + static_cast<int>(pitch * static_cast<float>(bar)) + 1; };
    const Point a{barX(5), top + height / 3}, b{barX(25), top + 2 * height / 3};
    Drag(*chart, a, b);
    ASSERT_EQ(info.m_lstGraph.size(), 1u);
    CGraph* line = GraphAt(info, 0);
    ASSERT_NE(dynamic_cast<CSinLine*>(line), nullptr);
    EXPECT_EQ(line->m_strCode, info.m_strCode);
    // The first index of m_LgPoint picks the axis, 0 for the bar and 1 for the value; the second
    // picks the end of the line. Bars are counted from the start of the series, so m_nView4, the
    // first bar shown, is added: with m_nView4 at 10, the ends are bars 15 and 35.
    EXPECT_DOUBLE_EQ(line->m_LgPoint[0][0], info.m_nView4 + 5);
    EXPECT_DOUBLE_EQ(line->m_LgPoint[0][1], info.m_nView4 + 25);
    EXPECT_FALSE(chart->GraphTool().m_bDrawing) << "the tool ends with the figure";
    const Bitmap drawn = Shown(*chart);
    EXPECT_GT(Differing(bare, drawn), 100) << "the line shows over the chart";

    // Selected by a click on it, dragged up by 20 pixels, deleted by the frame's command.
    const Point middle{(line->m_Point[0].x + line->m_Point[1].x) / 2, (line->m_Point[0].y + line->m_Point[1].y) / 2};
    // Kept before the drag because the move rewrites the line's logical points. Screen y grows
    // downwards, so a drag to a smaller y must raise this value.
    const double value0 = line->m_LgPoint[1][0];
    Drag(*chart, middle, Point{middle.x, middle.y - 20});
    EXPECT_TRUE(line->m_bSelected);
    EXPECT_GT(line->m_LgPoint[1][0], value0) << "moved up: a higher value";
    EXPECT_GT(Differing(drawn, Shown(*chart)), 50) << "shown where it went";
    // The menu is opened at the line's new place, 20 pixels above the old middle. The deletion
    // takes the line off the list, so the pointer `line` is not used after this.
    ASSERT_TRUE(PickFromChartMenu(*chart, 32907, Point{middle.x, middle.y - 20}));
    EXPECT_TRUE(info.m_lstGraph.empty());
    EXPECT_EQ(Differing(bare, Shown(*chart)), 0) << "gone from the screen";

    // A golden section by the menu command and a Gann fan, then the page saved, closed and reopened.
    ASSERT_TRUE(PickFromChartMenu(*chart, 32905, a));
    // The menu command has armed the golden section, so this drag places it from a to b, the same
    // points the deleted line had.
    Drag(*chart, a, b);
    // The Gann fan from the chart's own menu: its drawing-tool popup.
    bool offered = false;
    // The answer is 32899 whether or not the popup is found, so `offered` is what proves that the
    // menu really held a popup whose first item is that command.
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        for (int i = 0; i < menu.ItemCount(); ++i)
            if (const Menu* popup = menu.SubMenu(i); popup && popup->ItemCount() > 0 && popup->ItemId(0) == 32899)
                offered = true;
        return 32899;
    });
    Mouse(*chart, WM_RBUTTONDOWN, Point{barX(30), top + height / 2});
    Mouse(*chart, WM_RBUTTONUP, Point{barX(30), top + height / 2});
    // The menu is answered while pending events run, so the answer must stay set until this
    // returns; it is cleared afterwards so that later menus do not get it.
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_TRUE(offered) << "the chart's menu offers the drawing tools";
    EXPECT_EQ(chart->GraphTool().m_nDrawTool, kToolGannUp);
    // The fan needs a single point: one press and release at the same place finishes it, whereas
    // the line and the golden section take a drag.
    Mouse(*chart, WM_MOUSEMOVE, Point{barX(30), top + height / 2});
    Mouse(*chart, WM_LBUTTONDOWN, Point{barX(30), top + height / 2});
    Mouse(*chart, WM_LBUTTONUP, Point{barX(30), top + height / 2});
    ASSERT_EQ(info.m_lstGraph.size(), 2u);
    // Index 0 is the golden section, placed before the fan; it is still selected after the fan has
    // been added.
    EXPECT_TRUE(GraphAt(info, 0)->m_bSelected) << "a new figure shows its handles";
    // Bar 45 near the top of the plot lies to the right of the golden section's points and away
    // from the fan's origin, so the click meets no figure.
    Drag(*chart, Point{barX(45), top + 5}, Point{barX(45), top + 5});
    EXPECT_FALSE(GraphAt(info, 0)->m_bSelected) << "a click on nothing deselects";
    // Taken only after the deselection. Handles in this picture would count as differences when it
    // is compared with the reopened page.
    const Bitmap figures = Shown(*chart);
    EXPECT_GT(Differing(bare, figures), 300);
    // The page is marked as changed before the save, and the save must report 1 for the reopened
    // page to have something to show.
    frame.PageBook().SetModify(1);
    EXPECT_EQ(frame.PageBook().OnFileSave(), 1);
    ASSERT_TRUE(frame.PageBook().CloseSectionPages(frame.PageBook().Section()));
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, kPage);
    // The chart and its view info are fetched again because the earlier pointers belong to the
    // page just closed.
    CDrawGraphView* reopened = frame.PageBook().ActiveChart();
    ASSERT_NE(reopened, nullptr);
    CDrawViewInfo& again = *reopened->ViewInfo();
    ASSERT_EQ(again.m_lstGraph.size(), 2u);
    EXPECT_NE(dynamic_cast<CGoldLine*>(GraphAt(again, 0)), nullptr);
    // This one is an ASSERT because the next line reads the figure through the pointer; list order
    // must have survived the save, with the fan second.
    ASSERT_NE(dynamic_cast<CGump*>(GraphAt(again, 1)), nullptr);
    EXPECT_EQ(GraphAt(again, 1)->m_bDown, 0) << "the ascending fan";
    reopened->DrawBuffer();
    const Bitmap restored = Shown(*reopened);
    // No pixel may differ, which covers the bars and scale as well as the figures' places, kinds
    // and colours.
    EXPECT_EQ(Differing(figures, restored), 0) << "the figures in their places";
}

namespace {

// Listed after kPage in setup.ini, which makes it page 1 for ShowWind, with the day chart as page
// 0.
constexpr const char* kTickPage = "DRAWTIK.TPT";

// The start section's two pages: the day chart and a tick page of the same
// code, whose chart stands beside its quote board and tick list.
bool OpenChartAndTickPages(CMainFrame& frame) {
    auto chart = ChartLeaf("000001", DATATYPE_DAY, 1000, 700);
    chart->m_bActive = 1;
    AssignNodeKeys(*chart);
    auto tick = ChartLeaf("000001", DATATYPE_DAY, 1000, 700);
    // Both leaves come from the same call with the same arguments; this field is what makes the
    // second a tick page.
    tick->m_nPageViewType = PageViewType::Tick;
    tick->m_bActive = 1;
    AssignNodeKeys(*tick);
    // The pairs hold plain pointers, while `chart` and `tick` keep the pages alive through the
    // loop. A failure on the second page leaves the first one's file on disk.
    for (const auto& [name, page] : {std::pair{kPage, chart.get()}, std::pair{kTickPage, tick.get()}}) {
        const std::optional<std::string> image = SavePageTemplate(*page, {});
        if (!image || !platform::WriteWholeFile(std::string("TPT\\CUSTOM_TPT\\") + name, *image)) return false;
    }
    platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class" + std::to_string(CMainFrame::kStartSection + 1),
                                 std::string(kPage) + ".C," + kTickPage + ".C,");
    if (!frame.PageBook().CloseSectionPages(frame.PageBook().Section())) return false;
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, kPage);
    // Both entries must have opened, not just the active one, since the test goes on to switch to
    // the second page.
    return frame.PageBook().ActiveChart() != nullptr && frame.PageBook().Pages().size() == 2;
}

// The chart's own menu answered with `command`; true when it offered the
// drawing tools' popup.
bool ChooseFromChartMenu(CDrawGraphView& chart, Point at, uint32_t command) {
    // Unlike the answer in the first test, this one returns 0, no choice, unless the command is
    // found in the popup with the drawing tools' title. A missing item thus arms nothing and the
    // function returns false.
    bool offered = false;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        for (int i = 0; i < menu.ItemCount(); ++i)
            if (const Menu* popup = menu.SubMenu(i); popup && menu.ItemText(i) == "画线工具")
                for (int j = 0; j < popup->ItemCount(); ++j) offered |= popup->ItemId(j) == command;
        return offered ? command : 0;
    });
    Mouse(chart, WM_RBUTTONDOWN, at);
    Mouse(chart, WM_RBUTTONUP, at);
    ProcessPendingEvents();
    // The answer refers to the local `offered` and `command`, so it must be cleared before this
    // function returns; a later menu would otherwise reach variables that are gone.
    SetPopupAnswerForTests(nullptr);
    return offered;
}

}  // namespace

// Checks how far a tool's state reaches: the lock keeps the tool armed after a figure, a menu
// command arms the chart it was opened on, and closing the palette ends the placing on the shown
// page and the hidden one.
TEST_F(DevaAppTest, ALockedChartKeepsItsToolTheTickPagesMenuDrawsAndAClosedPaletteEndsThePlacingOnEveryPage) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(platform::CreateFolders("TPT\\CUSTOM_TPT"));
    ASSERT_TRUE(OpenChartAndTickPages(frame));
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_EQ(ShowRisingDays(*chart), 60u);
    const PANE& pane = info.m_aPane[0];
    const Point a{pane.m_rcPlot.left + 40, pane.m_rcPlot.top + 40}, b{pane.m_rcPlot.left + 240, pane.m_rcPlot.top + 160};

    // F12 locks the chart: the frame's single-tangent tool outlives its figure.
    ASSERT_TRUE(PickFromChartMenu(*chart, 32902, a));
    ASSERT_EQ(chart->GraphTool().m_nDrawTool, kToolSinLine);
    // The lock is switched on between the press and the release, so it has to take effect on a
    // figure already begun: the line is still finished and the tool stays armed.
    Mouse(*chart, WM_LBUTTONDOWN, a);
    chart->SendMessage(WM_KEYDOWN, VK_F12, 0);
    Mouse(*chart, WM_MOUSEMOVE, b);
    Mouse(*chart, WM_LBUTTONUP, b);
    ASSERT_EQ(info.m_lstGraph.size(), 1u);
    EXPECT_EQ(chart->GraphTool().m_nDrawTool, kToolSinLine) << "locked: the tool stays";
    Mouse(*chart, WM_RBUTTONDOWN, b);
    Mouse(*chart, WM_RBUTTONUP, b);
    EXPECT_EQ(chart->GraphTool().m_nDrawTool, kToolSinLine) << "locked: the right button keeps it";
    // A second F12 undoes the lock. The tool is still armed from before, so the next drag places a
    // line without another pick, and that line ends the tool.
    chart->SendMessage(WM_KEYDOWN, VK_F12, 0);
    Drag(*chart, Point{a.x, a.y + 40}, Point{b.x, b.y + 40});
    EXPECT_EQ(info.m_lstGraph.size(), 2u);
    EXPECT_EQ(chart->GraphTool().m_nDrawTool, kToolNone) << "unlocked: the figure ends the tool";

    // The tick page: its chart's menu offers the drawing tools and they reach that chart.
    frame.PageBook().ShowWind(1);
    // The switch to the tick page has to be worked through before its active view is asked for.
    ProcessPendingEvents();
    auto* tickPage = dynamic_cast<CChartContainer*>(frame.PageBook().ShownFrame()->ActiveView());
    ASSERT_NE(tickPage, nullptr);
    CDrawGraphView* tickChart = tickPage->Chart();
    ASSERT_NE(tickChart, nullptr);
    // Drawn once before the pane rectangle is read, since the points c and d are taken from it.
    tickChart->DrawBuffer();
    const PANE& tickPane = tickChart->ViewInfo()->m_aPane[0];
    const Point c{tickPane.m_rcPlot.left + 30, tickPane.m_rcPlot.top + 30};
    const Point d{tickPane.m_rcPlot.left + 150, tickPane.m_rcPlot.top + 120};
    EXPECT_TRUE(ChooseFromChartMenu(*tickChart, c, 32905)) << "the tick page's menu offers the tools";
    ASSERT_EQ(tickChart->GraphTool().m_nDrawTool, kToolGoldLine);
    // What the page's menu asks before it shows: the current tool checked.
    for (const auto& [id, checked] : {std::pair{32905u, true}, std::pair{32902u, false}}) {
        // A new state for each command keeps the check mark set for the first from being seen on
        // the second. The golden section is armed, so 32905 must be checked and 32902 must not.
        CommandState state;
        state.id = id;
        EXPECT_TRUE(frame.PageBook().ShownFrame()->RouteCommandUpdate(state)) << id;
        EXPECT_TRUE(state.enabled) << id;
        EXPECT_EQ(state.checked, checked) << id;
    }
    Drag(*tickChart, c, d);
    CDrawViewInfo& tickInfo = *tickChart->ViewInfo();
    ASSERT_EQ(tickInfo.m_lstGraph.size(), 1u);
    CGraph* gold = GraphAt(tickInfo, 0);
    ASSERT_NE(dynamic_cast<CGoldLine*>(gold), nullptr);

    // A colour scheme: the page's frame colour reaches the tick page's drawn objects.
    gold->m_crFrame = Rgb(1, 2, 3);
    // The figure was given the odd colour Rgb(1, 2, 3) just before, so the comparison below can
    // tell that the scheme has really replaced it.
    ASSERT_TRUE(PickMenuBarItemOf(frame, 33235));
    ProcessPendingEvents();
    EXPECT_EQ(gold->m_crFrame, tickChart->Palette().Color(2)) << "the page's colour 2";

    // A figure half placed here and one on the day chart: closing the
    // palette ends the placing on both pages.
    ASSERT_TRUE(PickFromChartMenu(*tickChart, 32904, c));
    ASSERT_EQ(tickChart->GraphTool().m_nDrawTool, kToolParaPipe);
    // The drag supplies two of the three points this tool needs, which leaves the placing open at
    // step 2.
    Drag(*tickChart, c, d);
    ASSERT_EQ(tickChart->GraphTool().m_nDrawStep, 2) << "waiting for its third point";
    frame.PageBook().ShowWind(0);
    ProcessPendingEvents();
    // Because the page is kept, `chart` and `info` from the start of the test can still be used; a
    // rebuilt page would leave them pointing at the old one.
    ASSERT_EQ(frame.PageBook().ActiveChart(), chart) << "the day chart's page is kept, not built again";
    ASSERT_TRUE(PickMenuBarItemOf(frame, 32819));
    CDlgDrawTool* palette = frame.DrawTools().Palette();
    // The arrow's figure exists as soon as its button is clicked, before any mouse message reaches
    // the chart.
    ClickButton(*palette, 33753);
    ASSERT_NE(chart->GraphTool().m_pCurGraph, nullptr) << "the arrow made by its button";
    EXPECT_EQ(tickChart->GraphTool().m_nDrawStep, 2) << "the hidden page keeps its placing";
    // Closing hides the palette, but the charts hear of it through later messages, so the test
    // runs events until the hidden page's step is back at 0.
    palette->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(palette->IsVisible());
    // The palette's message to the frame, then the frame's to each chart.
    ProcessEventsUntil([&] { return tickChart->GraphTool().m_nDrawStep == 0; }, 5000);
    EXPECT_EQ(chart->GraphTool().m_pCurGraph, nullptr) << "the shown page's arrow dropped";
    EXPECT_EQ(tickChart->GraphTool().m_nDrawStep, 0) << "the hidden page's placing ended too";
    EXPECT_EQ(tickChart->GraphTool().m_pCurGraph, nullptr);
    // A figure being placed is held in m_pCurGraph and is not in the list yet, so dropping it
    // leaves both counts as they were.
    EXPECT_EQ(tickInfo.m_lstGraph.size(), 1u) << "the half-placed channel never listed";
    EXPECT_EQ(info.m_lstGraph.size(), 2u);
}

// A figure names its pane by index, so removing a pane must drop that pane's figures and lower the
// index of those further down: with panes 0, 1 and 2, deleting pane 1 turns index 2 into 1.
TEST_F(DevaAppTest, ThePaneTheDeleteKeyRemovesTakesItsFiguresAndTheFiguresBelowStayOnTheirPanes) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(platform::CreateFolders("TPT\\CUSTOM_TPT"));
    ASSERT_TRUE(OpenChartPage(frame));
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_EQ(ShowRisingDays(*chart), 60u);
    ASSERT_EQ(info.m_aPane.size(), 3u);
    const auto middleOf = [&](int pane, int share) {
        // The share is in tenths of the plot's width, at half its height: 3 on a plot 500 wide is
        // 150 from the left. The rectangle is read at each call, so a changed layout is followed.
        const PANE_RECT& r = info.m_aPane[static_cast<size_t>(pane)].m_rcPlot;
        return Point{r.left + (r.right - r.left) * share / 10, (r.top + r.bottom) / 2};
    };
    // A line on each pane: a click picks the pane, the palette's line tool
    // places the figure there.
    CDlgDrawTool* palette = frame.DrawTools().Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(PickMenuBarItemOf(frame, 32819)) << "the palette shown from the view menu";
    for (int pane = 0; pane < 3; ++pane) {
        Mouse(*chart, WM_LBUTTONDOWN, middleOf(pane, 1));
        Mouse(*chart, WM_LBUTTONUP, middleOf(pane, 1));
        // The tool places its figure on the current pane, so the click has to have chosen it
        // before the palette button is used.
        ASSERT_EQ(info.m_nCurPane, pane);
        ClickButton(*palette, 33727);
        Drag(*chart, middleOf(pane, 3), middleOf(pane, 6));
    }
    ASSERT_EQ(info.m_lstGraph.size(), 3u);
    for (int pane = 0; pane < 3; ++pane) EXPECT_EQ(GraphAt(info, static_cast<size_t>(pane))->m_nPane, pane);

    // One tenth across lies left of the line, which runs from three to six tenths, so the click
    // picks the volume pane without selecting its line and the Delete key acts on the pane.
    Mouse(*chart, WM_LBUTTONDOWN, middleOf(1, 1));
    Mouse(*chart, WM_LBUTTONUP, middleOf(1, 1));
    TypeIntoWindow(*chart, "", VK_DELETE);
    ASSERT_EQ(info.m_aPane.size(), 2u) << "the volume pane went";
    ASSERT_EQ(info.m_lstGraph.size(), 2u) << "and its line with it";
    EXPECT_EQ(GraphAt(info, 0)->m_nPane, 0);
    EXPECT_EQ(GraphAt(info, 1)->m_nPane, 1) << "the MACD pane's line moved up with its pane";
    EXPECT_EQ(info.m_aPane[1].m_nIndexId, INDICATOR_MACD);
    // Fetched after the deletion because the places in the list have shifted: entry 1 was the
    // volume pane's line and is now the MACD pane's.
    CGraph* moved = GraphAt(info, 1);
    // The picture is not needed; the drawing is, since m_Point holds screen positions and is
    // checked against the new plot rectangle.
    Shown(*chart);
    const PANE_RECT& plot = info.m_aPane[1].m_rcPlot;
    EXPECT_GE(moved->m_Point[0].y, plot.top) << "drawn inside the pane it now belongs to";
    EXPECT_LE(moved->m_Point[0].y, plot.bottom);
}
