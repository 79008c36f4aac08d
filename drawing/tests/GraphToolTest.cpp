// The drawing tools' step machines: placing each kind with the mouse,
// selecting, dragging, deleting, restyling and typing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <list>
#include <memory>

#include "drawing/GraphRecord.h"
#include "drawing/GraphTool.h"
#include "market/DrawViewInfo.h"
#include "FakeGraphHost.h"

using platform::ui::Point;

namespace {

// Style 3 differs from a new object's 0, so a test can tell whether a tool took the palette's
// style. It is a plain function because the tool keeps a function pointer.
DrawToolValues DottedRed() { return DrawToolValues{0x0000FF, 3}; }

// Drives a tool on a fake chart through the calls the mouse and the menu would make. The list
// holds raw pointers and does not delete them, so TearDown does. The palette hook is static and
// would otherwise carry over into later tests.
class GraphToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool.BindList(&list);
        CGraphTool::s_paletteValues = &DottedRed;
    }
    void TearDown() override {
        CGraphTool::s_paletteValues = nullptr;
        for (CDrawnObject* object : list) delete object;
    }
    // Stands for the button going down and for its release alike: both advance the tool by one
    // step.
    void Press(Point p) { tool.OnPreLButtonDown_DoLine(p.x, p.y); }
    void Move(Point p) { tool.TrackToolMouse(p.x, p.y); }
    // Null for an empty list, and also when the last entry is not a CGraph.
    CGraph* Last() { return list.empty() ? nullptr : dynamic_cast<CGraph*>(list.back()); }
    // A finished two-point figure from `a` to `b`.
    CGraph* Place(int kind, Point a, Point b) {
        tool.StartTool(kind, false, nullptr);
        Press(a);
        Move(b);
        Press(b);
        return Last();
    }

    // The tool refers to the host and the list, so both are declared before it and are destroyed
    // after it.
    FakeGraphHost host;
    std::list<CDrawnObject*> list;
    CGraphTool tool{host};
};

// Snapping changes only x: 131 lies in bar 3 and goes to its centre 100 + 30 + 4 = 134, 253 goes
// to 254 in bar 15, and the rows stay. Every kind takes the palette's colour, but the level kinds
// and kinds 25 and 26 keep line style 0.
TEST_F(GraphToolTest, ATwoPointToolPlacesOnPressAndReleaseSnapsToBarsAndEndsSelected) {
    struct Case {
        int kind;
        bool showsValue;
        bool takesStyle;
    };
    const Case cases[] = {{4, true, false},   {5, false, true},   {8, false, true},   {11, false, true},
                          {12, false, true},  {22, true, false},  {23, true, false},  {24, true, false},
                          {25, false, false}, {26, false, false}, {27, false, true},  {28, false, true}};
    for (const Case& c : cases) {
        const size_t before = list.size();
        CGraph* g = Place(c.kind, {131, 200}, {253, 150});
        ASSERT_EQ(list.size(), before + 1) << c.kind;
        EXPECT_EQ(g->m_nDrawType, c.kind);
        EXPECT_EQ(g->m_Point[0], (Point{134, 200})) << c.kind << ": snapped to bar 3";
        EXPECT_EQ(g->m_Point[1], (Point{254, 150})) << c.kind << ": snapped to bar 15";
        // The first index picks the coordinate, 0 for the bar and 1 for the value, and the second
        // picks the vertex. Row 150 is the value 350 - 150 = 200.
        EXPECT_DOUBLE_EQ(g->m_LgPoint[0][1], 15);
        EXPECT_DOUBLE_EQ(g->m_LgPoint[1][1], 200);
        EXPECT_EQ(g->m_bShowValue != 0, c.showsValue) << c.kind;
        EXPECT_EQ(g->m_nLineStyle, c.takesStyle ? 3 : 0) << c.kind;
        EXPECT_EQ(g->m_crColor, 0x0000FFu);
        EXPECT_EQ(g->m_strCode, "AU");
        EXPECT_EQ(g->m_nCycle, 12);
        EXPECT_FALSE(tool.m_bDrawing) << c.kind << ": the tool ends";
        EXPECT_EQ(tool.m_nDrawTool, kToolNone);
        EXPECT_EQ(tool.m_nSelGraph, static_cast<int>(list.size()) - 1);
    }
}

