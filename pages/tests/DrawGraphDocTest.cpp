/*
 * Checks how the document passes one feed update on to its views and to the ticker frame, using
 * windows that note what reaches them. The fixture registers a plain recording view and a ticker
 * frame with three codes, and each test then calls DispatchQuoteUpdate and reads the notes. Views
 * are handed the update itself, while the frame gets a marquee refresh carrying a pane number.
 * Which views hear an update depends on their class, their window, the page shown and the block's
 * code. Tests that read the frame's notes run the pending events first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "chart/tests/FakePageHost.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "chart/PaneView.h"
#include "pages/DrawGraphDoc.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// Records the messages the document sends or posts to it.
// A view of no kind of its own, which hears every update.
class RecordingWindow : public Window, public PaneView {
public:
    Window& PaneWindow() override { return *this; }
    bool BindPane(const PaneBinding&) override { return true; }
    std::vector<std::pair<uint32_t, std::string>> seen;

protected:
    // The wParam of a quote update points at the code text, so it is copied into a string here and
    // the note stays valid once the sender's block is gone. The marquee message carries a plain
    // number in the same parameter and must not be read as a pointer.
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number == WM_QUOTE_UPDATE) {
            seen.emplace_back(number, reinterpret_cast<const char*>(wParam));
            return 1;
        }
        if (number == CDrawGraphDoc::kMarqueeRefreshMessage) {
            seen.emplace_back(number, std::to_string(wParam));
            return 1;
        }
        return Window::OnMessage(number, wParam, lParam);
    }
};

// A tick list that notes the updates it hears.
class RecordingTickList : public CTikListView {
public:
    std::vector<int> kinds;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        // The kind travels in lParam. It is noted before the base class acts, so the list records
        // what was delivered whatever the tick list does with it.
        if (number == WM_QUOTE_UPDATE) kinds.push_back(static_cast<int>(lParam));
        return CTikListView::OnMessage(number, wParam, lParam);
    }
};

// Counts quote updates before the base class sees them, so a count of zero means the document sent
// none, not that the view ignored one.
class RecordingBlank : public CBlankView {
public:
    int heard = 0;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number == WM_QUOTE_UPDATE) ++heard;
        return CBlankView::OnMessage(number, wParam, lParam);
    }
};

// A quote grid that counts its paints.
class PaintCountingGrid : public CMyStockView {
public:
    int paints = 0;

protected:
    void OnPaint(DeviceContext& dc) override {
        ++paints;
        CMyStockView::OnPaint(dc);
    }
};

FeedUpdateBlock BlockFor(const char* code) {
    FeedUpdateBlock block;
    block.SetCode(code);
    return block;
}

// One recording view and one ticker frame around a fresh document. The position of a code in the
// ticker's list decides its pane, counted from 1: 000001 is pane 1, ZZ9001 pane 2 and 000300 pane
// 3. The document is declared last and so is destroyed before the two windows it was given.
class DocumentDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(chart.Create(nullptr, Rect{0, 0, 50, 50}, WS_POPUP));
        ASSERT_TRUE(frame.Create(nullptr, Rect{0, 0, 50, 50}, WS_POPUP));
        document.AddView(chart);
        document.SetTickerFrame(frame.Handle(), [] { return std::vector<std::string>{"000001", "ZZ9001", "000300"}; });
    }
    RecordingWindow chart;
    RecordingWindow frame;
    CDrawGraphDoc document;
};

}  // namespace

TEST_F(DocumentDispatch, EveryChartHearsTheUpdateAndATickerCodeRefreshesItsOwnPane) {
    struct Case {
        const char* code;
        std::string pane;  // empty: no refresh
    };
    // 00700 is not in the ticker's list, so the chart hears it and the frame stays silent. It is
    // also the one code shorter than six characters and goes out as "00700 ", which is why the
    // code heard is compared by its beginning only.
    for (const Case& c : {Case{"ZZ9001", "2"}, Case{"000300", "3"}, Case{"000001", "1"}, Case{"00700", ""}}) {
        SCOPED_TRACE(c.code);
        chart.seen.clear();
        frame.seen.clear();
        // The feed pads its codes with blanks.
        const FeedUpdateBlock block = BlockFor((std::string(c.code) + "      ").substr(0, 6).c_str());
        document.DispatchQuoteUpdate(1, &block);
        ProcessPendingEvents();
        ASSERT_EQ(chart.seen.size(), 1u);
        EXPECT_EQ(chart.seen[0].second.rfind(c.code, 0), 0u);
        if (c.pane.empty()) {
            EXPECT_TRUE(frame.seen.empty());
        } else {
            ASSERT_EQ(frame.seen.size(), 1u);
            EXPECT_EQ(frame.seen[0].second, c.pane);
        }
    }
}

TEST_F(DocumentDispatch, AGoneChartIsSkippedAndAnUpdateWithoutABlockReachesNoView) {
    // A null block reaches neither the view nor the ticker, yet it is counted: with the second
    // call below the document reports two dispatches.
    document.DispatchQuoteUpdate(1, nullptr);
    ProcessPendingEvents();
    EXPECT_TRUE(chart.seen.empty());
    EXPECT_TRUE(frame.seen.empty());
    chart.Destroy();
    const FeedUpdateBlock block = BlockFor("000001");
    document.DispatchQuoteUpdate(1, &block);
    ProcessPendingEvents();
    EXPECT_EQ(frame.seen.size(), 1u) << "the ticker still follows the feed";
    EXPECT_EQ(document.DispatchedCount(), 2);
}

TEST_F(DocumentDispatch, AViewWhoseWindowIsGoneIsPassedOverAndTheViewsAfterItStillHear) {
    RecordingWindow gone;
    RecordingWindow after;
    ASSERT_TRUE(gone.Create(nullptr, Rect{0, 0, 50, 50}, WS_POPUP));
    ASSERT_TRUE(after.Create(nullptr, Rect{0, 0, 50, 50}, WS_POPUP));
    document.AddView(gone);
    document.AddView(after);
    gone.Destroy();
    const FeedUpdateBlock block = BlockFor("000001");
    // No events are run before the checks, so they hold only if the views receive the update
    // before this call returns.
    document.DispatchQuoteUpdate(14, &block);
    EXPECT_EQ(chart.seen.size(), 1u);
    EXPECT_EQ(after.seen.size(), 1u);
}

TEST_F(DocumentDispatch, AnUpdateWithoutACodeReachesNoViewUnlessItIsASnapshotBatch) {
    PaintCountingGrid grid;
    ASSERT_TRUE(grid.Create(nullptr, Rect{0, 0, 80, 80}, WS_POPUP));
    document.AddView(grid);
    // Works off the paint left over from creating the window, so that the count taken next is a
    // true baseline for the repaints below.
    grid.UpdateWindow();
    const int painted = grid.paints;

    const FeedUpdateBlock empty = BlockFor("");
    document.DispatchQuoteUpdate(1, &empty);
    grid.UpdateWindow();
    EXPECT_TRUE(chart.seen.empty());
    EXPECT_EQ(grid.paints, painted);
    // The code is empty here too. The batch kind and the batch value are what let this block
    // through, where the ordinary kind 1 above was dropped.
    FeedUpdateBlock batch = BlockFor("");
    batch.SetValue(CDrawGraphDoc::kSnapshotBatchValue);
    document.DispatchQuoteUpdate(CDrawGraphDoc::kSnapshotBatchKind, &batch);
    ProcessPendingEvents();
    grid.UpdateWindow();
    EXPECT_EQ(chart.seen.size(), 1u);
    EXPECT_GT(grid.paints, painted) << "the grid repaints whole";
    ASSERT_EQ(frame.seen.size(), 1u);
    EXPECT_EQ(frame.seen[0].second, "0") << "the whole marquee refreshes";
}

// Two tick lists are bound to different page roots and only one root is the shown page. Of the
// kinds 0, 1, 14 and 1 the shown list hears just the two 1s, and the hidden list hears nothing.
TEST_F(DocumentDispatch, TickListsHearOnlyTradesOnTheShownPageAndBlankViewsNothing) {
    CTree shownRoot;
    CTree hiddenRoot;
    RecordingTickList shown;
    RecordingTickList hidden;
    RecordingBlank blank;
    for (auto [list, root] : {std::pair{&shown, &shownRoot}, std::pair{&hidden, &hiddenRoot}}) {
        ASSERT_TRUE(list->Create(nullptr, Rect{0, 0, 200, 100}, WS_POPUP));
        root->m_nPageViewType = PageViewType::QuoteBoard;
        list->BindPane(PaneBinding(*root));
        document.AddView(*list);
    }
    ASSERT_TRUE(blank.Create(nullptr, Rect{0, 0, 50, 50}, WS_POPUP));
    document.AddView(blank);
    FakePageHost host;
    host.shownRoot = &shownRoot;
    const FeedUpdateBlock block = BlockFor("AU");
    for (const int kind : {0, 1, 14, 1}) document.DispatchQuoteUpdate(kind, &block);
    EXPECT_EQ(shown.kinds, (std::vector<int>{1, 1}));
    EXPECT_TRUE(hidden.kinds.empty());
    EXPECT_EQ(blank.heard, 0);
    EXPECT_EQ(chart.seen.size(), 4u) << "a view of no routed class hears every update";
}
