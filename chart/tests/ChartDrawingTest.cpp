// The chart's side of its drawing tools on a bound view: what it tells the
// figures (its skin), its lock byte keeping a tool for the next figure,
// the text tool's caret, and the page's frame colour handed to the figures.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "ChartViewFixture.h"
#include "drawing/Graph.h"
#include "drawing/GraphTool.h"
#include "chart/ChartMessages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Drives a bound view with mouse, key and timer messages and checks the outcome three ways: pixels
// of the back buffer, the chart's figure lists, and the state of the tool and caret. Most tests
// follow one path: Open() builds the view, a drawing command picks a tool, Mouse() carries a
// press, move and release, and the finished figure is read from the chart's list. Pixel checks
// compare two pictures from Painted(), one taken before the action and one after. Plot() and
// Figure() read the fixture's chart, so they are used once Open() has bound it.
class ChartDrawing : public ChartViewFixture {
protected:
    // Binding comes before the code is loaded, and one draw follows, so that tests start from a
    // chart already drawn once. The 120 bars rise steadily, which gives every run the same
    // picture.
    void Open() {
        WriteBars(SERIES_DAY, RisingDays(120));
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
        view->DrawBuffer();
    }
    // Pane 0's plot area in the view's own coordinates. Tests place their points as offsets from
    // its edges, so they don't depend on how wide the margins around the plot are.
    const Rect Plot() const {
        const PANE_RECT& r = chart->m_aPane[0].m_rcPlot;
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    // Moves are sent without a button flag even in the middle of a drag, so a figure has to follow
    // them from the tool's own state. Presses and releases both carry MK_LBUTTON.
    void Mouse(uint32_t number, Point p) {
        view->SendMessage(number, number == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MakeLParam(p.x, p.y));
    }
    // The update forces the paint to happen now, so the back buffer already shows the latest state
    // when it is read. Without it a test could compare a stale picture.
    Bitmap Painted() {
        view->Invalidate(false);
        view->UpdateWindow();
        return view->BackBuffer();
    }
    // Null when the index is past the end or the object is not a CGraph. Callers dereference the
    // result directly, so they assert the list's size first.
    CGraph* Figure(size_t i) const {
        if (i >= chart->m_lstGraph.size()) return nullptr;
        return dynamic_cast<CGraph*>(*std::next(chart->m_lstGraph.begin(), static_cast<long>(i)));
    }
};

// Rows of column x between y0 and y1 where two pictures differ.
int DifferingInColumn(const Bitmap& a, const Bitmap& b, int x, int y0, int y1) {
    // Both ends count: y50 - 4 to y50 + 4 examines nine rows. Each differing pixel adds one, so
    // the result is the line's thickness in that column when nothing else there has changed.
    int count = 0;
    for (int y = y0; y <= y1; ++y) count += a.GetPixel(x, y) != b.GetPixel(x, y);
    return count;
}

}  // namespace