TEST_F(GraphToolTest, TheRubberBandFollowsTheMouseBeforeTheRelease) {
    tool.StartTool(12, false, nullptr);
    Press({131, 200});
    EXPECT_TRUE(list.empty()) << "not listed while placed";
    const int redraws = host.redraws;
    Move({300, 100});
    EXPECT_GT(host.redraws, redraws);
    // The moving end keeps the raw mouse position; 300 is not snapped to 304.
    EXPECT_EQ(tool.m_ptDrawEnd, (Point{300, 100}));
    // The pending object is not in the list, so TearDown would not free it; cancelling has to.
    tool.CancelDrawing();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(tool.m_pCurGraph, nullptr);
}

// Both points share a column, so the slope's divisor is zero. The slope is then 0, and the record
// taken from the object stays finite.
TEST_F(GraphToolTest, APlainClickGivesAZeroLengthObjectWithAFiniteSlope) {
    tool.StartTool(5, false, nullptr);
    Press({131, 200});
    Press({131, 200});
    ASSERT_EQ(list.size(), 1u);
    CGraph* g = Last();
    EXPECT_EQ(g->m_Point[0], g->m_Point[1]);
    EXPECT_EQ(g->SlopeOf(0, 1), 0.0);
    EXPECT_TRUE(std::isfinite(FieldsOf(*g).m_dSlope));
    EXPECT_EQ(tool.m_nSelGraph, 0);
}

TEST_F(GraphToolTest, HorizontalVerticalAndFibonacciToolsPlaceWhereTheButtonWentDown) {
    for (int kind : {13, 14, 21}) {
        CGraph* g = Place(kind, {131, 200}, {253, 150});
        ASSERT_TRUE(g) << kind;
        EXPECT_EQ(g->m_Point[1], g->m_Point[0]) << kind << ": the release point does not matter";
    }
    // The second object listed is the one of kind 14.
    CGraph* vertical = dynamic_cast<CGraph*>(*std::next(list.begin()));
    EXPECT_STREQ(vertical->m_szDate, "2024/03/04") << "the date of bar 3";
}

// Bar 3 is within the 40 bars of the pane, but only two bars hold data, so no date can be looked
// up.
TEST_F(GraphToolTest, AVerticalLineBeyondTheBarsHasNoDate) {
    host.mapping.barsOnScreen = 40;
    host.bars.resize(2);
    CGraph* g = Place(14, {131, 200}, {131, 200});
    EXPECT_STREQ(g->m_szDate, "");
}

// The release at the second point only moves the tool to step 2. The object joins the list with
// the third point, and until then the tool alone holds it.
TEST_F(GraphToolTest, ThreePointToolsTakeTheirThirdPointOnTheNextPress) {
    for (int kind : {3, 6, 7, 19, 20}) {
        const size_t before = list.size();
        tool.StartTool(kind, false, nullptr);
        Press({131, 200});
        Move({253, 150});
        Press({253, 150});
        EXPECT_EQ(tool.m_nDrawStep, 2) << kind;
        EXPECT_EQ(list.size(), before) << kind << ": not yet listed";
        Move({300, 260});
        Press({300, 260});
        ASSERT_EQ(list.size(), before + 1) << kind;
        const CGraph* g = Last();
        const bool vertical = kind == 19 || kind == 20;
        EXPECT_EQ(g->m_Point[1].x, vertical ? 134 : 254) << kind << ": cycle and symmetric lines keep P0's column";
        EXPECT_EQ(g->m_Point[2], (Point{304, 260})) << kind;
        EXPECT_FALSE(tool.m_bDrawing);
    }
}

