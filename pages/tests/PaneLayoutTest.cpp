/*
 * Tests how a page's rectangles follow from its splits, from one cut up to a whole tree.
 * SplitPaneRects divides one rectangle around a bar, PlacePanes applies such cuts from the root
 * down and stores the results in the nodes, and PaneLayoutFault tells whether stored rectangles
 * fit their splitters, with an empty string for a sound tree. The trees are built from the leaves
 * up by two small helpers, and the rectangles given to them serve either as sizes to be placed or
 * as finished positions to be checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pages/PaneEdit.h"
#include "pages/PaneLayout.h"
#include "pages/Tree.h"

using platform::ui::Rect;

namespace {

std::unique_ptr<CTree> Leaf(Rect rect) {
    auto node = std::make_unique<CTree>();
    node->m_rcPane = rect;
    return node;
}

// Takes ownership of both children and hangs them under a new node, so inner splits have to be
// built before the outer one.
std::unique_ptr<CTree> Split(int type, Rect rect, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second) {
    auto node = Leaf(rect);
    AdoptChildren(*node, type, std::move(first), std::move(second));
    return node;
}

}  // namespace

TEST(PaneLayout, ASplitGivesTheFirstPaneItsSizeTheBarFivePixelsAndTheSecondTheRest) {
    // The first size is held between 0 and the pane's length less the bar: 5000 in a width of 1000
    // becomes 995, and the second pane is left empty at 1000. In a pane 3 wide even the bar does
    // not fit, so the first gets 0 and the second starts at the far edge, 3, not at 5.
    const struct {
        Rect pane;
        int type;
        int firstSize;
        Rect first, second;
    } cases[] = {
        {{0, 0, 1000, 700}, kSplitColumns, 700, {0, 0, 700, 700}, {705, 0, 1000, 700}},
        {{0, 0, 1000, 700}, kSplitRows, 350, {0, 0, 1000, 350}, {0, 355, 1000, 700}},
        {{505, 0, 1000, 350}, kSplitColumns, 200, {505, 0, 705, 350}, {710, 0, 1000, 350}},
        // A first pane too long for its splitter leaves the second nothing; a negative one is nothing.
        {{0, 0, 1000, 700}, kSplitColumns, 5000, {0, 0, 995, 700}, {1000, 0, 1000, 700}},
        {{0, 0, 1000, 700}, kSplitRows, -40, {0, 0, 1000, 0}, {0, 5, 1000, 700}},
        {{0, 0, 3, 700}, kSplitColumns, 2, {0, 0, 0, 700}, {3, 0, 3, 700}},
    };
    for (const auto& c : cases) {
        const auto [first, second] = SplitPaneRects(c.pane, c.type, c.firstSize);
        EXPECT_EQ(first, c.first) << c.firstSize;
        EXPECT_EQ(second, c.second) << c.firstSize;
    }
}

TEST(PaneLayout, PlacingAPageStoresEachLeafTwoPixelsUpAndLeftOfItsPane) {
    // A chart over a quote list beside a news pane, as designed: sizes only.
    auto top = Split(kSplitColumns, {0, 0, 0, 400}, Leaf({0, 0, 600, 400}), Leaf({0, 0, 1, 1}));
    // Of the designed sizes, a first child's length along the split counts: 400 for the top, 600
    // for the chart. The 1 by 1 rectangles of the second panes are replaced by what remains. The
    // news pane starts at 400 + 5 = 405 and is stored at 403; the split nodes themselves are not
    // shifted.
    auto root = Split(kSplitRows, {0, 0, 1000, 700}, std::move(top), Leaf({0, 0, 1, 1}));
    PlacePanes(*root);
    EXPECT_EQ(root->m_rcPane, (Rect{0, 0, 1000, 700}));
    EXPECT_EQ(root->m_pFirstChild->m_rcPane, (Rect{0, 0, 1000, 400}));
    EXPECT_EQ(root->m_pFirstChild->m_pFirstChild->m_rcPane, (Rect{-2, -2, 598, 398}));
    EXPECT_EQ(root->m_pFirstChild->m_pSecondChild->m_rcPane, (Rect{603, -2, 998, 398}));
    EXPECT_EQ(root->m_pSecondChild->m_rcPane, (Rect{-2, 403, 998, 698}));
    EXPECT_EQ(PaneLayoutFault(*root), "");
}

TEST(PaneLayout, TheCheckRefusesPanesTheirSplitterWouldNotPutThere) {
    const struct {
        const char* what;
        Rect first, second;
        bool sound;
    } cases[] = {
        {"laid out", {-2, -2, 698, 698}, {703, -2, 998, 698}, true},
        {"the second pane at the origin", {-2, -2, 698, 698}, {-2, -2, 298, 698}, false},
        {"a pane past its root", {-2, -2, 698, 698}, {703, -2, 1160, 698}, false},
        {"a first pane past its root", {-2, -2, 1198, 698}, {703, -2, 998, 698}, false},
        {"no bar between", {-2, -2, 698, 698}, {698, -2, 998, 698}, false},
        {"overlapping", {-2, -2, 698, 698}, {600, -2, 998, 698}, false},
        {"short of the root's height", {-2, -2, 698, 600}, {703, -2, 998, 698}, false},
    };
    for (const auto& c : cases) {
        // The root is 1000 by 700, so with the shift of two the outer edges must be -2 and 998
        // across, -2 and 698 down. A first pane ending at 698 needs the second to start at 698 + 5
        // = 703.
        auto root = Split(kSplitColumns, {0, 0, 1000, 700}, Leaf(c.first), Leaf(c.second));
        EXPECT_EQ(PaneLayoutFault(*root).empty(), c.sound) << c.what << ": " << PaneLayoutFault(*root);
    }
    // The rectangles are those of the sound case above, so the fault comes from the split type
    // alone, which is neither rows nor columns.
    auto unknown = Split(3, {0, 0, 1000, 700}, Leaf({-2, -2, 698, 698}), Leaf({703, -2, 998, 698}));
    EXPECT_NE(PaneLayoutFault(*unknown), "");
}

TEST(PaneLayout, AFaultDeepInTheTreeIsFound) {
    // The upper pane ends at 348, so the lower one has to start at 353; 350 leaves three pixels
    // for the bar. The outer split is sound, so the check must go down into the children to find
    // this.
    auto right = Split(kSplitRows, {705, 0, 1000, 700}, Leaf({703, -2, 998, 348}), Leaf({703, 350, 998, 698}));
    auto root = Split(kSplitColumns, {0, 0, 1000, 700}, Leaf({-2, -2, 698, 698}), std::move(right));
    EXPECT_NE(PaneLayoutFault(*root), "") << "the lower pane starts without the bar";
    root->m_pSecondChild->m_pSecondChild->m_rcPane = {703, 353, 998, 698};
    EXPECT_EQ(PaneLayoutFault(*root), "");
}