TEST_F(ChartDrawing, AGoldenSectionsLevelLinesAreTwoPixelsWideUnderSkinSeven) {
    struct Case {
        int skin;
        int rows;
    };
    // Skin 1 expects one changed row and skin 7 two, so the second case can't pass on a width that
    // ignores the skin.
    const Case cases[] = {{1, 1}, {7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        g_nSkinType = c.skin;
        // The view is opened in the first pass only, and the skin is set before that. The second
        // pass switches skin on the same live view.
        if (!view->Exists()) Open();
        const Rect plot = Plot();
        // Taken again for each skin, after the switch, so that the figure is the only difference
        // between the two pictures.
        const Bitmap bare = Painted();
        view->RunDrawingCommand(32905);
        const Point a{plot.left + 40, plot.top + 40}, b{plot.left + 240, plot.top + 200};
        Mouse(WM_LBUTTONDOWN, a);
        Mouse(WM_MOUSEMOVE, b);
        Mouse(WM_LBUTTONUP, b);
        ASSERT_EQ(chart->m_lstGraph.size(), 1u);
        const CGraph& gold = *Figure(0);
        const Bitmap drawn = Painted();
        // The 50 level halfway between the two points: a lit column of its
        // dots, right of its value label.
        const int y50 = (gold.m_Point[0].y + gold.m_Point[1].y) / 2;
        // The line is dotted, so a fixed column could fall into a gap. The search walks left from
        // ten pixels inside the second point to the first column that changed; if none did, it
        // ends at the first point with a count of 0 and the expectation below fails.
        int x = gold.m_Point[1].x - 10;
        while (x > gold.m_Point[0].x && DifferingInColumn(bare, drawn, x, y50 - 4, y50 + 4) == 0) --x;
        EXPECT_EQ(DifferingInColumn(bare, drawn, x, y50 - 4, y50 + 4), c.rows);
        // This command empties the list, which the next line verifies. The next skin's check for
        // exactly one figure depends on it.
        view->RunDrawingCommand(32909);
        ASSERT_TRUE(chart->m_lstGraph.empty());
    }
}

TEST_F(ChartDrawing, TheTextToolsCaretIsAnInvertedBarAtTheTextsEndThatBlinksAndGoes) {
    Open();
    const Rect plot = Plot();
    const Bitmap bare = Painted();
    ASSERT_TRUE(view->RunDrawingCommand(33755));
    const Point at{plot.left + 100, plot.top + 100};
    Mouse(WM_MOUSEMOVE, at);
    Mouse(WM_LBUTTONDOWN, at);
    Mouse(WM_LBUTTONUP, at);
    ASSERT_EQ(chart->m_lstGraph.size(), 1u);
    // Read back from the figure rather than taken from the click, because the caret is compared
    // with the point the figure really stored. With no text yet, the caret stands exactly there.
    const Point origin = Figure(0)->m_Point[0];
    ASSERT_TRUE(view->Caret().shown);
    EXPECT_EQ(view->Caret().rect.left, origin.x);
    EXPECT_EQ(view->Caret().rect.top, origin.y);
    EXPECT_GE(view->Caret().rect.Width(), 1);
    EXPECT_GT(view->Caret().rect.Height(), 5) << "a line of the chart's font";

    struct Step {
        const char* typed;
        bool widerThanBefore;
    };
    int previousLeft = view->Caret().rect.left;
    for (const Step& s : {Step{"A", true}, Step{"BC", true}}) {
        // The cast through uint8_t keeps a character above 127 from turning into a huge
        // sign-extended number.
        for (const char* c = s.typed; *c; ++c) view->SendMessage(WM_CHAR, static_cast<uint8_t>(*c), 0);
        EXPECT_GT(view->Caret().rect.left, previousLeft) << s.typed << ": the caret follows the text";
        previousLeft = view->Caret().rect.left;
    }
    EXPECT_STREQ(Figure(0)->m_szText, "ABC");

    // Shown: every pixel of its bar inverted; blinked off: the picture as without it.
    const Rect caret = view->Caret().rect;
    // The inverted pixels are compared with the picture from before any text, which works because
    // the caret stands just past the last letter, on untouched background.
    const Bitmap lit = Painted();
    for (int y = caret.top; y < caret.bottom; ++y)
        for (int x = caret.left; x < caret.right; ++x) {
            const ColorRef under = bare.GetPixel(x, y);
            // Each channel c becomes 255 - c: a channel of 200 turns into 55.
            EXPECT_EQ(lit.GetPixel(x, y), Rgb(255 - RedOf(under), 255 - GreenOf(under), 255 - BlueOf(under)))
                << x << "," << y;
        }
    // The blink timer's message is sent by hand, so the test does not wait for real time to pass.
    // One tick turns a lit caret off.
    view->SendMessage(WM_TIMER, kCaretTimerId, 0);
    EXPECT_FALSE(view->Caret().lit);
    const Bitmap dark = Painted();
    // Every pixel must differ: 255 - c can never equal c for a whole number, so an inverted pixel
    // is never mistaken for a plain one.
    for (int y = caret.top; y < caret.bottom; ++y)
        for (int x = caret.left; x < caret.right; ++x) EXPECT_NE(dark.GetPixel(x, y), lit.GetPixel(x, y)) << x << "," << y;

    // A press on nothing ends the typing and the caret.
    Mouse(WM_LBUTTONDOWN, Point{plot.right - 10, plot.bottom - 10});
    Mouse(WM_LBUTTONUP, Point{plot.right - 10, plot.bottom - 10});
    EXPECT_FALSE(view->Caret().shown);
    const Bitmap after = Painted();
    // Only the caret's own bar is compared, so the check says the bar stays gone and nothing about
    // the text beside it.
    for (int y = caret.top; y < caret.bottom; ++y)
        for (int x = caret.left; x < caret.right; ++x) EXPECT_EQ(after.GetPixel(x, y), dark.GetPixel(x, y));
}

TEST_F(ChartDrawing, WhileTheChartIsLockedPressesAreIgnoredAndARightPressKeepsTheTool) {
    Open();
    const Rect plot = Plot();
    const Point a{plot.left + 40, plot.top + 40}, b{plot.left + 200, plot.top + 150};
    ASSERT_TRUE(view->RunDrawingCommand(32902));
    // F12 toggles. The four presses in this test go locked, unlocked, locked, unlocked, and each
    // expectation depends on that order.
    view->SendMessage(WM_KEYDOWN, VK_F12, 0);  // the lock
    Mouse(WM_LBUTTONDOWN, a);
    EXPECT_EQ(view->GraphTool().m_nDrawStep, 0) << "a locked chart takes no press";
    view->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(a.x, a.y));
    view->SendMessage(WM_RBUTTONUP, 0, MakeLParam(a.x, a.y));
    EXPECT_EQ(view->GraphTool().m_nDrawTool, kToolSinLine) << "nor does the right button end the tool";
    view->SendMessage(WM_KEYDOWN, VK_F12, 0);
    // Unlocked for the press, locked before the release: the figure is
    // placed and the tool stays for the next.
    Mouse(WM_LBUTTONDOWN, a);
    view->SendMessage(WM_KEYDOWN, VK_F12, 0);
    Mouse(WM_MOUSEMOVE, b);
    Mouse(WM_LBUTTONUP, b);
    // The lock came after the press, so the drag under way still completes. The lock that refuses
    // new presses also keeps the tool when a figure ends.
    ASSERT_EQ(chart->m_lstGraph.size(), 1u);
    EXPECT_TRUE(view->GraphTool().m_bDrawing);
    EXPECT_EQ(view->GraphTool().m_nDrawTool, kToolSinLine);
    view->SendMessage(WM_KEYDOWN, VK_F12, 0);
    // No drawing command is sent in between, so a second figure can only come from the kept tool.
    Mouse(WM_LBUTTONDOWN, Point{a.x, a.y + 30});
    Mouse(WM_MOUSEMOVE, Point{b.x, b.y + 30});
    Mouse(WM_LBUTTONUP, Point{b.x, b.y + 30});
    EXPECT_EQ(chart->m_lstGraph.size(), 2u) << "the kept tool's next figure";
    EXPECT_FALSE(view->GraphTool().m_bDrawing) << "unlocked, the tool ends with it";
}