// Each further vertex is one W to the right, and its row is built on the one before: 200 - 50 =
// 150, 150 + 200 = 350, 350 - 66 = 284, 284 + 150 = 434. The last lies below the pane's bottom at
// 350 and is kept as it is.
TEST_F(GraphToolTest, FiveWavesFromUpperLeftGenerateTheirFurtherStrokes) {
    CGraph* g = Place(15, {104, 100}, {144, 200});  // W 40, H 100, going down
    ASSERT_TRUE(g);
    EXPECT_EQ(g->m_Point[2], (Point{184, 150})) << "retraces half";
    EXPECT_EQ(g->m_Point[3], (Point{224, 350})) << "twice the first's height further down";
    EXPECT_EQ(g->m_Point[4].x, 264);
    EXPECT_EQ(g->m_Point[4].y, 350 - 66) << "retraces two thirds";
    EXPECT_EQ(g->m_Point[5].x, 304);
    EXPECT_EQ(g->m_Point[5].y, 284 + 150) << "one and a half times the first";
}

TEST_F(GraphToolTest, HeadAndShouldersDrawnRightToLeftStillExtendsRight) {
    CGraph* g = Place(17, {304, 200}, {264, 150});
    ASSERT_TRUE(g);
    // Starts at vertex 2, because vertex 1 is the user's own point and lies left of vertex 0.
    for (int i = 2; i < 7; ++i) EXPECT_GT(g->m_Point[i].x, g->m_Point[i - 1].x) << i;
}

// The stroke is 80 px wide, so vertex 2 falls on x 264, past the last bar. Its bar position of -1
// marks it as unmapped. Remapping leaves such a vertex alone, as no pixel could be derived from
// that position.
TEST_F(GraphToolTest, AGeneratedVertexBeyondTheBarsKeepsBarPositionMinusOne) {
    host.mapping.barsOnScreen = 12;  // bars end at x = 220
    CGraph* g = Place(16, {104, 200}, {184, 150});
    ASSERT_TRUE(g);
    EXPECT_EQ(g->m_Point[2].x, 264);
    EXPECT_DOUBLE_EQ(g->m_LgPoint[0][2], -1.0) << "not its pixel x read as a bar";
    const Point before = g->m_Point[2];
    tool.RemapGraphs();
    EXPECT_EQ(g->m_Point[2], before) << "an unmapped vertex stays in place";
}

// These commands create the object at once, before any click. It hangs on the tool and follows the
// mouse, and the single press lists it. The arrow shows that a press without a preceding move is
// enough.
TEST_F(GraphToolTest, PreCreatedObjectsFollowTheMouseAndCommitOnThePress) {
    tool.RunToolCommand(33752);  // price label
    ASSERT_NE(tool.m_pCurGraph, nullptr);
    EXPECT_TRUE(list.empty());
    Move({200, 200});
    EXPECT_EQ(tool.m_pCurGraph->m_Point[0], (Point{200, 200}));
    Press({201, 200});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Last()->GraphTypeId(), 2);
    EXPECT_TRUE(Last()->m_bSelected && Last()->m_bShowValue);
    tool.RunToolCommand(33754);  // down arrow
    Press({250, 250});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Last()->GraphTypeId(), 29);
    EXPECT_EQ(Last()->m_nDrawType, kToolArrow);
    EXPECT_EQ(host.trail.back(), "下箭头");
}

// x 50 is left of the pane and 600 is right of it. Both presses leave the step where it was, so
// the user can go on inside the pane.
TEST_F(GraphToolTest, APressOutsideThePaneNeitherBeginsNorAdvances) {
    tool.StartTool(12, false, nullptr);
    Press({50, 200});
    EXPECT_EQ(tool.m_nDrawStep, 0);
    Press({131, 200});
    Press({600, 200});
    EXPECT_EQ(tool.m_nDrawStep, 1);
    EXPECT_TRUE(list.empty());
}

// The tool's current object may be a listed one, held since a hit test, or a pending one of its
// own. Deleting the first kind on cancel would leave a dangling pointer in the list, so the two
// are told apart.
TEST_F(GraphToolTest, CancellingReleasesAListedObjectAndDeletesOnlyThePendingOne) {
    Place(12, {131, 200}, {253, 150});
    tool.StartTool(12, false, nullptr);
    EXPECT_EQ(tool.HitTestGraphs({192, 175}), 0);
    EXPECT_EQ(tool.m_pCurGraph, Last()) << "the hit test holds the listed object";
    tool.CancelDrawing();
    ASSERT_EQ(list.size(), 1u) << "the listed object stays";
    tool.RunToolCommand(33752);
    tool.ResetDrawTool();
    EXPECT_EQ(tool.m_pCurGraph, nullptr);
    EXPECT_EQ(list.size(), 1u);
}

// The two segments coincide, so only their order in the list decides. The click (192, 175) is near
// their common middle.
TEST_F(GraphToolTest, OnlyObjectsDrawnOnTheChartAreHitAndTheLaterOneWins) {
    CGraph* first = Place(12, {131, 200}, {253, 150});
    CGraph* second = Place(12, {131, 200}, {253, 150});
    EXPECT_EQ(tool.HitTestGraphs({192, 175}), 1) << "the one added later";
    second->m_strCode = "CU";
    EXPECT_EQ(tool.HitTestGraphs({192, 175}), 0) << "another code's object is not drawn, so not hit";
    first->m_nPane = 3;
    EXPECT_EQ(tool.HitTestGraphs({192, 175}), -1) << "nor one of a pane the chart lacks";
}

TEST_F(GraphToolTest, RemappingSkipsAnObjectOfAMissingPaneAndMapsTheRest) {
    CGraph* lost = Place(12, {131, 200}, {253, 150});
    CGraph* kept = Place(12, {131, 200}, {253, 150});
    lost->m_nPane = 5;
    lost->m_Point[0] = {1, 1};
    // The logical points stay on bar 3, which is now one pitch of 10 px further left: 134 becomes
    // 124.
    host.mapping.firstBar = 1;  // scrolled by a bar
    tool.RemapGraphs();
    EXPECT_EQ(lost->m_Point[0], (Point{1, 1}));
    EXPECT_EQ(kept->m_Point[0], (Point{124, 200}));
}

// The mouse moves by (10, -10) and so does every point: (134, 200) goes to (144, 190). A further
// 300 px would put the right end at 564, past 500, so the whole move is refused and the figure
// keeps its shape. Drag mode 0 means the body, -1 no drag.
TEST_F(GraphToolTest, SelectingAndDraggingMovesTheObjectUnlessItWouldLeaveThePane) {
    CGraph* g = Place(12, {131, 200}, {253, 150});
    tool.DeselectGraph();
    ASSERT_TRUE(tool.SelectAt({192, 175}));
    EXPECT_EQ(tool.m_nDragMode, 0) << "on the body, not a vertex";
    EXPECT_TRUE(g->m_bSelected);
    Move({202, 165});
    EXPECT_EQ(g->m_Point[0], (Point{144, 190}));
    Move({202 + 300, 165});
    EXPECT_EQ(g->m_Point[0], (Point{144, 190})) << "a move carrying an end out of the pane is not done";
    tool.EndDrag({202, 165});
    EXPECT_EQ(tool.m_nDragMode, -1);
    EXPECT_FALSE(tool.SelectAt({400, 300})) << "a click on nothing";
    EXPECT_EQ(tool.m_nSelGraph, -1);
}

TEST_F(GraphToolTest, HorizontalLinesMoveOnlyUpAndDownVerticalLinesOnlySidewaysWithTheirDate) {
    CGraph* h = Place(13, {131, 200}, {131, 200});
    // DragGraph measures the movement from this point, so a test that calls it directly sets it
    // first.
    tool.m_ptDrag = {131, 200};
    tool.DragGraph({}, {181, 180}, h);
    EXPECT_EQ(h->m_Point[0], (Point{134, 180}));
    CGraph* v = Place(14, {131, 200}, {131, 200});
    tool.m_ptDrag = {131, 200};
    tool.DragGraph({}, {151, 100}, v);
    EXPECT_EQ(v->m_Point[0], (Point{154, 200}));
    EXPECT_STREQ(v->m_szDate, "2024/03/06") << "the date of bar 5";
    const Point before = v->m_Point[0];
    tool.m_ptDrag = {151, 100};
    tool.DragGraph({}, {151, 100}, v);
    EXPECT_EQ(v->m_Point[0], before) << "no movement, no change";
}