// While a text object is typed, Enter and the letter keys belong to the text:
// Enter must not leave for the trade-detail screen, nor K change the chart.
TEST_F(ChartDrawing, KeysWhileATextIsTypedAreTheTextsNotTheChartsCommands) {
    Open();
    const Rect plot = Plot();
    int switches = 0;
    // Counts requests to leave the chart instead of changing any screen.
    TheChartServices().switchScreen = [&](CChartNode&, ChartScreen) {
        ++switches;
        return true;
    };
    ASSERT_TRUE(view->RunDrawingCommand(33755));
    const Point at{plot.left + 100, plot.top + 100};
    Mouse(WM_MOUSEMOVE, at);
    Mouse(WM_LBUTTONDOWN, at);
    Mouse(WM_LBUTTONUP, at);
    ASSERT_TRUE(view->Caret().shown);
    const int before = view->Caret().rect.top;
    // Each key sends its key-down and then its character, as a keyboard does. Both are needed: the
    // chart's commands hang on the first, the text grows by the second.
    for (uint32_t key : {static_cast<uint32_t>('K'), static_cast<uint32_t>(VK_RETURN)}) {
        view->SendMessage(WM_KEYDOWN, key, 0);
        view->SendMessage(WM_CHAR, key == VK_RETURN ? 13 : key, 0);
    }
    EXPECT_EQ(switches, 0) << "Enter stayed with the text";
    EXPECT_GT(view->Caret().rect.top, before) << "Enter starts the text's next line";
    // The function refers to the local counter, so it must not outlive this test.
    TheChartServices().switchScreen = nullptr;
}