// The wave's vertices stand at x 104, 144, 184 and 224. Vertex 1, pulled to 400, stops at vertex
// 2's column but takes the mouse's row. Refusals are reported by a false result: a null object, an
// index past the last vertex, or a target outside the pane.
TEST_F(GraphToolTest, AVertexMoveKeepsWaveVerticesBetweenTheirNeighboursAndRefusesWhatItCannotDo) {
    CGraph* wave = Place(16, {104, 200}, {144, 150});
    EXPECT_FALSE(tool.MoveGraphVertex(0, {150, 150}, nullptr));
    EXPECT_FALSE(tool.MoveGraphVertex(4, {150, 150}, wave)) << "three waves have 4 points";
    EXPECT_TRUE(tool.MoveGraphVertex(1, {400, 120}, wave));
    EXPECT_EQ(wave->m_Point[1].x, wave->m_Point[2].x) << "not past the next vertex";
    EXPECT_EQ(wave->m_Point[1].y, 120);
    CGraph* regression = Place(29, {104, 200}, {304, 150});
    EXPECT_FALSE(tool.MoveGraphVertex(1, {520, 150}, regression)) << "outside its pane";
    CGraph* cycle = nullptr;
    tool.StartTool(19, false, nullptr);
    Press({131, 200});
    Press({131, 150});
    Press({181, 150});
    cycle = Last();
    EXPECT_TRUE(tool.MoveGraphVertex(1, {131, 120}, cycle));
    // P1 and P2 then share a column, which is the zero period that the hit test has to cope with.
    EXPECT_EQ(cycle->m_Point[2], cycle->m_Point[1]) << "the following point goes with it";
}

TEST_F(GraphToolTest, TheRegressionChannelFitsTheClosesAndTakesTheFarthestHighAndLow) {
    // Closes rise 1 displayed unit a bar: the fitted line rises 1 px a bar.
    for (size_t i = 0; i < host.bars.size(); ++i) {
        host.bars[i].close = static_cast<int32_t>(1000 + 10 * i);
        // Bar 7 and bar 4 stand out by 30 and 40 units where the others have 5, so each extreme
        // has a single possible answer.
        host.bars[i].high = host.bars[i].close + (i == 7 ? 300 : 50);
        host.bars[i].low = host.bars[i].close - (i == 4 ? 400 : 50);
    }
    CGraph* g = Place(29, {104, 250}, {204, 100});
    ASSERT_TRUE(g);
    // Bar i's close 100 + i displayed: y = 350 - 100 - i.
    // The line Y = 260 - X / 10 through the closes at the bars' left edges.
    EXPECT_EQ(g->m_Point[0].y, 249);
    EXPECT_EQ(g->m_Point[1].y, 239);
    EXPECT_EQ(g->m_Point[2], (Point{174, 350 - 137})) << "bar 7's high, the farthest above";
    EXPECT_EQ(g->m_Point[3], (Point{144, 350 - 64})) << "bar 4's low, the farthest below";
}

// Dragged from bar 10 back to bar 0, the span counts as less than one bar, and there is nothing to
// fit a line through.
TEST_F(GraphToolTest, ARegressionOfLessThanABarKeepsItsPoints) {
    CGraph* g = Place(29, {204, 250}, {104, 100});
    EXPECT_EQ(g->m_Point[0], (Point{204, 250}));
    EXPECT_EQ(g->m_Point[3], (Point{})) << "no channel lines computed";
}