TEST_F(ChartDrawing, ARemovedPanesFiguresGoWithItAndThoseBelowMoveUpWithTheirPanes) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> panes;
        std::function<void(CDrawGraphView&, CDrawViewInfo&)> remove;
        bool intraday;
        // Figures named by their colour, each with its pane after the removal.
        std::vector<std::pair<ColorRef, int>> left;
    };
    const std::vector<std::pair<int, int>> four = {
        {INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}, {INDICATOR_KDJ, 100}};
    // Delete acts on the current pane, so the returned step selects it first. The pane number is
    // captured by value because the step runs long after this call has returned.
    const auto removeAt = [](int pane) {
        return [pane](CDrawGraphView& v, CDrawViewInfo& info) {
            info.m_nCurPane = pane;
            v.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        };
    };
    // With panes 0 to 3 holding colours 10 to 13, deleting pane 2 drops colour 12 and moves 13
    // from pane 3 to pane 2, while 10 and 11 keep theirs.
    const Case cases[] = {
        {"Delete on a middle pane", four, removeAt(2), false, {{10, 0}, {11, 1}, {13, 2}}},
        {"Delete on the last pane", four, removeAt(3), false, {{10, 0}, {11, 1}, {12, 2}}},
        {"Delete on the first sub pane", four, removeAt(1), false, {{10, 0}, {12, 1}, {13, 2}}},
        {"the K-line layout keeps pane 0's figures only", four,
         [](CDrawGraphView& v, CDrawViewInfo&) { v.ChangeRealView(); }, false, {{10, 0}}},
        {"the intraday layout on the time-sharing figures", four,
         [](CDrawGraphView& v, CDrawViewInfo&) { v.ChangeIntradayView(); }, true, {{10, 0}}},
    };
    Open();
    g_bShowSubPanes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts again from four panes, a fresh binding and empty figure lists, since
        // the case before it changed them all.
        Panes(c.panes);
        chart->m_aIntradayPane.clear();
        view->BindPane(PaneBinding(node));
        chart->DeConstructGraph();
        // One figure per pane, the time-sharing list's or the K-line list's;
        // the other list keeps one on the last pane that no removal touches.
        std::list<CDrawnObject*>& drawn = c.intraday ? chart->m_lstGraph2 : chart->m_lstGraph;
        std::list<CDrawnObject*>& other = c.intraday ? chart->m_lstGraph : chart->m_lstGraph2;
        for (int pane = 0; pane < static_cast<int>(c.panes.size()); ++pane) {
            auto figure = std::make_unique<CGraph>();
            figure->m_nPane = pane;
            figure->m_nDrawType = 9;
            // The colour serves as an identity that a pane change leaves alone: 10 + pane names
            // the pane the figure started on.
            figure->m_crColor = static_cast<ColorRef>(10 + pane);
            // The list holds plain pointers, so release() hands the figure over to the chart.
            drawn.push_back(figure.release());
        }
        auto untouched = std::make_unique<CGraph>();
        untouched->m_nPane = 3;
        untouched->m_nDrawType = 9;
        other.push_back(untouched.release());
        // A figure is selected while the panes change.
        view->GraphTool().m_nSelGraph = 1;
        c.remove(*view, *chart);
        // Collected in list order, so the comparison also fails if the surviving figures change
        // places.
        std::vector<std::pair<ColorRef, int>> left;
        for (CDrawnObject* object : drawn) {
            auto* figure = dynamic_cast<CGraph*>(object);
            ASSERT_NE(figure, nullptr);
            left.emplace_back(figure->m_crColor, figure->m_nPane);
        }
        EXPECT_EQ(left, c.left);
        ASSERT_EQ(other.size(), 1u);
        EXPECT_EQ(dynamic_cast<CGraph*>(other.front())->m_nPane, 3) << "the other list's panes did not change";
        // Removal shifts the list, so a selection kept by position could name a different figure
        // afterwards. It has to be dropped, even where the figure itself survived.
        EXPECT_EQ(view->GraphTool().GetSelectedGraph(), nullptr) << "no selection is left on a moved list";
    }
    chart->DeConstructGraph();
}