TEST_F(GraphToolTest, DeleteRemovesTheSelectionOrWaitsForAClickOnAVertex) {
    Place(12, {131, 200}, {253, 150});
    Place(12, {131, 250}, {253, 250});
    // The second segment is still selected from its placement, so the command deletes it at once
    // instead of entering the delete mode.
    tool.RunToolCommand(32907);
    EXPECT_EQ(list.size(), 1u) << "the selected one went";
    EXPECT_FALSE(tool.m_bDrawing);
    EXPECT_EQ(host.trail.back(), "删除画线");
    tool.RunToolCommand(33732);
    EXPECT_TRUE(tool.m_bDeleteMode) << "nothing selected: the delete mode";
    Move({300, 300});
    Press({300, 300});
    EXPECT_EQ(list.size(), 1u) << "away from any vertex nothing goes";
    Move({136, 198});
    // Merely hovering within 5 px of the vertex at (134, 200) sets the hit flag, before any press.
    EXPECT_TRUE(g_bGraphHit);
    Press({136, 198});
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(tool.m_bDeleteMode);
}

// Code and cycle both have to match: the segment with cycle 5 and the one with code CU survive,
// and only the AU object with cycle 12 goes. The selection is dropped too, since its index pointed
// into the old list.
TEST_F(GraphToolTest, DeleteAllRemovesOnlyTheObjectsOfTheChartsCodeAndCycle) {
    Place(12, {131, 200}, {253, 150});
    Place(12, {131, 250}, {253, 250})->m_nCycle = 5;
    Place(12, {131, 300}, {253, 300})->m_strCode = "CU";
    tool.RunToolCommand(33733);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(host.trail.back(), "全部删除画线");
    EXPECT_EQ(tool.m_nSelGraph, -1);
}

// Argument 0 applies the palette's line style and 1 its colour. The percentage line ignores the
// palette's style 3 but accepts style 0, and its colour can be changed in either case.
TEST_F(GraphToolTest, TheStyleGoesOntoTheSelectionExceptTheLevelKindsAndStyleZeroResetsAll) {
    CGraph* percent = Place(22, {131, 200}, {253, 150});
    tool.ApplyToolStyle(0);
    EXPECT_EQ(percent->m_nLineStyle, 0) << "the percentage line keeps its pen";
    percent->m_nLineStyle = 2;
    CGraphTool::s_paletteValues = [] { return DrawToolValues{0x00FF00, 0}; };
    tool.ApplyToolStyle(0);
    EXPECT_EQ(percent->m_nLineStyle, 0);
    tool.ApplyToolStyle(1);
    EXPECT_EQ(percent->m_crColor, 0x00FF00u);
    tool.DeselectGraph();
    tool.ApplyToolStyle(1);  // nothing selected: nothing happens
}

// The limit counts bytes, so the GBK character takes two of the twenty. Backspace has to remove
// both, as a lone first byte would be broken text. Enter empties the text, and backspace on an
// empty text changes nothing.
TEST_F(GraphToolTest, TypingKeepsTwentyBytesAndBackspaceTakesAWholeChineseCharacter) {
    tool.RunToolCommand(33755);
    Press({200, 200});
    ASSERT_EQ(list.size(), 1u);
    tool.m_bTextEdit = true;
    for (int i = 0; i < 25; ++i) tool.OnChar('a' + i);
    EXPECT_STREQ(Last()->m_szText, "abcdefghijklmnopqrst");
    tool.OnChar(13);
    EXPECT_STREQ(Last()->m_szText, "");
    tool.OnChar('x');
    tool.OnChar(0xD6D0);  // a two-byte GBK character
    EXPECT_EQ(std::strlen(Last()->m_szText), 3u);
    tool.OnChar(8);
    EXPECT_STREQ(Last()->m_szText, "x");
    tool.OnChar(8);
    tool.OnChar(8);
    EXPECT_STREQ(Last()->m_szText, "");
}

TEST(GraphOwnership, TheChartDataFreesEveryDrawnObjectOfBothListsAlsoOneWithoutAKind) {
    // Counts deletions through a reference, so the counter has to outlive the chart. The lists
    // hold base pointers, and the count rises only if deletion reaches this destructor through a
    // virtual one.
    struct Counted : CGraph {
        explicit Counted(int& deletions) : deletions_(deletions) {}
        ~Counted() override { ++deletions_; }
        int& deletions_;
    };
    int deletions = 0;
    {
        CDrawViewInfo chart;
        auto restored = std::make_unique<Counted>(deletions);
        restored->m_nDrawType = -1;  // as an older page restores it
        // From here on the chart owns the object; the end of the inner block destroys the chart
        // and with it both lists' objects.
        chart.m_lstGraph2.push_back(restored.release());
        chart.m_lstGraph.push_back(new Counted(deletions));
    }
    EXPECT_EQ(deletions, 2);
}

// Command 32905 starts tool 4 and has its menu entry checked while the tool is active. The second
// argument of UpdateToolCommand tells that pages are cycling and disables the entry. An unknown id
// returns false and is left for others to handle.
TEST_F(GraphToolTest, ToolCommandsWriteTheTrailPushTheHistoryAndShowTheirMenuCheck) {
    EXPECT_TRUE(tool.RunToolCommand(32905));
    EXPECT_EQ(host.trail.back(), "画黄金分割");
    EXPECT_EQ(host.historyPushes, 1);
    EXPECT_EQ(tool.m_nDrawTool, 4);
    platform::ui::CommandState state;
    state.id = 32905;
    EXPECT_TRUE(tool.UpdateToolCommand(state, false));
    EXPECT_TRUE(state.checked && state.enabled);
    state = {};
    state.id = 32905;
    tool.UpdateToolCommand(state, true);
    EXPECT_FALSE(state.enabled) << "disabled while pages cycle";
    state = {};
    state.id = 32909;
    tool.UpdateToolCommand(state, false);
    EXPECT_FALSE(state.enabled) << "nothing to delete";
    EXPECT_TRUE(tool.RunToolCommand(33734));
    EXPECT_EQ(tool.m_nDrawTool, kToolPipe) << "the palette's parallel line is the channel";
    EXPECT_FALSE(tool.RunToolCommand(40000));
}

}  // namespace

// The same events are sent for two figures. Locked, the tool returns to step 0 and takes the
// second. Unlocked, it ended with the first, so the later presses must have no effect on the list.
TEST_F(GraphToolTest, ALockedChartKeepsItsToolForTheNextFigureAndAnUnlockedOneEndsIt) {
    struct Case {
        const char* name;
        int kind;
        int presses;  // the events of one figure: press and release count as one each
    };
    const Case cases[] = {
        {"two points", kToolSegment, 2},
        {"at the press", kToolHorLine, 2},
        {"three points", kToolPipe, 3},
        {"waves", kToolFiveWave, 2},
        {"regression", kToolRegression, 2},
    };
    for (bool locked : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (locked ? ", locked" : ", unlocked"));
            host.locked = locked;
            // The fixture is set up once for the whole test, so each row has to empty the list
            // itself, freeing the objects first.
            for (CDrawnObject* object : list) delete object;
            list.clear();
            tool.StartTool(c.kind, false, nullptr);
            const Point points[] = {{131, 200}, {253, 150}, {300, 260}};
            for (int figure = 0; figure < 2; ++figure) {
                for (int i = 0; i < c.presses; ++i) {
                    // The second figure lies 20 px lower, still inside the pane.
                    const Point p{points[i].x, points[i].y + 20 * figure};
                    Move(p);
                    Press(p);
                }
            }
            EXPECT_EQ(list.size(), locked ? 2u : 1u) << "a second figure only while locked";
            EXPECT_EQ(tool.m_bDrawing, locked);
            EXPECT_EQ(tool.m_nDrawTool, locked ? c.kind : kToolNone);
            EXPECT_EQ(tool.m_nDrawStep, 0) << "no figure left half placed";
            // A locked tool is still active here and would otherwise reach into the next row.
            tool.CancelDrawing();
        }
    }
}

// The command makes one object and the first press hands it to the list. The tool stays active
// while locked but has nothing left to place, so the next press must neither list the same object
// twice nor create another.
TEST_F(GraphToolTest, ALockedToolOfAnObjectMadeByItsCommandPlacesNoSecondOne) {
    host.locked = true;
    tool.RunToolCommand(33753);  // up arrow
    Press({200, 200});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(tool.m_bDrawing) << "the tool stays";
    Move({250, 250});
    Press({250, 250});
    EXPECT_EQ(list.size(), 1u) << "only its command makes such an object";
}

TEST_F(GraphToolTest, TheCaretStandsAtTheEndOfTheTypedTextAndGoesWithTheSelection) {
    tool.RunToolCommand(33755);
    Press({201, 200});
    ASSERT_EQ(list.size(), 1u);
    const Point origin = Last()->m_Point[0];
    EXPECT_TRUE(host.caret.shown) << "shown by the press";
    EXPECT_EQ(host.caret.origin, origin) << "where the text is written";
    EXPECT_EQ(host.caret.text, "");
    struct Step {
        uint32_t character;
        const char* text;
        int line;
    };
    const Step steps[] = {{'a', "a", 0}, {'b', "ab", 0}, {8, "a", 0}, {13, "", 1}, {'c', "c", 0}};
    for (const Step& s : steps) {
        tool.OnChar(s.character);
        EXPECT_STREQ(Last()->m_szText, s.text) << s.character;
        EXPECT_TRUE(host.caret.shown);
        EXPECT_EQ(host.caret.origin, origin);
        EXPECT_EQ(host.caret.text, s.text) << s.character;
        EXPECT_EQ(host.caret.line, s.line) << s.character;
    }
    // A press on nothing deselects the text and takes the caret away.
    EXPECT_FALSE(tool.SelectAt(Point{450, 320}));
    EXPECT_FALSE(host.caret.shown);
    EXPECT_FALSE(tool.m_bTextEdit);
    // The next text starts empty, not with the last one's text.
    tool.RunToolCommand(33755);
    Press({301, 250});
    tool.OnChar('x');
    EXPECT_STREQ(Last()->m_szText, "x");
}

// Room is needed for both bytes before either is stored. After 18 characters the pair fills the 20
// bytes exactly. After 19 it would need 21, so both are dropped and the length stays 19.
TEST_F(GraphToolTest, ADoubleByteCharacterTypedAByteAtATimeIsKeptWholeOrNotAtAll) {
    struct Case {
        int before;   // plain characters typed first
        size_t kept;  // bytes of text then
    };
    const Case cases[] = {{0, 2}, {18, 20}, {19, 19}, {20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        tool.RunToolCommand(33755);
        Press({201, 200});
        tool.m_bTextEdit = true;
        for (int i = 0; i < c.before; ++i) tool.OnChar('a');
        // This byte alone must not show up in the text; whether it is kept is settled by the byte
        // that follows.
        tool.OnChar(0xD6);  // the two bytes of one GBK character, as the window gives them
        tool.OnChar(0xD0);
        EXPECT_EQ(std::strlen(Last()->m_szText), c.kept);
        const std::string text = Last()->m_szText;
        EXPECT_EQ(static_cast<unsigned char>(text.back()), c.kept > static_cast<size_t>(c.before) ? 0xD0 : 'a')
            << "never the first byte alone";
        tool.OnChar('z');
        // With 19 kept, the z still fits as byte 20, which shows that the dropped pair left no
        // half character waiting to swallow it.
        EXPECT_EQ(std::strlen(Last()->m_szText), std::min<size_t>(c.kept + 1, 20)) << "typing goes on";
        tool.DeselectGraph();
    }
}

TEST_F(GraphToolTest, BothChannelsShowTheirHandlesWhilePlacedAndWhenDone) {
    for (int kind : {kToolPipe, kToolParaPipe}) {
        SCOPED_TRACE(kind);
        tool.StartTool(kind, false, nullptr);
        const Point points[] = {{131, 200}, {253, 150}, {300, 260}};
        Move(points[0]);
        Press(points[0]);
        ASSERT_NE(tool.m_pCurGraph, nullptr);
        // The object is not in the list yet, so its handles depend on this flag of the pending
        // object.
        EXPECT_TRUE(tool.m_pCurGraph->m_bSelected) << "while the second point is placed";
        for (int i = 1; i < 3; ++i) {
            Move(points[i]);
            Press(points[i]);
        }
        ASSERT_NE(Last(), nullptr);
        EXPECT_TRUE(Last()->m_bSelected);
        tool.DeselectGraph();
    }
}
